/*
 * Draws a built-in shape at either end of a path and stores the choice. DrawEnds turns the pen
 * into a width and the width into a scale, then hands both ends to DrawEnd, which sets the placing
 * transform before the shape is drawn in its own box. The two reads fill a fresh object and assign
 * it at the end, which is how a failure leaves this one as it was.
 */
#include "styles/ends/shaped_line_end.h"

#include <algorithm>
#include <array>

#include "render/state/drawing.h"
#include "streams/record_stream.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

void DrawEnd(CRenderState& state, const LineEndSettings& settings, const EndPlace& place, const CPen& pen,
             double scale) {
  // The start angle of kNoPathEnds marks an end without a direction, for the second end as well as
  // the first.
  if (settings.kind == LineEndKind::None || place.angle == kNoPathEnds.start_angle) return;
  const ScopedTransform frame(state, settings.PlacedFrame(place, scale, kEndShapeBox));
  DrawShapedEndShape(state, settings.kind, pen, settings.uses_line_pen);
}

}  // namespace

void DrawShapedEndShape(CRenderState& state, LineEndKind kind, const CPen& pen, bool uses_line_pen) {
  const EndShape shape = GetEndShape(kind);
  if (shape.points.empty()) return;
  // Declared before the scopes below, so that it outlives the one that may refer to it.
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
  // The floor bounds the factor times the width: a floor of 20 with a factor of 4 gives 5, which
  // DrawEnds multiplies back to 20.
  const double least = static_cast<double>(sizing.width_floor) / sizing.size_factor;
  const CFillPen* wide_pen = AsFillPen(pen);
  if (!wide_pen) return pen.type() == PenType::Colour ? least : 0;

  const PenNib& nib = wide_pen->nib();
  // At angle 0 the nib's height counts, at a quarter turn its width. The products are taken in 64
  // bits and each term is truncated.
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
  // An open shape such as the bar is a path too, and could otherwise be given ends of this same
  // kind.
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
  if (!ReadTaggedEnd(stream, read.first) || !ReadTaggedEnd(stream, read.second) || !stream.Read(read.sizing)) {
    return false;
  }
  *this = read;
  return true;
}

bool CShapedLineEnd::ReadPositional(CRecordStream& stream) {
  CShapedLineEnd read;
  if (!ReadPositionalEnds(stream, read.first, read.second, read.sizing)) return false;
  *this = read;
  return true;
}

}  // namespace vrt
