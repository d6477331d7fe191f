#include "raster/bitmaps/sampled_bitmap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "geometry/point_buffer.h"
#include "platform/frames/dib_rows.h"
#include "raster/bitmaps/masked_dib.h"
#include "raster/bitmaps/quad_scanner.h"

namespace vrt {
namespace {

constexpr uint64_t kBandBytes = 131072;

// A small image on a large output is sampled more coarsely once it passes both of these.
constexpr double kMaxSamples = 1 << 23;
constexpr double kMaxSamplesPerSourcePixel = 64;

// The side of the block of device pixels that one sample stands for.
int32_t ChooseStep(const SampledBitmap& image, const IntRect& bounds, const IntRect& shown, uint32_t level) {
  const int64_t source_width = std::max(1, std::abs(image.source.Width()));
  const int64_t source_height = std::max(1, std::abs(image.source.Height()));
  const auto enlargement = static_cast<uint64_t>(std::min((int64_t{bounds.right} - bounds.left) / source_width,
                                                          (int64_t{bounds.bottom} - bounds.top) / source_height));
  const int high_bit = std::max(1, static_cast<int>(std::bit_width(enlargement)) - 1);
  int32_t step = level == 0 ? 1 : 1 << (high_bit - (level == 2 || high_bit < 3 ? 1 : 2));

  const double limit = std::max(kMaxSamples, kMaxSamplesPerSourcePixel * source_width * source_height);
  while ((shown.Width() + 1.0) / step * (shown.Height() + 1.0) / step > limit) step *= 2;
  return step;
}

// Reads an image's pixels; a run of requests for the same one costs one look.
class PixelReader {
 public:
  explicit PixelReader(const CBitmapObject& bitmap) : bitmap_(bitmap) {}

  // None for a transparent pixel and outside the image.
  const std::optional<Rgb>& At(IntPoint point) {
    if (std::exchange(point_, point) == point) return colour_;
    const bool opaque = bitmap_.PixelBounds().Contains(point) && !bitmap_.TestMaskAt(point);
    return colour_ = opaque ? std::optional(ColourToRGB(bitmap_.GetPixel(point))) : std::nullopt;
  }

 private:
  const CBitmapObject& bitmap_;
  IntPoint point_{-1, -1};
  std::optional<Rgb> colour_;
};

// Collects samples in a band image and hands it to the device. Each operation answers like the device.
class BandPainter {
 public:
  // `area` is what will be drawn of the quadrilateral's bounds.
  BandPainter(BlitTarget& target, const SampledBitmap& image, const IntRect& area, int32_t step)
      : target_(target), rop_(image.rop), pixels_(image.bitmap), area_(area), step_(step), band_top_(area.top) {
    const int32_t columns = area.Width() / step + 1;
    const auto fitting = static_cast<int32_t>(kBandBytes / DibRowBytes(columns, 24));
    const bool display = target.device().record().caps.Has(DeviceCaps::Display);
    const int32_t rows = display ? std::clamp(fitting, 1, area.Height() + 1) : 1;
    auto band = std::make_unique<CMaskedDib>(DibFormat{.size = {columns, rows}, .bits_per_pixel = 24});
    band->AllocateDibBits();
    if (rows > 1) band->ResetDibMask(true);
    band_ = band.get();
    holder_ = BitmapHolder(std::move(band));
  }

  bool AddLine(int32_t y, const QuadSpan& span) {
    last_y_ = y;
    if (band_->height() == 1) return DrawRuns(span);
    FillBandRow(span);
    return rows_used_ < band_->height() || DrawBand();
  }

  // Draws the rows that are pending.
  bool DrawBand() {
    const IntRect columns = std::exchange(used_columns_, kEmptyIntRect);
    const IntRect extent = std::exchange(used_extent_, kEmptyIntRect);
    const int32_t rows = std::exchange(rows_used_, 0);
    const int32_t top = std::exchange(band_top_, last_y_ + 1);
    if (columns.IsEmpty()) return true;

    const bool drawn = target_.Stretch({extent.left, top, extent.right + step_, BlockBottom()}, rop_, holder_,
                                       {columns.left, 0, columns.right, rows - 1});
    band_->ResetDibMask(true);
    std::ranges::fill(band_->bits(), 0);
    return drawn;
  }

 private:
  static void Store(std::span<uint8_t> line, int32_t column, Rgb colour) {
    const std::span<uint8_t> pixel = line.subspan(size_t{3} * column, 3);
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
  }

  int32_t BlockBottom() const { return std::min(last_y_ + step_, area_.bottom); }

  void FillBandRow(const QuadSpan& span) {
    const int32_t row = rows_used_++;
    const std::span<uint8_t> line = band_->Line(row);
    int32_t column = (span.left - area_.left) / step_;
    for (int32_t x = span.left; x <= span.right; x += step_, ++column) {
      const std::optional<Rgb>& colour = pixels_.At(span.SourceAt(x - span.left));
      if (!colour) continue;
      Store(line, column, *colour);
      band_->mask().SetMaskBit(row, column, true);
      used_columns_.Extend({column, 0});
      used_extent_.Extend({x, 0});
    }
  }

  bool DrawRuns(const QuadSpan& span) {
    const std::span<uint8_t> line = band_->Line(0);
    for (int32_t x = span.left; x <= span.right; x += step_) {
      const int32_t start = x;
      int32_t columns = 0;
      for (; x <= span.right; x += step_) {
        const std::optional<Rgb>& colour = pixels_.At(span.SourceAt(x - span.left));
        if (!colour) break;
        Store(line, columns++, *colour);
      }
      const IntRect run{start, last_y_, std::min(x + step_ - 1, span.right), BlockBottom()};
      if (columns > 0 && !target_.Stretch(run, rop_, holder_, {0, 0, columns - 1, 0})) return false;
    }
    return true;
  }

  BlitTarget& target_;
  DWORD rop_;
  PixelReader pixels_;
  IntRect area_;
  int32_t step_;
  BitmapHolder holder_;
  CMaskedDib* band_;  // What `holder_` holds.
  int32_t band_top_;
  int32_t last_y_ = 0;  // The line sampled last.
  int32_t rows_used_ = 0;
  // Of the band's opaque samples, in the band and on the device; only left and right count.
  IntRect used_columns_ = kEmptyIntRect;
  IntRect used_extent_ = kEmptyIntRect;
};

}  // namespace

bool DrawSampledBitmap(BlitTarget& target, const SampledBitmap& image, const IntRect& clip, uint32_t sampling_level) {
  // No device reaches this far, and within it no coordinate can overflow.
  constexpr int32_t kReach = 1 << 20;
  const IntRect bounds = ComputePointBounds(image.quad);
  const IntRect area = IntersectIntRect(IntersectIntRect(bounds, clip), {-kReach, -kReach, kReach, kReach});
  if (area.IsEmpty() || bounds.top == bounds.bottom) return true;

  const int32_t step = ChooseStep(image, bounds, area, sampling_level);
  const QuadScanner scanner(image.quad, image.source);
  // The drawing stops at the first line that the outline crosses twice, also between the lines that are sampled.
  const int32_t end = scanner.FirstLineWithoutSpan(area.top);
  BandPainter painter(target, image, area, step);
  for (int32_t y = area.top; y <= area.bottom && y < end; y += step) {
    if (!painter.AddLine(y, scanner.SpanAt(y)->ClippedTo(area.left, area.right))) return false;
  }
  return painter.DrawBand();
}

}  // namespace vrt
