#include "base/engine_settings.h"

#include <algorithm>

#include "base/settings.h"

namespace vrt {
namespace {

constexpr size_t kMaxTextLength = 79;

constexpr std::pair<const char*, bool EngineSettings::*> kSwitches[] = {
    {"Debug", &EngineSettings::debug},
    {"EnableSweepingPalette", &EngineSettings::enable_sweeping_palette},
    {"EnableCMYKBlackOpt", &EngineSettings::enable_cmyk_black_opt},
    {"EnablePSAdapt", &EngineSettings::enable_ps_adapt},
    {"EnablePolyBezier", &EngineSettings::enable_poly_bezier},
    {"ForceRURClipping", &EngineSettings::force_rur_clipping},
    {"WMFImageFill", &EngineSettings::wmf_image_fill},
    {"UseGDIForBLTPrinting", &EngineSettings::use_gdi_for_blt_printing},
    {"AllowVerticalScans", &EngineSettings::allow_vertical_scans},
    {"DoNotInvertMonoBmps", &EngineSettings::do_not_invert_mono_bmps},
    {"PCLBorderTextAsCurves", &EngineSettings::pcl_border_text_as_curves},
    {"DontFilterDeviceFonts", &EngineSettings::dont_filter_device_fonts},
    {"UseAlternateBlt", &EngineSettings::use_alternate_blt},
    {"PrintColorTextAsCurves", &EngineSettings::print_color_text_as_curves},
};

// Blanks belong to the names, and an empty name ends the list.
std::vector<std::string> SplitDriverList(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty() && list.front() != ',') {
    names.emplace_back(list.substr(0, list.find(',')));
    list.remove_prefix(std::min(names.back().size() + 1, list.size()));
  }
  return names;
}

}  // namespace

EngineSettings& Settings() {
  static EngineSettings settings;
  return settings;
}

EngineSettings ReadEngineSettings() {
  const UniqueKey key = OpenSettingsSection("Vrtgre");
  const auto number = [&](const char* name, int32_t fallback) -> int32_t {
    return ReadSettingDword(key.get(), name, fallback);
  };
  const auto percent = [&](const char* name, int32_t fallback) {
    return std::clamp(number(name, fallback), -100, 100);
  };
  const auto text = [&](const char* name) { return ReadSettingCString(key.get(), name).substr(0, kMaxTextLength); };

  EngineSettings settings;
  for (const auto& [name, field] : kSwitches) settings.*field = number(name, settings.*field) != 0;
  settings.cmyk_black_generation = percent("CMYKBlackGeneration", settings.cmyk_black_generation);
  settings.cmyk_undercolor_removal = percent("CMYKUndercolorRemoval", settings.cmyk_undercolor_removal);
  if (const int32_t resolution = number("MetafileResolution", 0); resolution > 0) {
    settings.metafile_resolution = resolution;
  }
  if (const int32_t steps = number("WMFGradientRes", 0)) {
    settings.wmf_gradient_res = steps;
    settings.wmf_gradient_res_automatic = false;
  }
  settings.ps_exclude_drivers = SplitDriverList(text("PSExcludeDrivers"));
  settings.default_font = text("DefaultFont");
  return settings;
}

}  // namespace vrt
