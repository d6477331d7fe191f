/*
 * Keeps an annotation's text label: its placement, angle, alignment, drawing and reading. A
 * derived class's layout sets anchor_ and calls ApplyLabelAngle; GetLabelTransform turns both into
 * the one transform that drawing, measuring and conversion share. The setters record a choice in
 * placement_ and pass alignment on to the label's text. Copies can share the label, so each change
 * to it goes through MakeUnique.
 */
#include "symbols/annotations/labelled_annotation.h"

#include <optional>
#include <utility>

#include "geometry/geometry_io.h"
#include "render/state/render_state.h"
#include "streams/record_stream.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

constexpr RecordTag kTagLabelPlacement = 0xb2;
constexpr RecordTag kTagLabelledFlags = 0xb3;
constexpr uint32_t kLabelPlacementSize = 16;

constexpr AngleTenths kThreeQuarterTurn = kHalfTurn + kQuarterTurn;

AngleTenths LabelAngleFor(const LabelPlacement& placement, AngleTenths direction) {
  switch (placement.orientation) {
    case LabelOrientation::AlongUpright:
      // The range leaves out a quarter turn and takes in three quarters, so text on a vertical
      // line reads the same way from either end. Three eighths of a turn becomes seven eighths.
      return direction > kQuarterTurn && direction <= kThreeQuarterTurn ? AddAnglesTenths(direction, kHalfTurn)
                                                                        : direction;
    case LabelOrientation::Along: return direction;
    case LabelOrientation::VerticalOnly:
      // Only an exactly vertical line counts; one a single tenth off gets 0.
      return direction == kQuarterTurn || direction == kThreeQuarterTurn ? direction : AngleTenths{0};
    // Horizontal, Fixed and unset or unknown values take the stored angle, which is 0 for
    // Horizontal once SetLabelOrientation has run.
    default: return placement.angle;
  }
}

std::optional<TextAlignment> TextAlignmentFor(LabelPosition position) {
  switch (position) {
    case LabelPosition::AtPlacement:
    case LabelPosition::InMiddle: return TextAlignment::Centre;
    case LabelPosition::AtStart: return TextAlignment::Default;
    case LabelPosition::AtEnd: return TextAlignment::EndVariant;
    default: return std::nullopt;
  }
}

std::optional<TextLayoutKind> LayoutKindFor(LabelLevel level) {
  switch (level) {
    case LabelLevel::Above: return TextLayoutKind::Bottom;
    case LabelLevel::Centred: return TextLayoutKind::Centre;
    case LabelLevel::Below: return TextLayoutKind::Top;
    default: return std::nullopt;
  }
}

}  // namespace

CLabelledAnnotation::CLabelledAnnotation(AnnotationKind kind, RefPtr<CLabelTextSymbol> label,
                                         const LabelPlacement& placement, bool show_label)
    : CAnnotationSymbol(kind), placement_{.point = placement.point}, label_(std::move(label)) {
  flags_.Set(LabelledFlag::ShowLabel, show_label);
  if (!label_) return;
  // The setters bring the text into line with the placement, so label_ must already be set. An
  // angle is taken only for Fixed; for the other orientations it stays 0 until ApplyLabelAngle.
  SetLabelOrientation(placement.orientation, placement.angle);
  SetFirstAlignment(placement.position);
  SetSecondAlignment(placement.level);
}

void CLabelledAnnotation::SetLabelPlacement(IntPoint point) {
  placement_.point = point;
  SetAnnotationPending();
}

void CLabelledAnnotation::SetLabelOrientation(LabelOrientation orientation, AngleTenths angle) {
  placement_.orientation = orientation;
  if (orientation == LabelOrientation::Horizontal) placement_.angle = 0;
  if (orientation == LabelOrientation::Fixed) placement_.angle = angle;
  SetAnnotationPending();
}

void CLabelledAnnotation::SetFirstAlignment(LabelPosition position) {
  placement_.position = position;
  if (!label_) return;
  if (const auto alignment = TextAlignmentFor(position)) AlignLabel(*alignment);
  SetAnnotationPending();
}

void CLabelledAnnotation::SetSecondAlignment(LabelLevel level) {
  placement_.level = level;
  if (!label_) return;
  const auto kind = LayoutKindFor(level);
  // Asks first, because MakeUnique would split a shared label even when nothing changes.
  if (kind && label_->NeedsLayoutKind(*kind)) label_.MakeUnique()->SetLabelLayoutKind(*kind);
  SetAnnotationPending();
}

void CLabelledAnnotation::AlignLabel(TextAlignment alignment) {
  if (label_ && label_->NeedsAlignment(alignment)) label_.MakeUnique()->SetLabelAlignment(alignment);
}

void CLabelledAnnotation::ApplyLabelAngle(AngleTenths direction) {
  const AngleTenths angle = LabelAngleFor(placement_, direction);
  // The exchange hands back the old angle, so an unchanged one does not ask for another layout.
  if (std::exchange(placement_.angle, angle) != angle) SetAnnotationPending();
}

void CLabelledAnnotation::UpdateAnnotation() {
  // GetMeasuredValue uses the derived class's layout, so an override must finish that before it
  // calls this.
  if (label_ && label_->AcceptsValue()) label_.MakeUnique()->SetValue(GetMeasuredValue());
  CAnnotationSymbol::UpdateAnnotation();
}

const CFill* CLabelledAnnotation::GetFill() const { return label_ ? label_->GetFill() : CAnnotationSymbol::GetFill(); }

const FontRecord* CLabelledAnnotation::GetFont() const {
  return label_ ? label_->GetFont() : CAnnotationSymbol::GetFont();
}

void CLabelledAnnotation::SetFill(const CFill* fill, AttributeMask mask) {
  if (label_) label_.MakeUnique()->SetFill(fill, mask);
}

void CLabelledAnnotation::SetFont(const FontRecord* font, AttributeMask) {
  if (!label_) return;
  label_.MakeUnique()->SetFont(font, {});
  SetSymbolDirty();
}

Transform CLabelledAnnotation::GetLabelTransform() const {
  Transform transform = Transform::Translation(anchor_.x, anchor_.y);
  // The turn is about the point to which the label's origin has just been moved, so the origin
  // stays on the anchor at any angle.
  RotateTransformAboutTenths(transform, ToDoublePoint(anchor_), placement_.angle);
  return transform;
}

IntRect CLabelledAnnotation::GetLabelBounds() const { return label_ ? label_->GetSymbolBounds() : kEmptyIntRect; }

bool CLabelledAnnotation::DrawLabel(CRenderState& state, DrawFlags mask) const {
  // A hidden label counts as drawn, since false would make the whole annotation's drawing fail.
  if (!ShowsLabel()) return true;
  const ScopedPen no_outline(state, StockNullPen());
  const ScopedTransform placed(state, GetLabelTransform());
  return label_->Draw(state, mask);
}

IntRect CLabelledAnnotation::MeasureLabel(CRenderState& state, BoundsMode mode, DrawFlags mask) const {
  if (!ShowsLabel()) return kEmptyIntRect;
  const ScopedPen no_outline(state, StockNullPen());
  const ScopedTransform placed(state, GetLabelTransform());
  return label_->MeasureBounds(state, mode, mask);
}

RefPtr<CSymbol> CLabelledAnnotation::ConvertLabel() const {
  if (!ShowsLabel()) return nullptr;
  // Copies only the CTextSymbol part: the units, prefix and suffix of a label do not go along. The
  // anchor and angle belong to the annotation, so their transform is moved into the text.
  const auto text = MakeRef<CTextSymbol>(*label_);
  text->ApplyTransform({GetLabelTransform()});
  text->SetShadow(GetShadow(), {});
  return text;
}

template <class Read>
bool CLabelledAnnotation::ReadLabel(CRecordStream& stream, Read read) {
  RefPtr<CLabelTextSymbol> label = CreateLabel();
  if (!stream.ReadNested([&] { return read(*label); })) return false;
  // Replaces the old label only after a complete read, so a failure leaves it in place.
  label_ = std::move(label);
  return true;
}

bool CLabelledAnnotation::ReadPlacementAndLabel(CRecordStream& stream) {
  // Tells whether the callback ran; if ReadLeafWith succeeds without it, no label is read. The
  // label comes after the 16-byte leaf, not within it.
  bool label_follows = false;
  const bool was_read = stream.ReadLeafWith(kLabelPlacementSize, [&] {
    label_follows = true;
    return stream.Read(placement_.point, As<int16_t>(placement_.orientation), placement_.angle,
                       As<int16_t>(placement_.position), As<int16_t>(placement_.level));
  });
  return was_read && (!label_follows || ReadLabel(stream, [&](CSymbol& label) { return label.ReadTagged(stream); }));
}

bool CLabelledAnnotation::ReadLabelledPart(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagLabelledPart), [&](RecordTag tag) {
    switch (tag) {
      case kTagAnnotationPart: return ReadAnnotationPart(stream);
      case kTagLabelPlacement: return ReadPlacementAndLabel(stream);
      case kTagLabelledFlags: return stream.ReadLeaf(sizeof flags_, flags_);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CLabelledAnnotation::ReadPositional(CRecordStream& stream, uint32_t byte_count) {
  // The placement's choices are unsigned bytes here, so 0xff becomes 255 and not the -1 of Unset;
  // the switches above treat both alike.
  return CAnnotationSymbol::ReadPositional(stream, byte_count) &&
         stream.Read(flags_, As<uint8_t>(placement_.orientation), As<uint8_t>(placement_.position),
                     As<uint8_t>(placement_.level), placement_.angle, placement_.point) &&
         ReadLabel(stream, [&](CSymbol& label) { return label.ReadPositional(stream, 0); });
}

}  // namespace vrt
