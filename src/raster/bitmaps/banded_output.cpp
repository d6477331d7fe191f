/*
 * Stretches a frame onto a DC row by row through a dithering output set to at most ten rows per
 * band. DrawFrameInBands first fits the two axes as separate Stretch values, cutting destination
 * and source together where it can. RowSampler then resamples the source row for each visible
 * destination row, and DibBandOutput receives it. Ranges include both of their ends. The
 * BandBuffer keeps the dithering context and the row storage between drawings, so it must outlive
 * the sampler and the output that refer to it.
 */
#include "raster/bitmaps/banded_output.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/checked.h"
#include "base/engine_settings.h"
#include "platform/frames/frame.h"
#include "platform/frames/frame_type_convert.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "raster/dither/dib_band_output.h"
#include "render/dc/screen.h"
#include "render/state/render_state.h"

namespace vrt {
namespace {

constexpr int32_t kRowsPerBand = 10;
constexpr int32_t kRowsPerQuestion = 81;
constexpr int32_t kMaxSide = 16384;  // Pixels of the destination.
constexpr IntRect kEverywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

bool IsDisplay(HDC dc) { return GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY; }

DibOutputMode ChooseOutputMode(HDC dc) {
  // On a display only a memory DC goes through a bitmap; on other devices, such as printers, the
  // setting alone decides.
  const bool through_bitmap = IsDisplay(dc) ? IsMemoryDC(dc) : Settings().use_alternate_blt;
  return through_bitmap ? DibOutputMode::NewBitmap : DibOutputMode::Direct;
}

// The pixels from `low` to `high` along one axis.
struct Range {
  // Both ends belong to the range, so 0 to 9 has a length of 9 and a count of 10. The 64-bit
  // arithmetic is needed for kEverywhere, whose length of 4294967295 does not fit an int32_t.
  int64_t Length() const { return int64_t{high} - low; }
  int64_t Count() const { return Length() + 1; }

  int32_t low;
  int32_t high;
};

// How source pixels are spread over destination pixels along one axis.
struct Stretch {
  double Scale() const { return static_cast<double>(source.Count()) / destination.Count(); }

  // Takes the same share off the source as off the destination. `clip` must overlap the destination.
  void ClipTo(Range clip) {
    // Both cuts are measured against the uncut ranges; taken from the members, the second share
    // would use lengths that the first cut had changed. With destination 0 to 200, source 0 to 100
    // and a clip from 50 to 150, each share is 50 / 200 * 100 = 25, and the source becomes 25 to
    // 75.
    const Stretch whole = *this;
    const auto share = [&](int64_t cut) {
      return static_cast<int64_t>(static_cast<double>(cut) / whole.destination.Length() * whole.source.Length());
    };
    if (destination.low < clip.low) {
      source.low = SaturateToInt32(source.low + share(int64_t{clip.low} - destination.low));
      destination.low = clip.low;
    }
    if (destination.high > clip.high) {
      source.high = SaturateToInt32(source.high - share(int64_t{destination.high} - clip.high));
      destination.high = clip.high;
    }
  }

  // Cutting the destination alone squeezes the picture, so first of all what cannot be seen is clipped away.
  void LimitSide(Range visible) {
    if (destination.Count() > kMaxSide) ClipTo(visible);
    if (destination.Count() <= kMaxSide) return;
    // Keeps the end nearer to 0 and moves the other: -20000 to 100 becomes -16283 to 100.
    if (std::abs(int64_t{destination.low}) > std::abs(int64_t{destination.high})) {
      destination.low = destination.high - (kMaxSide - 1);
    } else {
      destination.high = destination.low + (kMaxSide - 1);
    }
  }

  Range destination;
  Range source;
};

// The rows of a frame, resampled to the destination's width, in a pixel type that can be dithered.
class RowSampler {
 public:
  RowSampler(BandBuffer& buffer, const Frame& frame, const Stretch& columns)
      : buffer_(buffer),
        frame_(frame),
        columns_(columns),
        width_(static_cast<size_t>(columns.destination.Count())),
        mapped_(FrameType(frame) == FrameDataType::Mapped) {
    const int32_t depth = std::max(1, FrameDepth(frame));
    // The number of a DitherSource serves as the bytes per pixel, so a frame's depth can be used
    // directly. Colour-mapped frames are converted to RGB instead.
    type_ = mapped_ ? DitherSource::Rgb : static_cast<DitherSource>(depth);
    // Zeroed so that, if the first row asked for is missing from the frame, zeros are drawn and
    // not pixels of the previous picture.
    buffer_.sampled_row.assign(width_ * depth, 0);
    if (!mapped_) return;
    buffer_.converted_row.assign(width_ * ToNumber(type_), 0);
    converter_.Init(FrameSetTypeInfo(FrameDataType::Mapped, FrameGetColorMap(frame)),
                    FrameSetTypeInfo(FrameDataType::Rgb, nullptr), width_);
  }

  DitherSource type() const { return type_; }

  // A row that the frame does not have repeats the last one.
  std::span<const uint8_t> Row(int32_t y) {
    // When a picture is enlarged, neighbouring destination rows ask for the same source row, which
    // is then sampled once. The returned span points into the buffer, and its contents hold until
    // another row is asked for.
    if (std::exchange(sampled_y_, y) != y) Sample(y);
    return mapped_ ? buffer_.converted_row : buffer_.sampled_row;
  }

 private:
  void Sample(int32_t y) {
    const ConstFramePixels pixels = FramePointer(frame_, columns_.source.low, y);
    if (!pixels) return;
    FrameSample(frame_, pixels, buffer_.sampled_row, width_, columns_.Scale());
    if (mapped_) converter_.ConvertData(buffer_.sampled_row, buffer_.converted_row, width_);
  }

  BandBuffer& buffer_;
  const Frame& frame_;
  Stretch columns_;
  size_t width_;
  bool mapped_;
  DitherSource type_;
  CFrameTypeConvert converter_;
  std::optional<int32_t> sampled_y_;
};

}  // namespace

void OpenBandBuffer(BandBuffer& buffer, HDC dc) {
  const bool display = IsDisplay(dc);
  const int colours = GetDeviceCaps(dc, NUMCOLORS);
  // NUMCOLORS is -1 above 8 bits per pixel, so a true-colour display selects no palette.
  const bool select_palette = colours == 16 || (colours == 256 && EnginePalette()) || !display;
  const DitherMethod method = !display && Settings().use_gdi_for_blt_printing ? DitherMethod::TrueColourOrScreen
                                                                              : DitherMethod::ByDepthOrScreen;
  buffer.context = NewDitherContext(dc, method, {.gamma_into_palette = true, .select_palette = select_palette});
}

// GDI selects bitmaps into memory DCs alone, and a monochrome one suits them whatever their colour
// format.
bool IsMemoryDC(HDC dc) { return static_cast<bool>(ScopedSelection(dc, StockMonoBitmap())); }

IntRect VisibleAreaOfDC(HDC dc) {
  RECT box;
  // Without an answer from GDI nothing is ruled out, so the picture is drawn rather than lost.
  if (GetClipBox(dc, &box) == ERROR) return kEverywhere;
  return IntRect{box.left, box.top, box.right, box.bottom}.Normalized();
}

bool DrawFrameInBands(BandBuffer& buffer, const Frame& frame, const IntRect& destination, const IntRect& source, HDC dc,
                      CRenderState* state, HRGN clip_region) {
  const IntRect clip = state ? state->GetDeviceClipRect() : kEverywhere;
  const IntRect visible = VisibleAreaOfDC(dc);
  // Having nothing to show counts as success. The test also ensures the overlap that ClipTo
  // requires below.
  if (destination.IsEmpty() || IntersectIntRect(IntersectIntRect(destination, clip), visible).IsEmpty()) return true;

  Stretch x{{destination.left, destination.right}, {source.left, source.right}};
  Stretch y{{destination.top, destination.bottom}, {source.top, source.bottom}};
  x.ClipTo({clip.left, clip.right});
  y.ClipTo({clip.top, clip.bottom});
  x.LimitSide({visible.left, visible.right});
  y.LimitSide({visible.top, visible.bottom});
  const IntRect stretched{x.destination.low, y.destination.low, x.destination.high, y.destination.high};
  const IntRect shown = IntersectIntRect(stretched, visible);
  // LimitSide may have cut away the part that was visible, and a source with swapped ends has no
  // pixels to sample.
  if (shown.IsEmpty() || x.source.Count() < 1 || y.source.Count() < 1) return true;

  // Opened this late so that a drawing that shows nothing does not fix the dithering for later
  // ones.
  if (!buffer.context) OpenBandBuffer(buffer, dc);
  RowSampler sampler(buffer, frame, x);
  DibBandOutput output(dc, *buffer.context, shown, sampler.type(),
                       {.mode = ChooseOutputMode(dc), .max_rows = kRowsPerBand});
  if (output.failed()) return false;

  // Rows are sampled from the left edge of the stretched picture, which may lie left of what
  // shows. With edges at 10 and 30 and 3 bytes per pixel, the first 60 bytes are skipped.
  const size_t hidden_bytes = static_cast<size_t>(shown.left - stretched.left) * ToNumber(sampler.type());
  for (int32_t row = 0; row <= shown.Height(); ++row) {
    // Samples at the middle of the destination row, counted from the top of the stretched picture.
    // At a scale of 0.5, the fourth row gives 0.5 * 3.5 = 1.75, hence source row 1.
    const double offset = y.Scale() * (shown.top - stretched.top + row + 0.5);
    output.FlushDibBand(
        sampler.Row(SaturateToInt32(y.source.low + static_cast<int64_t>(offset))).subspan(hidden_bytes));
    if ((row + 1) % kRowsPerQuestion != 0) continue;
    const bool go_on = !state || state->AskRenderContinue();
    // Comes before the answer is acted on, so the clip region is selected again even when the
    // drawing stops.
    SelectClipRgn(dc, clip_region);
    if (!go_on) return false;
  }
  return true;
}

bool DrawFrameBitmapInBands(const CFrameBitmap& bitmap, const IntRect& destination, const IntRect& source, HDC dc,
                            CRenderState* state, HRGN clip_region) {
  static BandBuffer buffer;
  return bitmap.frame() && DrawFrameInBands(buffer, *bitmap.frame(), destination, source, dc, state, clip_region);
}

}  // namespace vrt
