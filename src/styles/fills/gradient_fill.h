// The fill whose colour changes gradually across a shape.
#pragma once

#include <utility>

#include "raster/gradients/gradient_data.h"
#include "styles/attributes/attribute.h"

namespace vrt {

// Holds the gradient as one value. The two colours of the fill interface are the start and end
// colours inside it, so a change made through data() shows in the getters and the other way round.
class CGradientFill final : public CFill {
 public:
  CGradientFill() : CFill(FillType::Gradient) {}
  explicit CGradientFill(GradientData data, FillRule rule = FillRule::Alternate)
      : CFill(FillType::Gradient, rule), data_(std::move(data)) {}

  const GradientData& data() const { return data_; }
  GradientData& data() { return data_; }

  std::unique_ptr<CFill> Clone() const override;
  bool IsEqual(const CFill& other) const override;
  bool Paint(CRenderState& state, ShapeList& shapes) const override;
  // Refers into data_, so the reference sees later changes and must not outlive the fill.
  const ColourValue& GetColour() const override { return data_.start_colour; }
  const ColourValue& GetSecondColour() const override { return data_.end_colour; }
  bool SetColour(const ColourValue& colour) override;
  bool SetSecondColour(const ColourValue& colour) override;
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  GradientData data_;
};

// Null for a fill of another type.
inline const CGradientFill* AsGradientFill(const CFill& fill) {
  // Both constructors set the Gradient type, which is what makes the cast valid.
  return fill.type() == FillType::Gradient ? static_cast<const CGradientFill*>(&fill) : nullptr;
}

}  // namespace vrt
