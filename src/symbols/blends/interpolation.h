// Values and attributes part of the way from the start of a blend (`a`) to its end (`b`).
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/transform.h"
#include "styles/attributes/attribute.h"

namespace vrt {

// i / n of the way, with 0 <= i <= n and n > 0.
struct BlendFraction {
  int32_t i;
  int32_t n;
};

// Rounds halves up.
uint8_t InterpolateByte(uint8_t a, uint8_t b, BlendFraction at);
// Rounds halves away from zero.
int32_t InterpolateInt(int32_t a, int32_t b, BlendFraction at);
// As plain numbers, so never the short way through 0.
AngleTenths InterpolateAngle(AngleTenths a, AngleTenths b, BlendFraction at);
IntPoint InterpolatePoint(IntPoint a, IntPoint b, BlendFraction at);
double InterpolateDouble(double a, double b, BlendFraction at);
// Element by element: rotations are not taken apart.
Transform InterpolateTransform(const Transform& a, const Transform& b, BlendFraction at);

// In the model that the two share, else in RGB. Different inks of one spot palette mix as CMYK.
ColourValue InterpolateColour(const ColourValue& a, const ColourValue& b, BlendFraction at);

// The null pen or fill when either is missing. What cannot be interpolated is taken from `b`.
std::unique_ptr<CPen> InterpolatePen(const CPen* a, const CPen* b, BlendFraction at);
std::unique_ptr<CFill> InterpolateFill(const CFill* a, const CFill* b, BlendFraction at);

}  // namespace vrt
