/*
 * Turns curves and simple shapes into polylines. Arcs, ellipses, splines and rounded rectangles
 * are first built as a chain of cubics in a buffer of their own, and FlattenBezierPoints then cuts
 * that chain into pieces. PieceFlattener chooses for each piece between equal steps, adaptive
 * subdivision and the high-degree routine, and counts chords so that one buffer cannot grow
 * without limit. Rectangles without area skip the chain and give a line, or a line there and back.
 */
#include "geometry/flatten.h"

#include <algorithm>
#include <array>
#include <utility>

#include "geometry/bezier_builders.h"
#include "geometry/bezier_stepping.h"
#include "geometry/bezier_subdivision.h"
#include "geometry/point_merge.h"
#include "geometry/splines.h"

namespace vrt {
namespace {

constexpr uint32_t kMaxDegree = 10;
// Five halvings make 2^5 = 32 chords, the share left to a piece once the budget is spent.
constexpr int kCoarseDepth = 5;
constexpr int64_t kMaxAdaptiveExtent = 256;
constexpr size_t kMinPolygonPoints = 3;
// Eight pieces, as in a rounded rectangle.
constexpr size_t kUsualChainPoints = 25;

// Flattens the pieces of one chain and keeps count of what they cost.
class PieceFlattener {
 public:
  // Points already in the buffer count as spent, so the budget holds across several calls that
  // append to the same buffer.
  PieceFlattener(PointBuffer& out, const FlattenOptions& options) : out_(out), options_(options), chords_(out.size()) {}

  void Flatten(PointSpan piece) {
    // A last piece cut short ends up here or in a branch of lower degree than the chain's. One or
    // two points need no curve and go out as they are.
    if (piece.size() < 3) {
      for (const IntPoint point : piece) AppendSteppedPoint({out_, options_.raw}, point);
    } else if (piece.size() == 3) {
      FlattenCubic(ElevateQuadraticToCubic(piece[0], piece[1], piece[2]));
    } else if (piece.size() == 4) {
      FlattenCubic(piece.first<4>());
    } else if (IsOverBudget()) {
      FlattenBezierHighDegree(out_, piece, kCoarseDepth);
    } else {
      chords_ += FlattenBezierHighDegree(out_, piece);
    }
  }

 private:
  bool IsOverBudget() const { return chords_ >= kMaxFineChords; }

  void FlattenCubic(CubicSpan cubic) {
    // Stepped cubics add nothing to chords_. The count grows with the fine routines and never
    // shrinks, so once over budget a flattener stays there.
    if (options_.stepping || options_.raw || IsOverBudget()) {
      FlattenBezierByStepping({out_, options_.raw}, cubic);
    } else {
      chords_ += FlattenCubicAdaptive(out_, cubic, options_.tolerance);
    }
  }

  PointBuffer& out_;
  const FlattenOptions& options_;
  size_t chords_;
};

bool HasNoArea(const IntRect& rect) { return rect.left == rect.right || rect.top == rect.bottom; }

// `rect` is normalised, here and below.
bool IsLarge(const IntRect& rect) {
  // Widened because the sides of a 32-bit rectangle can lie up to 2^32 - 1 apart. An extent of 256
  // is still adaptive, and 257 is stepped.
  return std::max(int64_t{rect.right} - rect.left, int64_t{rect.bottom} - rect.top) > kMaxAdaptiveExtent;
}

void AppendThereAndBack(PointBuffer& out, const IntRect& rect) {
  out.insert(out.end(), {rect.TopLeft(), rect.BottomRight(), rect.TopLeft()});
}

PointBuffer NewChain() {
  PointBuffer chain;
  // Eight cubics that share their ends take 8 * 3 + 1 = 25 points.
  chain.reserve(kUsualChainPoints);
  return chain;
}

// Expects `clockwise` to be false, since AppendEllipseArcBeziers would otherwise swap the ends and
// reverse the chain itself. The arc is built in an empty chain, so that its first point is
// included and a failure leaves `out` untouched.
bool AppendCounterClockwiseArc(PointBuffer& out, const EllipseArc& arc, bool stepping) {
  const IntRect rect = arc.rect.Normalized();
  if (HasNoArea(rect)) {
    AppendPointsMerged(out, std::array{rect.TopLeft(), rect.BottomRight()});
    return true;
  }
  PointBuffer chain;
  if (!AppendEllipseArcBeziers(chain, arc)) return false;
  FlattenBezierPoints(out, chain, kCubicOrder, {.stepping = stepping || IsLarge(rect)});
  return true;
}

}  // namespace

void FlattenBezierPoints(PointBuffer& out, PointSpan points, uint32_t degree, const FlattenOptions& options) {
  if (points.empty()) return;
  if (degree == 0 || degree > kMaxDegree) degree = kCubicOrder;

  IntPoint last_start = points.front();
  if (degree == 1) {
    for (const IntPoint point : points) AppendSteppedPoint({out, options.raw}, point);
  } else {
    PieceFlattener flattener(out, options);
    ForEachBezierPiece(points, degree, [&](PointSpan piece) {
      flattener.Flatten(piece);
      last_start = piece.front();
    });
  }
  // Keeps a closed outline usable as a polygon. If merging has left a single point, two copies of
  // the last piece's start are added. The size includes points from before this call, so a buffer
  // that already held three is not padded.
  if (points.front() == points.back() && out.size() < kMinPolygonPoints) out.resize(kMinPolygonPoints, last_start);
}

bool AppendArcPoints(PointBuffer& out, const EllipseArc& arc, bool stepping) {
  if (!arc.clockwise) return AppendCounterClockwiseArc(out, arc, stepping);

  // With its ends swapped, a clockwise arc covers the same stretch counter-clockwise. It is
  // flattened into a separate buffer so that the reversal does not touch points already in `out`.
  EllipseArc backward = arc;
  std::swap(backward.start, backward.end);
  backward.clockwise = false;
  PointBuffer points;
  if (!AppendCounterClockwiseArc(points, backward, stepping)) return false;
  // The line for a rectangle without area runs from top left to bottom right in both directions,
  // so it is not turned round. Equal sides stay equal when swapped, which lets the test take a
  // rectangle that is not normalised.
  if (!HasNoArea(arc.rect)) ReversePoints(points);
  AppendPoints(out, points);
  return true;
}

void AppendEllipseInRect(PointBuffer& out, const IntRect& rect, bool stepping) {
  const IntRect upright = rect.Normalized();
  if (HasNoArea(upright)) return AppendThereAndBack(out, upright);
  PointBuffer chain = NewChain();
  AppendEllipseBeziers(chain, upright);
  FlattenBezierPoints(out, chain, kCubicOrder, {.stepping = stepping || IsLarge(upright)});
}

void AppendSplinePoints(PointBuffer& out, PointSpan points, bool stepping, SplineEndMode ends) {
  PointBuffer chain = NewChain();
  // One floating end is enough to need the builder that knows the end modes; the plain one is not
  // told about `ends`.
  if (StartFloats(ends) || EndFloats(ends)) {
    AppendSplineModeBeziers(chain, points, ends);
  } else {
    AppendBSplineBeziers(chain, points);
  }
  FlattenBezierPoints(out, chain, kCubicOrder, {.stepping = stepping});
}

void AppendRectPoints(PointBuffer& out, const IntRect& rect) {
  const auto [left, top, right, bottom] = rect;
  out.insert(out.end(), {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}});
}

void AppendRoundRectPoints(PointBuffer& out, const IntRect& rect, int32_t corner_width, int32_t corner_height) {
  if (HasNoArea(rect)) return AppendThereAndBack(out, rect.Normalized());
  PointBuffer chain = NewChain();
  AppendRoundRectBeziers(chain, rect, corner_width, corner_height);
  FlattenBezierPoints(out, chain, kCubicOrder, {.stepping = true});
}

}  // namespace vrt
