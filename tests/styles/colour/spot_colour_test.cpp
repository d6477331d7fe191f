// The plug-ins beside this program are listed in test.cmake.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/windows.h"
#include "styles/colour/colour.h"
#include "styles/colour/spot_colour.h"
#include "styles/colour/spot_palettes.h"

namespace vrt {
namespace {

// Palettes 0 to 4 carry the ids 7, 8, 9, 9 and 10. The count stops at 3, yet numbers 3 and 4 still
// work, and a search for the shared id 9 returns the earlier palette.
TEST(SpotPalettes, CompanionPalettesFollowTheOrdinaryOnesUncounted) {
  EXPECT_EQ(GetSpotPalCount(), 3);
  EXPECT_EQ(FindSpotPalByGREId(8), 1);
  EXPECT_EQ(FindSpotPalByGREId(9), 2);  // The companion has this id too.
  EXPECT_EQ(FindSpotPalByGREId(10), 4);
  EXPECT_EQ(SpotPalName(3), "Inks");
  EXPECT_EQ(SpotPalGREId(4), 10u);
  EXPECT_EQ(SpotPalGREId(5), 0u);
  EXPECT_EQ(FindSpotPalByGREId(40), kNoSpotPalette);
  EXPECT_EQ(FindSpotPalByGREId(50), kNoSpotPalette);
}

TEST(SpotPalettes, ExportsComeFromThePlugInHoldingThePalette) {
  uint32_t first = 77;
  using GetId = uint32_t(__stdcall*)(uint32_t);
  const auto get_id = reinterpret_cast<GetId>(FindSpotPalProc(4, "GetSpotPalGREId", &first));
  ASSERT_TRUE(get_id);
  EXPECT_EQ(first, 3u);
  // A plug-in knows only its own numbering, so callers subtract the first palette number: 4 - 3
  // asks the plug-in for its palette 1, whose id is 9 + 1.
  EXPECT_EQ(get_id(4 - first), 10u);
  EXPECT_FALSE(FindSpotPalProc(3, "NoSuchExport", &first));

  // The calls above may have written to this variable. Setting it again shows that a palette
  // number out of range leaves it alone.
  first = 77;
  EXPECT_FALSE(FindSpotPalProc(5, "GetSpotPalGREId", &first));
  EXPECT_FALSE(FindSpotPalProc(-1, "GetSpotPalGREId", &first));
  EXPECT_EQ(first, 77u);

  // One palette after another, back and forth, each answered by its own plug-in and number.
  for (const auto& [palette, id] : {std::pair{2, 9u}, {3, 9u}, {4, 10u}, {4, 10u}, {0, 7u}, {4, 10u}}) {
    EXPECT_EQ(SpotPalGREId(palette), id) << palette;
  }
}

// A plug-in whose own DLL lies only in the current folder does not load.
TEST(SpotPalettes, PlugInsFindTheirDllsOnlyBesideThemOrTheSystems) {
  std::array<char, MAX_PATH> program{};
  ASSERT_LT(GetModuleFileNameA(nullptr, program.data(), MAX_PATH), DWORD{MAX_PATH});
  std::string elsewhere = program.data();
  elsewhere.replace(elsewhere.rfind('\\') + 1, std::string::npos, "elsewhere");
  // Without this check the test would also pass when the DLL is simply not there.
  ASSERT_NE(GetFileAttributesA((elsewhere + "\\SPOTDEP.DLL").c_str()), INVALID_FILE_ATTRIBUTES);

  std::array<char, MAX_PATH> current{};
  GetCurrentDirectoryA(MAX_PATH, current.data());
  ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
  // Plug-ins loaded by earlier tests must go first, so that the count below loads them anew with
  // the changed current folder.
  FreeSpotPalModules();
  const int count = GetSpotPalCount();
  // Asked before the modules are freed, since freeing them could unload the dependency too and
  // hide that it had been loaded.
  const bool dependency_loaded = GetModuleHandleA("SPOTDEP.DLL") != nullptr;
  FreeSpotPalModules();
  // The current folder belongs to the whole process, so it is put back before the results are
  // checked.
  SetCurrentDirectoryA(current.data());

  // The dependency reports one palette, so a count of 4 would mean that the dependent plug-in had
  // loaded.
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(dependency_loaded);
}

TEST(SpotPalettes, OnlyRealPlugInsStayLoaded) {
  GetSpotPalCount();
  EXPECT_TRUE(GetModuleHandleA("VRTSPTCA.DLL"));
  EXPECT_FALSE(GetModuleHandleA("VRTSPTCB.DLL"));
  FreeSpotPalModules();
  EXPECT_FALSE(GetModuleHandleA("VRTSPTCA.DLL"));
  EXPECT_FALSE(GetModuleHandleA("ZODIRUDE.DLL"));
}

TEST(SpotColour, TintLightensRgbAndScalesInk) {
  // Id 10 at index 1 answers red 10, green 101, blue 255. Half a tint halves the distance to
  // white: 255 - 245/2 gives 132 and 255 - 154/2 gives 178. The inks come from 0x0A1E3250, lowest
  // byte first, as 80, 50, 30, 10, and are simply halved.
  const SpotColour half{.palette_id = 10, .tint = 50, .index = 1};
  EXPECT_EQ(SpotColourToRGB(half, SpotTint::Ignore), (Rgb{10, 101, 255}));
  EXPECT_EQ(ColourToRGB({half}), (Rgb{132, 178, 255}));
  EXPECT_EQ(ColourToCMYK({half}), (Cmyk{40, 25, 15, 5}));
  // A change of model goes through RGB and not through the plug-in's inks.
  EXPECT_EQ(std::get<Cmyk>(ColourToModel({half}, ColourModel::Cmyk)), (Cmyk{48, 30, 0, 0}));
}

TEST(SpotColour, MissingPaletteOrEntryIsBlack) {
  // An unknown palette, an index just past the two entries and a negative index all fall back to
  // black, which still takes the tint: 40 percent black is 255 * 0.6 = 153.
  for (SpotColour spot : {SpotColour{33, 40, 0}, SpotColour{9, 40, 2}, SpotColour{9, 40, -1}}) {
    EXPECT_EQ(ColourToRGB({spot}), (Rgb{153, 153, 153}));
    EXPECT_EQ(ColourToCMYK({spot}), (Cmyk{0, 0, 0, 40}));
    EXPECT_FALSE(SetSpotColourIndex(spot, spot.index));
  }
  // Both names are empty, and only the space between them is left.
  EXPECT_EQ(GetSpotColourName({.palette_id = 33}), " ");
  EXPECT_EQ(GetSpotColourName({.palette_id = 9, .index = 2}), "");
}

TEST(SpotColour, Names) {
  SpotColour spot{.palette_id = 7};
  EXPECT_TRUE(SetSpotColourIndex(spot, 1));
  EXPECT_EQ(GetSpotColourName(spot), "Inks Coral");
  // Names from palette 9 come without the palette's name in front, unlike those from palette 7.
  EXPECT_EQ(GetSpotColourName({.palette_id = 9}), "Kelp");

  const std::pair<size_t, const char*> cuts[] = {{1, ""}, {5, "Inks"}, {6, "Inks "}, {8, "Inks Co"}};
  for (const auto& [size, expected] : cuts) {
    // The filler shows whether the terminator is written. A buffer of 8 holds 7 characters of the
    // name and the closing zero.
    std::vector<char> buffer(size, '#');
    GetSpotColourFullName(spot, buffer);
    EXPECT_STREQ(buffer.data(), expected);
  }
}

}  // namespace
}  // namespace vrt
