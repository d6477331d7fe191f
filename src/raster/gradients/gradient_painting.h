// Paints a gradient over shapes, by whichever route keeps its colours inside them on the device at hand.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/gradients/gradient_data.h"

namespace vrt {

class CRenderState;
class ShapeList;

// `shapes` are in device coordinates, and the state comes back as it was. False when the continue callback stopped
// the painting; a gradient of an unknown kind paints nothing, which is no failure.
bool PaintGradientFill(const GradientData& data, CRenderState& state, const ShapeList& shapes);

// Calls `paint` with a render state on a new bitmap of the depth of `model`'s device, unless none can be made.
using OffscreenProvider = void (*)(const CRenderState& model, int32_t width, int32_t height,
                                   const std::function<void(CRenderState&)>& paint);
// Without one, exclusive-or painting happens in plain view.
void SetGradientOffscreenProvider(OffscreenProvider provider);

}  // namespace vrt
