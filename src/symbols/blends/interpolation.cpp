/*
 * Mixes numbers, colours, transforms, pens and fills by a fraction i / n, in integer arithmetic
 * except for the doubles. The numeric helpers do the rounding, and the levels above are built on
 * them. A colour goes from InterpolateColour through MixComponents, which picks the colour model
 * to mix in. A fill goes from InterpolateFill to InterpolateLikeFills once both ends have the same
 * type, and a fill pen sends its own fill back through InterpolateFill. Properties that are not
 * mixed, such as a dash or a gradient kind, are copied from one end.
 */
#include "symbols/blends/interpolation.h"

#include <algorithm>

#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/gradient_fill.h"

namespace vrt {
namespace {

// The sum is taken in 32 bits, so n times the larger value plus n / 2 has to stay below 2^32.
// Adding n / 2 before the truncating division rounds to nearest: 10 and 20 at 1/4 give (30 + 20 +
// 2) / 4 = 13 for 12.5.
uint32_t InterpolateUnsigned(uint32_t a, uint32_t b, BlendFraction at) {
  if (a == b) return a;
  const auto i = static_cast<uint32_t>(at.i);
  const auto n = static_cast<uint32_t>(at.n);
  return ((n - i) * a + i * b + n / 2) / n;
}

// A byte can hold more than 100, so the result is capped: 150 and 250 at 1/2 give 200, which is
// stored as 100.
uint8_t InterpolatePercent(uint8_t a, uint8_t b, BlendFraction at) {
  return static_cast<uint8_t>(std::min(InterpolateInt(a, b, at), 100));
}

Rgb Mix(Rgb a, Rgb b, BlendFraction at) {
  return {InterpolateByte(a.red, b.red, at), InterpolateByte(a.green, b.green, at),
          InterpolateByte(a.blue, b.blue, at)};
}

Cmyk Mix(Cmyk a, Cmyk b, BlendFraction at) {
  return {InterpolateByte(a.cyan, b.cyan, at), InterpolateByte(a.magenta, b.magenta, at),
          InterpolateByte(a.yellow, b.yellow, at), InterpolateByte(a.black, b.black, at)};
}

// The hue is mixed as a plain number, so it passes through the values between the two and does not
// wrap round the colour circle.
Hls Mix(Hls a, Hls b, BlendFraction at) {
  return {static_cast<int32_t>(InterpolateUnsigned(a.hue, b.hue, at)), InterpolateByte(a.lightness, b.lightness, at),
          InterpolateByte(a.saturation, b.saturation, at)};
}

ColourPayload MixComponents(const ColourValue& a, const ColourValue& b, BlendFraction at) {
  const ColourModel model = a.Model();
  // Testing for unequal models first is what lets the next line use std::get on both payloads,
  // which would throw if one of them held something else.
  if (model != b.Model() || model == ColourModel::Rgb) return Mix(ColourToRGB(a), ColourToRGB(b), at);
  if (model == ColourModel::Hls) return Mix(std::get<Hls>(a.payload), std::get<Hls>(b.payload), at);
  const auto* from = std::get_if<SpotColour>(&a.payload);
  const auto* to = std::get_if<SpotColour>(&b.payload);
  // With the same index on both sides only the tint has to change, so the result remains a spot
  // colour. Other pairs fall through to CMYK.
  if (from && to && from->index == to->index) {
    return SpotColour{from->palette_id, InterpolateByte(from->tint, to->tint, at), from->index};
  }
  return Mix(ColourToCMYK(a), ColourToCMYK(b), at);
}

std::unique_ptr<CPen> InterpolateFillPen(const CFillPen& a, const CFillPen& b, BlendFraction at) {
  // Starting from a copy of the end's nib means that fields not set below keep the value from `b`.
  PenNib nib = b.nib();
  nib.behind_fill = false;
  nib.angle = InterpolateAngle(a.nib().angle, nib.angle, at);
  nib.size = {InterpolateInt(a.nib().size.width, nib.size.width, at),
              InterpolateInt(a.nib().size.height, nib.size.height, at)};
  return std::make_unique<CFillPen>(nib, b.dash_index(), InterpolateFill(&a.GetPenFill(), &b.GetPenFill(), at));
}

GradientData InterpolateGradient(const GradientData& a, const GradientData& b, BlendFraction at) {
  GradientData mixed{.kind = b.kind,
                     .aux_value = b.aux_value,
                     .angle = InterpolateAngle(a.angle, b.angle, at),
                     .band_size = b.band_size,
                     .centre_x = InterpolatePercent(a.centre_x, b.centre_x, at),
                     .centre_y = InterpolatePercent(a.centre_y, b.centre_y, at),
                     .start_colour = InterpolateColour(a.start_colour, b.start_colour, at),
                     .end_colour = InterpolateColour(a.end_colour, b.end_colour, at)};
  // Stops are paired by index and the surplus of the longer list is dropped: 3 stops against 5
  // give 3, even at either end of the blend.
  mixed.stops.resize(std::min(a.stops.size(), b.stops.size()));
  for (size_t i = 0; i < mixed.stops.size(); ++i) {
    mixed.stops[i] = {InterpolateColour(a.stops[i].colour, b.stops[i].colour, at),
                      InterpolateInt(a.stops[i].position, b.stops[i].position, at)};
  }
  return mixed;
}

// Working on a clone keeps everything but the two colours as `model` has it, and leaves `model`
// itself untouched.
std::unique_ptr<CFill> Recoloured(const CFill& model, const ColourValue& first, const ColourValue& second) {
  std::unique_ptr<CFill> fill = model.Clone();
  fill->SetColour(first);
  fill->SetSecondColour(second);
  return fill;
}

// Both fills must be of one type: the switch looks only at `b`, while the gradient case
// dereferences the cast of `a` as well.
std::unique_ptr<CFill> InterpolateLikeFills(const CFill& a, const CFill& b, BlendFraction at) {
  switch (b.type()) {
    case FillType::Solid: return std::make_unique<CSolidFill>(InterpolateColour(a.GetColour(), b.GetColour(), at));
    case FillType::Hatch:
      return Recoloured(b, InterpolateColour(a.GetColour(), b.GetColour(), at),
                        InterpolateColour(a.GetSecondColour(), b.GetSecondColour(), at));
    case FillType::Gradient:
      return std::make_unique<CGradientFill>(
          InterpolateGradient(AsGradientFill(a)->data(), AsGradientFill(b)->data(), at));
    default: return b.Clone();
  }
}

// A solid fill can pass for a hatch or a gradient whose two colours are the same; null for any other pair.
std::unique_ptr<CFill> SolidDisguisedAs(const CFill& solid, const CFill& model) {
  if (solid.type() != FillType::Solid) return nullptr;
  if (model.type() != FillType::Hatch && model.type() != FillType::Gradient) return nullptr;
  return Recoloured(model, solid.GetColour(), solid.GetSecondColour());
}

}  // namespace

uint8_t InterpolateByte(uint8_t a, uint8_t b, BlendFraction at) {
  return static_cast<uint8_t>(InterpolateUnsigned(a, b, at));
}

// The products are summed in 64 bits, as a 32-bit value times n may not fit in 32. Division
// truncates towards zero, so half of n is added with the sign of the sum: -5 and 0 at 1/2 give (-5
// - 1) / 2 = -3 for -2.5.
int32_t InterpolateInt(int32_t a, int32_t b, BlendFraction at) {
  const int64_t sum = int64_t{at.n - at.i} * a + int64_t{at.i} * b;
  const int32_t half = at.n / 2;
  return static_cast<int32_t>((sum > 0 ? sum + half : sum - half) / at.n);
}

AngleTenths InterpolateAngle(AngleTenths a, AngleTenths b, BlendFraction at) {
  return WrapAngleTenths(static_cast<AngleTenths>(InterpolateInt(a, b, at)));
}

IntPoint InterpolatePoint(IntPoint a, IntPoint b, BlendFraction at) {
  return {InterpolateInt(a.x, b.x, at), InterpolateInt(a.y, b.y, at)};
}

double InterpolateDouble(double a, double b, BlendFraction at) {
  // Equal values are returned untouched, so that multiplying and dividing by n cannot add a
  // rounding error to them.
  return a == b ? b : (at.i * b + (at.n - at.i) * a) / at.n;
}

Transform InterpolateTransform(const Transform& a, const Transform& b, BlendFraction at) {
  return {InterpolateDouble(a.m11, b.m11, at), InterpolateDouble(a.m12, b.m12, at), InterpolateDouble(a.m21, b.m21, at),
          InterpolateDouble(a.m22, b.m22, at), InterpolateDouble(a.dx, b.dx, at),   InterpolateDouble(a.dy, b.dy, at)};
}

// The loop halves both parts of the fraction until n fits in a byte, which keeps the 32-bit sums
// of InterpolateUnsigned small. 333/1000 becomes 166/500 and then 83/250, a slight loss of
// precision; 0 and n / n stay exact.
ColourValue InterpolateColour(const ColourValue& a, const ColourValue& b, BlendFraction at) {
  if (ColoursEqual(a, b)) return a;
  while (at.n > UINT8_MAX) at = {at.i / 2, at.n / 2};
  return {.payload = MixComponents(a, b, at), .header_byte = InterpolateByte(a.header_byte, b.header_byte, at)};
}

std::unique_ptr<CPen> InterpolatePen(const CPen* a, const CPen* b, BlendFraction at) {
  if (!a || !b) return StockNullPen().Clone();
  if (a->type() != b->type() || a->IsEqual(*b)) return b->Clone();
  switch (b->type()) {
    case PenType::Colour:
      return std::make_unique<CColourPen>(b->dash_index(), InterpolateColour(a->GetColour(), b->GetColour(), at));
    case PenType::Fill: return InterpolateFillPen(*AsFillPen(*a), *AsFillPen(*b), at);
    default: return b->Clone();
  }
}

std::unique_ptr<CFill> InterpolateFill(const CFill* a, const CFill* b, BlendFraction at) {
  if (!a || !b) return StockNullFill().Clone();
  if (a->type() == b->type()) return InterpolateLikeFills(*a, *b, at);
  // The solid end takes on the other's type, so the blend can fade into the hatch or gradient
  // instead of jumping to it. Here the pattern or geometry is that of `b`; in the next case it is
  // that of `a`, because `end` is a clone of it.
  if (const auto start = SolidDisguisedAs(*a, *b)) return InterpolateLikeFills(*start, *b, at);
  if (const auto end = SolidDisguisedAs(*b, *a)) return InterpolateLikeFills(*a, *end, at);
  return b->Clone();
}

}  // namespace vrt
