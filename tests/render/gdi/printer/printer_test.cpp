// Prints to Wine's PostScript driver. The launch script runs Ghostscript between the two suites.
#include <gtest/gtest.h>

#include <fstream>

#include "base/engine_settings.h"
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
  EXPECT_TRUE(device.EndPage());
  EXPECT_TRUE(device.EndDocument());
}

TEST(Drivers, AreExcludedWhateverTheirCase) {
  EXPECT_FALSE(IsExcludedDriver(""));
  const ScopedValue excluded(Settings().ps_exclude_drivers, {"first", "PScript"});
  EXPECT_TRUE(IsExcludedDriver("PSCRIPT"));
  EXPECT_FALSE(IsExcludedDriver("PScript5"));
}

// Copies the scene's square out of a binary portable pixmap.
void LoadScene(const char* path, const Canvas& canvas) {
  std::ifstream file(path, std::ios::binary);
  std::string line;
  std::getline(file, line);
  ASSERT_EQ(line, "P6");
  while (file.peek() == '#') std::getline(file, line);
  int width = 0, height = 0, levels = 0;
  (file >> width >> height >> levels).ignore();
  std::vector<uint8_t> row(3 * width);
  for (int y = -kMargin; y < kSceneSize; ++y) {
    ASSERT_TRUE(file.read(reinterpret_cast<char*>(row.data()), row.size()));
    for (int x = 0; x < kSceneSize && y >= 0; ++x) {
      const uint8_t* pixel = &row[3 * (kMargin + x)];
      SetPixel(canvas.dc(), x, y, RGB(pixel[0], pixel[1], pixel[2]));
    }
  }
}

TEST(Rasterised, PageShowsTheSceneWithItsClip) {
  const Canvas page;
  LoadScene("page.ppm", page);
  EXPECT_EQ(page.At(180, 200), kRed);
  EXPECT_EQ(page.At(145, 165), kWhite);
  const Canvas screen;
  DrawSampleScene(CDrawingContext(screen.dc()).state());
  EXPECT_EQ(CountDifferences(page, screen, 2), 0);
}

}  // namespace
}  // namespace vrt::test
