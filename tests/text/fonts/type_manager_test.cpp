#include "text/fonts/type_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "base/scope.h"
#include "platform/handles.h"
#include "support/geometry_printers.h"
#include "text/fonts/font_catalog.h"
#include "text/fonts/glyph_contours.h"
#include "text/fonts/log_font.h"

namespace vrt::test {
namespace {

class TypeManager : public ::testing::Test {
 protected:
  TypeManager() {
    GetCurrentDirectoryA(MAX_PATH, home);
    GetEnvironmentVariableA("PATH", search_path, sizeof search_path);
    font.lfWeight = FW_BOLD;
    font.lfItalic = TRUE;
    SetLogFontFace(font, "Type One");
    metrics.tmHeight = 1200;
    metrics.tmInternalLeading = 200;
    metrics.tmDescent = 300;
  }
  ~TypeManager() override {
    SetCurrentDirectoryA(home);
    SetEnvironmentVariableA("PATH", search_path);
    LoadATMBinding();
  }

  // Copies a stand-in into a folder of its own, under the library's name, and answers the folder.
  std::string Unpack(const std::string& name) {
    const std::string folder = std::string(home) + '\\' + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    CopyFileA((folder + ".DLL").c_str(), (folder + "\\ATM32T.DLL").c_str(), FALSE);
    return folder;
  }

  bool Bind(const std::string& name) {
    SetEnvironmentVariableA("PATH", Unpack(name).c_str());
    return LoadATMBinding();
  }

  char home[MAX_PATH]{};
  char search_path[4096]{};
  LOGFONTA font{};
  TEXTMETRICA metrics{};
  PolylineList contours;
};

TEST_F(TypeManager, IsNeverTakenFromTheCurrentDirectory) {
  ASSERT_TRUE(SetCurrentDirectoryA(Unpack("WHOLE").c_str()));
  // With WHOLE as the current directory, all three entries, the empty one included, lead to a
  // folder that does hold the library.
  SetEnvironmentVariableA("PATH", ".;;..\\WHOLE");
  EXPECT_FALSE(LoadATMBinding());
  EXPECT_FALSE(IsAtmFont(font));
  EXPECT_EQ(AtmClient(1), kAtmNotLoaded);
}

// "C:" and "\\" name the current folder of a drive and the root of the current drive.
TEST_F(TypeManager, IsTakenOnlyFromFoldersNamedFromARoot) {
  const std::string folder = Unpack("WHOLE");
  constexpr char kAtRoot[] = "C:\\ATM32T.DLL";
  // The root is shared by every program of the Wine prefix, so the builds' runs of this test take turns.
  const UniqueHandle<HANDLE, CloseHandle> turn(CreateMutexA(nullptr, FALSE, "vrt-type-manager-at-root"));
  ASSERT_TRUE(turn);
  WaitForSingleObject(turn.get(), INFINITE);
  const ScopeExit release([&] { ReleaseMutex(turn.get()); });
  ASSERT_TRUE(CopyFileA((folder + "\\ATM32T.DLL").c_str(), kAtRoot, FALSE));
  // Guards run in reverse order, so the file is deleted while the mutex is still held and another
  // run cannot meet it.
  const ScopeExit remove([&] { EXPECT_TRUE(DeleteFileA(kAtRoot)); });
  // The current drive is now C:, so joining "C:" or "\\" to the file name with a backslash would
  // reach the copy at the root.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\windows"));
  for (const char* search_path : {"C:", "\\", "C:.", "\\\\", "\\\\.", "//C:", "C"}) {
    SetEnvironmentVariableA("PATH", search_path);
    EXPECT_FALSE(LoadATMBinding()) << search_path;
  }
  // A relative entry is passed over without ending the search, and a final separator or "/." does
  // no harm.
  for (const std::string& search_path : {folder, "x;" + folder + "\\", "C:\\x;" + folder + "/."}) {
    SetEnvironmentVariableA("PATH", search_path.c_str());
    EXPECT_TRUE(LoadATMBinding()) << search_path;
  }
}

// The current folder holds all the stand-ins.
TEST_F(TypeManager, TakesItsOwnImportsFromBesideIt) {
  const std::string beside = Unpack("IMPORTING") + "\\STOPPED.DLL";
  // A copy left by an earlier run would satisfy the import and spoil the failure expected next.
  DeleteFileA(beside.c_str());
  EXPECT_FALSE(Bind("IMPORTING"));
  ASSERT_TRUE(CopyFileA("STOPPED.DLL", beside.c_str(), FALSE));
  EXPECT_TRUE(Bind("IMPORTING"));
}

TEST_F(TypeManager, ServesFacesAndOutlines) {
  ASSERT_TRUE(Bind("WHOLE"));
  EXPECT_EQ(ChooseFontGroup(font, DEVICE_FONTTYPE), FontGroup::TypeManager);
  EXPECT_EQ(ChooseFontGroup({}, DEVICE_FONTTYPE), FontGroup::RasterOrDevice);
  EXPECT_EQ(ChooseFontGroup({}, 0), FontGroup::Vector);
  EXPECT_EQ(FontMetricsFromTextMetric(metrics, font).flags, FontMetricsFlag::TypeManager);

  EXPECT_FALSE(GetAtmGlyphOutlines(nullptr, contours, 'x', metrics, OutlineFormat::Beziers));
  ASSERT_TRUE(GetAtmGlyphOutlines(nullptr, contours, 0xE9, metrics, OutlineFormat::Beziers));
  // The baseline lies at 1200 - 300 = 900 and the em is 1200 - 200 = 1000, so the square runs from
  // y 900 up to -100. Straight sides are cubics with doubled ends.
  const Polyline glyph = {{0, 900},     {0, 900},  {1000, 900}, {1000, 900}, {1000, -100},
                          {1000, -100}, {0, -100}, {0, -100},   {0, 900},    {0, 900}};
  EXPECT_EQ(contours, PolylineList{glyph});
}

TEST_F(TypeManager, MayBeStoppedOrLackAnEntry) {
  EXPECT_FALSE(Bind("STOPPED"));
  EXPECT_FALSE(IsAtmFont(font));
  EXPECT_EQ(AtmGetOutline(nullptr, 0xE9, {}, {}, nullptr), kAtmNotLoaded);
  // The stopped library is refused for fonts and outlines, yet its client entry still answers with
  // 41 + 1.
  EXPECT_EQ(AtmClient(41), 42);

  ASSERT_TRUE(Bind("NO_OUTLINES"));
  EXPECT_EQ(AtmGetOutline(nullptr, 0xE9, {}, {}, nullptr), kAtmEntryMissing);
  // A missing outline entry counts as success without contours, unlike a character that the
  // library rejects.
  EXPECT_TRUE(GetAtmGlyphOutlines(nullptr, contours, 0xE9, metrics, OutlineFormat::Beziers));
  EXPECT_TRUE(contours.empty());
}

}  // namespace
}  // namespace vrt::test
