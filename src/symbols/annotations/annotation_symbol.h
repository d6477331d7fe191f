// The base of dimensions and callouts. An annotation maps its points itself and then draws with no transform, so that
// arrow heads, gaps and text keep their size whatever the groups around it do.
#pragma once

#include <cstdint>
#include <memory>

#include "streams/record_tags.h"
#include "styles/ends/end_shapes.h"
#include "symbols/core/symbol.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

enum class AnnotationKind { HorizontalDimension = 1, VerticalDimension = 2, AlignedDimension = 3, Callout = 4 };

class CAnnotationSymbol : public StyleOwner<CSymbol> {
 public:
  AnnotationKind kind() const { return kind_; }

  // While pending, the layout is out of date; it is made anew before the next draw or measure.
  bool pending() const { return pending_; }
  void SetAnnotationPending() { pending_ = true; }
  // Lays the annotation out under the layout transform.
  virtual void UpdateAnnotation() { pending_ = false; }
  // A group of plain symbols, in the coordinates of the last draw or measure.
  virtual RefPtr<CSymbol> ConvertToShapes() = 0;

  EditLocks GetEditLocks() const override;
  void SetSymbolDirty() override;
  // A shaped line end becomes a custom one; a plain one leaves the held one as it is.
  void SetLineEnd(const CLineEnd* line_end, AttributeMask mask) override;

  bool DrawContent(CRenderState& state, DrawFlags mask) final;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) final;

  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 protected:
  static constexpr RecordTag kTagAnnotationPart = 0x800000b0;

  explicit CAnnotationSymbol(AnnotationKind kind) : StyleOwner(SymbolType::Annotation), kind_(kind) {}

  // From the annotation's own coordinates to the drawing's, as it was at the last draw or measure.
  const Transform& layout_transform() const { return layout_transform_; }

  // These find the layout up to date and the state's transform stack empty.
  virtual bool DrawLayout(CRenderState& state, DrawFlags mask) = 0;
  virtual IntRect MeasureLayout(CRenderState& state, BoundsMode mode, DrawFlags mask) = 0;

  // The annotation's line end with a shape at that end only. Never null.
  std::unique_ptr<CLineEnd> LineEndOnlyAt(PathEnd end) const;
  // A shape symbol in the annotation's pen, fill and shadow.
  RefPtr<CSymbol> MakePiece(RefPtr<CGeometry> outline, const CLineEnd* line_end = nullptr) const;
  // Empty pieces do not count.
  static void AddPieceBounds(IntRect& bounds, const IntRect& piece);

  // After kTagAnnotationPart.
  bool ReadAnnotationPart(CRecordStream& stream);

 private:
  void LayOutUnder(const Transform& transform);

  AnnotationKind kind_;
  bool pending_ = true;
  Transform layout_transform_;
};

}  // namespace vrt
