/*
 * Builds outlines as one chain of cubics in a buffer. Lines and quarter ellipses become four-point
 * pieces, and AppendBezierPiece drops a piece's first point once the buffer holds any. Shapes must
 * therefore emit their pieces in order, each starting where the last one ended, or the next piece
 * would be bent to start elsewhere.
 */
#include "geometry/bezier_builders.h"

#include <cstdlib>

#include "base/checked.h"
#include "geometry/bezier_subdivision.h"
#include "geometry/rounding.h"

namespace vrt {
namespace {

// A quarter circle's handles are 0.5522 of its radius.
constexpr int32_t kQuarterHandleNumerator = 4 * 6786;
constexpr int32_t kQuarterHandleDenominator = 49152;

int32_t QuarterHandle(int32_t from, int32_t to) {
  // The result keeps the sign of to - from, so one pair of formulas serves all four quadrants; 0
  // to 100 gives 55.
  return MulDivRound(SaturateToInt32(int64_t{to} - from), kQuarterHandleNumerator, kQuarterHandleDenominator);
}

// The straight part of two opposite sides of a rounded rectangle.
struct StraightStretch {
  int32_t from;
  int32_t to;
  bool present;
};

StraightStretch BetweenCorners(int32_t low, int32_t middle, int32_t high, int32_t corner_size) {
  const int64_t radius = std::abs(int64_t{corner_size}) / 2;
  // Corners that would overlap both end at the middle, with no edge between them: in 0..100 a
  // corner size of 40 gives 20..80, while 120 needs 60 on each side and gives the middle twice.
  if (high - radius < low + radius) return {middle, middle, false};
  return {static_cast<int32_t>(low + radius), static_cast<int32_t>(high - radius), true};
}

}  // namespace

void AppendBezierPiece(PointBuffer& out, const Cubic& piece) {
  AppendPoints(out, PointSpan(piece).subspan(out.empty() ? 0 : 1));
}

void AppendLineBezier(PointBuffer& out, IntPoint from, IntPoint to) {
  AppendBezierPiece(out, {from, StepThirds(from, to, 1), StepThirds(from, to, 2), to});
}

bool AppendLineToPoint(PointBuffer& out, IntPoint to) {
  if (out.empty()) return false;
  // The last point is passed by value, so it survives the buffer growing.
  AppendLineBezier(out, out.back(), to);
  return true;
}

void AppendQuarterEllipse(PointBuffer& out, IntPoint from, IntPoint to) {
  const int32_t hx = QuarterHandle(from.x, to.x);
  const int32_t hy = QuarterHandle(from.y, to.y);
  // With y pointing down, the arcs that start at the bottom or top point leave horizontally, and
  // there exactly one coordinate falls: from bottom to right, x rises and y falls.
  const bool leaves_horizontally = (to.x < from.x) != (to.y < from.y);
  if (leaves_horizontally) {
    AppendBezierPiece(out, {from, {from.x + hx, from.y}, {to.x, to.y - hy}, to});
  } else {
    AppendBezierPiece(out, {from, {from.x, from.y + hy}, {to.x - hx, to.y}, to});
  }
}

void AppendRectBeziers(PointBuffer& out, const IntRect& rect) {
  const auto [left, top, right, bottom] = rect.Normalized();
  AppendLineBezier(out, {left, top}, {left, bottom});
  AppendLineBezier(out, {left, bottom}, {right, bottom});
  AppendLineBezier(out, {right, bottom}, {right, top});
  AppendLineBezier(out, {right, top}, {left, top});
}

void AppendEllipseBeziers(PointBuffer& out, const IntRect& rect) {
  const auto [left, top, right, bottom] = rect.Normalized();
  const auto [cx, cy] = rect.Centre();
  AppendQuarterEllipse(out, {left, cy}, {cx, bottom});
  AppendQuarterEllipse(out, {cx, bottom}, {right, cy});
  AppendQuarterEllipse(out, {right, cy}, {cx, top});
  AppendQuarterEllipse(out, {cx, top}, {left, cy});
}

void AppendRoundRectBeziers(PointBuffer& out, const IntRect& rect, int32_t corner_width, int32_t corner_height) {
  const auto [left, top, right, bottom] = rect.Normalized();
  const auto [x1, x2, horizontal_edges] = BetweenCorners(left, rect.Centre().x, right, corner_width);
  const auto [y1, y2, vertical_edges] = BetweenCorners(top, rect.Centre().y, bottom, corner_height);
  AppendQuarterEllipse(out, {x1, top}, {left, y1});
  if (vertical_edges) AppendLineBezier(out, {left, y1}, {left, y2});
  AppendQuarterEllipse(out, {left, y2}, {x1, bottom});
  if (horizontal_edges) AppendLineBezier(out, {x1, bottom}, {x2, bottom});
  AppendQuarterEllipse(out, {x2, bottom}, {right, y2});
  if (vertical_edges) AppendLineBezier(out, {right, y2}, {right, y1});
  AppendQuarterEllipse(out, {right, y1}, {x2, top});
  if (horizontal_edges) AppendLineBezier(out, {x2, top}, {x1, top});
}

void StartLinkedCurve(PointBuffer& out, IntPoint towards, IntPoint first) {
  if (out.empty()) {
    out.push_back(first);
  } else {
    // The first handle sits on the old end, so the link sets off for `towards`; when that equals
    // `first`, the link is straight.
    AppendBezierPiece(out, {out.back(), out.back(), towards, first});
  }
}

void AppendPolylineBeziers(PointBuffer& out, PointSpan points) {
  if (points.size() < 2) return;
  StartLinkedCurve(out, points[0], points[0]);
  for (size_t i = 1; i < points.size(); ++i) AppendLineBezier(out, points[i - 1], points[i]);
}

bool AppendBezierAsCubics(PointBuffer& out, PointSpan points, size_t piece_length) {
  // A degree of 0 would keep the walk over the pieces from advancing, and ConvertBezierToCubics
  // has room for no more than the upper limit.
  if (points.empty() || piece_length < 2 || piece_length > kMaxBezierPiecePoints) return false;
  out.push_back(points.front());
  ForEachBezierPiece(points, piece_length - 1, [&](PointSpan piece) {
    // Cubics are refitted too, each piece adding twelve points: 7 points with a piece length of 4
    // become 1 + 2 * 12 = 25.
    if (piece.size() >= 4) {
      ConvertBezierToCubics(out, piece);
    } else {
      AppendPoints(out, piece);
    }
  });
  return true;
}

}  // namespace vrt
