// Prints to Wine's PostScript driver. The launch script runs Ghostscript between the two suites.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "base/engine_settings.h"
#include "raster/bitmaps/banded_output.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "render/dc/device_query.h"
#include "render/gdi/drawing_context.h"
#include "render/gdi/sample_scene.h"
#include "support/canvas.h"
#include "support/formula_metafile.h"
#include "support/host_drawing.h"
#include "support/temp_file.h"

// This one needs <windows.h> first.
#include <winspool.h>

namespace vrt::test {
namespace {

constexpr std::string_view kPrinterDescription = R"(*PPD-Adobe: "4.3"
*NickName: "Test printer"
*LanguageLevel: "2"
*ColorDevice: True
*DefaultResolution: 300dpi
*DefaultPageSize: Letter
*PageSize Letter/Letter: ""
*ImageableArea Letter/Letter: "18 36 594 756"
*PaperDimension Letter/Letter: "612 792"
)";

// The scene is printed at this many units per inch, this far from the corner of the sheet.
constexpr int kUnitsPerInch = 100;
constexpr int kMargin = 100;
// A picture of two pixels, red and blue, is printed in bands below the scene, in the printer's pixels.
constexpr IntRect kPictureOnPrinter{300, 1500, 899, 1799};
constexpr int kPrinterDpi = 300;
constexpr int kPageDpi = 100;
constexpr IntPoint kPrintingOffset{75, 150};

// A printer that has fonts of its own: a list of them, and the faces that it draws with them.
constexpr std::string_view kFontsDescription = R"ppd(*PPD-Adobe: "4.3"
*NickName: "Test printer with fonts"
*LanguageLevel: "2"
*ColorDevice: True
*DefaultResolution: 300dpi
*DefaultPageSize: Letter
*PageSize Letter/Letter: ""
*ImageableArea Letter/Letter: "18 36 594 756"
*PaperDimension Letter/Letter: "612 792"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Helvetica: Standard "(001.006S)" Standard ROM
*Font Symbol: Special "(001.007S)" Special ROM
*Font Times-Roman: Standard "(001.007S)" Standard ROM
*Font Times-Italic: Standard "(001.007S)" Standard ROM
)ppd";
using FontSubstitutes = std::vector<std::pair<std::string, std::string>>;

class PostScriptPrinter : public testing::Test {
 protected:
  // The driver keeps what it read of a printer by its name, for the process.
  explicit PostScriptPrinter(std::string_view kind = "Test printer", std::string_view description = kPrinterDescription,
                             FontSubstitutes substitutes = {})
      : name_(std::string(kind) + " " + std::to_string(GetCurrentProcessId())),
        description_({description.begin(), description.end()}, ".ppd"),
        substitutes_(std::move(substitutes)) {}

  void SetUp() override {
    // The driver reads them once, as the printer is added.
    if (!substitutes_.empty()) {
      ASSERT_NO_FATAL_FAILURE(WriteFontSubstitutes());
    }
    std::string description_path = description_.path();
    char driver_file[] = "wineps.drv";
    char data_type[] = "RAW";
    char port[] = "FILE:";
    char processor[] = "WinPrint";

    DRIVER_INFO_3A driver{};
    driver.cVersion = 3;
    driver.pName = name_.data();
    driver.pDriverPath = driver.pConfigFile = driver_file;
    driver.pDataFile = description_path.data();
    driver.pDefaultDataType = data_type;
    ASSERT_TRUE(AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                                    APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY));

    PRINTER_INFO_2A printer{};
    printer.pPrinterName = printer.pDriverName = name_.data();
    printer.pPortName = port;
    printer.pPrintProcessor = processor;
    printer.pDatatype = data_type;
    printer_ = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    ASSERT_TRUE(printer_);
  }

  void TearDown() override {
    DeletePrinter(printer_);
    ClosePrinter(printer_);
    DeletePrinterDriverExA(nullptr, nullptr, name_.data(), 0, 0);
  }

  void WriteFontSubstitutes() {
    const std::string path =
        "System\\CurrentControlSet\\Control\\Print\\Printers\\" + name_ + "\\PrinterDriverData\\FontSubTable";
    HKEY opened = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr),
        ERROR_SUCCESS);
    const UniqueKey key(opened);
    for (const auto& [face, own] : substitutes_) {
      EXPECT_EQ(RegSetValueExA(key.get(), face.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(own.c_str()),
                               static_cast<DWORD>(own.size() + 1)),
                ERROR_SUCCESS);
    }
  }

  std::string name_;
  const TempFile description_;
  const FontSubstitutes substitutes_;
  HANDLE printer_ = nullptr;
};

class PrinterWithFonts : public PostScriptPrinter {
 protected:
  PrinterWithFonts()
      : PostScriptPrinter("Printer with fonts", kFontsDescription,
                          {{"Times New Roman", "Times"}, {"Arial", "Helvetica"}, {"Symbol", "Symbol"}}) {}
};

TEST_F(PostScriptPrinter, IsRecognisedAndPrintsTheScene) {
  CDrawingContext context("winspool", name_.c_str(), nullptr, nullptr);
  ASSERT_TRUE(context.gdi_device());
  CDevice& device = *context.gdi_device();
  const DeviceRecord& record = device.record();
  EXPECT_EQ(record.device_class, DeviceClass::Printer);
  EXPECT_TRUE(record.post_script);
  EXPECT_FALSE(IsWpsTechnology(context.dc()));
  EXPECT_EQ(record.physical_width, 2550);
  EXPECT_EQ(record.printing_offset_x, 75);
  EXPECT_EQ(record.printing_offset_y, 150);
  EXPECT_TRUE(record.caps.Has(DeviceCaps::Ellipses | DeviceCaps::LineStyles));
  EXPECT_FALSE(record.caps.Has(DeviceCaps::Display));

  ASSERT_TRUE(device.StartDocument("Scene", "page.ps"));
  ASSERT_TRUE(device.StartPage());
  ASSERT_TRUE(context.state().SetRenderUnits(kUnitsPerInch));
  context.state().SetDrawingTransform(Transform::Translation(kMargin, kMargin));
  DrawSampleScene(context.state());
  CFrameBitmap picture(FrameDataType::Rgb, {2, 1}, kPrinterDpi);
  picture.FillRect({0, 0, 0, 0}, ColourFromCOLORREF(kRed));
  picture.FillRect({1, 0, 1, 0}, ColourFromCOLORREF(kBlue));
  EXPECT_TRUE(
      DrawFrameBitmapInBands(picture, kPictureOnPrinter, picture.PixelBounds(), context.dc(), nullptr, nullptr));
  EXPECT_TRUE(device.EndPage());
  EXPECT_TRUE(device.EndDocument());
}

// The formula is printed at this zoom about its middle, by the engine and by GDI, each on a page of its own.
constexpr UINT kFormulaPercent = 6400;
constexpr const char* kFormulaPages[] = {"formula-played.ps", "formula-gdi.ps"};

// Draws on a page of a document of its own.
template <class Draw>
void PrintPage(const std::string& printer, const char* output, Draw draw) {
  const UniqueDC dc(CreateDCA("winspool", printer.c_str(), nullptr, nullptr));
  ASSERT_TRUE(dc);
  const DOCINFOA document{.cbSize = sizeof(DOCINFOA), .lpszDocName = "Formula", .lpszOutput = output};
  ASSERT_GT(StartDocA(dc.get(), &document), 0);
  ASSERT_GT(StartPage(dc.get()), 0);
  draw(dc.get());
  EXPECT_GT(EndPage(dc.get()), 0);
  EXPECT_GT(EndDoc(dc.get()), 0);
}

// Each page holds the picture at the same zoom about its middle, drawn by the engine and played by GDI.
// `check` looks at the engine's page first.
void PrintZoomed(const std::string& printer, const ByteVector& bits, UINT percent, const char* const (&pages)[2],
                 const std::function<void(HDC)>& check = {}) {
  PrintPage(printer, pages[0], [&](HDC dc) {
    if (check) check(dc);
    const HostDrawing drawing(OneLayer({Picture(bits, Px(0, 0, 900, 270), {Px(900) / 10, Px(270) / 10})}));
    const RECT page{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    const POINT origin{};
    EXPECT_TRUE(
        DrawPage(drawing, dc, &page, nullptr, &origin, VRT_DRAW_STYLED, VRT_VIEW_SCALE | VRT_VIEW_CENTRE, percent));
  });
  PrintPage(printer, pages[1], [&](HDC dc) {
    const UniqueMetafile picture(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
    // 900 x 270 pixels of the screen at 100 %, about the middle of the page.
    const SIZE size{900 * kPrinterDpi / 96 * static_cast<int>(percent) / 100,
                    270 * kPrinterDpi / 96 * static_cast<int>(percent) / 100};
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, (GetDeviceCaps(dc, HORZRES) - size.cx) / 2, (GetDeviceCaps(dc, VERTRES) - size.cy) / 2,
                     nullptr);
    SetViewportExtEx(dc, size.cx, size.cy, nullptr);
    PlayMetaFile(dc, picture.get());
  });
}

// The printer draws its own fonts, of which GDI has neither bitmaps nor outlines: their records are played as they
// are, and weigh no more than the printer's work for them.
TEST_F(PrinterWithFonts, PlaysAPictureInItsOwnFontsAsGdiDoes) {
  PrintZoomed(name_, FormulaMetafile(), kFormulaPercent, kFormulaPages, [](HDC dc) {
    const UniqueFont symbol = FormulaFont(360, "Symbol", false, SYMBOL_CHARSET);
    const ScopedSavedDC saved(dc);
    SelectObject(dc, symbol.get());
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    EXPECT_EQ(metrics.tmPitchAndFamily & (TMPF_DEVICE | TMPF_TRUETYPE), TMPF_DEVICE);
  });
}

// Large parentheses of a narrow font, a row of them about the left edge of the page at this zoom: Wine's driver draws
// the face at its natural width, wider than GDI traces it.
constexpr UINT kNarrowPercent = 1600;
constexpr const char* kNarrowPages[] = {"narrow-played.ps", "narrow-gdi.ps"};

ByteVector NarrowGlyphsMetafile() {
  return RecordMetafile([](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kFormulaWindow.cx, kFormulaWindow.cy, nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE);
    LOGFONTA font{};
    font.lfHeight = 542;
    font.lfWidth = 100;
    font.lfCharSet = SYMBOL_CHARSET;
    std::strcpy(font.lfFaceName, "Symbol");
    const UniqueFont symbol(CreateFontIndirectA(&font));
    SelectObject(dc, symbol.get());
    for (int x = 1700; x <= 1880; x += 45) TextOutA(dc, x, 800, "(", 1);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

TEST_F(PostScriptPrinter, PrintsNarrowGlyphsThatReachOntoThePage) {
  PrintZoomed(name_, NarrowGlyphsMetafile(), kNarrowPercent, kNarrowPages);
}

TEST(Drivers, AreExcludedWhateverTheirCase) {
  EXPECT_FALSE(IsExcludedDriver(""));
  const ScopedValue excluded(Settings().ps_exclude_drivers, {"first", "PScript"});
  EXPECT_TRUE(IsExcludedDriver("PSCRIPT"));
  EXPECT_FALSE(IsExcludedDriver("PScript5"));
}

// A binary portable pixmap: rows from the top, three bytes a pixel.
struct Pixmap {
  COLORREF At(int x, int y) const {
    const uint8_t* pixel = &bytes[3 * (static_cast<size_t>(y) * width + x)];
    return RGB(pixel[0], pixel[1], pixel[2]);
  }

  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;
};

Pixmap LoadPixmap(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "P6");
  while (file.peek() == '#') std::getline(file, line);
  Pixmap pixmap;
  int levels = 0;
  (file >> pixmap.width >> pixmap.height >> levels).ignore();
  pixmap.bytes.resize(3 * static_cast<size_t>(pixmap.width) * pixmap.height);
  if (!file.read(reinterpret_cast<char*>(pixmap.bytes.data()), pixmap.bytes.size())) pixmap = {};
  return pixmap;
}

// Copies the scene's square out of the page.
void CopyScene(const Pixmap& page, const Canvas& canvas) {
  ASSERT_GE(page.width, kMargin + kSceneSize);
  ASSERT_GE(page.height, kSceneSize);
  for (int y = 0; y < kSceneSize; ++y) {
    for (int x = 0; x < kSceneSize; ++x) SetPixel(canvas.dc(), x, y, page.At(kMargin + x, kMargin + y));
  }
}

TEST(Rasterised, PageShowsTheSceneWithItsClip) {
  const Pixmap pixmap = LoadPixmap("page.ppm");
  const Canvas page;
  CopyScene(pixmap, page);
  EXPECT_EQ(page.At(180, 200), kRed);
  EXPECT_EQ(page.At(145, 165), kWhite);
  const Canvas screen;
  DrawSampleScene(CDrawingContext(screen.dc()).state());
  EXPECT_EQ(CountDifferences(page, screen, 2), 0);

  // Each half of the picture, a page pixel inside its edges.
  const auto on_page = [](int32_t printer) { return printer * kPageDpi / kPrinterDpi; };
  const IntRect picture = kPictureOnPrinter.Translated(kPrintingOffset);
  const int middle = on_page(picture.left + picture.Width() / 2);
  for (int y = on_page(picture.top) + 1; y < on_page(picture.bottom); ++y) {
    for (int x = on_page(picture.left) + 1; x < on_page(picture.right); ++x) {
      if (x == middle) continue;
      ASSERT_EQ(pixmap.At(x, y), x < middle ? kRed : kBlue) << x << ',' << y;
    }
  }
  EXPECT_EQ(pixmap.At(on_page(picture.left) - 1, on_page(picture.top) + 5), kWhite);
  EXPECT_EQ(pixmap.At(on_page(picture.left) + 5, on_page(picture.bottom) + 1), kWhite);
}

// Of the pixels that GDI's page inks, those that differ on the engine's.
void ExpectPagesAlike(const char* played_page, const char* gdi_page, int least_ink) {
  const Pixmap played = LoadPixmap(played_page), expected = LoadPixmap(gdi_page);
  ASSERT_EQ(played.bytes.size(), expected.bytes.size());
  int inked = 0, apart = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      inked += expected.At(x, y) != kWhite;
      apart += ColourDistance(played.At(x, y), expected.At(x, y)) > 128;
    }
  }
  EXPECT_GT(inked, least_ink);
  EXPECT_LE(apart, 0.03 * inked) << apart << " of " << inked << " inked";
}

TEST(Rasterised, NarrowGlyphsReachOntoThePageAsGdis) {
  ExpectPagesAlike("narrow-played.ppm", "narrow-gdi.ppm", 10'000);
}

TEST(Rasterised, FormulaInThePrintersFontsIsGdis) {
  ExpectPagesAlike("formula-played.ppm", "formula-gdi.ppm", 100'000);
}

}  // namespace
}  // namespace vrt::test
