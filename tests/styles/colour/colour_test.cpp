/*
 * Checks colour conversion, comparison and reading against exact numbers. The conversion tests
 * call the model functions directly and pin how each one rounds, while the value tests change one
 * ColourValue in place and look at its model, header and palette flag. The stream tests feed byte
 * records through ExpectReads, which runs the same checks on the tagged and the positional form.
 */
#include <gtest/gtest.h>

#include "base/engine_settings.h"
#include "base/scope.h"
#include "styles/colour/colour.h"
#include "styles/colour/colour_io.h"
#include "support/test_streams.h"

namespace vrt {
namespace {

using test::Bytes;

// Grey gives up its colour to black even before the setting is on: 128 leaves 127/255, or 50
// percent, all of it black. 200, 100, 50 becomes 22, 61, 80, and with the setting on the smallest
// ink, 22, moves into black and leaves 0, 39, 58.
TEST(ColourModels, BlackIsTakenOutOfColoursOnlyOnRequest) {
  EXPECT_EQ(RgbToCmyk({128, 128, 128}), (Cmyk{0, 0, 0, 50}));
  EXPECT_EQ(RgbToCmyk({200, 100, 50}), (Cmyk{22, 61, 80, 0}));
  const ScopedValue on(Settings().enable_cmyk_black_opt, true);
  EXPECT_EQ(RgbToCmyk({200, 100, 50}), (Cmyk{0, 39, 58, 22}));
  EXPECT_EQ(RgbToCmyk({200, 100, 50}, BlackAdjustment::Adjusted), (Cmyk{3, 42, 61, 27}));
  EXPECT_EQ(RgbToCmyk({10, 20, 30}, BlackAdjustment::Adjusted), (Cmyk{21, 17, 13, 100}));
}

TEST(ColourModels, RoundAsStoredDrawingsExpect) {
  // Ink and black add up before the limit: 50 + 60 passes 100, so red is 0, while the other two
  // channels keep 40 percent of 255, which is 102.
  EXPECT_EQ(CmykToRgb({50, 0, 0, 60}), (Rgb{0, 102, 102}));
  EXPECT_EQ(RgbToHls({255, 0, 0}), (Hls{0, 50, 100}));
  // The exact hue is 209.9 and is cut to 209, not rounded. Turning 209 back gives green 31/60 of
  // 255, or 132 where 128 went in.
  EXPECT_EQ(RgbToHls({0, 128, 255}), (Hls{209, 50, 100}));
  EXPECT_EQ(HlsToRgb({209, 50, 100}), (Rgb{0, 132, 255}));
  EXPECT_EQ(HlsToRgb({120, 50, 100}), (Rgb{0, 255, 0}));
  EXPECT_EQ(HlsToRgb({77, 50, 0}), (Rgb{128, 128, 128}));
  EXPECT_EQ(HlsToCmyk({240, 50, 100}), (Cmyk{100, 100, 0, 0}));
  // Hues stored out of range: negative ones and sums that pass the 32-bit limit wrap before the remainder.
  EXPECT_EQ(HlsToRgb({-30, 50, 100}), (Rgb{255, 129, 128}));
  EXPECT_EQ(HlsToRgb({2147483600, 50, 100}), (Rgb{19, 0, 23}));
  EXPECT_EQ(ColourToGrey({255, 255, 255}), 255);
  EXPECT_EQ(ColourToGrey({100, 200, 0}), 148);
}

TEST(ColourModels, HlsRoundTripStaysClose) {
  for (int value = 0; value < 16 * 16 * 16; ++value) {
    // Each base-16 digit of the counter times 17 gives a channel level from 0 to 255, so the loop
    // covers 4096 evenly spread colours.
    const Rgb rgb = RgbFromCOLORREF(RGB(value % 16 * 17, value / 16 % 16 * 17, value / 256 * 17));
    const Rgb back = HlsToRgb(RgbToHls(rgb));
    ASSERT_NEAR(back.red, rgb.red, 8);
    ASSERT_NEAR(back.green, rgb.green, 8);
    ASSERT_NEAR(back.blue, rgb.blue, 8);
  }
}

TEST(ColourValue, EqualityCountsModelAndHeaderButNoFlag) {
  ColourValue colour{Cmyk{1, 2, 3, 4}};
  // The top byte 2 marks a palette-relative COLORREF and red sits in the lowest byte. The flag
  // survives the way back to a COLORREF but does not count in ColoursEqual.
  SetColourFromCOLORREF(colour, 0x020000FF);
  EXPECT_EQ(ColourToCOLORREF(colour), 0x020000FFu);
  EXPECT_TRUE(ColoursEqual(colour, {Rgb{255, 0, 0}}));
  EXPECT_FALSE(ColoursEqual(colour, {.payload = Rgb{255, 0, 0}, .header_byte = 1}));
  EXPECT_FALSE(ColoursEqual(colour, {Hls{0, 50, 100}}));
  EXPECT_EQ(ColourToCOLORREF(InvertColour(colour)), RGB(0, 255, 255));
  SetColourFromCOLORREF(colour, 0x030000FF);
  EXPECT_FALSE(colour.palette_relative);
}

TEST(ColourValue, ConvertsToAnyModelButASpotPalette) {
  ColourValue colour{Cmyk{0, 100, 100, 0}};
  EXPECT_FALSE(ConvertColourModel(colour, ColourModel{7}));
  EXPECT_EQ(colour.Model(), ColourModel::Cmyk);
  EXPECT_TRUE(ConvertColourModel(colour, ColourModel::Hls));
  EXPECT_EQ(ColourToHLS(colour), (Hls{0, 50, 100}));
}

struct StoredColour {
  Bytes bytes;
  ColourValue colour;
};

template <class Stream>
void ExpectReads(bool (*read)(ColourValue&, CRecordStream&), const StoredColour& stored) {
  // Stale values in the payload, header word and flag make a reader that forgets to overwrite one
  // of them fail.
  ColourValue colour{.payload = Cmyk{9, 9, 9, 9}, .header_word = 9, .palette_relative = true};
  Stream whole(stored.bytes);
  EXPECT_TRUE(read(colour, whole) && whole.AtEnd());
  EXPECT_TRUE(ColoursEqual(colour, stored.colour));
  EXPECT_FALSE(colour.palette_relative);
  Stream cut(stored.bytes.First(stored.bytes.size() - 1));
  EXPECT_FALSE(read(colour, cut));
}

TEST(ColourStreams, TaggedForm) {
  const StoredColour cases[] = {
      {Bytes().U8(0x80, 5).U16(600).U8(1, 2, 3), {.payload = Rgb{1, 2, 3}, .header_word = 600, .header_byte = 5}},
      {Bytes().U32(1).U8(1, 2, 3, 4), {Cmyk{1, 2, 3, 4}}},
      {Bytes().U32(0x42).I16(-30).U8(40, 50), {Hls{-30, 40, 50}}},
      {Bytes().U32(5), StockBlackColour},
      {Bytes().U32(7).I16(-2).U8(80), {SpotColour{7, 80, -2}}},
  };
  for (const StoredColour& stored : cases) {
    ExpectReads<test::TaggedStream>(ReadColour, stored);
    // The bare four-byte header 5 reads as stock black, so only records with a payload are
    // compared by size.
    if (stored.bytes.size() > 4) {
      EXPECT_EQ(GetColourStreamSize(stored.colour), stored.bytes.size());
    }
  }
}

TEST(ColourStreams, PositionalForm) {
  const StoredColour cases[] = {
      {Bytes().U8(0x80, 1, 2, 3), {Rgb{1, 2, 3}}},
      {Bytes().U8(1, 1, 2, 3, 4), {Cmyk{1, 2, 3, 4}}},
      {Bytes().U8(2).Number(300).U8(40, 50), {Hls{300, 40, 50}}},
      {Bytes().U8(5).Number(70000).U8(80), {SpotColour{5, 80, 70000}}},
  };
  for (const StoredColour& stored : cases) ExpectReads<test::PositionalStream>(ReadColourPositional, stored);
}

}  // namespace
}  // namespace vrt
