// What the engine knows about an output device: its class, geometry, colour depth and capabilities.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace vrt {

// GDI's TECHNOLOGY values; others may occur.
enum class DeviceClass : int32_t { Plotter = 0, Display = 1, Printer = 2, Metafile = 5 };

enum class DeviceCaps : uint32_t {
  Chords = 0x1,
  BezierPolygons = 0x2,  // The driver has the SET_POLY_MODE escape.
  Ellipses = 0x8,
  Polylines = 0x10,
  Rectangles = 0x40,
  RoundedRectangles = 0x80,
  Paths = 0x100,  // Regions are filled through the path escapes.
  ClipToPath = 0x200,
  Metafile = 0x400,
  StrokeMatrix = 0x800,  // No GDI device has this.
  LineStyles = 0x2000,   // The driver has escapes for caps, joins and the mitre limit.
  PlaysMetafiles = 0x4000,
  BitBlt = 0x8000,
  Palette = 0x10000,
  TransformedBlits = 0x20000,  // No GDI device has this.
  Display = 0x40000,
  TextMetrics = 0x80000,
  TrueTypeFonts = 0x100000,
  TypeManagerFonts = 0x200000,
  VectorFonts = 0x400000,
  DeviceFonts = 0x800000,
  RotatedDeviceFonts = 0x1000000,  // No GDI device has this.
};
void EnableFlags(DeviceCaps);

// The numbers are named after their GetDeviceCaps indexes.
struct DeviceRecord {
  DeviceClass device_class = DeviceClass::Plotter;
  int32_t horz_size = 0;  // Millimetres.
  int32_t vert_size = 0;
  int32_t horz_res = 0;  // Pixels.
  int32_t vert_res = 0;
  int32_t log_pixels_x = 0;  // Pixels per inch.
  int32_t log_pixels_y = 0;
  int32_t bits_pixel = 0;
  int32_t planes = 0;
  int32_t num_colors = 0;
  int32_t aspect_x = 0;
  int32_t aspect_y = 0;
  int32_t size_palette = 0;
  int32_t num_reserved = 0;
  int32_t color_res = 0;
  bool post_script = false;
  bool sized_picture = false;  // a recorded picture whose extents give it its size on a screen

  // The sheet, and where its printable area begins, in pixels; 0 when the driver does not say.
  int32_t physical_width = 0;
  int32_t physical_height = 0;
  int32_t printing_offset_x = 0;
  int32_t printing_offset_y = 0;

  Flags<DeviceCaps> caps;
};

}  // namespace vrt
