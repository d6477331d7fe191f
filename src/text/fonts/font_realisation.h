// Turns a render state's requested font (`state.font`) into the one that its device is given, and measures in it.
// Sizes are in symbol units, unless the state works in device coordinates.
#pragma once

#include <string>
#include <string_view>

#include "geometry/angles.h"
#include "render/state/render_state.h"

namespace vrt {

enum class FontUse {
  DeviceText,
  Outlines,  // Sizes stay in symbol units, and only faces that have outlines are accepted.
};

// Answers who has to draw the text; Invisible, with nothing changed, for a height of 0. `angle` is the rotation from
// symbol to device space. A face that the device cannot use is replaced.
FontRealisation RealizeFont(CRenderState& state, FontUse use = FontUse::DeviceText, AngleTenths angle = 0);

// The metrics of the requested font. False without a device, and when the device does not know them; `metrics` may
// then hold harmless defaults.
bool GetFontMetrics(CRenderState& state, FontMetrics& metrics);
// The same for the font as it was last realised.
bool QueryFontMetrics(CRenderState& state, FontMetrics& metrics);
// From one line to the next, in the face last realised; 0 without a device.
int32_t QueryLineHeight(CRenderState& state);

// The width of the widest line and the height of the tallest: lines are not added up.
IntSize GetTextExtent(CRenderState& state, std::string_view text);

// The face that the device uses for the requested font; empty without a device.
std::string GetRealizedFontFace(CRenderState& state);

// Maps a vector to the device and turns it back by `angle`, into the frame of text that the device rotates itself.
IntPoint MapTextVectorToDevice(const CRenderState& state, IntPoint vector, AngleTenths angle);

}  // namespace vrt
