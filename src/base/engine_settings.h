// The engine's settings: the values of the registry section "Vrtgre", read once at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrt {

struct EngineSettings {
  // Colour
  bool enable_sweeping_palette = true;    // make the engine palette on a palette screen
  bool enable_cmyk_black_opt = false;     // take black out of every colour, not only out of greys
  int32_t cmyk_black_generation = 25;     // percent, -100 to 100
  int32_t cmyk_undercolor_removal = -15;  // percent, -100 to 100

  // Devices
  bool enable_poly_bezier = false;              // send open Beziers to GDI even where the device does not offer them
  bool force_rur_clipping = false;              // clip in software rather than with GDI regions
  bool allow_vertical_scans = false;            // scan tall areas column by column
  std::vector<std::string> ps_exclude_drivers;  // never trusted with PostScript pass-through

  // Metafiles
  int32_t metafile_resolution = 300;  // dots per inch, above 0
  int32_t wmf_gradient_res = 100;     // steps of a graded fill
  bool wmf_gradient_res_automatic = true;
  bool wmf_image_fill = true;  // false paints bitmap fills grey

  // Printed images
  bool use_gdi_for_blt_printing = true;
  bool use_alternate_blt = true;

  // Text
  bool pcl_border_text_as_curves = true;
  bool print_color_text_as_curves = false;
  bool dont_filter_device_fonts = false;
  std::string default_font;  // empty keeps the built-in face

  // Read, but without effect
  bool debug = true;
  bool enable_ps_adapt = true;
  bool do_not_invert_mono_bmps = false;
};

// The settings in force. Only start-up and tests change them.
EngineSettings& Settings();

EngineSettings ReadEngineSettings();

}  // namespace vrt
