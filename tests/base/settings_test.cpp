#include <gtest/gtest.h>

#include "base/engine_settings.h"
#include "base/settings.h"
#include "support/scratch_registry.h"

namespace vrt {
namespace {

using Names = std::vector<std::string>;

const std::string kEngineKey = R"(Software\Varnitrope\Quorvell\6.0\Vrtgre)";

TEST(Settings, SectionsSelectTheirRootAndPath) {
  const struct {
    const char* section;
    HKEY root;
    std::string path;
  } cases[] = {
      {"Vrtgre", HKEY_CURRENT_USER, kEngineKey},
      {"SETTINGS", HKEY_LOCAL_MACHINE, R"(Software\Varnitrope\Quorvell\6.0\SETTINGS)"},
      {"user", HKEY_LOCAL_MACHINE, R"(Software\Varnitrope\user)"},
      {"Rendering Engine", HKEY_LOCAL_MACHINE, R"(Software\Varnitrope\Shared Tools\Rendering Engine)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetSectionRoot(c.section), c.root) << c.section;
    EXPECT_EQ(GetSectionPath(c.section), c.path);
  }
}

TEST(Settings, OpenKeysTakeAnyTypeAndSectionReadersOnlyTheirOwn) {
  test::ScratchRegistry registry(HKEY_CURRENT_USER);
  EXPECT_EQ(OpenSettingsSection("Vrtgre"), nullptr);
  EXPECT_EQ(EnumSettingValues("Vrtgre"), Names{});

  const std::string long_text(1000, 'x');
  registry.SetText(kEngineKey, "Digit", "1");
  registry.SetText(kEngineKey, "Long", long_text);
  registry.SetNumber(kEngineKey, "Number", 77);
  registry.Set(kEngineKey, "Unterminated", REG_BINARY, "abcde");
  const UniqueKey key = OpenSettingsSection("Vrtgre");

  EXPECT_EQ(ReadSettingDword(key.get(), "Digit", 5), uint32_t{'1'});
  EXPECT_EQ(ReadSettingDword(key.get(), "Long", 5), 5u);
  EXPECT_EQ(ReadSettingCString(key.get(), "Unterminated"), "abcde");
  EXPECT_EQ(ReadSettingCString(key.get(), "Long"), long_text);
  EXPECT_EQ(ReadSettingCString(key.get(), "Missing", "none"), "none");
  EXPECT_EQ(ReadSettingDwordFromSection("Vrtgre", "Number", 5), 77u);
  EXPECT_EQ(ReadSettingDwordFromSection("Vrtgre", "Digit", 5), 5u);
  EXPECT_EQ(ReadSettingString("Vrtgre", "Long"), long_text);
  EXPECT_EQ(ReadSettingString("Vrtgre", "Unterminated", "none"), "none");
  EXPECT_EQ(EnumSettingValues("Vrtgre"), (Names{"Digit", "Long", "Number", "Unterminated"}));
}

TEST(Settings, AnOpenSectionIsAlwaysBelowTheProductPath) {
  test::ScratchRegistry registry(HKEY_LOCAL_MACHINE);
  registry.SetText(R"(Software\Varnitrope\Quorvell\6.0\Rendering Engine)", "Where", "product");
  registry.SetText(R"(Software\Varnitrope\Shared Tools\Rendering Engine)", "Where", "shared");
  const UniqueKey key = OpenSettingsSection("Rendering Engine");
  EXPECT_EQ(ReadSettingCString(key.get(), "Where"), "product");
  EXPECT_EQ(ReadSettingString("Rendering Engine", "Where"), "shared");
  EXPECT_EQ(EnumSettingValues("rendering engine"), Names{"Where"});
}

TEST(EngineSettings, ValuesAreLimitedAndConverted) {
  test::ScratchRegistry registry(HKEY_CURRENT_USER);
  EngineSettings settings = ReadEngineSettings();
  EXPECT_EQ(settings.cmyk_undercolor_removal, -15);
  EXPECT_EQ(settings.wmf_gradient_res, 100);
  EXPECT_TRUE(settings.wmf_gradient_res_automatic);

  registry.SetNumber(kEngineKey, "CMYKBlackGeneration", 150);
  registry.SetNumber(kEngineKey, "CMYKUndercolorRemoval", -300);
  registry.SetNumber(kEngineKey, "MetafileResolution", -1);
  registry.SetNumber(kEngineKey, "WMFGradientRes", 40);
  registry.SetNumber(kEngineKey, "ForceRURClipping", 256);
  registry.SetNumber(kEngineKey, "WMFImageFill", 0);
  registry.SetText(kEngineKey, "PSExcludeDrivers", "one, two,,three");
  registry.SetText(kEngineKey, "DefaultFont", std::string(100, 'f'));
  settings = ReadEngineSettings();
  EXPECT_EQ(settings.cmyk_black_generation, 100);
  EXPECT_EQ(settings.cmyk_undercolor_removal, -100);
  EXPECT_EQ(settings.metafile_resolution, 300);
  EXPECT_EQ(settings.wmf_gradient_res, 40);
  EXPECT_FALSE(settings.wmf_gradient_res_automatic);
  EXPECT_TRUE(settings.force_rur_clipping);
  EXPECT_FALSE(settings.wmf_image_fill);
  EXPECT_EQ(settings.ps_exclude_drivers, (Names{"one", " two"}));
  EXPECT_EQ(settings.default_font, std::string(79, 'f'));
}

}  // namespace
}  // namespace vrt
