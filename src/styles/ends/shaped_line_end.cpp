#include "styles/ends/shaped_line_end.h"

#include <algorithm>
#include <array>

#include "render/state/drawing.h"
#include "streams/record_stream.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

// Where one end of a path lies, and which way it points.
struct EndPlace {
  PathEnd end;
  IntPoint point;
  AngleTenths angle;
};

Transform EndFrame(const LineEndSettings& settings, const EndPlace& place, double scale) {
  const Transform mirror = settings.MirrorTransform(place.end);
  Transform frame = mirror;
  ScaleTransformAbout(frame, {}, settings.length_percent * scale / 100, settings.width_percent * scale / 100);

  std::array corners{kEndShapeBox.TopLeft(), kEndShapeBox.BottomRight()};
  TransformPoints(frame, corners);
  const DoublePoint extent = ToDoublePoint(corners[1]) - ToDoublePoint(corners[0]);
  // The two ends face away from each other, so the same side of the path is opposite sides of their frames.
  const double across = extent.y * mirror.m22 * settings.offset_across / 100;
  frame.dx += extent.x * mirror.m11 * settings.offset_along / 100 + place.point.x;
  frame.dy += (place.end == PathEnd::First ? across : -across) + place.point.y;

  RotateTransformAbout(frame, ToDoublePoint(place.point), AngleTenthsToRadians(place.angle));
  RotateTransformAbout(frame, TransformPointD(frame, {}), AngleTenthsToRadians(settings.angle));
  return frame;
}

void DrawEnd(CRenderState& state, const LineEndSettings& settings, const EndPlace& place, const CPen& pen,
             double scale) {
  if (settings.kind == LineEndKind::None || place.angle == kNoPathEnds.start_angle) return;
  const ScopedTransform frame(state, EndFrame(settings, place, scale));
  DrawShapedEndShape(state, settings.kind, pen, settings.uses_line_pen);
}

// The fields that both forms store together and alike.
bool ReadPlacement(CRecordStream& stream, LineEndSettings& end) {
  return stream.Read(As<uint16_t>(end.length_percent), As<uint16_t>(end.width_percent), As<int16_t>(end.offset_along),
                     As<int16_t>(end.offset_across), end.angle);
}

bool ReadSizing(CRecordStream& stream, LineEndSizing& sizing) {
  return stream.Read(As<uint16_t>(sizing.width_floor), As<uint16_t>(sizing.size_factor));
}

bool ReadTaggedEnd(CRecordStream& stream, LineEndSettings& end) {
  return stream.Read(As<uint16_t>(end.kind)) && ReadPlacement(stream, end) &&
         stream.Read(end.mirror, As<uint16_t>(end.uses_line_pen));
}

}  // namespace

void DrawShapedEndShape(CRenderState& state, LineEndKind kind, const CPen& pen, bool uses_line_pen) {
  const EndShape shape = GetEndShape(kind);
  if (shape.points.empty()) return;
  const std::unique_ptr<CFill> fill = MakeLineEndFill(pen, uses_line_pen);
  const ScopedPen outline(state, uses_line_pen ? pen : StockBlackPen());
  const ScopedFill inside(state, shape.hollow ? StockNullFill() : *fill);

  if (shape.circle) {
    DrawCircleShape(state, shape.points[0], shape.points[1]);
  } else {
    DrawPolygonShape(state, shape.points, shape.closed);
  }
  if (shape.with_bar) DrawPolygonShape(state, GetEndShape(LineEndKind::Bar).points, /*closed=*/false);
}

double CShapedLineEnd::GetShapedEndWidth(const CPen& pen) const {
  if (sizing.size_factor == 0) return 0;
  const double least = static_cast<double>(sizing.width_floor) / sizing.size_factor;
  const CFillPen* wide_pen = AsFillPen(pen);
  if (!wide_pen) return pen.type() == PenType::Colour ? least : 0;

  const PenNib& nib = wide_pen->nib();
  const auto width = static_cast<double>(int64_t{nib.size.width} * SinTenths(nib.angle) / kSineScale +
                                         int64_t{nib.size.height} * CosTenths(nib.angle) / kSineScale);
  return sizing.HasWidthFloor() ? std::max(width, least) : width;
}

std::unique_ptr<CLineEnd> CShapedLineEnd::Clone() const { return std::make_unique<CShapedLineEnd>(*this); }

bool CShapedLineEnd::IsEqual(const CLineEnd& other) const {
  const CShapedLineEnd* shaped = AsShapedLineEnd(other);
  return shaped && first == shaped->first && second == shaped->second;
}

bool CShapedLineEnd::DrawEnds(CRenderState& state, const PathEnds& ends, const CPen& pen, bool) const {
  if (sizing.size_factor == 0) return true;
  const ScopedLineEnd ends_have_none(state, StockPlainLineEnd());
  const double scale = sizing.size_factor * GetShapedEndWidth(pen) / kEndShapeBox.Width();
  DrawEnd(state, first, {PathEnd::First, ends.start, ends.start_angle}, pen, scale);
  DrawEnd(state, second, {PathEnd::Second, ends.end, ends.end_angle}, pen, scale);
  return true;
}

uint32_t CShapedLineEnd::GetStreamSize() const {
  constexpr uint32_t kStoredWords = 18;
  return CLineEnd::GetStreamSize() + kStoredWords * sizeof(uint16_t);
}

bool CShapedLineEnd::Read(CRecordStream& stream) {
  CShapedLineEnd read;
  if (!ReadTaggedEnd(stream, read.first) || !ReadTaggedEnd(stream, read.second) || !ReadSizing(stream, read.sizing)) {
    return false;
  }
  *this = read;
  return true;
}

bool CShapedLineEnd::ReadPositional(CRecordStream& stream) {
  enum class UsesLinePen : uint8_t { First = 0x1, Second = 0x2 };
  CShapedLineEnd read;
  Flags<UsesLinePen> line_pens;
  uint8_t first_mirror = 0;
  uint8_t second_mirror = 0;
  if (!stream.Read(line_pens, As<uint8_t>(read.first.kind), As<uint8_t>(read.second.kind), first_mirror,
                   second_mirror) ||
      !ReadPlacement(stream, read.first) || !ReadPlacement(stream, read.second) || !ReadSizing(stream, read.sizing)) {
    return false;
  }
  read.first.mirror = Flags<LineEndMirror>::FromBits(first_mirror);
  read.second.mirror = Flags<LineEndMirror>::FromBits(second_mirror);
  read.first.uses_line_pen = line_pens.Has(UsesLinePen::First);
  read.second.uses_line_pen = line_pens.Has(UsesLinePen::Second);
  *this = read;
  return true;
}

}  // namespace vrt
