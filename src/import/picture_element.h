// One object of the older drawing model, on its way from a legacy file or a metafile to becoming symbols. An element
// owns all that it holds. Coordinates are in file units.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/flags.h"
#include "geometry/rect.h"
#include "import/legacy_text_data.h"
#include "platform/windows.h"
#include "raster/bitmaps/dib.h"

namespace vrt {

class CBitmapFill;

// Stored values. A file may hold any other, which has no data and gives no symbol.
enum class ElementType : uint8_t {
  Arc = 0,
  Polygon = 1,
  Group = 2,
  Ellipse = 3,
  Text = 5,
  Line = 6,
  Polyline = 8,
  Pie = 9,
  Rectangle = 10,
  RoundedRectangle = 11,
  OldText = 12,
  Chord = 13,
  ReversedArc = 14,
  ClosedParabola = 15,
  ClosedSpline = 16,
  ClosedCompound = 17,
  Parabola = 18,
  Spline = 19,
  OpenCompound = 20,
  DeviceBitmap = 22,
  Bezier = 23,
  ClosedBezier = 24,
  TextBlock = 25,
  Bitmap = 26,
  CentredMotifCompound = 27,
  TiledMotifCompound = 28,
  PathText = 29,
  Opaque = 30,
  PackedDib = 33,
};

// The bits of an element's flag byte. Its low bits mean one thing for shapes, and others for the two kinds of text.
enum class ElementFlag : uint8_t {
  LineStyleBits = 0x07,
  Winding = 0x08,

  Bold = 0x01,
  Italic = 0x02,
  StrikeOut = 0x04,
  Underline = 0x08,

  EditorText = 0x01,  // of a text block

  NameIsValue = 0x40,
  OpaqueBackground = 0x80,
};
void EnableFlags(ElementFlag);
using ElementFlags = Flags<ElementFlag>;

// Line styles are numbered like GDI's pen styles.
inline constexpr uint8_t kNoLineStyle = 5;

enum class LegacyFillKind : uint8_t { None = 0x00, SolidOrGradient = 0x40, Pattern = 0x80, Hatch = 0xC0 };

struct ElementFill {
  static constexpr uint8_t kKindBits = 0xC0;

  LegacyFillKind kind() const { return static_cast<LegacyFillKind>(byte & kKindBits); }
  uint8_t index() const { return byte & ~kKindBits; }

  uint8_t byte = 0;  // a kind combined with an index
  COLORREF colour = 0;
  // A metafile's hatch drawn in TRANSPARENT mode, between whose lines nothing is painted.
  bool clear_background = false;
};

using ElementList = std::vector<PictureElement>;

// --- What only some types have ---

struct ArcData {
  IntPoint start;
  IntPoint end;
  IntRect rect;
};

struct PathData {
  std::vector<IntPoint> points;  // empty when the file gave none
};

struct GroupData {
  ElementList children;
  IntRect inner;  // relative to the group's position
};

// Ellipses and rectangles.
struct BoxData {
  IntRect rect;
  int32_t corner_radius = 0;  // a legacy file stores 16 bits; a metafile's corners may be wider
};

struct SimpleTextData {
  std::optional<std::string> text;  // holds no NUL
  uint16_t length = 0;              // as declared
  int32_t font_number = 0;
  int32_t font_height = 0;
  int32_t font_width = 0;
  uint16_t escapement = 0;
  IntPoint offset;
  uint16_t line_spacing = 0;
  uint8_t alignment = 0;  // bits 0-1 horizontal, bits 2-3 vertical
};

struct LineData {
  IntPoint first;
  IntPoint second;
  uint8_t dimension_unit = 0;  // 0 for a plain line
  int16_t dimension_format = 0;
};

struct ThreePointData {
  std::array<IntPoint, 3> points;
};

struct CompoundData {
  ElementList children;
  std::unique_ptr<PictureElement> motif;  // of the two motif types
};

struct BitmapData {
  std::vector<uint8_t> rows;  // top row first; given up once `dib` is made
  IntRect source;
  int16_t bits_per_pixel = 0;
  int16_t bytes_per_row = 0;
  int16_t planes = 0;
  IntSize size;
  std::unique_ptr<CDib> dib;  // null when the rows make no picture
};

struct TextBlockElementData {
  std::optional<TextBlockData> text;
  IntPoint offset;
  Flags<LegacyTextFlag> flags;
  std::vector<IntPoint> path;  // of PathText: Bezier points
};

struct PackedDibData {
  std::vector<uint8_t> packed;
  IntRect source;
  bool keeps_device_pixels = false;  // of a DIB set to the device, see CBitmapSymbol
};

using ElementData = std::variant<std::monostate, ArcData, PathData, GroupData, BoxData, SimpleTextData, LineData,
                                 ThreePointData, CompoundData, BitmapData, TextBlockElementData, PackedDibData>;

struct PictureElement {
  // All zero, with the alternative of `data` that the type has.
  explicit PictureElement(ElementType element_type);

  // Null when the type has other data.
  template <class Data>
  Data* As() {
    return std::get_if<Data>(&data);
  }
  template <class Data>
  const Data* As() const {
    return std::get_if<Data>(&data);
  }

  uint8_t line_style() const { return (flags & ElementFlag::LineStyleBits).bits(); }

  ElementType type;
  ElementFlags flags;
  IntPoint position;
  IntRect bounds;
  int16_t rotation = 0;  // tenths of a degree
  int16_t extra_width = 0;
  int16_t extra_height = 0;
  IntPoint extra_translation;
  IntRect insets;  // by how much the outline widens the bounds on each side

  std::string name;         // holds no NUL
  uint16_t name_value = 0;  // in place of `name` under ElementFlag::NameIsValue

  COLORREF line_colour = 0;
  COLORREF second_colour = 0;  // the background of patterns, hatches and labels; the end of gradients
  ElementFill fill;
  int16_t pen_width = 0;   // 0 or less is a thin pen
  int16_t pen_height = 0;  // 0 or less is the width
  uint16_t pen_angle = 0;
  uint8_t cap_and_join = 0;  // the join in the high nibble
  uint8_t line_ends = 0;     // the first end in the high nibble
  uint8_t line_end_size = 0;

  ElementData data;
  std::shared_ptr<const CBitmapFill> pattern;  // a pattern fill of its own, in place of the one that its index names
};

bool ElementHasOutline(ElementType type);
bool ElementIsFilledShape(ElementType type);
bool ElementHasMotif(ElementType type);

// The children of a group or a compound; null for any other type.
ElementList* GetElementChildren(PictureElement& element);

// `rect` shrunk or grown by the insets of an element that has an outline; else as it is.
IntRect RemoveElementInsets(const PictureElement& element, const IntRect& rect);
IntRect AddElementInsets(const PictureElement& element, const IntRect& rect);
// The bounds without the outline; of a group, its inner rectangle moved by its position.
IntRect GetElementShapeRect(const PictureElement& element);
// Moves every side inward. Sides that would cross meet in the middle.
IntRect DeflateRectByInset(const IntRect& rect, int32_t inset);

// Moves positions and bounds. Children are relative to their parent, and stay as they are.
void OffsetPictureElements(ElementList& elements, IntPoint by);

// Works out the fields that an element of an older format level does not store.
void SetElementDefaults(PictureElement& element, int32_t level);
// Recomputes an old group's position, bounds and inner rectangle from its children.
void NormalizeGroupElement(PictureElement& element);

}  // namespace vrt
