/*
 * Connects the gradient data to the interface of fills: painting, comparing and storing are passed
 * on to functions that work on the data.
 */
#include "styles/fills/gradient_fill.h"

#include "raster/gradients/gradient_painting.h"
#include "render/state/render_state.h"

namespace vrt {

std::unique_ptr<CFill> CGradientFill::Clone() const { return std::make_unique<CGradientFill>(*this); }

bool CGradientFill::IsEqual(const CFill& other) const {
  // The base comparison comes first because AsGradientFill gives null for another type.
  return CFill::IsEqual(other) && GradientDataEqual(data_, AsGradientFill(other)->data_);
}

bool CGradientFill::Paint(CRenderState& state, ShapeList& shapes) const {
  // Without the Device flag nothing is painted and the call still succeeds.
  return !state.output_flags.Has(RenderOutput::Device) || PaintGradientFill(data_, state, shapes);
}

bool CGradientFill::SetColour(const ColourValue& colour) {
  data_.start_colour = colour;
  return true;
}

bool CGradientFill::SetSecondColour(const ColourValue& colour) {
  data_.end_colour = colour;
  return true;
}

uint32_t CGradientFill::GetStreamSize() const { return CFill::GetStreamSize() + GetGradientDataStreamSize(data_); }

// Reads straight into data_, so a failure may leave it partly changed.
bool CGradientFill::Read(CRecordStream& stream) { return CFill::Read(stream) && ReadGradientData(data_, stream); }

bool CGradientFill::ReadPositional(CRecordStream& stream) {
  return CFill::ReadPositional(stream) && ReadGradientDataPositional(data_, stream);
}

}  // namespace vrt
