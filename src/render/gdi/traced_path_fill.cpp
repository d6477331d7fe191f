#include "render/gdi/traced_path_fill.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <vector>

#include "geometry/bezier_subdivision.h"
#include "render/gdi/gdi_shape_output.h"
#include "render/gdi/safe_box.h"

namespace vrt {
namespace {

// How far a chord may stray from its curve, in pixels.
constexpr uint32_t kTolerance = 1;
// The same for curves placed in doubles.
constexpr double kFarTolerance = 0.5;
// Halving a curve this often brings any piece that doubles hold within the tolerance.
constexpr int kMostFarHalvings = 40;

using FarCubic = std::array<DoublePoint, 4>;

template <typename Point>
DoubleRect BoundsOf(const std::array<Point, 4>& cubic) {
  const auto [left, right] = std::ranges::minmax(cubic, {}, &Point::x);
  const auto [top, bottom] = std::ranges::minmax(cubic, {}, &Point::y);
  return {1.0 * left.x, 1.0 * top.y, 1.0 * right.x, 1.0 * bottom.y};
}

// Appends the curve without its start point: where it may reach the box, as chords within the tolerance.
void AppendFarCubic(std::vector<DoublePoint>& out, const FarCubic& cubic, const DoubleRect& box, int halvings) {
  const auto [p0, p1, p2, p3] = cubic;
  if (!BoundsOf(cubic).Overlaps(box)) {
    out.insert(out.end(), cubic.begin() + 1, cubic.end());
    return;
  }
  // The control points' distance from those of the chord, which bounds the curve's.
  const auto apart = [](DoublePoint a, DoublePoint b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); };
  const double stray = std::max(apart(p1, (p0 * 2 + p3) * (1.0 / 3)), apart(p2, (p0 + p3 * 2) * (1.0 / 3)));
  if (stray <= kFarTolerance || halvings >= kMostFarHalvings) {
    out.push_back(p3);
    return;
  }
  const DoublePoint a = (p0 + p1) * 0.5, b = (p1 + p2) * 0.5, c = (p2 + p3) * 0.5;
  const DoublePoint ab = (a + b) * 0.5, bc = (b + c) * 0.5, middle = (ab + bc) * 0.5;
  AppendFarCubic(out, {p0, a, ab, middle}, box, halvings + 1);
  AppendFarCubic(out, {middle, bc, c, p3}, box, halvings + 1);
}

// The figures of a path, each cut to the box as it ends: in pixels, or in doubles that may reach beyond 32 bits.
template <typename Point>
class FigureCutter {
 public:
  static constexpr bool kFar = std::is_same_v<Point, DoublePoint>;
  using Figure = std::conditional_t<kFar, std::vector<DoublePoint>, PointBuffer>;

  explicit FigureCutter(const IntRect& box) : box_(box) {}

  void MoveTo(Point point) {
    EndFigure();
    figure_.push_back(point);
  }
  void LineTo(Point point) { figure_.push_back(point); }
  // A curve whose control points all miss the box keeps within their hull, and so does the polygon through them:
  // inside the box, the fill is the same.
  void CurveTo(const std::array<Point, 4>& cubic) {
    if constexpr (kFar) {
      AppendFarCubic(figure_, cubic, ToDoubleRect(box_), 0);
    } else {
      if (!BoundsOf(cubic).Overlaps(ToDoubleRect(box_))) {
        figure_.insert(figure_.end(), cubic.begin() + 1, cubic.end());
        return;
      }
      flattened_.clear();
      FlattenCubicAdaptive(flattened_, cubic, kTolerance);
      figure_.insert(figure_.end(), flattened_.begin() + 1, flattened_.end());
    }
  }

  void EndFigure() {
    if (figure_.size() >= 3) {
      size_t added = 0;
      if constexpr (kFar) {
        added = ClipFarOutlineToBox(cut_, figure_, OutlineClosure::ClosedByDrawing, box_);
      } else {
        added = ClipPolygonToBox(cut_, figure_, OutlineClosure::ClosedByDrawing, box_);
      }
      if (added >= 3) {
        counts_.push_back(static_cast<INT>(added));
      } else {
        cut_.resize(cut_.size() - added);
      }
    }
    figure_.clear();
  }

  size_t Fill(HDC dc) {
    EndFigure();
    if (counts_.empty()) return 0;
    PolyPolygon(dc, AsGdiPoints(cut_), counts_.data(), static_cast<int>(counts_.size()));
    return cut_.size();
  }

  Point last() const { return figure_.empty() ? Point{} : figure_.back(); }

 private:
  IntRect box_;
  Figure figure_;
  PointBuffer flattened_;
  PointBuffer cut_;
  std::vector<INT> counts_;
};

// `at` gives the device point of each of GetPath's points.
template <typename Point, typename PointAt>
size_t FillPath(HDC dc, std::span<const BYTE> kinds, size_t count, const PointAt& at, const IntRect& box) {
  FigureCutter<Point> figures(box);
  for (size_t i = 0; i < count; ++i) {
    const BYTE kind = kinds[i] & ~PT_CLOSEFIGURE;
    if (kind == PT_MOVETO) {
      figures.MoveTo(at(i));
    } else if (kind == PT_BEZIERTO && i + 2 < count) {
      figures.CurveTo({figures.last(), at(i), at(i + 1), at(i + 2)});
      i += 2;
    } else {
      figures.LineTo(at(i));
    }
    if (kinds[i] & PT_CLOSEFIGURE) figures.EndFigure();
  }
  return figures.Fill(dc);
}

}  // namespace

size_t FillTracedPath(HDC dc, std::span<const POINT> points, std::span<const BYTE> kinds, const IntRect& box) {
  const auto at = [&](size_t i) { return IntPoint{points[i].x, points[i].y}; };
  return FillPath<IntPoint>(dc, kinds, std::min(points.size(), kinds.size()), at, box);
}

size_t FillTracedPath(HDC dc, std::span<const POINT> points, std::span<const BYTE> kinds,
                      const TracedPathPlacement& placement, const IntRect& box) {
  const auto at = [&](size_t i) { return placement.Place(points[i]); };
  return FillPath<DoublePoint>(dc, kinds, std::min(points.size(), kinds.size()), at, box);
}

}  // namespace vrt
