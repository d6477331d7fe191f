/*
 * Supplies the built-in line end shapes, their fill, the transforms that put them on a path, and
 * the readers of their settings. A frame is built in stages, each starting from the one before:
 * mirrored, scaled, moved to the end of the path, then turned. The move works in unturned axes, so
 * it has to come before the turn. The tagged and the positional reader share the placement fields
 * but store the rest differently.
 */
#include "styles/ends/end_shapes.h"

#include <iterator>

#include "streams/record_stream.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

// Arrows have their tip at the origin and reach back over the path, so the tip marks the path's
// end. The fourth point here notches the back.
constexpr IntPoint kBarbedArrow[] = {{-200, -100}, {0, 0}, {-200, 100}, {-100, 0}};
constexpr IntPoint kArrow[] = {{-200, -100}, {0, 0}, {-200, 100}};
constexpr IntPoint kBar[] = {{0, -100}, {0, 100}};
constexpr IntPoint kSlash[] = {{-100, -100}, {100, 100}};
constexpr IntPoint kSquare[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
constexpr IntPoint kDiameter[] = {{-100, 0}, {100, 0}};
// The apex points across the path, not outward as an arrow's does.
constexpr IntPoint kTriangle[] = {{0, -100}, {100, 100}, {-100, 100}};

// In the order of LineEndKind.
constexpr EndShape kShapes[] = {
    {},
    {.points = kBarbedArrow, .closed = true},
    {.points = kArrow, .closed = true},
    {.points = kArrow},
    {.points = kBarbedArrow, .closed = true, .with_bar = true},
    {.points = kArrow, .closed = true, .with_bar = true},
    {.points = kArrow, .with_bar = true},
    {.points = kBar},
    {.points = kSlash},
    {.points = kSquare, .closed = true, .hollow = true},
    {.points = kSquare, .closed = true},
    {.points = kDiameter, .closed = true, .circle = true, .hollow = true},
    {.points = kDiameter, .closed = true, .circle = true},
    {.points = kTriangle, .closed = true, .hollow = true},
    {.points = kTriangle, .closed = true},
};

// The fields that both forms store together and alike.
bool ReadPlacement(CRecordStream& stream, LineEndSettings& end) {
  return stream.Read(As<uint16_t>(end.length_percent), As<uint16_t>(end.width_percent), As<int16_t>(end.offset_along),
                     As<int16_t>(end.offset_across), end.angle);
}

}  // namespace

EndShape GetEndShape(LineEndKind kind) {
  // The kind comes unchecked from a drawing, so a number past the table yields an empty shape. A
  // new kind needs its entry at the matching position in the table.
  return ToNumber(kind) < std::size(kShapes) ? kShapes[ToNumber(kind)] : EndShape{};
}

std::unique_ptr<CFill> MakeLineEndFill(const CPen& pen, bool uses_line_pen) {
  if (!uses_line_pen) return StockBlackFill().Clone();
  // The result is a clone, so the caller owns it and the pen keeps its own fill. A pen that is
  // neither a fill pen nor a plain colour gets the stock null fill.
  if (const CFillPen* wide_pen = AsFillPen(pen)) return wide_pen->GetPenFill().Clone();
  if (pen.type() == PenType::Colour) return std::make_unique<CSolidFill>(pen.GetColour());
  return StockNullFill().Clone();
}

Transform LineEndSettings::MirrorTransform(PathEnd end) const {
  // Unmirrored, the first end is the flipped one; Across swaps that, so that the second is flipped
  // instead.
  const bool flipped = mirror.Has(LineEndMirror::Across) == (end == PathEnd::Second);
  return Transform::Scaling(mirror.Has(LineEndMirror::Along) ? -1 : 1, flipped ? -1 : 1);
}

Transform LineEndSettings::ScaledFrame(PathEnd end, double scale) const {
  Transform frame = MirrorTransform(end);
  // Scaling about the origin keeps the shape's anchor on the path's end. A length of 150 percent
  // at scale 0.5 gives a factor of 0.75.
  ScaleTransformAbout(frame, {}, length_percent * scale / 100, width_percent * scale / 100);
  return frame;
}

Transform LineEndSettings::MovedFrame(const EndPlace& place, double scale, const IntRect& box, double shift) const {
  const Transform mirrored = MirrorTransform(place.end);
  Transform frame = ScaledFrame(place.end, scale);
  // The extent is signed, negative along a mirrored axis. Multiplying by m11 or m22, each 1 or -1,
  // cancels that sign, so mirroring a shape does not reverse its offsets. An extent of -100 with
  // m11 = -1 and an offset of 50 percent moves the shape 50 outward.
  const DoublePoint extent =
      ToDoublePoint(TransformPoint(frame, box.BottomRight())) - ToDoublePoint(TransformPoint(frame, box.TopLeft()));
  // The two ends face away from each other, so the same side of the path is opposite sides of their frames.
  const double across = extent.y * mirrored.m22 * offset_across / 100;
  frame.dx += extent.x * mirrored.m11 * offset_along / 100 + place.point.x + shift;
  frame.dy += (place.end == PathEnd::First ? across : -across) + place.point.y;
  return frame;
}

Transform LineEndSettings::Turned(Transform frame, const EndPlace& place) const {
  RotateTransformAbout(frame, ToDoublePoint(place.point), AngleTenthsToRadians(place.angle));
  // The pivot is the shape's own origin, read after the first turn has carried it round with the
  // path. Turning about the path's end instead would swing a shape with offsets away from its
  // place.
  RotateTransformAbout(frame, TransformPointD(frame, {}), AngleTenthsToRadians(angle));
  return frame;
}

bool ReadTaggedEnd(CRecordStream& stream, LineEndSettings& end) {
  // A failed step ends the chain, so the fields of later steps keep their earlier values.
  return stream.Read(As<uint16_t>(end.kind)) && ReadPlacement(stream, end) &&
         stream.Read(end.mirror, As<uint16_t>(end.uses_line_pen));
}

bool ReadField(CRecordStream& stream, LineEndSizing& sizing) {
  return stream.Read(As<uint16_t>(sizing.width_floor), As<uint16_t>(sizing.size_factor));
}

std::optional<Flags<StoredEndFlag>> ReadPositionalEnds(CRecordStream& stream, LineEndSettings& first,
                                                       LineEndSettings& second, LineEndSizing& sizing) {
  Flags<StoredEndFlag> flags;
  uint8_t first_mirror = 0;
  uint8_t second_mirror = 0;
  // Here kinds and mirrors take one byte each, and the values of both ends are interleaved before
  // their placements. The order is that of the stored bytes.
  if (!stream.Read(flags, As<uint8_t>(first.kind), As<uint8_t>(second.kind), first_mirror, second_mirror) ||
      !ReadPlacement(stream, first) || !ReadPlacement(stream, second) || !stream.Read(sizing)) {
    // By now kinds, placements or sizing may already be overwritten, while the mirrors and pen
    // choices are still untouched.
    return std::nullopt;
  }
  first.mirror = Flags<LineEndMirror>::FromBits(first_mirror);
  second.mirror = Flags<LineEndMirror>::FromBits(second_mirror);
  first.uses_line_pen = flags.Has(StoredEndFlag::FirstUsesPen);
  second.uses_line_pen = flags.Has(StoredEndFlag::SecondUsesPen);
  // The symbol bits are not acted on here; the caller gets them with the rest of the byte.
  return flags;
}

}  // namespace vrt
