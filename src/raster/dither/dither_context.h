// How image rows are brought to the depth of one device: the DIB format, its palettes and the tone correction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/handles.h"
#include "raster/dither/row_converters.h"

namespace vrt {

enum class DitherMethod {
  ByDepth = 0,
  ErrorDiffusion = 1,
  // These two take the clustered-dot screen on a monochrome device.
  ByDepthOrScreen = 2,
  TrueColourOrScreen = -24,
};

// `depth` is the device's bits per pixel times its planes.
DitherSetup ChooseDitherSetup(DitherMethod method, int32_t num_colours, int32_t depth);

inline constexpr double kNeutralGamma = 65536;

// Follows a gamma, given in 16.16, in ten straight pieces.
using GammaTable = std::array<uint8_t, 256>;
GammaTable MakeGammaTable(double gamma);

struct DitherOptions {
  bool gamma_into_palette = false;  // Correct the palette rather than the pixels, where there are 256 colours.
  bool row_filter = false;          // Outputs may have a row filter.
  bool select_palette = false;      // Outputs select and realize the palette.
  std::array<double, 3> gammas{kNeutralGamma, kNeutralGamma, kNeutralGamma};  // Red, green, blue.
};

class DitherContext {
 public:
  explicit DitherContext(DitherSetup setup, const DitherOptions& options = {});

  DitherSetup setup() const { return setup_; }
  const DitherOptions& options() const { return options_; }
  uint16_t bits_per_pixel() const;
  bool diffuses_errors() const { return setup_ == DitherSetup::Diffuse16 || setup_ == DitherSetup::DiffuseMono; }

  // The palette that the pixels index; null for 24 bits.
  HPALETTE palette() const { return palette_.get(); }
  // A companion of the halftone palette with 101 greys; null for the other set-ups. No output selects it.
  HPALETTE grey_rich_palette() const { return grey_rich_palette_.get(); }

  // Whether there is a gamma that the palette does not take care of.
  bool NeedsToneStep() const;
  void ApplyToneStep(DitherSource source, std::span<uint8_t> pixels) const;

 private:
  friend class DibBandOutput;

  UniquePalette CreateTonedPalette(std::span<const RGBQUAD> colours) const;

  DitherSetup setup_;
  DitherOptions options_;
  GammaTable red_;
  GammaTable green_;
  GammaTable blue_;
  UniquePalette palette_;
  UniquePalette grey_rich_palette_;
  std::vector<uint8_t> spare_band_;  // Lent to one output at a time, so that drawing seldom allocates.
};

DitherContext NewDitherContext(HDC dc, DitherMethod method, const DitherOptions& options);

}  // namespace vrt
