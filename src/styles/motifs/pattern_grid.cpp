/*
 * Lays out copies of a motif over an area and passes their transforms to a visitor. The
 * constructor works out two axes, one for the cells in a line and one for the lines, with the
 * range that can be seen. CountCells estimates the work from them, and ForEachCell walks them and
 * lets Placement build the transforms. For columns the axes are swapped, and the walk swaps the
 * coordinates back.
 */
#include "styles/motifs/pattern_grid.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"

namespace vrt {
namespace {

IntRect Turned(const IntRect& rect, IntPoint centre, double radians) {
  Transform turn;
  RotateTransformAbout(turn, ToDoublePoint(centre), radians);
  return TransformRect(turn, rect);
}

IntRect CellBox(const PatternSettings& settings, IntRect motif) {
  if (settings.pivot != PatternPivot::WholeGrid) {
    motif = Turned(motif, motif.Centre(), AngleTenthsToRadians(settings.angle));
  }
  Transform scale;
  ScaleTransformAbout(scale, ToDoublePoint(motif.Centre()), settings.scale.x / 100.0, settings.scale.y / 100.0);
  return TransformRect(scale, motif);
}

// How far a copy can reach from the middle of its cell, where the motif's origin goes.
int64_t ReachOf(const PatternSettings& settings, const IntRect& motif) {
  // Taking the farthest corner makes the reach hold at any angle, and the 1 makes up for the
  // truncation: a box reaching 30 and 40 units at 100 percent gives 51.
  const DoubleRect box = ToDoubleRect(motif);
  const double x = std::max(std::abs(box.left), std::abs(box.right)) * settings.scale.x / 100;
  const double y = std::max(std::abs(box.top), std::abs(box.bottom)) * settings.scale.y / 100;
  return int64_t{TruncateToInt32(std::hypot(x, y))} + 1;
}

}  // namespace

PatternGrid::PatternGrid(const PatternSettings& settings, const IntRect& motif, const IntRect& area,
                         const IntRect& visible)
    : settings_(settings), area_(area) {
  IntRect window = visible;
  if (settings.pivot == PatternPivot::WholeGrid) {
    // The grid is laid out upright, and then turned onto the area.
    const double radians = -AngleTenthsToRadians(settings.angle);
    window = Turned(visible, area.Centre(), radians);
    area_ = Turned(area, area.Centre(), radians);
  }
  const IntRect cell = CellBox(settings, motif);
  const int64_t reach = ReachOf(settings, motif);
  // With a size of 200, a spacing of 50 gives a step of 300, and an offset of 30 an origin 140
  // before the area's edge, so the cell cut by the edge is laid out as well. The bounds are for a
  // cell's start, hence the half size taken from the window's edges.
  const auto axis = [&](int32_t IntRect::*low, int32_t IntRect::*high, int32_t IntPoint::*along) {
    const int64_t size = int64_t{cell.*high} - cell.*low;
    return Axis{.size = size,
                .step = size + settings.spacing.*along * size / 100,
                .origin = area_.*low + (int64_t{settings.offset.*along} - 100) % 100 * size / 100,
                .lowest = window.*low - size / 2 - reach,
                .highest = std::min<int64_t>(area_.*high, window.*high - size / 2 + reach)};
  };
  cells_ = axis(&IntRect::left, &IntRect::right, &IntPoint::x);
  lines_ = axis(&IntRect::top, &IntRect::bottom, &IntPoint::y);
  if (settings.layout == PatternLayout::Columns) std::swap(cells_, lines_);
}

int64_t PatternGrid::Axis::FirstIndex(int64_t shift) const {
  // Rounds down, so the walk may begin one cell early but misses none. It is for a step above
  // zero, which HasGrid checks.
  return std::max<int64_t>(lowest - origin - shift, 0) / step;
}

double PatternGrid::Axis::Count(int64_t slack) const {
  const int64_t span = highest - std::max(lowest, origin - slack);
  // The 2 allows for a partial cell at either end: a span of 1500 with a step of 300 counts as 7.
  return span < -step ? 0 : static_cast<double>(span) / static_cast<double>(step) + 2;
}

bool PatternGrid::HasGrid() const {
  return (settings_.layout == PatternLayout::Rows || settings_.layout == PatternLayout::Columns) && lines_.step > 0 &&
         cells_.step > 0;
}

double PatternGrid::CountCells() const {
  // A line without a visible cell costs a step too.
  return HasGrid() ? lines_.Count(0) * std::max(cells_.Count(cells_.size), 1.0) : 1;
}

bool PatternGrid::ForEachCell(const std::function<bool(const Transform&)>& visit) const {
  if (settings_.layout == PatternLayout::Single) {
    const auto shifted = [](int64_t centre, int64_t size, int64_t percent) {
      return static_cast<double>(centre + size * percent / 100);
    };
    const DoublePoint centre{shifted(area_.Centre().x, int64_t{area_.right} - area_.left, settings_.offset.x),
                             shifted(area_.Centre().y, int64_t{area_.bottom} - area_.top, settings_.offset.y)};
    return visit(Placement(centre, settings_.alternation != PatternAlternation::None));
  }
  // Without a grid nothing is visited, and that still counts as success.
  if (!HasGrid()) return true;

  // HasGrid has ruled out a size of 0, at which the step would be 0 too. A stagger of 50 with
  // cells of 200 gives -100, so the lines shift by 0, -100, 0, -100 and so on.
  const int64_t stagger = (settings_.stagger - int64_t{100}) * cells_.size / 100 % cells_.size;
  for (int64_t line = lines_.FirstIndex(0); lines_.origin + line * lines_.step <= lines_.highest; ++line) {
    const int64_t shift = line % cells_.size * stagger % cells_.size;
    const int64_t across = lines_.origin + line * lines_.step + lines_.size / 2;
    for (int64_t cell = cells_.FirstIndex(shift);; ++cell) {
      const int64_t start = cells_.origin + shift + cell * cells_.step;
      if (start > cells_.highest) break;
      const int64_t along = start + cells_.size / 2;
      DoublePoint centre{static_cast<double>(along), static_cast<double>(across)};
      if (settings_.layout == PatternLayout::Columns) std::swap(centre.x, centre.y);
      if (!visit(Placement(centre, IsMirrored(line, cell)))) return false;
    }
  }
  return true;
}

bool PatternGrid::IsMirrored(int64_t line, int64_t cell) const {
  switch (settings_.alternation) {
    case PatternAlternation::All: return true;
    case PatternAlternation::Checkerboard: return (line + cell) % 2 != 0;
    case PatternAlternation::EveryOtherLine: return line % 2 != 0;
    default: return false;
  }
}

Transform PatternGrid::Placement(DoublePoint centre, bool mirrored) const {
  const auto factor = [&](int32_t percent, PatternMirror flag) {
    return (mirrored && settings_.mirror.Has(flag) ? -percent : percent) / 100.0;
  };
  Transform placement(factor(settings_.scale.x, PatternMirror::NegateX), 0, 0,
                      factor(settings_.scale.y, PatternMirror::NegateY), centre.x, centre.y);
  if (settings_.angle == 0) return placement;
  const double radians = AngleTenthsToRadians(settings_.angle);
  if (settings_.layout == PatternLayout::Single || settings_.pivot == PatternPivot::EachCell) {
    RotateTransformAbout(placement, centre, radians);
  } else if (settings_.pivot == PatternPivot::WholeGrid) {
    // The constructor turned the area back by this angle to lay the grid out upright; this turns
    // the cells onto it again.
    RotateTransformAbout(placement, ToDoublePoint(area_.Centre()), radians);
  }
  return placement;
}

}  // namespace vrt
