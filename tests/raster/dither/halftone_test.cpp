/*
 * Checks the halftone palette with its dithers, and the conversion of bitmaps between depths,
 * entirely in memory. The dither tests turn a colour into 64 palette indexes, look these up in the
 * default table and compare the mean with the colour. The bitmap tests feed small hand-made
 * bitmaps to ConvertDibDepth and DecodeDibRle and compare the resulting bytes. Their output
 * buffers mostly start with a filler value, so that bytes which should be left alone, or cleared,
 * can be told apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/handles.h"
#include "raster/dither/dib_conversion.h"
#include "raster/dither/halftone.h"

namespace vrt {
namespace {

using ByteVector = std::vector<uint8_t>;

// The dithered pixels of one 8 x 8 cell, which lies at negative coordinates.
template <class Dither>
ByteVector Cell(Dither dither, COLORREF colour) {
  ByteVector pixels;
  // Columns run from -11 to -4 and rows from -5 to 2. Eight neighbours in a row meet each column
  // of the matrix once wherever they start, provided that negative coordinates wrap properly.
  for (int i = 0; i < 64; ++i) pixels.push_back(dither(colour, i % 8 - 11, i / 8 - 5));
  return pixels;
}

// The weight of 1/64 is fixed, so `pixels` has to hold exactly one cell; `depth` must be the one
// whose table the indexes refer to.
void ExpectMeanNear(std::span<const uint8_t> pixels, int depth, COLORREF colour, double tolerance) {
  std::array<RGBQUAD, 256> table;
  GetDefaultPaletteEntries(table, depth);
  double red = 0, green = 0, blue = 0;
  for (const uint8_t pixel : pixels) {
    red += table[pixel].rgbRed / 64.0;
    green += table[pixel].rgbGreen / 64.0;
    blue += table[pixel].rgbBlue / 64.0;
  }
  EXPECT_NEAR(red, GetRValue(colour), tolerance) << std::hex << colour;
  EXPECT_NEAR(green, GetGValue(colour), tolerance) << std::hex << colour;
  EXPECT_NEAR(blue, GetBValue(colour), tolerance) << std::hex << colour;
}

TEST(Halftone, DitheredCellsAverageToTheirColour) {
  for (int value = 0; value < 256; ++value) {
    const COLORREF grey = RGB(value, value, value);
    for (const COLORREF colour : {grey, RGB(value, 255 - value, 17), RGB(3, 90, value)}) {
      ExpectMeanNear(Cell(DitherColourIndex, colour), 8, colour, 1.1);
      ExpectMeanNear(MakeDitherTile(colour), 8, colour, 1.1);
      ExpectMeanNear(Cell(DitherVgaIndex, colour), 4, colour, 4);
    }
    // Only greys are tried, because the table for one bit holds just black and white.
    ExpectMeanNear(Cell(DitherMonoBit, grey), 1, grey, 4);
  }
}

TEST(Halftone, PaletteColoursAreNotDithered) {
  for (int index = 0; index < kHalftoneColourCount; ++index) {
    EXPECT_TRUE(IsHalftoneColour(GetHalftoneColour(index)));
    // A palette colour must give its own index at all 64 places, which also means that no two
    // entries share a colour.
    EXPECT_EQ(Cell(DitherColourIndex, GetHalftoneColour(index)), ByteVector(64, index));
  }
  EXPECT_FALSE(IsHalftoneColour(RGB(121, 121, 121)));
  EXPECT_FALSE(IsHalftoneColour(RGB(32, 32, 64)));
  // The index is 36 * red + 6 * green + blue, with levels from 0 to 5: here 1, 2 and 5, which
  // stand for 64, 128 and 255. The bit above the low 16 has no effect.
  EXPECT_EQ(GetHalftoneColour(0x10000 + 36 + 2 * 6 + 5), RGB(64, 128, 255));
  EXPECT_EQ(GetHalftoneColour(222), RGB(120, 120, 120));
  EXPECT_EQ(GetHalftoneColour(236), RGB(0, 0, 0));

  // Past the end of a default table come copies of its first entry.
  std::array<RGBQUAD, 10> tail;
  // Ten entries from 230 on: 230 to 235 exist, the last four are copies.
  GetDefaultPaletteEntries(tail, 8, 230);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(RGB(tail[i].rgbRed, tail[i].rgbGreen, tail[i].rgbBlue), GetHalftoneColour(i < 6 ? 230 + i : 0)) << i;
  }
  std::array<RGBQUAD, 3> mono;
  GetDefaultPaletteEntries(mono, 1, 1);
  EXPECT_EQ(mono[0].rgbGreen, 255);
  EXPECT_EQ(mono[1].rgbGreen, 0);
}

TEST(Halftone, ThresholdsLieWhereTheyShould) {
  // A red of 33 is lifted at thresholds up to 32: that of (0, 1) is 32, that of (1, 0) is 48.
  EXPECT_EQ(DitherColourIndex(RGB(33, 0, 0), 0, 1), 36);
  EXPECT_EQ(DitherColourIndex(RGB(33, 0, 0), 1, 0), 0);
  // With 31 of 64 pixels at level 64 the mean is 31, one short of the colour; the tolerance of 1.1
  // for 256 colours leaves room for this.
  EXPECT_EQ(std::ranges::count(Cell(DitherColourIndex, RGB(32, 0, 0)), 36), 31);
  // Even a red of 1 is lifted here, so this place in the tile has the lowest threshold.
  EXPECT_EQ(MakeDitherTile(RGB(1, 0, 0))[7], 36);
}

TEST(Halftone, GdiPaletteIsPaddedWithBlack) {
  // A palette smaller than the 236 halftone colours is refused.
  EXPECT_FALSE(CreateHalftonePalette(235));
  const UniquePalette palette(CreateHalftonePalette(240));
  std::array<PALETTEENTRY, 256> entries;
  ASSERT_EQ(GetPaletteEntries(palette.get(), 0, 256, entries.data()), 240u);
  for (int i = 0; i < 240; ++i) {
    EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), GetHalftoneColour(i));
  }
}

BITMAPINFOHEADER Header(LONG width, LONG height, WORD bits) { return {40, width, height, 1, bits, 0, 0, 0, 0, 0, 0}; }

TEST(DibConversion, ShrinksByPickingOrAveraging) {
  // Rows are padded from 6 to 8 bytes. Picking takes the first stored pixel; averaging adds the
  // four, for instance 30 + 50 + 70 + 91 = 241, and 241 / 4 is cut to 60. The fourth output byte
  // is padding and keeps its filler.
  const ByteVector bits = {10, 20, 30, 30, 40, 50, 0, 0, 50, 60, 70, 70, 80, 91, 0, 0};
  DibConversion halve{.source_size = {2, 2}, .size = {1, 1}, .bits_per_pixel = 24};
  ByteVector out(4, 0xEE);
  ASSERT_TRUE(ConvertDibDepth({Header(2, 2, 24), {}, bits}, halve, out));
  EXPECT_EQ(out, (ByteVector{10, 20, 30, 0xEE}));
  halve.average = true;
  ASSERT_TRUE(ConvertDibDepth({Header(2, 2, 24), {}, bits}, halve, out));
  EXPECT_EQ(out, (ByteVector{40, 50, 60, 0xEE}));
}

TEST(DibConversion, UnpacksAndPacksSmallPixels) {
  // The table has two colours, so index 200 in the 8-bit source lies past its end and has to read
  // as black.
  const RGBQUAD colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  // Black, then the three pixels that are converted: white, black, white.
  const std::pair<WORD, ByteVector> sources[] = {{1, {0x50, 0, 0, 0}}, {4, {0x01, 0x01, 0, 0}}, {8, {0, 1, 200, 1}}};
  // Bits beyond the third pixel keep the filler 0x55: 101 followed by the old 10101 makes 0xB5.
  // White in 8 bits is 5 * 36 + 5 * 6 + 5 = 215.
  const std::pair<WORD, ByteVector> results[] = {
      {1, {0xB5, 0x55, 0x55, 0x55}}, {4, {0xF0, 0xF5, 0x55, 0x55}}, {8, {215, 0, 215, 0x55}}};
  for (const auto& [source_depth, bits] : sources) {
    for (const auto& [depth, expected] : results) {
      ByteVector out(4, 0x55);
      const DibConversion conversion{{1, 0}, {3, 1}, {-3, -3}, {3, 1}, depth};
      ASSERT_TRUE(ConvertDibDepth({Header(4, 1, source_depth), colours, bits}, conversion, out));
      EXPECT_EQ(out, expected) << source_depth << " to " << depth;
    }
  }
}

TEST(DibConversion, RefusesWhatItCannotReadOrWrite) {
  const ByteVector bits(8);
  ByteVector out(8);
  const DibConversion whole{.source_size = {4, 2}, .size = {4, 2}};
  DibView dib{Header(4, 2, 8), {}, bits};
  // The plain conversion succeeds first, so that the refusals below can be put down to the one
  // thing changed in each: a buffer one byte short, an area that leaves the source, a size that
  // overflows, or compressed bits.
  EXPECT_TRUE(ConvertDibDepth(dib, whole, out));
  EXPECT_FALSE(ConvertDibDepth(dib, whole, std::span(out).first(7)));
  EXPECT_FALSE(ConvertDibDepth(dib, {.source_origin = {1, 0}, .source_size = {4, 2}, .size = {4, 2}}, out));
  EXPECT_FALSE(ConvertDibDepth(dib, {.source_size = {4, 2}, .size = {INT32_MAX, INT32_MAX}}, out));
  EXPECT_FALSE(ConvertDibDepth({dib.header, {}, std::span(bits).first(7)}, whole, out));
  dib.header.biCompression = BI_RLE8;
  EXPECT_FALSE(ConvertDibDepth(dib, whole, out));
}

TEST(DibConversion, ExpandsRuns) {
  // Each case decodes two rows of 4 bytes. In "delta", 0 2 2 1 moves two pixels right and one row
  // on, so the 7 lands at byte 4 + 2. In "overrun and carry" the fifth 1 is dropped but still
  // counts, so the 2 lands at byte 5 and byte 4 stays 0; the run of 255 then stops at the end of
  // the picture.
  const struct {
    const char* what;
    uint16_t depth;
    int32_t width;
    ByteVector in, rows;
  } cases[] = {
      {"run", 8, 4, {3, 5, 0, 0, 0, 1}, {5, 5, 5, 0, 0, 0, 0, 0}},
      {"padded literal", 8, 4, {0, 3, 1, 2, 3, 99, 1, 4}, {1, 2, 3, 4, 0, 0, 0, 0}},
      {"delta", 8, 4, {0, 2, 2, 1, 1, 7}, {0, 0, 0, 0, 0, 0, 7, 0}},
      {"overrun and carry", 8, 4, {5, 1, 1, 2, 255, 3, 9, 9}, {1, 1, 1, 1, 0, 2, 3, 3}},
      {"cut short", 8, 4, {0, 200, 8}, {8, 0, 0, 0, 0, 0, 0, 0}},
      {"nibble run", 4, 8, {5, 0x12, 0, 1}, {0x12, 0x12, 0x10, 0, 0, 0, 0, 0}},
      {"odd nibble literal",
       4,
       8,
       {1, 0xF0, 0, 5, 0x12, 0x34, 0x50, 99, 1, 0x60},
       {0xF1, 0x23, 0x45, 0x60, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // The filler proves that skipped pixels are set to 0 by the decoder. Data that ends early
    // still counts as success.
    ByteVector out(8, 0xEE);
    EXPECT_TRUE(DecodeDibRle({c.width, 2}, c.depth, c.depth == 8 ? BI_RLE8 : BI_RLE4, c.in, out));
    EXPECT_EQ(out, c.rows) << c.what;
  }
  ByteVector out(4);
  // At one bit a pixel, 32 pixels just fit into 4 bytes; two rows of 4 bytes do not.
  EXPECT_TRUE(DecodeDibRle({32, 1}, 1, BI_RLE8, ByteVector{32, 1}, out));
  EXPECT_FALSE(DecodeDibRle({4, 2}, 8, BI_RLE8, {}, out));
  EXPECT_FALSE(DecodeDibRle({4, 1}, 8, BI_BITFIELDS, {}, out));
}

}  // namespace
}  // namespace vrt
