/*
 * Checks how numbers, colours, pens and fills are mixed at a fraction of the way between two ends.
 * Numbers and colours are the base, and pens and fills mix their parts the same way when their
 * kinds fit together. Where they do not, the tests expect the end value whole, or a null pen or
 * fill if one end is missing.
 */
#include "symbols/blends/interpolation.h"

#include <gtest/gtest.h>

#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/fills/gradient_fill.h"
#include "styles/fills/hatch_fill.h"

namespace vrt::test {
namespace {

constexpr BlendFraction kHalf{1, 2};
constexpr ColourValue kRedColour{Rgb{255, 0, 0}};

TEST(Interpolation, RoundsHalvesOutwardAndDoesNotOverflow) {
  EXPECT_EQ(InterpolateInt(0, 5, kHalf), 3);
  EXPECT_EQ(InterpolateInt(0, -5, kHalf), -3);
  // The fraction is a quarter, but 1'000'000'000 * 8192 does not fit in 32 bits, so the product
  // needs a wider type.
  EXPECT_EQ(InterpolateInt(2'000'000'000, 1'000'000'000, {8192, 32768}), 1'750'000'000);
  EXPECT_EQ(InterpolateInt(INT32_MIN, INT32_MIN, {3, 7}), INT32_MIN);
  // Angles are mixed as plain numbers, without the shorter way through 0. Only the result is
  // brought into range: (-900 + 100) / 2 = -400 becomes 3200.
  EXPECT_EQ(InterpolateAngle(3500, 100, kHalf), 1800);
  EXPECT_EQ(InterpolateAngle(-900, 100, kHalf), 3200);
}

TEST(Interpolation, ColoursMixInTheModelThatTheyShare) {
  const struct {
    ColourPayload a, b;
    BlendFraction at;
    ColourPayload expected;
  } cases[] = {
      {Rgb{0, 255, 7}, Rgb{255, 0, 7}, {1, 4}, Rgb{64, 191, 7}},
      {Rgb{0, 0, 0}, Rgb{255, 0, 0}, {3, 1001}, Rgb{0, 0, 0}},  // taken as 0 / 250
      {Hls{350, 20, 0}, Hls{310, 41, 100}, kHalf, Hls{330, 31, 50}},
      {Cmyk{0, 10, 100, 0}, Cmyk{100, 20, 0, 1}, kHalf, Cmyk{50, 15, 50, 1}},
      {Cmyk{0, 0, 0, 100}, Rgb{200, 100, 0}, kHalf, Rgb{100, 50, 0}},
      {SpotColour{5, 20, 9}, SpotColour{5, 100, 9}, kHalf, SpotColour{5, 60, 9}},
  };
  for (const auto& [a, b, at, expected] : cases) EXPECT_EQ(InterpolateColour({a}, {b}, at).payload, expected);
  // The spot colours differ in their last number, so they are not the same ink and mix as Cmyk.
  EXPECT_EQ(InterpolateColour({SpotColour{5, 20, 9}}, {SpotColour{5, 20, 8}}, kHalf).Model(), ColourModel::Cmyk);

  const ColourValue flagged{.payload = Rgb{1, 2, 3}, .header_word = 7, .header_byte = 10, .palette_relative = true};
  EXPECT_TRUE(InterpolateColour(flagged, flagged, kHalf).palette_relative);
  // The flag and the header word are dropped when the ends differ, while the header byte is mixed:
  // 10 and 0 give 5.
  const ColourValue mixed = InterpolateColour(flagged, kRedColour, kHalf);
  EXPECT_FALSE(mixed.palette_relative);
  EXPECT_EQ(mixed.header_word, 0);
  EXPECT_EQ(mixed.header_byte, 5);
}

TEST(Interpolation, PensOfOneTypeMixAndOthersGiveTheEndPen) {
  const CColourPen black(1, StockBlackColour);
  const CColourPen red(4, kRedColour);
  // The first number comes from the end pen; only the colour is mixed.
  EXPECT_TRUE(InterpolatePen(&black, &red, kHalf)->IsEqual(CColourPen(4, {Rgb{128, 0, 0}})));
  EXPECT_EQ(InterpolatePen(nullptr, &red, kHalf)->type(), PenType::Null);

  const CFillPen unfilled({.size = {100, 200}}, 0, nullptr);
  // A missing fill counts as black, hence the half red below. Size and angle are mixed, and the
  // units follow the end pen.
  const CFillPen wide({.size = {300, 600}, .angle = 900, .in_symbol_units = true, .behind_fill = true}, 2,
                      std::make_unique<CSolidFill>(kRedColour));
  const CFillPen expected({.size = {200, 400}, .angle = 450, .in_symbol_units = true}, 2,
                          std::make_unique<CSolidFill>(ColourValue{Rgb{128, 0, 0}}));
  const auto mixed = InterpolatePen(&unfilled, &wide, kHalf);
  EXPECT_TRUE(mixed->IsEqual(expected));
  EXPECT_EQ(AsFillPen(*mixed)->nib(), expected.nib());
  EXPECT_TRUE(InterpolatePen(&black, &wide, kHalf)->IsEqual(wide));
}

TEST(Interpolation, ASolidFillTakesTheKindOfAHatchOrGradient) {
  const CSolidFill red(kRedColour);
  const CHatchFill hatch(HatchKind::Cross);
  // The solid fill acts as a hatch with both colours red: black moves a quarter towards red, and
  // so does white.
  const auto hatched = InterpolateFill(&hatch, &red, {1, 4});
  ASSERT_EQ(hatched->type(), FillType::Hatch);
  EXPECT_EQ(AsHatchFill(*hatched)->GetHatchFillKind(), HatchKind::Cross);
  EXPECT_EQ(ColourToRGB(hatched->GetColour()), (Rgb{64, 0, 0}));
  EXPECT_EQ(ColourToRGB(hatched->GetSecondColour()), (Rgb{255, 191, 191}));

  const CGradientFill gradient({.kind = GradientKind::Radial, .angle = 300, .end_colour = StockWhiteColour});
  // Kind and angle come from the gradient unmixed, since a solid fill has none to offer.
  const CGradientFill expected(
      {.kind = GradientKind::Radial, .angle = 300, .start_colour = {Rgb{191, 0, 0}}, .end_colour = {Rgb{255, 64, 64}}});
  EXPECT_TRUE(InterpolateFill(&red, &gradient, {1, 4})->IsEqual(expected));
  EXPECT_TRUE(InterpolateFill(&hatch, &gradient, kHalf)->IsEqual(gradient));
  EXPECT_EQ(InterpolateFill(&red, nullptr, kHalf)->type(), FillType::Null);
}

TEST(Interpolation, GradientsKeepAsManyStopsAsBothHave) {
  const CGradientFill one({.centre_x = 200, .centre_y = 20, .stops = {{kRedColour, 10}}});
  const CGradientFill two({.kind = GradientKind::Conical, .angle = 900, .centre_x = 90, .stops = {{{}, 50}, {{}, 80}}});
  // One stop remains, at (10 + 50) / 2 = 30. The mean of centre_x, (200 + 90) / 2 = 145, is held
  // at 100.
  const CGradientFill expected({.kind = GradientKind::Conical,
                                .angle = 450,
                                .centre_x = 100,
                                .centre_y = 10,
                                .stops = {{{Rgb{128, 0, 0}}, 30}}});
  EXPECT_TRUE(InterpolateFill(&one, &two, kHalf)->IsEqual(expected));
  const CGradientFill none;
  EXPECT_TRUE(AsGradientFill(*InterpolateFill(&none, &two, kHalf))->data().stops.empty());
}

}  // namespace
}  // namespace vrt::test
