/*
 * Checks how a gradient is turned into a ramp of colours and how it is read as a fill and as a
 * property value. The ramp tests use shades of red only, so Reds can reduce each ramp to a list of
 * numbers. The reading tests compare every result with kStored or with a fill made from it.
 */
#include "styles/fills/gradient_fill.h"

#include <gtest/gtest.h>

#include "styles/attributes/attribute_readers.h"
#include "support/test_streams.h"
#include "symbols/core/property_values.h"

namespace vrt::test {
namespace {

ColourValue Red(uint8_t level) { return {Rgb{level, 0, 0}}; }

std::vector<int> Reds(const GradientData& data, uint32_t size) {
  std::vector<int> reds;
  for (const ColourValue& colour : BuildGradientRamp(data, size)) reds.push_back(ColourToRGB(colour).red);
  return reds;
}

TEST(GradientRamp, RunsThroughTheStopsInOrderOfPosition) {
  // Stops are sorted, and falling stretches come out a level high. In the fifth case the five
  // entries sit at 0, 25, 50, 75 and 100 percent, and meet the stops 100 and 200 at 25 and 75.
  // Stops at the same position keep their order and make a jump. A stop at 150 is still aimed at:
  // halfway along, 255 has lost 50 of the 150 levels. The last case spans more than 32 bits.
  const struct {
    std::vector<GradientStop> stops;
    std::vector<int> reds;
  } cases[] = {
      {{}, {}},
      {{}, {255, 171, 86, 0}},
      {{{Red(7), 50}}, {255}},
      {{{Red(7), 50}}, {255, 0}},
      {{{Red(200), 75}, {Red(100), 25}}, {255, 101, 150, 200, 1}},
      {{{Red(10), 50}, {Red(200), 50}}, {255, 133, 11, 101, 1}},
      {{{Red(105), 150}}, {255, 206, 156}},
      {{{Red(200), -100}}, {101, 51, 1}},
      {{{Red(200), INT32_MIN}, {Red(100), INT32_MAX}}, {151, 151, 151}},
  };
  for (const auto& [stops, reds] : cases) {
    // The ramp's size is the number of expected reds, so the first case asks for a ramp of no
    // entries.
    EXPECT_EQ(Reds({.start_colour = Red(255), .end_colour = Red(0), .stops = stops}, reds.size()), reds);
  }
}

TEST(GradientRamp, KeepsTheModelsOfItsEndsOnlyWithoutStops) {
  GradientData data{.start_colour = {Cmyk{0, 100, 100, 0}}, .end_colour = {Hls{120, 50, 100}}};
  EXPECT_EQ(GradientRamp(data, 5)[0].Model(), ColourModel::Cmyk);
  EXPECT_EQ(GradientRamp(data, 5)[2].Model(), ColourModel::Rgb);
  // An index past the ramp's five entries gives the end colour.
  EXPECT_EQ(GradientRamp(data, 5)[9].Model(), ColourModel::Hls);
  data.stops.push_back({Red(1), 50});
  EXPECT_EQ(GradientRamp(data, 5)[0].Model(), ColourModel::Rgb);
}

// The stops stand out of order on purpose: reading must keep them as stored, and equality depends
// on their order.
const GradientData kStored{GradientKind::Conical, 9, -450, 6, 20, 70, Red(1), Red(2), {{Red(3), 80}, {Red(4), 10}}};

TEST(GradientFill, ReadsBothForms) {
  // The byte after the 6 is the number of stops. Here a stop is a colour followed by its position;
  // the positional form gives the count as a Number after the two end colours, and each position
  // before its colour.
  Bytes tagged = Bytes().U16(5, 2, 3, 9, -450).U8(6, 2, 20, 70).U32(0).U8(1, 0, 0).U32(0).U8(2, 0, 0);
  tagged.U32(0).U8(3, 0, 0).I16(80).U32(0).U8(4, 0, 0).I16(10);
  Bytes positional = Bytes().U8(5, 2, 20, 70, 6, 3, 9).I16(-450).U8(0, 1, 0, 0).U8(0, 2, 0, 0).Number(2);
  positional.Number(80).U8(0, 3, 0, 0).Number(10).U8(0, 4, 0, 0);

  CGradientFill expected(kStored, FillRule::Winding);
  std::unique_ptr<CFill> fill;
  TaggedStream tagged_stream(tagged);
  ASSERT_TRUE(ReadTaggedFill(tagged_stream, fill));
  EXPECT_TRUE(fill->Clone()->IsEqual(expected));
  EXPECT_EQ(fill->GetStreamSize(), tagged.size());
  PositionalStream positional_stream(positional);
  ASSERT_TRUE(ReadPositionalFill(positional_stream, fill));
  EXPECT_TRUE(fill->IsEqual(expected));

  std::swap(expected.data().stops[0], expected.data().stops[1]);
  EXPECT_FALSE(fill->IsEqual(expected));

  TaggedStream cut_short(tagged.First(tagged.size() - 1));
  EXPECT_FALSE(ReadTaggedFill(cut_short, fill));
  // A failed read replaces the earlier fill with a gradient that has no stops.
  EXPECT_TRUE(AsGradientFill(*fill)->data().stops.empty());
}

// As typed property values, a stop and a whole gradient; a value's unread bytes are passed over.
TEST(GradientFill, ReadsAStopAndAGradientAsPropertyValues) {
  // The last byte belongs to the value's stated length but not to the stop, and the gradient after
  // it is found only if it is skipped.
  const Bytes stop = Bytes().U32(0).U8(3, 0, 0).I16(80).U8(0xee);
  Bytes gradient = Bytes().U16(3, 9, -450).U8(6, 2, 20, 70).U32(0).U8(1, 0, 0).U32(0).U8(2, 0, 0);
  gradient.U32(0).U8(3, 0, 0).I16(80).U32(0).U8(4, 0, 0).I16(10);
  const Bytes values = Bytes().U32(stop.size()).Append(stop).U32(gradient.size()).Append(gradient);
  TaggedStream stream(values);
  GradientStop read_stop;
  GradientData read_gradient;
  ASSERT_TRUE(ReadPropertyValue(stream, read_stop));
  EXPECT_EQ(read_stop.position, 80);
  EXPECT_TRUE(ColoursEqual(read_stop.colour, Red(3)));
  ASSERT_TRUE(ReadPropertyValue(stream, read_gradient));
  EXPECT_TRUE(GradientDataEqual(read_gradient, kStored));
  EXPECT_TRUE(stream.AtEnd());

  // The length promises the full gradient while two bytes are missing.
  TaggedStream cut_short(Bytes().U32(gradient.size()).Append(gradient.First(gradient.size() - 2)));
  EXPECT_FALSE(ReadPropertyValue(cut_short, read_gradient));
}

TEST(GradientFill, PassesOverSurplusStops) {
  Bytes bytes = Bytes().Fill(7 + 4 + 4).Number(300);
  for (int i = 0; i < 300; ++i) bytes.Number(i).U8(0, 0, 0, 0);
  PositionalStream stream(bytes);
  GradientData data;
  ASSERT_TRUE(ReadGradientDataPositional(data, stream));
  // The number of stops is kept in one byte, so 300 becomes 300 - 256 = 44. The first 44 are kept,
  // yet all 300 must be read for the stream to end in the right place.
  ASSERT_EQ(data.stops.size(), 44u);
  EXPECT_EQ(data.stops.back().position, 43);
  EXPECT_TRUE(stream.AtEnd());
}

}  // namespace
}  // namespace vrt::test
