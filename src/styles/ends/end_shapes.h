// What the shaped and the custom line end have in common: the built-in shapes, and the settings of one end.
//
// Shapes are given in the frame of their end: the origin is the end of the path, +x points away from the path, and
// kEndShapeHalfSize is half a shape's width.
#pragma once

#include <cstdint>
#include <memory>

#include "base/flags.h"
#include "geometry/point_buffer.h"
#include "geometry/transform.h"
#include "styles/attributes/attribute.h"

namespace vrt {

// A drawing may hold any other value, which draws nothing.
enum class LineEndKind : uint16_t {
  None = 0,
  BarbedArrow = 1,
  TriangleArrow = 2,
  OpenArrow = 3,
  BarbedArrowWithBar = 4,
  TriangleArrowWithBar = 5,
  OpenArrowWithBar = 6,
  Bar = 7,
  Slash = 8,
  HollowSquare = 9,
  FilledSquare = 10,
  HollowCircle = 11,
  FilledCircle = 12,
  HollowTriangle = 13,
  FilledTriangle = 14,
};

constexpr bool IsArrowKind(LineEndKind kind) {
  return kind >= LineEndKind::BarbedArrow && kind <= LineEndKind::OpenArrowWithBar;
}

inline constexpr int32_t kEndShapeHalfSize = 100;
inline constexpr IntRect kEndShapeBox{-kEndShapeHalfSize, -kEndShapeHalfSize, kEndShapeHalfSize, kEndShapeHalfSize};

struct EndShape {
  PointSpan points{};  // a polygon, or the diameter of a circle; none for a kind without a shape
  bool closed = false;
  bool circle = false;
  bool hollow = false;
  bool with_bar = false;  // the shape of LineEndKind::Bar is drawn after it
};

EndShape GetEndShape(LineEndKind kind);

// The fill of an end that is not hollow: that of the line's pen or, without `uses_line_pen`, black.
std::unique_ptr<CFill> MakeLineEndFill(const CPen& pen, bool uses_line_pen);

enum class LineEndMirror : uint16_t { Across = 0x1, Along = 0x2 };
void EnableFlags(LineEndMirror);

enum class PathEnd { First, Second };

// Where one end of a path lies, and which way it points.
struct EndPlace {
  PathEnd end;
  IntPoint point;
  AngleTenths angle;
};

struct LineEndSettings {
  // The mirroring with which the end's frame begins. Unmirrored, the two ends are mirror images of each other.
  Transform MirrorTransform(PathEnd end) const;
  // That, scaled by `scale` and the two percentages.
  Transform ScaledFrame(PathEnd end, double scale) const;
  // That, moved to the place, by the offsets of a figure of size `box` and by `shift` outward; not yet turned.
  Transform MovedFrame(const EndPlace& place, double scale, const IntRect& box, double shift = 0) const;
  // Turns a frame with the path, and then by the end's own angle.
  Transform Turned(Transform frame, const EndPlace& place) const;
  Transform PlacedFrame(const EndPlace& place, double scale, const IntRect& box) const {
    return Turned(MovedFrame(place, scale, box), place);
  }

  LineEndKind kind = LineEndKind::None;
  uint32_t length_percent = 100;
  uint32_t width_percent = 100;
  int32_t offset_along = 0;   // percent of the placed length
  int32_t offset_across = 0;  // percent of the placed width
  AngleTenths angle = 0;      // a further turn of the shape
  Flags<LineEndMirror> mirror{};
  bool uses_line_pen = true;  // else the end is black

  friend bool operator==(const LineEndSettings&, const LineEndSettings&) = default;
};

// How large both ends are: `size_factor` times the pen's width, which counts as `width_floor / size_factor` at least.
struct LineEndSizing {
  // Either of these values takes the floor away.
  static constexpr uint32_t kNoWidthFloor = 3175;
  static constexpr uint32_t kFixedSizeFactor = 0xFFFF;

  bool HasWidthFloor() const { return width_floor != kNoWidthFloor && size_factor != kFixedSizeFactor; }

  uint32_t width_floor = 1587;
  uint32_t size_factor = 4;

  friend bool operator==(const LineEndSizing&, const LineEndSizing&) = default;
};

// The tagged form of one end, and the sizing in both forms.
bool ReadTaggedEnd(CRecordStream& stream, LineEndSettings& end);
bool ReadField(CRecordStream& stream, LineEndSizing& sizing);

// The byte that opens the positional form.
enum class StoredEndFlag : uint8_t { FirstUsesPen = 0x1, SecondUsesPen = 0x2, FirstSymbol = 0x4, SecondSymbol = 0x8 };
// The positional form of both ends; answers that byte.
std::optional<Flags<StoredEndFlag>> ReadPositionalEnds(CRecordStream& stream, LineEndSettings& first,
                                                       LineEndSettings& second, LineEndSizing& sizing);

}  // namespace vrt
