// The annotation that shows the horizontal, vertical or true distance between two points, as technical drawings do.
#pragma once

#include <cstdint>

#include "symbols/annotations/dimension_layout.h"
#include "symbols/annotations/labelled_annotation.h"

namespace vrt {

class CDimensionSymbol final : public CLabelledAnnotation {
 public:
  // The dimension line runs through the point of `placement`.
  explicit CDimensionSymbol(AnnotationKind kind, IntPoint first = {}, IntPoint second = {},
                            const LabelPlacement& placement = {}, RefPtr<CLabelTextSymbol> label = nullptr,
                            const DimensionStyle& dimension_style = {}, bool show_label = true);

  const DimensionStyle& dimension_style() const { return dimension_style_; }
  // As laid out last.
  const DimensionLines& lines() const { return lines_; }

  int32_t GetMeasuredValue() const override { return Layout().GetMeasuredValue(); }
  IntPoint GetLabelAnchor(bool flip) const override { return Layout().GetLabelAnchor(placement(), flip); }
  void UpdateAnnotation() override;
  RefPtr<CSymbol> ConvertToShapes() override;

  RefPtr<CSymbol> MakeCopy() const override;
  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  RefPtr<CLabelTextSymbol> CreateLabel() const override;
  bool DrawLayout(CRenderState& state, DrawFlags mask) override;
  IntRect MeasureLayout(CRenderState& state, BoundsMode mode, DrawFlags mask) override;
  // The outer piece, when there is one, then the dimension line, each with the ends that it is drawn with; `own_ends`
  // are the annotation's. Stops at the first visit that answers false.
  template <class Visit>
  bool VisitArrowedLines(const CLineEnd& own_ends, Visit visit) const;

  DimensionLayout Layout() const { return {kind(), first_end_, second_end_, anchor()}; }
  void MapEnds();
  bool ReadDimensionPart(CRecordStream& stream);
  bool ReadDimensionLeaf(CRecordStream& stream);

  // In the annotation's own coordinates; the layout exchanges them when their ends are out of order.
  IntPoint first_;
  IntPoint second_;
  DimensionStyle dimension_style_;

  // As laid out.
  IntPoint first_end_;
  IntPoint second_end_;
  DimensionLines lines_;
};

}  // namespace vrt
