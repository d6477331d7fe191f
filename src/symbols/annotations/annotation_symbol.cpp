/*
 * Keeps an annotation's layout in step with the transform it is drawn under. Drawing and measuring
 * both take the matrix from the render state, lay out again if it changed or something is pending,
 * and then work on an empty transform stack, because the layout is already in drawing coordinates.
 * Changes to the symbol only mark the layout as pending. The remaining methods serve derived
 * annotations with line ends, shape pieces and reading.
 */
#include "symbols/annotations/annotation_symbol.h"

#include <utility>

#include "render/state/render_state.h"
#include "streams/record_stream.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/ends/shaped_line_end.h"
#include "styles/motifs/custom_line_end.h"
#include "symbols/core/attribute_blocks.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt {
namespace {

constexpr EditLocks kAnnotationLocks = EditLocks::FromBits(0x10);

// Null for a line end without shapes.
std::unique_ptr<CCustomLineEnd> CopyAsCustom(const CLineEnd* line_end) {
  if (const auto* shaped = dynamic_cast<const CShapedLineEnd*>(line_end)) {
    return std::make_unique<CCustomLineEnd>(*shaped);
  }
  // A null line end also fails the cast above, so it is tested again before it is dereferenced.
  const CCustomLineEnd* custom = line_end ? AsCustomLineEnd(*line_end) : nullptr;
  return custom ? std::make_unique<CCustomLineEnd>(*custom) : nullptr;
}

}  // namespace

EditLocks CAnnotationSymbol::GetEditLocks() const { return kAnnotationLocks; }

void CAnnotationSymbol::SetSymbolDirty() {
  StyleOwner::SetSymbolDirty();
  SetAnnotationPending();
}

void CAnnotationSymbol::SetLineEnd(const CLineEnd* line_end, AttributeMask mask) {
  const std::unique_ptr<CLineEnd> custom = CopyAsCustom(line_end);
  // Null is passed on as null. A line end that gives no custom one is replaced by the held one, so
  // the line end stays the same while the mask still reaches the base.
  StyleOwner::SetLineEnd(line_end && !custom ? GetLineEnd() : custom.get(), mask);
}

void CAnnotationSymbol::LayOutUnder(const Transform& transform) {
  if (transform != layout_transform_) {
    layout_transform_ = transform;
    SetAnnotationPending();
  }
  // An override of UpdateAnnotation has to reach the base version, which clears pending_;
  // otherwise each draw and measure would lay out again.
  if (pending_) UpdateAnnotation();
}

bool CAnnotationSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  // The matrix must be taken before the next line empties the stack, or the layout would lose the
  // transforms of the groups around it.
  LayOutUnder(state.GetSymbolStackMatrix());
  const ScopedEmptyTransformStack drawing_space(state);
  return DrawLayout(state, mask);
}

IntRect CAnnotationSymbol::ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  LayOutUnder(state.GetSymbolStackMatrix());
  const ScopedEmptyTransformStack drawing_space(state);
  return MeasureLayout(state, mode, mask);
}

std::unique_ptr<CLineEnd> CAnnotationSymbol::LineEndOnlyAt(PathEnd end) const {
  std::unique_ptr<CCustomLineEnd> copy = CopyAsCustom(GetLineEnd());
  // Callers dereference the result directly, so a missing custom line end becomes a clone of the
  // plain one.
  if (!copy) return StockPlainLineEnd().Clone();
  if (end == PathEnd::First) {
    copy->SetSecondLineEnd(LineEndKind::None);
  } else {
    copy->SetFirstLineEnd(LineEndKind::None);
  }
  return copy;
}

RefPtr<CSymbol> CAnnotationSymbol::MakePiece(RefPtr<CGeometry> outline, const CLineEnd* line_end) const {
  const auto piece = MakeRef<CShapeSymbol>(std::move(outline));
  piece->SetPen(GetPen(), {});
  // The line end comes from the caller and not from the annotation, so that bars and frames can go
  // without one.
  piece->SetLineEnd(line_end, {});
  piece->SetFill(GetFill(), {});
  piece->SetShadow(GetShadow(), {});
  return piece;
}

void CAnnotationSymbol::AddPieceBounds(IntRect& bounds, const IntRect& piece) {
  if (!piece.IsEmpty()) bounds = UnionIntRect(bounds, piece);
}

bool CAnnotationSymbol::ReadAnnotationPart(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagAnnotationPart), [&](RecordTag tag) {
    switch (tag) {
      case kTagSymbolCommon: return ReadSymbolTagged(stream);
      case kTagAttributeBlock: return ReadAttributeRecords(stream, style());
      // Unknown records are skipped, so they do not end the group.
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CAnnotationSymbol::ReadPositional(CRecordStream& stream, uint32_t /*byte_count*/) {
  return ReadSymbolHeader(stream) && ReadStyleAttributes(stream, style());
}

}  // namespace vrt
