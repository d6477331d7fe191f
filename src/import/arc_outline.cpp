#include "import/arc_outline.h"

#include <cstdint>
#include <vector>

#include "base/checked.h"
#include "render/device/work_allowance.h"

namespace vrt {
namespace {

// Beyond this many pixels across, GDI's pixels are not counted: the engine draws larger curves otherwise anyway.
constexpr int64_t kMostPixelsAcross = UINT16_MAX;

// The outline's pixels from the x axis up to the y axis, in halves of a pixel from the middle of the box, upwards and
// to the right, as GDI steps along them: always to the next pixel inward, upward or both, whichever strays least.
std::vector<IntPoint> FirstQuadrant(int64_t width, int64_t height) {
  const int64_t a = width - 1, b = height - 1;
  const int64_t step_x = 8 * b * b, step_y = 8 * a * a;
  int64_t dx = 4 * b * b * (1 - a), dy = 4 * a * a * (1 + b % 2);
  int64_t error = dx + dy + a * a * (b % 2);
  std::vector<IntPoint> points;
  for (IntPoint point{static_cast<int32_t>(a), static_cast<int32_t>(b % 2)}; point.x >= 0;) {
    points.push_back(point);
    const int64_t twice = 2 * error;
    if (twice >= dx) {
      point.x -= 2;
      error += dx += step_x;
    }
    if (twice <= dy) {
      point.y += 2;
      error += dy += step_y;
    }
  }
  return points;
}

// The outline's pixels as GDI measures rays against them, numbered counterclockwise from the x axis.
class Outline {
 public:
  // `quadrant` holds the first quadrant's pixels from the centre, in halves of a pixel.
  explicit Outline(std::vector<IntPoint> quadrant) : quadrant_(std::move(quadrant)) {}

  // The first point that the ray reaches or passes counterclockwise, along the points of the quadrant that it lies in;
  // in the left half, GDI takes one only beyond the ray. The first point of all is also the last, 4 times the
  // quadrant's count, where a ray below the x axis reaches it: GDI then draws nothing from there round to the axis.
  size_t Pick(IntPoint ray) const {
    const int64_t x = ray.x, y = ray.y;
    const size_t count = quadrant_.size();
    const auto first = [&](auto reached) {
      size_t i = 0;
      while (i < count && !reached(int64_t{quadrant_[i].x}, int64_t{quadrant_[i].y})) ++i;
      return i;
    };
    if (y >= 0 && x >= 0) return first([&](int64_t px, int64_t py) { return px * y <= py * x; });
    if (y >= 0) return 2 * count - first([&](int64_t px, int64_t py) { return px * y < py * -x; });
    if (x >= 0) return 4 * count - first([&](int64_t px, int64_t py) { return px * -y <= py * x; });
    return 2 * count + first([&](int64_t px, int64_t py) { return px * -y < py * -x; });
  }

  // Amid the rays that pick the same point as `ray`: between that point and the one before it, as GDI picks a point
  // for the rays beyond the one before it up to its own. Where those lie on one line, as along the flat side of a box
  // two pixels high, or coincide, that ray may pick another: then the point itself, or else the ray as it is.
  DoublePoint Aim(IntPoint ray) const {
    const size_t all = 4 * quadrant_.size(), point = Pick(ray);
    const IntPoint own = At(point), before = At((point + all - 1) % all);
    for (const IntPoint aim : {own + before, own}) {
      if (aim != IntPoint{} && Pick(aim) == point) return ToDoublePoint(aim);
    }
    return ToDoublePoint(ray);
  }

 private:
  // GDI measures the other quadrants against the first one's pixels mirrored.
  IntPoint At(size_t point) const {
    const size_t count = quadrant_.size(), within = point % count;
    const IntPoint from_axis = quadrant_[within], from_turn = quadrant_[count - 1 - within];
    switch (point / count % 4) {
      case 0: return from_axis;
      case 1: return {-from_turn.x, from_turn.y};
      case 2: return {-from_axis.x, -from_axis.y};
      default: return {from_turn.x, -from_turn.y};
    }
  }

  std::vector<IntPoint> quadrant_;
};

bool OnAnAxis(IntPoint ray) { return ray.x == 0 || ray.y == 0; }

// A ray along an axis, or none at the centre, which GDI takes for the x axis, as a direction of length 1.
DoublePoint AlongAxis(IntPoint ray) {
  if (ray.y != 0) return {0, ray.y < 0 ? -1.0 : 1.0};
  return {ray.x < 0 ? -1.0 : 1.0, 0};
}

}  // namespace

std::optional<ArcRays> TakeArcRays(const IntRect& box, IntPoint start, IntPoint end) {
  const int64_t width = int64_t{box.right} - box.left, height = int64_t{box.bottom} - box.top;
  if (width < 2 || height < 2 || width > kMostPixelsAcross || height > kMostPixelsAcross) return std::nullopt;
  // GDI measures the rays from this pixel, which lies half a pixel off the middle of a box an even number of pixels
  // across, in halves of a pixel.
  const int64_t centre_x = box.left + width / 2, centre_y = box.top + height / 2;
  const auto ray_to = [&](IntPoint point) {
    const IntPoint ray{SaturateToInt32(2 * (point.x - centre_x)), SaturateToInt32(2 * (centre_y - point.y))};
    return ray == IntPoint{} ? IntPoint{1, 0} : ray;
  };
  const IntPoint start_ray = ray_to(start), end_ray = ray_to(end);
  // Rays that coincide pick the same pixel, whatever the outline.
  const int64_t across = int64_t{start_ray.x} * end_ray.y - int64_t{start_ray.y} * end_ray.x;
  const int64_t along = int64_t{start_ray.x} * end_ray.x + int64_t{start_ray.y} * end_ray.y;
  if (across == 0 && along > 0) return ArcRays{.whole = true};

  std::vector<IntPoint> quadrant = FirstQuadrant(width, height);
  ScopedWorkAllowance::SpendOnOutlinePixels(quadrant.size());
  // Mirrored about that pixel, the first quadrant's pixels lie half a pixel nearer it along an even side.
  const IntPoint off_middle{width % 2 == 0, height % 2 == 0};
  for (IntPoint& point : quadrant) point = point - off_middle;
  const Outline outline(std::move(quadrant));
  if (outline.Pick(start_ray) == outline.Pick(end_ray)) return ArcRays{.whole = true};
  const auto aim = [&](IntPoint ray) { return OnAnAxis(ray) ? AlongAxis(ray) : outline.Aim(ray); };
  return ArcRays{.start = aim(start_ray), .end = aim(end_ray)};
}

}  // namespace vrt
