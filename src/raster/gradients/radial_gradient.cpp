// The radial gradient. Its rings reach the device as ellipses, as runs of pixels, or ready painted in bitmaps.
#include <algorithm>
#include <memory>
#include <utility>

#include "raster/bitmaps/bitmap_holder.h"
#include "raster/bitmaps/blits.h"
#include "raster/bitmaps/dib.h"
#include "raster/gradients/radial_rings.h"
#include "render/device/work_allowance.h"

namespace vrt {
namespace {

constexpr uint32_t kRunsPerCheck = 501;
// A chunk has at least one row, however wide. At 1000 pixels a row takes 3000 bytes, so a chunk
// holds 65500 / 3000 = 21 rows.
constexpr int32_t kChunkBytes = 65500;
constexpr int32_t kBytesPerPixel = 3;

// Without bitmaps every ring may be a device call on every row. Bands are widened to keep that product below this.
constexpr int64_t kMaxRingRuns = 1 << 21;

bool TakesBitmaps(const DeviceRecord& device) {
  return device.caps.Has(DeviceCaps::BitBlt) && !device.caps.Has(DeviceCaps::Metafile) &&
         device.device_class != DeviceClass::Plotter;
}

int32_t AffordableBandSize(const GradientJob& job, const DeviceRecord& device) {
  if (TakesBitmaps(device)) return job.band_size;
  // A Height() and Width() of 2000 each give 2000 * 4000 / 2097152 = 3 as the smallest band size;
  // at 1000 each the quotient is 0 and the job's own size stands.
  const int64_t rows = job.visible.Height();
  return std::max(job.band_size, static_cast<int32_t>(rows * (rows + job.visible.Width()) / kMaxRingRuns));
}

// `to` is exclusive, so an empty range writes nothing. Blue comes first, as in a 24-bit DIB.
void FillPixels(std::span<uint8_t> line, int32_t from, int32_t to, Rgb colour) {
  for (int32_t x = from; x < to; ++x) {
    uint8_t* pixel = &line[x * kBytesPerPixel];
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
  }
}

class CRadialGradientFiller final : public CGradientFiller {
 public:
  CRadialGradientFiller(CRenderState& state, const GradientJob& job)
      : CGradientFiller(state, job, kRunsPerCheck),
        device_(state.device()->record()),
        rings_(job, AffordableBandSize(job, device_)) {}

  bool Paint(bool clip_applied) {
    // RingsOver() steps past the first stored ring and needs one to be there.
    if (rings_.rings().empty()) return true;
    const bool ellipses = device_.caps.Has(DeviceCaps::Ellipses) && device_.device_class != DeviceClass::Display;
    // With the clip in place ellipses may cross the edges of the shapes, so every ring is drawn as
    // one and no scan is needed.
    if (ellipses && clip_applied) {
      first_ellipse_ring_ = 0;
      return DrawEllipseRings();
    }
    // Without the clip only rings wholly inside the shapes may be ellipses. The scan paints the
    // middle as well, so the ellipses have to follow it. If no start is computed, the INT64_MAX
    // default leaves DrawEllipseRings() nothing to draw.
    if (ellipses && !state_.raster_sink()) first_ellipse_ring_ = rings_.ComputeEllipseStart();
    return ScanShapes() && DrawEllipseRings();
  }

 private:
  bool IsEllipse(const RadialRing& ring) const { return ring.index >= first_ellipse_ring_; }

  bool DrawEllipseRings() {
    int64_t drawn = 0;
    return std::ranges::all_of(rings_.rings(), [&](const RadialRing& ring) {
      if (!IsEllipse(ring)) return true;
      PaintBandShape(state_, InitRectShape(ShapeKind::Ellipse, rings_.BoundsOf(ring)), ring.colour);
      return FinishBand(drawn++);
    });
  }

  bool EmitRect(const IntRect& rect) override { return TakesBitmaps(device_) ? PaintChunks(rect) : PaintRuns(rect); }

  // Each ring is painted whole, over those around it. Rows that it covers alike make one run.
  bool PaintRuns(const IntRect& rect) {
    const std::span<const RadialRing> rings = rings_.RingsOver(rect);
    if (!PaintGradientPiece(rect, rings.front().colour)) return false;
    IntRect work = rect;
    for (const RadialRing& ring : rings.subspan(1)) {
      if (IsEllipse(ring) || work.IsEmpty()) break;
      IntRect painted = kEmptyIntRect;
      IntRect run = kEmptyIntRect;
      // The loop goes one row past the bottom, where the empty span differs from a run still open
      // and so gets it painted.
      for (int32_t y = work.top; y <= work.bottom + 1; ++y) {
        const IntRect span = y <= work.bottom ? rings_.RowInRing(ring, {work.left, y, work.right, y}) : kEmptyIntRect;
        if (span.left == run.left && span.right == run.right) {
          run.bottom = y;
          continue;
        }
        if (!run.IsEmpty()) {
          if (!PaintGradientPiece(run, ring.colour)) return false;
          painted = UnionIntRect(painted, run);
        }
        run = span;
      }
      // A smaller ring lies within this one, so only the box of what was just painted is searched
      // for it.
      work = painted;
    }
    return true;
  }

  bool PaintChunks(const IntRect& rect) {
    const int32_t width = rect.Width() + 1;
    // DIB rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    const int32_t row_bytes = (width * kBytesPerPixel + 3) / 4 * 4;
    const int32_t rows = std::clamp(kChunkBytes / row_bytes, 1, rect.Height() + 1);
    auto made = std::make_unique<CDib>(DibFormat{.size = {width, rows}, .bits_per_pixel = 8 * kBytesPerPixel});
    if (!made->AllocateDibBits()) return PaintRuns(rect);
    // Taken before the move, after which `made` no longer leads to the bitmap.
    CDib& dib = *made;
    const BitmapHolder holder(std::move(made));

    for (IntRect chunk = rect; chunk.top <= rect.bottom; chunk.top += rows) {
      chunk.bottom = std::min(chunk.top + rows - 1, rect.bottom);
      for (int32_t y = chunk.top; y <= chunk.bottom; ++y) {
        // Stopping here leaves the chunk unblitted, so its finished lines do not reach the device.
        if (!PaintLine(dib.Line(y - chunk.top), {chunk.left, y, chunk.right, y})) return false;
      }
      // The count goes back to zero so that the next chunk pays only for its own runs.
      ScopedWorkAllowance::SpendOnPixels(chunk, std::exchange(runs_, 0));
      BlitBitmapRect(state_, chunk, SRCCOPY, holder);
    }
    return true;
  }

  // From both ends of the row inward, so that every pixel is written once.
  bool PaintLine(std::span<uint8_t> line, const IntRect& row) {
    const std::span<const RadialRing> rings = rings_.RingsOver(row);
    IntRect span = row;
    // Ends by the return inside, since the last ring to be painted here has no inner span. For a
    // row from 0 to 9 with an inner span of 3 to 6, columns 0 to 2 and 7 to 9 are filled and 3 to
    // 6 go on to the next ring.
    for (auto ring = rings.begin();; ++ring) {
      const bool has_inner = ring + 1 != rings.end() && !IsEllipse(ring[1]);
      const IntRect inner = has_inner ? rings_.RowInRing(ring[1], span) : kEmptyIntRect;
      const Rgb colour = ColourToRGB(ring->colour);
      const auto fill = [&](int32_t from, int32_t to) { FillPixels(line, from - row.left, to - row.left, colour); };
      ++runs_;
      if (!CountPiece()) return false;
      if (inner.IsEmpty()) {
        fill(span.left, span.right + 1);
        return true;
      }
      fill(span.left, inner.left);
      fill(inner.right + 1, span.right + 1);
      span = inner;
    }
  }

  const DeviceRecord& device_;
  const RadialRings rings_;
  int64_t first_ellipse_ring_ = INT64_MAX;
  size_t runs_ = 0;  // of rings in rows painted since the last charge
};

}  // namespace

bool RenderRadialGradient(CRenderState& state, const GradientJob& job, bool clip_applied) {
  return CRadialGradientFiller(state, job).Paint(clip_applied);
}

}  // namespace vrt
