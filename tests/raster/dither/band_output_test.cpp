/*
 * Sends rows of pixels through dithered band output onto real canvases and reads the pixels back.
 * A DitherContext holds the setup, a DibBandOutput borrows it and collects rows, and the rows
 * still held are painted when the output is destroyed. The checks therefore read a canvas after
 * the output's scope has ended, as Fill arranges by returning. Other cases call the row converters
 * directly to pin single thresholds and the packing of nibbles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/dither/dib_band_output.h"
#include "raster/dither/halftone.h"
#include "support/canvas.h"
#include "support/gdi_objects.h"

namespace vrt::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Repeat(const Bytes& pixel, int count) {
  Bytes row;
  for (int i = 0; i < count; ++i) row.insert(row.end(), pixel.begin(), pixel.end());
  return row;
}

// The pixel's size tells its type.
void Fill(const Canvas& canvas, DitherContext& context, const Bytes& pixel, DibBandOptions options = {}) {
  // The right edge is inclusive, hence the width less 1. The bottom of 0 does not limit the rows:
  // they go downwards from the top for as long as they are fed.
  DibBandOutput output(canvas.dc(), context, {0, 0, canvas.width() - 1, 0}, static_cast<DitherSource>(pixel.size()),
                       std::move(options));
  for (int y = 0; y < canvas.height(); ++y) output.FlushDibBand(Repeat(pixel, canvas.width()));
}

COLORREF MeanColour(const Canvas& canvas) {
  int red = 0, green = 0, blue = 0;
  const int count = canvas.width() * canvas.height();
  for (int i = 0; i < count; ++i) {
    const COLORREF colour = canvas.At(i % canvas.width(), i / canvas.width());
    red += GetRValue(colour);
    green += GetGValue(colour);
    blue += GetBValue(colour);
  }
  // The division rounds down, so a mean of 99.9 counts as 99; the tolerances of the callers have
  // to allow for that.
  return RGB(red / count, green / count, blue / count);
}

TEST(DitherContext, SetupFollowsMethodAndDepth) {
  using enum DitherSetup;
  // The same depth can lead to different setups: method 0 takes Vga16 at one bit, method 2
  // OrderedMono. For -24 the number of colours decides, since 2 gives OrderedMono and 8 gives
  // TrueColour, both at depth 1.
  const struct {
    int method, colours, depth;
    DitherSetup setup;
  } cases[] = {{2, -1, 32, TrueColour}, {2, 20, 8, Palette256}, {2, 16, 4, Vga16},
               {2, 2, 1, OrderedMono},  {0, 2, 1, Vga16},       {-24, 2, 1, OrderedMono},
               {-24, 8, 1, TrueColour}, {1, 2, 1, DiffuseMono}, {1, -1, 24, Diffuse16}};
  for (const auto& [method, colours, depth, setup] : cases) {
    EXPECT_EQ(ChooseDitherSetup(static_cast<DitherMethod>(method), colours, depth), setup) << method << ' ' << depth;
  }
}

TEST(BandOutput, AFlatColourDithersToItsOwnAverage) {
  using enum DitherSetup;
  // Three-byte pixels are stored blue first, so {30, 100, 200} is RGB(200, 100, 30). In the
  // four-byte pixel the last value, 64, darkens the others by a quarter: 0 becomes 192, 127
  // becomes 96 and 255 stays 0.
  const Bytes rgb{30, 100, 200}, cmyk{0, 127, 255, 64}, grey{90};
  constexpr COLORREF kRgb = RGB(200, 100, 30), kCmyk = RGB(192, 96, 0), kGrey = RGB(90, 90, 90);
  // The two sources turn grey by different rules. The first is weighted, 0.30 * 200 + 0.59 * 100 +
  // 0.11 * 30 = 122; the second is the middle of the largest and smallest channel, (192 + 0) / 2 =
  // 96.
  constexpr COLORREF kRgbLuminance = RGB(122, 122, 122), kCmykLightness = RGB(96, 96, 96);
  const struct {
    DitherSetup setup;
    Bytes pixel;
    COLORREF mean;
    int tolerance;
  } cases[] = {{TrueColour, rgb, kRgb, 0},
               {TrueColour, cmyk, kCmyk, 0},
               {TrueColour, grey, kGrey, 0},
               {Palette256, rgb, kRgb, 1},
               {Palette256, cmyk, kCmyk, 1},
               {Palette256, grey, kGrey, 1},
               {Vga16, rgb, kRgb, 4},
               {Vga16, {100, 100, 100}, RGB(100, 100, 100), 2},
               {Vga16, {170, 170, 170}, RGB(170, 170, 170), 2},
               {Vga16, cmyk, kCmyk, 2},
               {Vga16, {40}, RGB(40, 40, 40), 2},
               {Vga16, grey, kGrey, 2},
               {Vga16, {170}, RGB(170, 170, 170), 2},
               {Vga16, {240}, RGB(240, 240, 240), 2},
               {Diffuse16, rgb, kRgb, 3},
               {Diffuse16, cmyk, kCmyk, 3},
               {Diffuse16, grey, kGrey, 3},
               {DiffuseMono, rgb, kRgbLuminance, 3},
               {DiffuseMono, cmyk, kCmykLightness, 3},
               {OrderedMono, rgb, kRgbLuminance, 4},
               {OrderedMono, cmyk, kCmykLightness, 4},
               {OrderedMono, grey, kGrey, 4}};
  for (const auto& test : cases) {
    const Canvas canvas(64, 64);
    DitherContext context(test.setup, {.select_palette = true});
    // A negative, uneven offset moves the start of the matrix; the average of a flat colour must
    // not depend on it.
    Fill(canvas, context, test.pixel, {.dither_offset = {-1001, -77}});
    EXPECT_LE(ColourDistance(MeanColour(canvas), test.mean), test.tolerance)
        << "case " << &test - cases << ": " << std::hex << MeanColour(canvas);
  }
}

TEST(RowConverters, FollowTheirMatricesAndPackOddRows) {
  const auto convert = [](DitherSetup setup, const Bytes& pixel, IntPoint origin) {
    // The filler shows whether the unused last nibble is written: three pixels of 4 bits leave
    // half a byte over, which has to come out as 0.
    Bytes out(2, 0xAA);
    GetRowConverter(setup, static_cast<DitherSource>(pixel.size()))({Repeat(pixel, 3), out, {}, origin});
    return out;
  };
  // Thresholds 72, 0 and 8; and 22, 255 and 43.
  EXPECT_EQ(convert(DitherSetup::OrderedMono, {8}, {-8, 1}), (Bytes{0x0F, 0x00}));
  // Four zeros are white, which passes 22 and 43 but not 255, so the nibbles are F, 0, F.
  EXPECT_EQ(convert(DitherSetup::Vga16, {0, 0, 0, 0}, {6, -10}), (Bytes{0xF0, 0xF0}));
  EXPECT_EQ(convert(DitherSetup::Vga16, {128, 128, 128}, {}), (Bytes{0x88, 0x80}));

  // A red of 32 is half-way to the next level, and thresholds 31, 55 and 23 lift it twice. Dithered brushes and single
  // pixels keep it at 0 even at 31.
  Bytes halftone(3);
  GetRowConverter(DitherSetup::Palette256, DitherSource::Rgb)({Repeat({0, 0, 32}, 3), halftone, {}, {1, 7}});
  // One step of red is worth 36 in the index.
  EXPECT_EQ(halftone, (Bytes{36, 0, 36}));
  EXPECT_EQ(DitherColourIndex(RGB(32, 0, 0), 7, 1), 0);
}

TEST(BandOutput, EveryModePutsEachRowInItsPlaceAndFreesWhatItMade) {
  // Counted before the first canvas exists and again after the last is gone, so whatever an output
  // leaves behind in any mode shows as a difference.
  const int objects = CountGdiObjects();
  for (const auto mode : {DibOutputMode::Direct, DibOutputMode::NewBitmap, DibOutputMode::CompatibleBitmap}) {
    const Canvas canvas(20, 40);
    DitherContext context(DitherSetup::TrueColour);
    {
      // Six pixels take 18 bytes, which a DIB pads.
      DibBandOutput output(canvas.dc(), context, {3, 2, 8, 0}, DitherSource::Grey, {.mode = mode, .max_rows = 10});
      for (uint8_t y = 0; y < 33; ++y) {
        output.FlushDibBand(Bytes{y, 100, 101, 102, 103, 104});
        // A full band is painted when the next row arrives, not when it fills up: after row 9
        // nothing is on the canvas, after row 10 there are 10 rows of 6 pixels.
        EXPECT_EQ(20 * 40 - canvas.Count(kWhite), y / 10 * 60);
      }
    }
    // Leaving the scope has painted the last three rows, which never filled a band.
    EXPECT_EQ(20 * 40 - canvas.Count(kWhite), 33 * 6);
    for (int y = 0; y < 33; ++y) {
      EXPECT_EQ(canvas.At(3, 2 + y), RGB(y, y, y));
      EXPECT_EQ(canvas.At(8, 2 + y), RGB(104, 104, 104));
    }
  }
  EXPECT_EQ(CountGdiObjects(), objects);
}

TEST(BandOutput, RowsWiderThanABandAndNestedOutputsKeepTheirPixels) {
  const Canvas wide(30000, 3), inner(8, 8);
  DitherContext context(DitherSetup::TrueColour);
  {
    DibBandOutput output(wide.dc(), context, {0, 0, 29999, 2}, DitherSource::Rgb);
    for (int y = 0; y < 3; ++y) {
      output.FlushDibBand(Repeat({255, 0, 0}, 30000));
      // A second output works on the same context while the first still holds rows, so the two
      // must not overwrite each other's pixels.
      Fill(inner, context, {0, 0, 255});
    }
  }
  EXPECT_EQ(wide.Count(kBlue), 90000);
  EXPECT_EQ(inner.Count(kRed), 64);
  // This width is 2 to the power of 32, which no 32-bit integer holds; the output reports it
  // through failed().
  EXPECT_TRUE(DibBandOutput(inner.dc(), context, {INT32_MIN, 0, INT32_MAX, 0}, DitherSource::Rgb).failed());
}

TEST(BandOutput, ATargetBitmapReceivesThePictureInPlaceOfTheDC) {
  const Canvas canvas(8, 8);
  const UniqueBitmap target(CreateCompatibleBitmap(canvas.dc(), 8, 8));
  DitherContext context(DitherSetup::TrueColour);
  Fill(canvas, context, {0, 0, 255}, {.target = target.get()});
  EXPECT_EQ(canvas.Count(kWhite), 64);
  // GDI lets a bitmap be selected into one device context at a time, so this has to wait until
  // Fill's output is gone. The selection is declared after the bitmap and thus undone before the
  // bitmap is deleted.
  const ScopedSelection selected(canvas.dc(), target.get());
  EXPECT_EQ(GetPixel(canvas.dc(), 7, 7), kRed);
}

TEST(BandOutput, GammaGoesIntoThePixelsOrIntoThePalette) {
  const GammaTable neutral = MakeGammaTable(kNeutralGamma), squares = MakeGammaTable(kNeutralGamma / 2);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(neutral[i], i);
    EXPECT_NEAR(squares[i], i * i / 255.0, 1.5);
  }

  // Only red gets a gamma that differs from neutral, so a mix-up of channels would show.
  const DitherOptions options{true, true, true, {kNeutralGamma / 2, kNeutralGamma, kNeutralGamma}};
  const auto halve = [](std::span<uint8_t> row) { std::ranges::for_each(row, [](uint8_t& byte) { byte /= 2; }); };
  for (const DitherSetup setup : {DitherSetup::TrueColour, DitherSetup::Palette256}) {
    const Canvas canvas(8, 8);
    DitherContext context(setup, options);
    const HGDIOBJ palette = GetCurrentObject(canvas.dc(), OBJ_PAL);
    Fill(canvas, context, {128, 0, 255}, {.apply_tone = true, .row_filter = halve});
    // The filter runs before the gamma: red 255 is halved to 127, and 127 * 127 / 255 gives 63.
    // The other order would leave 127. Blue is only halved, from 128 to 64.
    EXPECT_LE(ColourDistance(MeanColour(canvas), RGB(63, 0, 64)), 1);
    Fill(canvas, context, {127, 127, 255, 0}, {.apply_tone = true});
    EXPECT_EQ(MeanColour(canvas), RGB(64, 128, 0));
    // The output may select a palette of its own while it paints, but has to put the former one
    // back.
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PAL), palette);
  }
}

}  // namespace
}  // namespace vrt::test
