/*
 * Turns one row of grey, BGR or CMYK pixels into DIB pixels of 24, 8 or 4 bits. GetRowConverter
 * picks a plain function by setup and source, so a caller can choose once and then call it row by
 * row. A converter reads pixels through SourceRow, decides on a colour by a threshold matrix or by
 * error diffusion, and stores bytes or nibbles. Ordered converters take their pattern from the
 * row's origin alone. Error diffusion also keeps state in the row's errors and in one noise
 * register shared by all pictures, so its rows must come in order.
 */
#include "raster/dither/row_converters.h"

#include <algorithm>
#include <utility>

#include "base/flags.h"
#include "platform/frames/frame_pixels.h"
#include "raster/dither/halftone.h"
#include "raster/dither/halftone_tables.h"
#include "styles/colour/colour.h"

namespace vrt {
namespace {

// The entries run from 1 to 255 with no 0. Where a value below the threshold gives black, 0 is
// therefore black and 255 white at every position.
constexpr uint8_t kDitherMatrix16[16][16] = {
    {2, 236, 60, 220, 16, 232, 56, 216, 3, 233, 57, 217, 13, 229, 53, 213},
    {130, 66, 188, 124, 144, 80, 184, 120, 131, 67, 185, 121, 141, 77, 181, 117},
    {34, 194, 18, 252, 48, 208, 32, 248, 35, 195, 19, 249, 45, 205, 29, 245},
    {162, 98, 146, 82, 176, 112, 160, 96, 163, 99, 147, 83, 173, 109, 157, 93},
    {10, 226, 50, 210, 6, 240, 64, 224, 11, 227, 51, 211, 7, 237, 61, 221},
    {138, 74, 178, 114, 134, 70, 192, 128, 139, 75, 179, 115, 135, 71, 189, 125},
    {42, 202, 26, 242, 38, 198, 22, 255, 43, 203, 27, 243, 39, 199, 23, 253},
    {170, 106, 154, 90, 166, 102, 150, 86, 171, 107, 155, 91, 167, 103, 151, 87},
    {4, 234, 58, 218, 14, 230, 54, 214, 1, 235, 59, 219, 15, 231, 55, 215},
    {132, 68, 186, 122, 142, 78, 182, 118, 129, 65, 187, 123, 143, 79, 183, 119},
    {36, 196, 20, 250, 46, 206, 30, 246, 33, 193, 17, 251, 47, 207, 31, 247},
    {164, 100, 148, 84, 174, 110, 158, 94, 161, 97, 145, 81, 175, 111, 159, 95},
    {12, 228, 52, 212, 8, 238, 62, 222, 9, 225, 49, 209, 5, 239, 63, 223},
    {140, 76, 180, 116, 136, 72, 190, 126, 137, 73, 177, 113, 133, 69, 191, 127},
    {44, 204, 28, 244, 40, 200, 24, 254, 41, 201, 25, 241, 37, 197, 21, 255},
    {172, 108, 156, 92, 168, 104, 152, 88, 169, 105, 153, 89, 165, 101, 149, 85},
};

// Low thresholds lie around the two zeros, so white dots grow from those places as the grey rises.
// The entries end at 254: a grey of 0 exceeds none and stays black, 1 exceeds just the two zeros,
// and 255 exceeds all.
constexpr uint8_t kClusterMatrix[8][8] = {
    {112, 96, 104, 120, 143, 159, 151, 135},   //
    {72, 0, 8, 32, 183, 254, 247, 223},        //
    {80, 16, 24, 40, 175, 239, 231, 215},      //
    {88, 48, 56, 64, 167, 207, 199, 191},      //
    {139, 155, 147, 131, 116, 100, 108, 124},  //
    {179, 254, 243, 219, 76, 0, 12, 36},       //
    {171, 235, 227, 211, 84, 20, 28, 44},      //
    {163, 203, 195, 187, 92, 52, 60, 68},      //
};

// Entries of the 16-colour palette.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kDarkGrey = 8;
constexpr uint8_t kWhite = 15;

// Without the bias that dithered brushes have at two midpoints.
constexpr LevelSteps kChannelSteps = MakeLevelSteps(kChannelLevels);

template <size_t kSide>
int ThresholdAt(const uint8_t (&matrix)[kSide][kSide], IntPoint at) {
  // The mask replaces a modulo, which needs a side that is a power of two. It also wraps negative
  // positions correctly: -1 & 7 is 7.
  return matrix[at.y & (kSide - 1)][at.x & (kSide - 1)];
}

// Red and blue without green give 4 + 1 = 5, which maps to colour 13; all three off give black,
// all three on give white.
uint8_t BrightColour(bool red, bool green, bool blue) { return kVgaBrightMap[blue * 4 + green * 2 + red]; }

// --- Reading and writing rows ---

template <DitherSource kSource>
class SourceRow {
 public:
  explicit SourceRow(const DitherRow& row) : bytes_(row.source) {}

  // The enumerators double as bytes per pixel, so 12 bytes of Rgb are 4 pixels. Row padding in the
  // source would be counted as pixels.
  size_t width() const { return bytes_.size() / ToNumber(kSource); }

  Rgb ColourAt(size_t x) const {
    const FrameRgb rgb = PixelAt(x);
    return {rgb.red, rgb.green, rgb.blue};
  }

  // Only an Rgb source goes through RGBtoL. The others take the midpoint of the strongest and
  // weakest channel: 200, 100 and 40 give 120, and a grey pixel gives its own value back.
  uint8_t GreyAt(size_t x) const {
    const FrameRgb rgb = PixelAt(x);
    if (kSource == DitherSource::Rgb) return RGBtoL(rgb);
    const auto [low, high] = std::minmax({rgb.red, rgb.green, rgb.blue});
    return static_cast<uint8_t>((low + high) / 2);
  }

 private:
  FrameRgb PixelAt(size_t x) const {
    const uint8_t* pixel = &bytes_[x * ToNumber(kSource)];
    if (kSource == DitherSource::Grey) return {pixel[0], pixel[0], pixel[0]};
    if (kSource == DitherSource::Rgb) return {pixel[0], pixel[1], pixel[2]};
    return InksToRgb(pixel[0], pixel[1], pixel[2], pixel[3]);
  }

  std::span<const uint8_t> bytes_;
};

// Only x advances here, so the caller must move origin.y from row to row for the matrix pattern to
// continue downward.
IntPoint PositionOf(const DitherRow& row, size_t x) { return row.origin + IntPoint{static_cast<int32_t>(x), 0}; }

// Stores `colour_of(x)` for each pixel from left to right.
void WriteNibbles(const DitherRow& row, size_t width, auto colour_of) {
  for (size_t x = 0; x < width; ++x) {
    uint8_t& byte = row.destination[x / 2];
    // The left pixel of a pair goes into the high nibble and overwrites the whole byte, so the
    // destination need not be cleared, and an odd width leaves the last low nibble 0. The right
    // pixel is then merged in: 12 and 9 give 0xC0, then 0xC9. Going right to left would lose every
    // second pixel.
    byte = static_cast<uint8_t>(x % 2 ? byte | colour_of(x) : colour_of(x) << 4);
  }
}

// --- Plain and ordered conversion ---

template <DitherSource kSource>
void ToTrueColour(const DitherRow& row) {
  const SourceRow<kSource> source(row);
  for (size_t x = 0; x < source.width(); ++x) {
    const Rgb rgb = source.ColourAt(x);
    row.destination[3 * x] = rgb.blue;
    row.destination[3 * x + 1] = rgb.green;
    row.destination[3 * x + 2] = rgb.red;
  }
}

template <DitherSource kSource>
void OrderedToHalftone(const DitherRow& row) {
  const SourceRow<kSource> source(row);
  for (size_t x = 0; x < source.width(); ++x) {
    const int threshold = ThresholdAt(kBayerMatrix, PositionOf(row, x));
    // Thresholds run from 0 to 63. A value exactly on a level above the first has a fraction of 64
    // and so gets that level everywhere, undithered; a fraction of 32 reaches the next level at
    // half of the positions.
    row.destination[x] = HalftoneIndex(source.ColourAt(x), kChannelSteps, threshold);
  }
}

void OrderedTo16Colours(const DitherRow& row) {
  const SourceRow<DitherSource::Rgb> source(row);
  WriteNibbles(row, source.width(), [&](size_t x) {
    const IntPoint at = PositionOf(row, x);
    const uint8_t index = DitherVgaIndex(RgbToCOLORREF(source.ColourAt(x)), at.x, at.y);
    // The default colour table of a DIB has the two greys the other way round.
    return index == kLightGrey ? kDarkGrey : index == kDarkGrey ? kLightGrey : index;
  });
}

void OrderedToBrightColours(const DitherRow& row) {
  const SourceRow<DitherSource::Cmyk> source(row);
  WriteNibbles(row, source.width(), [&](size_t x) {
    const Rgb rgb = source.ColourAt(x);
    const int threshold = ThresholdAt(kDitherMatrix16, PositionOf(row, x));
    // The channels share one threshold, so a neutral grey gives only black or white and no
    // coloured specks.
    return BrightColour(rgb.red > threshold, rgb.green > threshold, rgb.blue > threshold);
  });
}

// The levels at which a device shows the two greys of the palette.
class DeviceGreys {
 public:
  explicit DeviceGreys(HDC dc) {
    // Without a device, or on one with a palette, the default levels stand and both greys are
    // used.
    if (!dc || GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) return;
    for (int* level : {&light_, &dark_}) {
      const Rgb shown = RgbFromCOLORREF(GetNearestColor(dc, RGB(*level, *level, *level)));
      *level = (shown.red + shown.green + shown.blue) / 3;
    }
    // The greys help only if the device shows them as two different levels, neither of them black
    // nor white. Otherwise Dither falls back to black and white.
    usable_ = light_ != dark_ && std::min(light_, dark_) > 0 && std::max(light_, dark_) < 255;
  }

  uint8_t Dither(int value, int threshold) const {
    if (!usable_) return value < threshold ? kBlack : kWhite;
    // With the default levels this covers values from 223. A value of 240 is light grey at
    // thresholds from 196 and white below; 255 is white everywhere.
    if (value >= (light_ + 255) / 2) return light_ + (256 - light_) * threshold / 256 > value ? kLightGrey : kWhite;

    // Mixes the two greys: with levels 128 and 192, a value of 160 is dark grey at thresholds from
    // 128 and light grey below.
    const uint8_t grey = value <= dark_ + (light_ - dark_) * threshold / 256 ? kDarkGrey : kLightGrey;
    // From 160 to 222 by default, the lowest thresholds may lift the pixel to white: a value of
    // 200 is white up to threshold 15 and light grey above.
    if (value >= (dark_ + light_) / 2) return value > light_ + (256 - dark_) * threshold / 256 ? kWhite : grey;

    const int dark_threshold = threshold * dark_ / 256;
    // Below 64 by default, only black and dark grey mix: a value of 32 is dark grey up to
    // threshold 63.
    if (value < dark_ / 2) return dark_threshold < value ? kDarkGrey : kBlack;
    // In the remaining range, high thresholds turn dark grey into black: a value of 100 is black
    // from threshold 202. Light grey is left alone.
    return grey == kDarkGrey && dark_threshold > value ? kBlack : grey;
  }

 private:
  int light_ = 192;
  int dark_ = 128;
  bool usable_ = true;
};

void OrderedToDeviceGreys(const DitherRow& row) {
  const DeviceGreys greys(row.dc);
  WriteNibbles(row, row.source.size(),
               [&](size_t x) { return greys.Dither(row.source[x], ThresholdAt(kDitherMatrix16, PositionOf(row, x))); });
}

template <DitherSource kSource>
void ClusteredDot(const DitherRow& row) {
  const SourceRow<kSource> source(row);
  WriteNibbles(row, source.width(), [&](size_t x) {
    return source.GreyAt(x) > ThresholdAt(kClusterMatrix, PositionOf(row, x)) ? kWhite : kBlack;
  });
}

// --- Error diffusion ---

// A shift register that runs on from one picture to the next.
bool NextNoiseBit() {
  constexpr int kOutputBit = 17;
  constexpr uint32_t kFeedback = 39;
  static constinit uint32_t seed = 0xDEADBABA;
  const bool bit = seed >> kOutputBit & 1;
  // Bits above the output bit never come back into play. Bit 0 of the feedback keeps the lower
  // bits from all becoming zero, a state that would yield false for good.
  seed = seed << 1 ^ (bit ? kFeedback : 0);
  return bit;
}

// Turns each channel of a pixel on or off, and passes the whole error to the pixel below or, by chance, to the next.
template <size_t kChannels>
class ErrorDiffuser {
 public:
  explicit ErrorDiffuser(std::span<int32_t> errors) : errors_(errors) {}

  // Call once per pixel, from left to right, since the carried error belongs to the next x. A new
  // diffuser starts each row with nothing carried.
  std::array<bool, kChannels> Dither(size_t x, const std::array<uint8_t, kChannels>& values) {
    // Drawn once per pixel, so the errors of all its channels go the same way.
    const bool goes_right = NextNoiseBit();
    std::array<bool, kChannels> on;
    for (size_t i = 0; i < kChannels; ++i) {
      int32_t& column = errors_[x * kChannels + i];
      // Two neighbours of 100 with no earlier error: the first sums to 100, stays off and leaves
      // 100. If that goes right, the second sums to 200, turns on and leaves -55.
      const int32_t sum = carried_[i] + values[i] + column;
      on[i] = sum >= 128;
      const int32_t error = on[i] ? sum - 255 : sum;
      carried_[i] = goes_right ? error : 0;
      // The slot held the error from the row above, which is now spent, so it can take the one for
      // the row below. It must be cleared when the error goes right, or the old error would count
      // again.
      column = goes_right ? 0 : error;
    }
    return on;
  }

 private:
  std::span<int32_t> errors_;
  std::array<int32_t, kChannels> carried_{};
};

template <DitherSource kSource>
void DiffuseToBrightColours(const DitherRow& row) {
  const SourceRow<kSource> source(row);
  ErrorDiffuser<3> diffuser(row.errors);
  WriteNibbles(row, source.width(), [&](size_t x) {
    const Rgb rgb = source.ColourAt(x);
    const auto [red, green, blue] = diffuser.Dither(x, {rgb.red, rgb.green, rgb.blue});
    return BrightColour(red, green, blue);
  });
}

template <DitherSource kSource>
void DiffuseToBlackAndWhite(const DitherRow& row) {
  const SourceRow<kSource> source(row);
  ErrorDiffuser<1> diffuser(row.errors);
  WriteNibbles(row, source.width(),
               [&](size_t x) { return diffuser.Dither(x, {source.GreyAt(x)})[0] ? kWhite : kBlack; });
}

template <DitherSource kSource>
RowConverter ConverterFor(DitherSetup setup) {
  switch (setup) {
    case DitherSetup::TrueColour: return ToTrueColour<kSource>;
    case DitherSetup::Palette256: return OrderedToHalftone<kSource>;
    // These three converters each read one fixed source layout, so the choice must follow kSource.
    case DitherSetup::Vga16:
      if (kSource == DitherSource::Grey) return OrderedToDeviceGreys;
      return kSource == DitherSource::Rgb ? OrderedTo16Colours : OrderedToBrightColours;
    case DitherSetup::Diffuse16:
      return kSource == DitherSource::Grey ? DiffuseToBlackAndWhite<kSource> : DiffuseToBrightColours<kSource>;
    case DitherSetup::DiffuseMono: return DiffuseToBlackAndWhite<kSource>;
    case DitherSetup::OrderedMono: break;
  }
  return ClusteredDot<kSource>;
}

}  // namespace

RowConverter GetRowConverter(DitherSetup setup, DitherSource source) {
  if (source == DitherSource::Grey) return ConverterFor<DitherSource::Grey>(setup);
  return source == DitherSource::Rgb ? ConverterFor<DitherSource::Rgb>(setup) : ConverterFor<DitherSource::Cmyk>(setup);
}

}  // namespace vrt
