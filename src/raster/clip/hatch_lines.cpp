/*
 * Turns a hatch kind into the ends of at most two families of parallel lines across a rectangle.
 * The device's resolution and its size in millimetres give the step, and upright, level and
 * slanted lines share one loop that checks the number of steps before it adds a line. A family
 * that is too dense fails the whole request, so the caller never gets half a pattern.
 */
#include "raster/clip/hatch_lines.h"

#include <algorithm>

#include "base/checked.h"
#include "geometry/rounding.h"
#include "platform/windows.h"
#include "raster/clip/stored_outline.h"

namespace vrt {
namespace {

constexpr int32_t kSpacingMillimetres = 2;
constexpr int64_t kUnitSine = 16384;
constexpr int64_t kSine45 = 11585;

// Each operation adds one family of parallel lines, and answers false when there are too many.
class HatchBuilder {
 public:
  HatchBuilder(const IntRect& bounds, const DeviceRecord& device, PointBuffer& ends)
      : bounds_(bounds), height_(int64_t{bounds.bottom} - bounds.top), device_(device), ends_(ends) {}

  bool AddHorizontal() {
    const int64_t spacing = MulDivRound(kSpacingMillimetres, device_.vert_res, device_.vert_size);
    return ForEachPosition(bounds_.top, bounds_.bottom, spacing,
                           [this](int64_t y) { AddLine(bounds_.left, y, bounds_.right, y); });
  }
  bool AddVertical() { return AddSlanted(0, MulDivRound(kSpacingMillimetres, device_.horz_res, device_.horz_size)); }
  bool AddRising() { return AddSlanted(-height_, DiagonalSpacing()); }
  bool AddFalling() { return AddSlanted(height_, DiagonalSpacing()); }

 private:
  // The step is measured along the top side, so it exceeds the distance between the lines by 1 /
  // sin 45. At 4800 pixels over 200 mm, 2 mm are 48 pixels and the step is 67.
  int64_t DiagonalSpacing() const {
    return kSpacingMillimetres * kUnitSine * device_.horz_res / (device_.horz_size * kSine45);
  }

  // Lines from the top side to the bottom side, which they meet `shift` farther right.
  bool AddSlanted(int64_t shift, int64_t spacing) {
    // Widened by the shift, to include lines that only cut a corner. For a rectangle 100 wide from
    // 0 and 40 high, falling lines have their top ends between -40 and 100, rising ones between 0
    // and 140.
    return ForEachPosition(bounds_.left - std::max<int64_t>(shift, 0), bounds_.right - std::min<int64_t>(shift, 0),
                           spacing, [&](int64_t x) { AddLine(x, bounds_.top, x + shift, bounds_.bottom); });
  }

  template <typename AddAt>
  bool ForEachPosition(int64_t low, int64_t high, int64_t spacing, AddAt add_at) {
    // A coarse device can round the spacing to 0, which would divide by zero below and never
    // advance the loop.
    spacing = std::max<int64_t>(spacing, 1);
    if ((high - low) / spacing > int64_t{kMaxOutlinePoints / 2}) return false;
    for (int64_t at = low - (high - low) % spacing / 2 + spacing; at < high; at += spacing) add_at(at);
    return true;
  }

  // Overhanging ends can leave the range of int32_t, hence the wider arguments.
  void AddLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    ends_.push_back({SaturateToInt32(x1), SaturateToInt32(y1)});
    ends_.push_back({SaturateToInt32(x2), SaturateToInt32(y2)});
  }

  IntRect bounds_;
  int64_t height_;
  const DeviceRecord& device_;
  PointBuffer& ends_;
};

bool AddFamilies(HatchBuilder builder, SinkHatchKind kind) {
  switch (kind) {
    case SinkHatchKind::Rising: return builder.AddRising();
    case SinkHatchKind::Cross: return builder.AddVertical() && builder.AddHorizontal();
    case SinkHatchKind::DiagonalCross: return builder.AddRising() && builder.AddFalling();
    case SinkHatchKind::Falling: return builder.AddFalling();
    case SinkHatchKind::Horizontal: return builder.AddHorizontal();
    case SinkHatchKind::Vertical: return builder.AddVertical();
    case SinkHatchKind::None: break;
  }
  return true;
}

}  // namespace

SinkHatchKind HatchStyleToKind(int32_t style) {
  switch (style) {
    case HS_HORIZONTAL: return SinkHatchKind::Horizontal;
    case HS_VERTICAL: return SinkHatchKind::Vertical;
    case HS_FDIAGONAL: return SinkHatchKind::Falling;
    case HS_BDIAGONAL: return SinkHatchKind::Rising;
    case HS_CROSS: return SinkHatchKind::Cross;
    case HS_DIAGCROSS: return SinkHatchKind::DiagonalCross;
    default: return SinkHatchKind::None;
  }
}

std::optional<PointBuffer> MakeHatchLines(const IntRect& bounds, SinkHatchKind kind, const DeviceRecord& device) {
  PointBuffer ends;
  // An empty buffer means that there is nothing to draw, unlike nullopt. The test also keeps sizes
  // of 0 out of the divisions.
  if (device.horz_size <= 0 || device.vert_size <= 0 || bounds.IsEmpty()) return ends;
  if (!AddFamilies(HatchBuilder(bounds, device, ends), kind)) return std::nullopt;
  return ends;
}

}  // namespace vrt
