// The wide pen: a nib with caps, joins and dashes, whose stroke is painted with a fill.
#pragma once

#include "geometry/point.h"
#include "raster/stroke/stroke_style.h"
#include "styles/attributes/attribute.h"

namespace vrt {

// Everything about a fill pen but its fill and its dashes.
struct PenNib {
  IntSize size;
  int16_t angle = 0;  // tenths of a degree
  StrokeCap cap = StrokeCap::Round;
  StrokeJoin join = StrokeJoin::Round;
  bool in_symbol_units = false;  // `size` scales with the symbol; otherwise it is in drawing units
  bool behind_fill = false;      // the stroke is painted before the shape's fill

  // Takes the last four fields from the byte in which drawings store them.
  void SetFlagByte(uint8_t byte);

  friend bool operator==(const PenNib&, const PenNib&) = default;
};

class CFillPen final : public CPen {
 public:
  CFillPen() : CPen(PenType::Fill) {}
  CFillPen(const PenNib& nib, int32_t dash_index, std::unique_ptr<CFill> fill);
  CFillPen(const CFillPen& source);
  // `model` with a nib of another size. It borrows the model's fill, so it must not outlive the model.
  CFillPen(const CFillPen& model, IntSize size);
  CFillPen& operator=(const CFillPen&) = delete;

  const PenNib& nib() const { return nib_; }
  PenNib& nib() { return nib_; }

  bool HasFill() const { return fill_ != nullptr; }
  // The stock black fill when the pen has none.
  const CFill& GetPenFill() const;
  void SetPenFill(std::unique_ptr<CFill> fill);

  std::unique_ptr<CPen> Clone() const override;
  // A pen without a fill equals no pen, not even itself.
  bool IsEqual(const CPen& other) const override;
  // The nib's size is taken as it is, in the units of the shapes.
  bool Stroke(CRenderState& state, ShapeList& shapes) const override;
  const ColourValue& GetColour() const override;
  const ColourValue& GetSecondColour() const override;
  bool SetColour(const ColourValue& colour) override;
  bool SetSecondColour(const ColourValue& colour) override;

  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  // The tagged body of early drawings, in which the pen always has a fill.
  bool ReadOldFillPenBody(CRecordStream& stream);
  bool ReadPositional(CRecordStream& stream) override;

 private:
  bool ReadFill(CRecordStream& stream, bool (*read)(CRecordStream&, std::unique_ptr<CFill>&));
  bool ReadTaggedNib(CRecordStream& stream);

  PenNib nib_;
  std::unique_ptr<CFill> owned_fill_;
  CFill* fill_ = nullptr;  // the owned fill or a borrowed one
};

// Null for a pen of another type.
inline const CFillPen* AsFillPen(const CPen& pen) {
  return pen.type() == PenType::Fill ? static_cast<const CFillPen*>(&pen) : nullptr;
}
inline CFillPen* AsFillPen(CPen& pen) { return pen.type() == PenType::Fill ? static_cast<CFillPen*>(&pen) : nullptr; }

}  // namespace vrt
