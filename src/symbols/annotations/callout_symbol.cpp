/*
 * Lays out and draws a callout: a leader of two to four points, a label beyond its end, and an
 * optional bar and frame. The points are kept in the annotation's own coordinates, and
 * UpdateAnnotation maps them, places the label and then fits bar and frame around it. Drawing,
 * measuring and conversion use the geometries made there. A new leader makes the layout pending,
 * and until it is redone, questions about the leader are answered from the stored points.
 */
#include "symbols/annotations/callout_symbol.h"

#include <array>
#include <utility>

#include "base/checked.h"
#include "geometry/geometry_io.h"
#include "geometry/point_math.h"
#include "render/state/render_state.h"
#include "streams/record_stream.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/group_symbol.h"
#include "text/block/linked_text.h"

namespace vrt {
namespace {

// The values of LeaderForm are point counts, so the largest one also sizes the stored array.
constexpr size_t kMaxLeaderPoints = ToNumber(LeaderForm::Return);
constexpr int32_t kReturnLength = 12700;

enum class StoredCalloutFlag : uint8_t { Frame = 0x1, Bar = 0x2 };

bool IsLeaderPointCount(size_t count) { return count >= ToNumber(LeaderForm::Straight) && count <= kMaxLeaderPoints; }

// The difference is taken in 64 bits because it may not fit in 32: from -2000000000 to 2000000000
// it is 4000000000, and the result is 0.
int32_t Halfway(int32_t from, int32_t to) { return static_cast<int32_t>(from + (int64_t{to} - from) / 2); }

// From (0, 0) to (100, 40), an elbow bends at (50, 40). From (0, 0) to (20000, 8000), a return
// goes by (32700, 4000) and (32700, 8000) and then runs back left to the end. If both x are equal,
// the turn lies to the left.
PointBuffer MakeLeader(IntPoint start, IntPoint end, LeaderForm form) {
  if (form == LeaderForm::Elbow) return {start, {Halfway(start.x, end.x), end.y}, end};
  if (form != LeaderForm::Return) return {start, end};
  const IntPoint turn = AddSaturated(end, {end.x > start.x ? kReturnLength : -kReturnLength, 0});
  return {start, {turn.x, Halfway(start.y, end.y)}, turn, end};
}

// The segments after the first stay on the axes under any transform.
PointBuffer MapLeader(PointBuffer points, const Transform& transform) {
  TransformPoints(transform, points);
  // Rotation or shear would slant these segments, so bends are moved to line up again. An elbow
  // mapped to (0, 0), (50, 38), (100, 45) gets its bend at (50, 45). The first and last points
  // stay where the transform puts them.
  if (points.size() == kMaxLeaderPoints) points[1].x = points[2].x;
  if (points.size() > 2) points[points.size() - 2].y = points.back().y;
  return points;
}

// The margin is twice as wide on the side away from the leader.
IntRect AddMargin(const IntRect& text, int32_t margin, bool rightward) {
  // A text from 0 to 100 with a margin of 10 gets a frame from -10 to 120 if the leader runs
  // rightward, and from -20 to 110 otherwise.
  IntRect frame = InflateIntRect(text, margin, margin);
  if (rightward) {
    frame.right = SaturateToInt32(int64_t{frame.right} + margin);
  } else {
    frame.left = SaturateToInt32(int64_t{frame.left} - margin);
  }
  return frame;
}

}  // namespace

CCalloutSymbol::CCalloutSymbol(IntPoint start, IntPoint end, const CalloutStyle& callout_style)
    : CLabelledAnnotation(AnnotationKind::Callout), callout_style_(callout_style) {
  // Needs callout_style_ to be set already, since the label is placed by its shoulder. From here
  // on points_ is not empty, which the calls to back() depend on.
  SetCalloutPoints(start, end, LeaderForm::Straight);
  SetLabelOrientation(LabelOrientation::AlongUpright, 0);
  SetFirstAlignment(LabelPosition::AtPlacement);
  SetSecondAlignment(LabelLevel::Above);
}

CCalloutSymbol::CCalloutSymbol(const CCalloutSymbol& source)
    : CLabelledAnnotation(source), callout_style_(source.callout_style_) {
  // The laid-out geometries are not copied, so the copy must be pending before its leader is asked
  // for; SetLeader sees to that.
  SetLeader(source.points_);
}

RefPtr<CSymbol> CCalloutSymbol::MakeCopy() const { return MakeRef<CCalloutSymbol>(*this); }

RefPtr<CLabelTextSymbol> CCalloutSymbol::CreateLabel() const { return MakeRef<CLabelTextSymbol>(); }

void CCalloutSymbol::SetCalloutPoints(IntPoint start, IntPoint end, LeaderForm form) {
  SetLeader(MakeLeader(start, end, form));
}

bool CCalloutSymbol::SetCalloutPointArray(PointSpan points) {
  if (!IsLeaderPointCount(points.size())) return false;
  SetLeader({points.begin(), points.end()});
  return true;
}

void CCalloutSymbol::SetLeader(PointBuffer points) {
  points_ = std::move(points);
  // Must come before the label is placed: once pending, BeyondShoulder takes the direction from
  // the new points and not from the old leader_, which may be null.
  SetSymbolDirty();
  SetLabelPlacement(BeyondShoulder(points_.back()));
}

bool CCalloutSymbol::IsCalloutLeaderRightward() const {
  const PointSpan last_segment = (pending() ? points() : std::as_const(*leader_).points()).last(2);
  // A last segment without width counts as rightward.
  return last_segment[1].x >= last_segment[0].x;
}

IntPoint CCalloutSymbol::GetLeaderEnd() const {
  // MapLeader does not adjust the last point, so mapping that point alone is enough while the
  // leader is out of date.
  return pending() ? TransformPoint(layout_transform(), points_.back()) : leader_->points().back();
}

IntPoint CCalloutSymbol::BeyondShoulder(IntPoint end) const {
  const IntPoint shoulder{callout_style_.shoulder, 0};
  // With a shoulder of 2381 and the end at x = 10000, the label is placed at 12381 or, for a
  // leftward leader, at 7619.
  return IsCalloutLeaderRightward() ? AddSaturated(end, shoulder) : SubtractSaturated(end, shoulder);
}

// The steps build on each other: the mapped leader gives the anchor, the anchor places the label,
// and bar and frame are fitted to the label's bounds, so they come last.
void CCalloutSymbol::UpdateAnnotation() {
  leader_ = MakeRef<CPathGeometry>(kPathPlain, MapLeader(points_, layout_transform()));
  set_anchor(BeyondShoulder(GetLeaderEnd()));
  SetLabelPlacement(anchor());
  AlignLabel(IsCalloutLeaderRightward() ? TextAlignment::Default : TextAlignment::EndVariant);
  CLabelledAnnotation::UpdateAnnotation();
  LayOutBarAndFrame();
}

void CCalloutSymbol::LayOutBarAndFrame() {
  // Old pieces are dropped first, so that the early returns leave neither bar nor frame behind.
  bar_ = nullptr;
  frame_ = nullptr;
  if (!callout_style_.bar && !callout_style_.frame) return;
  const IntRect text = GetLabelBounds();
  if (text.IsEmpty()) return;
  // The margin is added in the label's own coordinates, before its transform. The bar takes its
  // height from this rectangle even if no frame is wanted.
  const IntRect frame =
      TransformRect(GetLabelTransform(), AddMargin(text, callout_style_.margin, IsCalloutLeaderRightward()));
  const int32_t x = GetLeaderEnd().x;
  if (callout_style_.bar) bar_ = MakeRef<CLineGeometry>(IntPoint{x, frame.top}, IntPoint{x, frame.bottom});
  if (callout_style_.frame) frame_ = MakeRef<CRectGeometry>(frame);
}

const CFill& CCalloutSymbol::FrameFill() const {
  const CTextBlock* block = AsTextBlock(label());
  const CFill* background = block ? GetLinkedBackgroundFill(*block) : nullptr;
  return background ? *background : StockNullFill();
}

bool CCalloutSymbol::DrawLayout(CRenderState& state, DrawFlags mask) {
  const auto draw = [&]<class Attribute>(const CGeometry& outline, const Attribute& attribute) {
    const ScopedAttribute<Attribute> current(state, attribute);
    return outline.Draw(state, mask);
  };
  // The label comes last, so that the frame's background fill does not cover it. The first piece
  // that fails ends the drawing. The cloned line end lives until the whole expression is done.
  return draw(*leader_, *LineEndOnlyAt(PathEnd::First)) && (!bar_ || draw(*bar_, StockPlainLineEnd())) &&
         (!frame_ || draw(*frame_, FrameFill())) && DrawLabel(state, mask);
}

IntRect CCalloutSymbol::MeasureLayout(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  IntRect bounds = kEmptyIntRect;
  const auto add = [&]<class Attribute>(const CGeometry& outline, const Attribute& attribute) {
    const ScopedAttribute<Attribute> current(state, attribute);
    AddPieceBounds(bounds, outline.GetBounds(state, mode, mask));
  };
  // Measured with the one-sided line end that is also used for drawing, so its shape counts in the
  // bounds.
  add(*leader_, *LineEndOnlyAt(PathEnd::First));
  AddPieceBounds(bounds, MeasureLabel(state, mode, mask));
  if (bar_) add(*bar_, StockPlainLineEnd());
  if (frame_) add(*frame_, StockNullFill());
  return bounds;
}

RefPtr<CSymbol> CCalloutSymbol::ConvertToShapes() {
  // Without a layout, leader_ could be null here.
  if (pending()) UpdateAnnotation();
  SymbolList pieces;
  if (frame_) pieces.push_back(MakePiece(frame_));
  if (bar_) pieces.push_back(MakePiece(bar_));
  pieces.push_back(MakePiece(leader_, GetLineEnd()));
  AppendSymbolRef(pieces, ConvertLabel());
  return MakeRef<CGroupSymbol>(std::move(pieces));
}

bool CCalloutSymbol::ReadPositional(CRecordStream& stream, uint32_t byte_count) {
  Flags<StoredCalloutFlag> flags;
  std::array<IntPoint, kMaxLeaderPoints> stored;
  uint32_t count = 0;
  // All four point slots are read whatever the count is. The count is checked before it limits the
  // copy below, which would otherwise run past the array.
  if (!CLabelledAnnotation::ReadPositional(stream, byte_count) ||
      !stream.Read(flags, stored, count, callout_style_.shoulder, callout_style_.margin) ||
      !IsLeaderPointCount(count)) {
    return false;
  }
  callout_style_.bar = flags.Has(StoredCalloutFlag::Bar);
  callout_style_.frame = flags.Has(StoredCalloutFlag::Frame);
  // The bounds that were stored with the symbol stay valid.
  points_.assign(stored.begin(), stored.begin() + count);
  return true;
}

}  // namespace vrt
