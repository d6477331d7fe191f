// Prints to Wine's PostScript driver. The launch script runs Ghostscript between the two suites.
#include <gtest/gtest.h>

#include <fstream>

#include "base/engine_settings.h"
#include "raster/bitmaps/banded_output.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "render/dc/device_query.h"
#include "render/gdi/drawing_context.h"
#include "render/gdi/sample_scene.h"
#include "support/canvas.h"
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

class PostScriptPrinter : public testing::Test {
 protected:
  void SetUp() override {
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

  std::string name_ = "Test printer " + std::to_string(GetCurrentProcessId());
  const TempFile description_{{kPrinterDescription.begin(), kPrinterDescription.end()}, ".ppd"};
  HANDLE printer_ = nullptr;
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

}  // namespace
}  // namespace vrt::test
