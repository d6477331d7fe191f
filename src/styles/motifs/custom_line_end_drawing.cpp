// Sizes, places and draws the ends of a CCustomLineEnd. Unlike a shaped end, it is drawn in drawing coordinates, so
// neither the symbol's transform nor the end's own scale reaches the pen.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/checked.h"
#include "geometry/path_ends.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/motifs/custom_line_end.h"

namespace vrt {
namespace {

using enum LineEndKind;

// The size of an end under the fixed rule.
double FixedEndSize(double pen_width) { return 2 * pen_width + 2381; }

bool IsBarbed(LineEndKind kind) { return kind == BarbedArrow || kind == BarbedArrowWithBar; }
bool IsOpen(LineEndKind kind) { return kind == OpenArrow || kind == OpenArrowWithBar; }

// Both angles must differ from those of kNoPathEnds, since an end cannot be turned along a path
// without a direction.
bool HasDirections(const PathEnds& ends) {
  return ends.start_angle != kNoPathEnds.start_angle && ends.end_angle != kNoPathEnds.end_angle;
}

IntPoint StepAlong(AngleTenths angle, int64_t length) {
  return {SaturateToInt32(CosTenths(angle) * length / kSineScale),
          SaturateToInt32(SinTenths(angle) * length / kSineScale)};
}

// Angles cannot be carried unchanged through a mapping that stretches or turns, so a point
// kSineScale behind each tip is mapped along with it and the angles are measured afresh. The long
// distance keeps rounding from tilting them.
PathEnds MapPathEndsToDrawing(const PathEnds& ends, const CRenderState& state) {
  std::array points{ends.start, ends.start - StepAlong(ends.start_angle, kSineScale),
                    ends.end - StepAlong(ends.end_angle, kSineScale), ends.end};
  state.MapSymbolPointsToDrawing(points);
  return GetPolylineEnds(points);
}

// The pen without dashes, and with its size in drawing units.
std::unique_ptr<CPen> MakeEndPen(const CPen& line_pen, const CRenderState& state) {
  std::unique_ptr<CPen> pen = line_pen.Clone();
  pen->set_dash_index(0);
  CFillPen* wide = AsFillPen(*pen);
  if (!wide || !std::exchange(wide->nib().in_symbol_units, false)) return pen;
  LinearTransform unturned = state.GetSymbolStackMatrix();
  // A rotation in the matrix would mix the nib's width with its height, so it is undone first, the
  // shorter way round: an angle below half a turn by its negative, a larger one by going on to a
  // full turn.
  if (const AngleTenths angle = IsRotationTransformStrict(unturned).angle) {
    RotateLinearTransform(unturned, AngleTenthsToRadians(angle < kHalfTurn ? -angle : kFullTurn - angle));
  }
  const IntPoint size = TransformVector(unturned, {wide->nib().size.width, wide->nib().size.height});
  wide->nib().size = {size.x, size.y};
  return pen;
}

// From the tip to where the arrow is as wide as the line. `scale` is from the end's units to drawing units.
int32_t InsetOf(const EndSpec& end, const CFillPen& pen, double scale) {
  const LineEndKind kind = end.BuiltInKind();
  if (!IsArrowKind(kind)) return 0;
  const int64_t width = TruncateToInt32(std::abs(double{1} * pen.nib().size.height) / scale);
  const int64_t length = end.length_percent;
  // A width below 25 percent counts as 25, which also keeps the divisor above zero.
  const int64_t across = 2 * int64_t{std::max(end.width_percent, 25u)};
  // The arrow widens evenly from its tip, so the depth is in proportion to the line's width; a
  // barbed one adds the distance to its notch. With a width of 25 units and both percentages at
  // 100, a plain arrow gives 2 * 25 * 100 / 200 = 25, a barbed one 100 + 25 * 100 / 200 = 112.
  const int64_t depth = IsBarbed(kind) ? length + width * length / across : 2 * width * length / across;
  return TruncateToInt32(static_cast<double>(depth) * scale);
}

int32_t CornerInsetOf(const EndSpec& end, StrokeJoin join, double pen_width) {
  if (!IsArrowKind(end.BuiltInKind()) || !end.uses_line_pen) return 0;
  if (join == StrokeJoin::Round) return TruncateToInt32(pen_width * 0.5);
  if (join == StrokeJoin::Bevel) return TruncateToInt32(pen_width * 0.25);
  // The slope is that of the arrow's side, so the sine is of half the angle at the tip, and a
  // mitre reaches half the pen width divided by it. At 100 percent both ways and a pen width of
  // 400 that is nearly 450. A sine of zero, from a width of 0 percent, gives no inset.
  const IntPoint slope{SaturateToInt32(2 * int64_t{end.length_percent}), SaturateToInt32(end.width_percent)};
  const int32_t sine = SinTenths(PointAngleTenths(slope));
  return join == StrokeJoin::Miter && sine != 0 ? TruncateToInt32(pen_width / (2.0 * sine / kSineScale)) : 0;
}

double GetLineEndOverhang(LineEndKind kind, double pen_width, const CPen& pen) {
  const CFillPen* wide = AsFillPen(pen);
  if (!wide) return 0;
  // For a pen width of 400 with round caps an arrow gives 400 + 200 = 600, another shape 200.
  return (IsArrowKind(kind) ? pen_width : 0) + (wide->nib().cap != StrokeCap::Butt ? pen_width / 2 : 0);
}

void DrawMappedPolygon(CRenderState& state, const Transform& frame, PointSpan points, bool closed) {
  PointBuffer mapped(points.begin(), points.end());
  TransformPoints(frame, mapped);
  DrawPolygonShape(state, mapped, closed);
}

void DrawBuiltInLineEnd(CRenderState& state, const Transform& frame, const EndSpec& end, const CPen& pen) {
  const EndShape shape = GetEndShape(end.kind);
  if (shape.points.empty()) return;
  const std::unique_ptr<CFill> fill = MakeLineEndFill(pen, end.uses_line_pen);
  const ScopedAttributes attributes(state, end.uses_line_pen ? pen : StockBlackPen(),
                                    shape.hollow ? StockNullFill() : *fill);
  if (shape.circle) {
    DrawCircleShape(state, TransformPoint(frame, shape.points[0]), TransformPoint(frame, shape.points[1]));
  } else {
    DrawMappedPolygon(state, frame, shape.points, shape.closed);
  }
  if (!shape.with_bar) return;
  // A wide pen blunts the tip, so the bar stands off from it.
  const int32_t x = end.uses_line_pen && AsFillPen(pen) ? kEndShapeHalfSize / 2 : 0;
  const IntPoint bar[] = {{x, -kEndShapeHalfSize}, {x, kEndShapeHalfSize}};
  DrawMappedPolygon(state, frame, bar, /*closed=*/false);
}

void DrawLineEndSymbol(CRenderState& state, const Transform& frame, const EndSpec& end, const CPen& pen) {
  // The pen and fill are forced onto a copy, which has a symbol of its own, and not onto the
  // symbol the line end holds.
  const Motif symbol = end.symbol;
  if (end.uses_line_pen) {
    const AttributeMask forced({}, DrawMask::KeepPen | DrawMask::KeepFill);
    symbol->SetPen(&pen, forced);
    symbol->SetFill(MakeLineEndFill(pen, true).get(), forced);
  }
  const ScopedTransform placed(state, frame);
  // Some symbols report their bounds by replacing what has been gathered.
  const IntRect gathered = state.output_bounds;
  symbol->Draw(state, DrawMask::KeepLineEnd);
  state.output_bounds = UnionIntRect(gathered, state.output_bounds);
}

IntRect ReferenceBox(const EndSpec& end) {
  if (!end.symbol) return kEndShapeBox;
  IntRect box = end.symbol->GetSymbolBounds(DrawMask::KeepFill);
  // Draw divides by both sides of the box. An upright stroke 0 wide and 500 high becomes 1 wide,
  // and the height then decides the scale.
  if (box.Width() == 0) ++box.right;
  if (box.Height() == 0) ++box.bottom;
  return box;
}

// Draws the ends with what they have in common worked out once: the pen, its width and the sizing.
// It has to be built while the symbol transforms are still in the state, because MakeEndPen reads
// them for the pen's size; drawing comes after the stack is emptied.
class EndPainter {
 public:
  EndPainter(CRenderState& state, const CCustomLineEnd& line_end, const CPen& line_pen, bool shortened)
      : state_(state),
        sizing_(line_end.sizing),
        shortened_pen_(shortened ? AsFillPen(line_pen) : nullptr),
        pen_(MakeEndPen(line_pen, state)),
        pen_width_(line_end.GetLineEndPenWidth(*pen_, state)) {}

  void Draw(const EndSpec& end, const EndPlace& place, int32_t inset) const {
    if (!end.IsActive()) return;
    const IntRect box = ReferenceBox(end);
    const bool fixed = sizing_.size_factor == LineEndSizing::kFixedSizeFactor;
    const double size = fixed ? FixedEndSize(pen_width_) : sizing_.size_factor * pen_width_;
    // The smaller ratio keeps the proportions and fits the box into the size. A pen width of 400
    // and a factor of 3 give 1200, so a box of 200 by 400 is scaled by min(6, 3) = 3. The fixed
    // factor is a marker and is not multiplied.
    const double scale = std::min(size / box.Width(), size / box.Height());
    if (box.IsEmpty() || scale == 0 || !std::isfinite(scale)) return;

    const double overhang = fixed && !end.symbol ? GetLineEndOverhang(end.kind, pen_width_, *pen_) : 0;
    const double shift = overhang - PenShift(end);
    // The join piece goes first, so that the end is drawn over it.
    DrawJoinPiece(end, place, scale, shift, inset);
    Transform frame = end.MovedFrame(place, scale, box, shift);
    if (!end.symbol || !end.symbol->GetEditLocks().Has(EditLock::Rotation)) frame = end.Turned(frame, place);
    (end.symbol ? DrawLineEndSymbol : DrawBuiltInLineEnd)(state_, frame, end, *pen_);
  }

 private:
  // An arrow outlined with a wide pen is drawn so far back that its point lands on the end of the path.
  int32_t PenShift(const EndSpec& end) const {
    if (!shortened_pen_ || !end.uses_line_pen || !IsArrowKind(end.BuiltInKind()) || end.width_percent == 0) return 0;
    return SaturateToInt32(int64_t{end.length_percent} * shortened_pen_->nib().size.width / end.width_percent);
  }

  // Fills the gap between a shortened wide line and the notch of a barbed or open arrow.
  void DrawJoinPiece(const EndSpec& end, const EndPlace& place, double scale, double shift, int32_t inset) const {
    const LineEndKind kind = end.BuiltInKind();
    if (!shortened_pen_ || !(IsBarbed(kind) || IsOpen(kind)) || end.length_percent == 0) return;
    // Turns the inset into a position behind the tip in the end's units, with the length
    // percentage divided out. An inset of 600 at scale 4 is -150, which at a length of 150 percent
    // becomes -100.
    const int32_t line_end = SaturateToInt32(100 * int64_t{TruncateToInt32(-inset / scale)} / end.length_percent);
    const int32_t half = IsBarbed(kind) ? line_end + kEndShapeHalfSize : (line_end - 1) / 2;
    const IntPoint notch{IsBarbed(kind) ? -kEndShapeHalfSize : 0, 0};
    const IntPoint piece[] = {
        {line_end - 1, half}, {line_end - 1, -half}, {line_end + 1, -half}, notch, {line_end + 1, half}};

    Transform frame = end.ScaledFrame(place.end, scale);
    frame.dx += TruncateToInt32(place.point.x + shift);
    frame.dy += place.point.y;
    // Sets just the fill; that the piece has no outline rests on the null pen that DrawEnds
    // selects.
    const ScopedFill fill(state_, shortened_pen_->GetPenFill());
    DrawMappedPolygon(state_, end.Turned(frame, place), piece, /*closed=*/true);
  }

  CRenderState& state_;
  const LineEndSizing sizing_;
  const CFillPen* const shortened_pen_;  // the line's, when it is wide and the path was shortened
  // Must stay ahead of pen_width_, whose initialiser reads this pen.
  const std::unique_ptr<CPen> pen_;
  const double pen_width_;
};

}  // namespace

double CCustomLineEnd::GetLineEndPenWidth(const CPen& pen, const CRenderState& state) const {
  if (sizing.size_factor == 0) return 0;
  // Outside the fixed rule Draw multiplies the width by the factor again, so the floor holds for
  // the size of the end: 1200 with a factor of 3 gives 400 here and 1200 there. The zero check
  // above protects this division.
  const double least = static_cast<double>(sizing.width_floor) / sizing.size_factor;
  const CFillPen* wide = AsFillPen(pen);
  if (!wide) return pen.type() == PenType::Colour && sizing.size_factor != LineEndSizing::kFixedSizeFactor ? least : 0;
  const PenNib& nib = wide->nib();
  double height = nib.size.height;
  if (nib.in_symbol_units) {
    height = ToDoubleRect(state.MapSymbolExtentToDrawing({0, 0, nib.size.width, nib.size.height})).Height();
  }
  return sizing.HasWidthFloor() ? std::max(height, least) : height;
}

std::optional<LineEndInsets> CCustomLineEnd::GetInsets(CRenderState& state, const PathEnds& ends,
                                                       const CPen& pen) const {
  const CFillPen* wide = AsFillPen(pen);
  // Zero insets, not an empty result: DrawEnds dereferences what comes back.
  if (!wide || !HasDirections(ends) || sizing.size_factor == 0) return LineEndInsets{};
  // Whatever the size factor says.
  const double scale = FixedEndSize(GetLineEndPenWidth(*MakeEndPen(pen, state), state)) * 0.005;
  return LineEndInsets{InsetOf(first, *wide, scale), InsetOf(second, *wide, scale)};
}

LineEndInsets CCustomLineEnd::GetCustomLineEndInsets(const CPen& pen, const CRenderState& state) const {
  const CFillPen* wide = AsFillPen(pen);
  if (!wide) return {};
  const double width = GetLineEndPenWidth(pen, state);
  return {CornerInsetOf(first, wide->nib().join, width), CornerInsetOf(second, wide->nib().join, width)};
}

bool CCustomLineEnd::DrawEnds(CRenderState& state, const PathEnds& ends, const CPen& pen, bool shortened) const {
  if (!HasDirections(ends) || sizing.size_factor == 0) return true;
  const LineEndInsets insets = shortened ? *GetInsets(state, ends, pen) : LineEndInsets{};
  const EndPainter painter(state, *this, pen, shortened);
  const PathEnds mapped = MapPathEndsToDrawing(ends, state);

  const ScopedHandler no_status_calls(DrawStatusHookId, nullptr);
  const ScopedAttributes bare(state, StockNullPen(), StockNullFill());
  const ScopedEmptyTransformStack drawing_space(state);
  const ScopedOutputFlags unmapped(state, {}, RenderOutput::DeviceCoordinates);
  painter.Draw(first, {PathEnd::First, mapped.start, mapped.start_angle}, insets.first);
  painter.Draw(second, {PathEnd::Second, mapped.end, mapped.end_angle}, insets.second);
  return true;
}

void ShortenSegmentEnds(IntPoint& first, IntPoint& second, LineEndInsets insets) {
  // The direction is taken before either point moves. From (0, 0) to (1000, 0), insets of 100 and
  // 200 give (100, 0) and (800, 0).
  const IntPoint outward = first - second;
  first -= StepAlong(PointAngleTenths(outward), insets.first);
  second -= StepAlong(PointAngleTenths(-outward), insets.second);
}

}  // namespace vrt
