// An annotation with a label: a text symbol that copies share until one of them changes it.
#pragma once

#include <cstdint>

#include "symbols/annotations/annotation_symbol.h"
#include "symbols/annotations/label_placement.h"
#include "symbols/annotations/labels.h"

namespace vrt {

class CLabelledAnnotation : public CAnnotationSymbol {
 public:
  const CLabelTextSymbol* label() const { return label_.get(); }  // may be null
  const LabelPlacement& placement() const { return placement_; }
  // Where the layout has put the label's origin.
  IntPoint anchor() const { return anchor_; }

  void SetLabelPlacement(IntPoint point);
  // `angle` counts only for LabelOrientation::Fixed.
  void SetLabelOrientation(LabelOrientation orientation, AngleTenths angle);
  // These also align the label's text about its origin.
  void SetFirstAlignment(LabelPosition position);
  void SetSecondAlignment(LabelLevel level);
  // Turns the label to the direction of the measured line, as far as its orientation allows.
  void ApplyLabelAngle(AngleTenths direction);

  // In drawing units, as laid out.
  virtual int32_t GetMeasuredValue() const = 0;
  // Where the label goes when it does not stay at its placement; `flip` says that the line is read from its other end.
  virtual IntPoint GetLabelAnchor(bool flip) const = 0;
  void UpdateAnnotation() override;

  // Fill and font are the label's. Without a label they cannot be set.
  const CFill* GetFill() const override;
  const FontRecord* GetFont() const override;
  void SetFill(const CFill* fill, AttributeMask mask) override;
  void SetFont(const FontRecord* font, AttributeMask mask) override;

  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 protected:
  static constexpr RecordTag kTagLabelledPart = 0x800000b2;

  // Without a label, only the point of `placement` is taken.
  explicit CLabelledAnnotation(AnnotationKind kind, RefPtr<CLabelTextSymbol> label = nullptr,
                               const LabelPlacement& placement = {}, bool show_label = true);

  // The empty label that a reader fills.
  virtual RefPtr<CLabelTextSymbol> CreateLabel() const = 0;

  void set_anchor(IntPoint anchor) { anchor_ = anchor; }
  void AlignLabel(TextAlignment alignment);
  // From the label's coordinates to those of the layout.
  Transform GetLabelTransform() const;
  // In the label's coordinates, shown or not; empty without a label.
  IntRect GetLabelBounds() const;

  // These pass over a label that is not shown.
  bool DrawLabel(CRenderState& state, DrawFlags mask) const;
  IntRect MeasureLabel(CRenderState& state, BoundsMode mode, DrawFlags mask) const;
  RefPtr<CSymbol> ConvertLabel() const;

  // After kTagLabelledPart.
  bool ReadLabelledPart(CRecordStream& stream);

 private:
  enum class LabelledFlag : uint8_t { ShowLabel = 0x1 };

  bool ShowsLabel() const { return label_ && flags_.Has(LabelledFlag::ShowLabel); }
  bool ReadPlacementAndLabel(CRecordStream& stream);
  template <class Read>
  bool ReadLabel(CRecordStream& stream, Read read);

  LabelPlacement placement_;
  Flags<LabelledFlag> flags_;
  IntPoint anchor_;
  RefPtr<CLabelTextSymbol> label_;
};

}  // namespace vrt
