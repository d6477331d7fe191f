#include "render/gdi/traced_path_fill.h"

#include <algorithm>
#include <vector>

#include "geometry/bezier_subdivision.h"
#include "render/gdi/gdi_shape_output.h"
#include "render/gdi/safe_box.h"

namespace vrt {
namespace {

// How far a chord may stray from its curve, in pixels.
constexpr uint32_t kTolerance = 1;

IntRect BoundsOf(const Cubic& cubic) {
  const auto [left, right] = std::ranges::minmax(cubic, {}, &IntPoint::x);
  const auto [top, bottom] = std::ranges::minmax(cubic, {}, &IntPoint::y);
  return {left.x, top.y, right.x, bottom.y};
}

// The figures of a path, each cut to the box as it ends.
class FigureCutter {
 public:
  explicit FigureCutter(const IntRect& box) : box_(box) {}

  void MoveTo(IntPoint point) {
    EndFigure();
    figure_.push_back(point);
  }
  void LineTo(IntPoint point) { figure_.push_back(point); }
  // A curve whose control points all miss the box keeps within their hull, and so does the polygon through them:
  // inside the box, the fill is the same.
  void CurveTo(const Cubic& cubic) {
    if (!BoundsOf(cubic).Overlaps(box_)) {
      figure_.insert(figure_.end(), cubic.begin() + 1, cubic.end());
      return;
    }
    flattened_.clear();
    FlattenCubicAdaptive(flattened_, cubic, kTolerance);
    figure_.insert(figure_.end(), flattened_.begin() + 1, flattened_.end());
  }

  void EndFigure() {
    if (figure_.size() >= 3) {
      const size_t added = ClipPolygonToBox(cut_, figure_, OutlineClosure::ClosedByDrawing, box_);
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

  IntPoint last() const { return figure_.empty() ? IntPoint{} : figure_.back(); }

 private:
  IntRect box_;
  PointBuffer figure_;
  PointBuffer flattened_;
  PointBuffer cut_;
  std::vector<INT> counts_;
};

}  // namespace

size_t FillTracedPath(HDC dc, std::span<const POINT> points, std::span<const BYTE> kinds, const IntRect& box) {
  FigureCutter figures(box);
  const auto at = [&](size_t i) { return IntPoint{points[i].x, points[i].y}; };
  const size_t count = std::min(points.size(), kinds.size());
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

}  // namespace vrt
