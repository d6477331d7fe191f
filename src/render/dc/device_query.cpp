/*
 * Builds the DeviceRecord of a device context from GetDeviceCaps and driver escapes.
 * GetDeviceRecord joins the capability flags from four helpers, for shapes, raster work, escapes
 * and text; a metafile instead gets a record computed from the screen's memory DC. Support for an
 * escape is asked before it is used for a flag or a page measure, and a driver that lacks it
 * yields zero or an unset flag. The PostScript test at the end combines the same probes with the
 * list of excluded drivers.
 */
#include "render/dc/device_query.h"

#include <algorithm>
#include <array>

#include "base/checked.h"
#include "base/engine_settings.h"
#include "render/dc/screen.h"

namespace vrt {
namespace {

// The word of EXT_DEVICE_CAPS that tells how paths can be filled, and its bits for the two fill rules.
constexpr uint32_t kPathCapsIndex = 3;
constexpr uint32_t kPathCapsBothRules = 0x1 | 0x4;

constexpr Flags<DeviceCaps> kOutlineFontCaps = DeviceCaps::TrueTypeFonts | DeviceCaps::TypeManagerFonts;
constexpr Flags<DeviceCaps> kUsualTextCaps = kOutlineFontCaps | DeviceCaps::VectorFonts | DeviceCaps::TextMetrics;

bool HasTechnology(HDC dc, const char* name) {
  constexpr int kAnswerSize = 80;
  // The buffer is one byte longer than the size given to the driver and starts zeroed, so an
  // answer that fills all 80 bytes still ends in a NUL.
  std::array<char, kAnswerSize + 1> answer{};
  return QueryExtEscapeSupport(dc, GETTECHNOLOGY) &&
         ExtEscape(dc, GETTECHNOLOGY, 0, nullptr, kAnswerSize, answer.data()) > 0 &&
         lstrcmpiA(answer.data(), name) == 0;
}

POINT QueryPoint(HDC dc, int escape) {
  POINT point{};
  // A driver that lacks the escape or fails it gives (0, 0), even if it wrote to `point` before
  // failing.
  return QueryEscapeSupport(dc, escape) && Escape(dc, escape, 0, nullptr, &point) > 0 ? point : POINT{};
}

Flags<DeviceCaps> QueryShapeCaps(HDC dc, DeviceClass device_class) {
  const bool display = device_class == DeviceClass::Display;
  // A display counts as able to draw each shape tested here, whatever its driver reports.
  const auto has = [&](int index, int bit) { return display || (GetDeviceCaps(dc, index) & bit) != 0; };
  Flags<DeviceCaps> caps;
  caps.Set(DeviceCaps::Display, display);
  caps.Set(DeviceCaps::Chords, has(CURVECAPS, CC_CHORD));
  caps.Set(DeviceCaps::Ellipses, has(CURVECAPS, CC_ELLIPSES));
  caps.Set(DeviceCaps::RoundedRectangles, has(CURVECAPS, CC_ROUNDRECT));
  caps.Set(DeviceCaps::Polylines, has(LINECAPS, LC_POLYLINE));
  caps.Set(DeviceCaps::Rectangles, has(POLYGONALCAPS, PC_RECTANGLE));
  return caps;
}

Flags<DeviceCaps> QueryRasterCaps(HDC dc) {
  const int raster = GetDeviceCaps(dc, RASTERCAPS);
  Flags<DeviceCaps> caps = DeviceCaps::PlaysMetafiles;
  caps.Set(DeviceCaps::BitBlt, raster & RC_BITBLT);
  caps.Set(DeviceCaps::Palette, raster & RC_PALETTE);
  return caps;
}

Flags<DeviceCaps> QueryEscapeCaps(HDC dc) {
  const auto has = [dc](int escape) { return QueryEscapeSupport(dc, escape); };
  Flags<DeviceCaps> caps;
  caps.Set(DeviceCaps::BezierPolygons, has(SET_POLY_MODE));
  // All three escapes are needed; a driver with only caps and joins does not get LineStyles.
  caps.Set(DeviceCaps::LineStyles, has(SETLINECAP) && has(SETLINEJOIN) && has(SETMITERLIMIT));
  // Both fill rules are required: an answer of 0x1 masks to 0x1 and is refused, while 0x7 masks to
  // 0x5 and passes. Clipping to a path is asked about only after that.
  if (has(EXT_DEVICE_CAPS) && (QueryExtDeviceCaps(dc, kPathCapsIndex) & kPathCapsBothRules) == kPathCapsBothRules) {
    caps.Set(DeviceCaps::Paths);
    caps.Set(DeviceCaps::ClipToPath, has(CLIP_TO_PATH));
  }
  return caps;
}

Flags<DeviceCaps> QueryTextCaps(HDC dc) {
  // Starts from the usual set and takes away: a WPS driver loses TypeManagerFonts, and a plotter
  // loses both kinds of outline font.
  Flags<DeviceCaps> caps = kUsualTextCaps;
  caps.Set(DeviceCaps::DeviceFonts, GetDeviceCaps(dc, NUMFONTS) != 0);
  if (IsWpsTechnology(dc)) caps.Clear(DeviceCaps::TypeManagerFonts);
  if (GetDeviceCaps(dc, TECHNOLOGY) == DT_PLOTTER) caps.Clear(kOutlineFontCaps);
  return caps;
}

DeviceRecord MakeMetafileRecord() {
  const HDC screen = ScreenCompatibleDC();
  const int32_t resolution = Settings().metafile_resolution;
  // Scales a screen extent to the metafile resolution: 1920 pixels at 96 per inch become 28800 at
  // a resolution of 1440. The product is formed in double so that it cannot overflow an int.
  // INT32_MAX marks an extent that cannot be used.
  const auto pixels = [&](int size_index, int resolution_index) {
    const int per_inch = GetDeviceCaps(screen, resolution_index);
    if (per_inch == 0) return INT32_MAX;
    return TruncateToInt32(static_cast<double>(GetDeviceCaps(screen, size_index)) * resolution / per_inch);
  };

  DeviceRecord record;
  record.device_class = DeviceClass::Metafile;
  record.horz_size = GetDeviceCaps(screen, HORZSIZE);
  record.vert_size = GetDeviceCaps(screen, VERTSIZE);
  record.horz_res = pixels(HORZRES, LOGPIXELSX);
  record.vert_res = pixels(VERTRES, LOGPIXELSY);
  // One unusable extent replaces both axes, so that sizes and pixels still agree. The sizes are in
  // millimetres, 8 * 25.4 being about 203; at a resolution of 1440 the page has 11520 by 8640
  // pixels.
  if (record.horz_res == INT32_MAX || record.vert_res == INT32_MAX) {
    // A page of 8 by 6 inches.
    record.horz_size = 203;
    record.vert_size = 152;
    record.horz_res = SaturateToInt32(int64_t{resolution} * 8);
    record.vert_res = SaturateToInt32(int64_t{resolution} * 6);
  }
  record.log_pixels_x = record.log_pixels_y = resolution;
  record.bits_pixel = record.planes = record.aspect_x = record.aspect_y = 1;
  record.caps = kUsualTextCaps | DeviceCaps::BitBlt | DeviceCaps::Metafile;
  return record;
}

}  // namespace

DeviceRecord GetDeviceRecord(HDC dc, DeviceClass device_class) {
  if (device_class == DeviceClass::Metafile) return MakeMetafileRecord();

  const POINT sheet = QueryPoint(dc, GETPHYSPAGESIZE);
  const POINT offset = QueryPoint(dc, GETPRINTINGOFFSET);
  return {
      .device_class = device_class,
      .horz_size = GetDeviceCaps(dc, HORZSIZE),
      .vert_size = GetDeviceCaps(dc, VERTSIZE),
      .horz_res = GetDeviceCaps(dc, HORZRES),
      .vert_res = GetDeviceCaps(dc, VERTRES),
      .log_pixels_x = GetDeviceCaps(dc, LOGPIXELSX),
      .log_pixels_y = GetDeviceCaps(dc, LOGPIXELSY),
      .bits_pixel = GetDeviceCaps(dc, BITSPIXEL),
      .planes = GetDeviceCaps(dc, PLANES),
      .num_colors = GetDeviceCaps(dc, NUMCOLORS),
      .aspect_x = GetDeviceCaps(dc, ASPECTX),
      .aspect_y = GetDeviceCaps(dc, ASPECTY),
      .size_palette = GetDeviceCaps(dc, SIZEPALETTE),
      .num_reserved = GetDeviceCaps(dc, NUMRESERVED),
      .color_res = GetDeviceCaps(dc, COLORRES),
      .post_script = IsPostScriptTechnology(dc),
      .physical_width = sheet.x,
      .physical_height = sheet.y,
      .printing_offset_x = offset.x,
      .printing_offset_y = offset.y,
      .caps = QueryShapeCaps(dc, device_class) | QueryRasterCaps(dc) | QueryEscapeCaps(dc) | QueryTextCaps(dc),
  };
}

bool QueryEscapeSupport(HDC dc, int32_t escape) { return SendEscape(dc, QUERYESCSUPPORT, escape) != 0; }

bool QueryExtEscapeSupport(HDC dc, int32_t escape) {
  return ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<const char*>(&escape), 0, nullptr) != 0;
}

uint32_t QueryExtDeviceCaps(HDC dc, uint32_t index) {
  uint32_t answer = 0;
  return Escape(dc, EXT_DEVICE_CAPS, 0, reinterpret_cast<const char*>(&index), &answer) ? answer : 0;
}

bool IsPostScriptTechnology(HDC dc) { return HasTechnology(dc, "PostScript"); }

bool IsWpsTechnology(HDC dc) { return HasTechnology(dc, "WPS"); }

bool IsExcludedDriver(const char* name) {
  // Whole names are compared without regard to case, and an empty list excludes nothing.
  return std::ranges::any_of(Settings().ps_exclude_drivers,
                             [name](const std::string& excluded) { return lstrcmpiA(excluded.c_str(), name) == 0; });
}

bool PostScriptPassthroughOK(HDC dc, const char* driver_name) {
  // The tests stop at the first failure, so a driver that is not PostScript is not asked about the
  // other escapes. The exclusion list comes last and overrules a driver that claims to support
  // everything.
  return IsPostScriptTechnology(dc) && QueryExtEscapeSupport(dc, GETFACENAME) &&
         QueryEscapeSupport(dc, POSTSCRIPT_IGNORE) && QueryEscapeSupport(dc, PASSTHROUGH) &&
         !IsExcludedDriver(driver_name);
}

}  // namespace vrt
