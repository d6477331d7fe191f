// How the engine describes a font, and what a device reports about one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/flags.h"
#include "geometry/point.h"
#include "platform/windows.h"

namespace vrt {

enum class FontStyle : uint16_t {
  Italic = 0x1,
  Underline = 0x2,
  StrikeOut = 0x4,
  Vertical = 0x8,
  UnderlineStyleLow = 0x10,  // These two bits hold the style of the underline.
  UnderlineStyleHigh = 0x20,
  Unsmoothed = 0x40,  // drawn without smoothing its edges, as GDI's NONANTIALIASED_QUALITY; never stored
};
void EnableFlags(FontStyle);

// The part of the font catalogue that lists a face. Documents may store other values.
enum class FontGroup : uint32_t { None = 0, TrueType = 1, TypeManager = 2, Vector = 3, RasterOrDevice = 4 };

struct FontRecord {
  int32_t width = 0;  // 0: the face's own width.
  int32_t height = 0;
  int16_t weight = 0;      // 400 normal, 700 bold.
  int16_t escapement = 0;  // Tenths of a degree.
  uint8_t charset = 0;
  Flags<FontStyle> style;
  std::array<char, LF_FACESIZE> face{};  // Padded with NULs; a name that fills it has no terminator.
  FontGroup group = FontGroup::None;
  // GDI's pitch and family, which pick a like face where the named one is missing: for text converted from a
  // picture, those that GDI realised for the face that the system substituted for the one asked for; else 0. Never
  // stored.
  uint8_t pitch_and_family = 0;

  std::string_view Face() const;
  // Keeps at most LF_FACESIZE characters.
  void SetFace(std::string_view name);

  bool operator==(const FontRecord&) const = default;
};

// `style` may hold Italic, Underline, StrikeOut and Unsmoothed; other bits are dropped.
FontRecord InitFontRecord(IntSize size, int32_t weight, int16_t escapement, Flags<FontStyle> style,
                          std::string_view face, uint8_t charset, FontGroup group = FontGroup::None);

// Size, weight, escapement, style, face and character set of a GDI font.
FontRecord FontRecordFromLogFont(const LOGFONTA& font);

// Describes a GetStockObject font.
FontRecord MakeStockFontRecord(int stock_font);

// The description of SYSTEM_FONT.
const FontRecord& StockSystemFontRecord();

enum class FontMetricsFlag : uint32_t {
  Italic = 0x1,
  Underline = 0x2,
  StrikeOut = 0x4,
  VariablePitch = 0x8,  // GDI's misnamed TMPF_FIXED_PITCH.
  Vector = 0x10,
  TrueType = 0x20,
  Device = 0x40,
  TypeManager = 0x80,
};
void EnableFlags(FontMetricsFlag);

// The fields follow TEXTMETRIC.
struct FontMetrics {
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internal_leading = 0;
  int32_t external_leading = 0;
  int32_t average_width = 0;
  int32_t maximum_width = 0;
  int32_t weight = 0;
  Flags<FontMetricsFlag> flags;
  uint8_t family = 0;  // The high nibble of tmPitchAndFamily.
  uint8_t first_char = 0;
  uint8_t last_char = 0;
  uint8_t default_char = 0;
  uint8_t break_char = 0;
  uint8_t charset = 0;
  int32_t overhang = 0;
  int32_t digitized_aspect_x = 0;
  int32_t digitized_aspect_y = 0;

  // From NEWTEXTMETRIC; 0 unless the record comes from the font catalogue.
  uint32_t true_type_flags = 0;
  int32_t em_size = 0;
  int32_t cell_height = 0;
  int32_t em_average_width = 0;
};

// A font as an enumeration reports it.
struct FontDescription {
  FontRecord font;
  std::string full_name;
  std::string style_name;
};

}  // namespace vrt
