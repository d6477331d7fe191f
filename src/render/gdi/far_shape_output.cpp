#include "render/gdi/far_shape_output.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/gdi/gdi_shape_output.h"
#include "render/gdi/safe_box.h"

namespace vrt {
namespace {

// How far a chord may stray from its arc, in pixels.
constexpr double kTolerance = 0.25;

DoublePoint OnEllipse(DoublePoint centre, DoublePoint radii, double angle) {
  return {centre.x + radii.x * std::cos(angle), centre.y + radii.y * std::sin(angle)};
}

// The arc from `from` to `to`, which turns through a quarter at most, lies within the triangle of its ends and the
// point where their tangents meet.
bool MayReach(DoublePoint centre, DoublePoint radii, double from, double to, const IntRect& box) {
  const double half = (to - from) / 2;
  const DoublePoint corner = OnEllipse(centre, radii * (1 / std::cos(half)), from + half);
  const DoublePoint start = OnEllipse(centre, radii, from), end = OnEllipse(centre, radii, to);
  const auto [left, right] = std::minmax({start.x, end.x, corner.x});
  const auto [top, bottom] = std::minmax({start.y, end.y, corner.y});
  return ToDoubleRect(box).Overlaps(DoubleRect{left, top, right, bottom});
}

void AppendArcPiece(FarOutline& out, DoublePoint centre, DoublePoint radii, double from, double to,
                    const IntRect& box) {
  const double half = std::abs(to - from) / 2;
  const double sagitta = std::max(radii.x, radii.y) * 2 * std::pow(std::sin(half / 2), 2);
  // Halving the angle a few dozen times brings any arc that a device can hold within a pixel.
  if (half > 1e-12 && sagitta > kTolerance && MayReach(centre, radii, from, to, box)) {
    const double middle = (from + to) / 2;
    AppendArcPiece(out, centre, radii, from, middle, box);
    AppendArcPiece(out, centre, radii, middle, to, box);
    return;
  }
  out.push_back(OnEllipse(centre, radii, to));
}

}  // namespace

void AppendFarArc(FarOutline& out, DoublePoint centre, DoublePoint radii, double from, double to, const IntRect& box) {
  const int quarters = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / (std::numbers::pi / 2))));
  const double step = (to - from) / quarters;
  for (int i = 0; i < quarters; ++i) {
    AppendArcPiece(out, centre, radii, from + i * step, i + 1 == quarters ? to : from + (i + 1) * step, box);
  }
}

size_t DrawFarFigures(HDC dc, std::span<const FarOutline> figures, bool closed, const IntRect& box) {
  PointBuffer cut;
  std::vector<INT> counts;
  const size_t fewest = closed ? 3 : 2;
  for (const FarOutline& figure : figures) {
    const size_t added = ClipFarOutlineToBox(cut, figure, closed ? OutlineClosure::Closed : OutlineClosure::Open, box);
    if (added >= fewest) {
      counts.push_back(static_cast<INT>(added));
    } else {
      cut.resize(cut.size() - added);
    }
  }
  if (counts.empty()) return 0;
  if (closed) {
    PolyPolygon(dc, AsGdiPoints(cut), counts.data(), static_cast<int>(counts.size()));
  } else {
    const std::vector<DWORD> lengths(counts.begin(), counts.end());
    PolyPolyline(dc, AsGdiPoints(cut), lengths.data(), static_cast<DWORD>(lengths.size()));
  }
  return cut.size();
}

}  // namespace vrt
