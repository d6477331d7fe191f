#include "geometry/bezier_subdivision.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>

#include "geometry/handle_fit.h"
#include "geometry/point_math.h"
#include "geometry/point_merge.h"

namespace vrt {
namespace {

constexpr int kFractionBits = 14;
// A cubic with a larger coordinate is halved in whole units.
constexpr int32_t kMaxFixedCoordinate = 32768;
// Handles this close to a straight line zigzag only because they were rounded to whole units.
constexpr double kRoundingNoise = 3;
constexpr double kSingularQuarter = 1e-13;

// In whole units or with kFractionBits of fraction.
struct WidePoint {
  int64_t x;
  int64_t y;
};

using WideCubic = std::array<WidePoint, 4>;
using WidePiece = std::array<WidePoint, kMaxBezierPiecePoints>;

WidePoint Midpoint(WidePoint a, WidePoint b) { return {(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

int64_t Distance(WidePoint a, WidePoint b) { return OctagonalLength(a.x - b.x, a.y - b.y); }

// Halves go up.
int64_t ToWhole(int64_t value, int fraction_bits) { return (value + ((1 << fraction_bits) >> 1)) >> fraction_bits; }

// Halving never leaves the bounds of the control points, so the result fits.
IntPoint Narrow(WidePoint p, int fraction_bits) {
  return {static_cast<int32_t>(ToWhole(p.x, fraction_bits)), static_cast<int32_t>(ToWhole(p.y, fraction_bits))};
}

template <typename Piece>
Piece Widen(PointSpan points, int fraction_bits) {
  Piece piece{};
  std::ranges::transform(points, piece.begin(), [=](IntPoint p) {
    return WidePoint{int64_t{p.x} << fraction_bits, int64_t{p.y} << fraction_bits};
  });
  return piece;
}

// De Casteljau at t = 1/2: the first `count` points of `piece` become the left half, and the right half is returned.
template <typename Piece>
Piece SplitBezierHalf(Piece& piece, size_t count) {
  Piece right = piece;
  for (size_t level = 1; level < count; ++level) {
    for (size_t i = 0; i + level < count; ++i) right[i] = Midpoint(right[i], right[i + 1]);
    piece[level] = right[0];
  }
  return right;
}

// Calls `visit` with the points of each of the 2^depth equal parameter intervals, in order.
template <typename Visit>
void SubdivideBezierPieces(WidePiece piece, size_t count, int depth, const Visit& visit) {
  for (; depth > 0; --depth) {
    const WidePiece right = SplitBezierHalf(piece, count);
    SubdivideBezierPieces(piece, count, depth - 1, visit);
    piece = right;
  }
  visit(std::span<const WidePoint>(piece.data(), count));
}

// Halves one cubic until its parts are flat, and appends their end points.
class CubicFlattener {
 public:
  CubicFlattener(PointBuffer& out, int fraction_bits, uint32_t tolerance)
      : out_(out), fraction_bits_(fraction_bits), tolerance_(int64_t{tolerance} << fraction_bits) {}

  size_t chords() const { return chords_; }

  // The flatness test is blind to an S, whose two bulges cancel; so an S is halved until it no longer is one.
  void SubdivideCubic(WideCubic cubic, int depth) {
    if (depth == 1) return EndChord(cubic, /*raw=*/!IsFixed());
    if (!HasInflection(cubic)) return SubdivideCubicPlain(cubic, depth);
    if (IsFixed() && HasShortHandles(cubic)) return EndChord(cubic);
    const WideCubic right = SplitBezierHalf(cubic, cubic.size());
    SubdivideCubic(cubic, depth - 1);
    SubdivideCubic(right, depth - 1);
  }

 private:
  bool IsFixed() const { return fraction_bits_ != 0; }

  void SubdivideCubicPlain(WideCubic cubic, int depth) {
    if (depth == 1 || IsFlat(cubic) || RoundsToOnePoint(cubic)) return EndChord(cubic);
    const WideCubic right = SplitBezierHalf(cubic, cubic.size());
    SubdivideCubicPlain(cubic, depth - 1);
    SubdivideCubicPlain(right, depth - 1);
  }

  void EndChord(const WideCubic& cubic, bool raw = false) {
    AppendSteppedPoint({out_, raw}, Narrow(cubic[3], fraction_bits_));
    ++chords_;
  }

  bool IsFlat(const WideCubic& c) const { return Distance(Midpoint(c[0], c[3]), Midpoint(c[1], c[2])) <= tolerance_; }

  bool HasShortHandles(const WideCubic& c) const {
    return Distance(c[0], c[1]) < tolerance_ && Distance(c[2], c[3]) < tolerance_;
  }

  // Halving further could only repeat that point.
  bool RoundsToOnePoint(const WideCubic& cubic) const {
    const IntPoint end = Narrow(cubic[3], fraction_bits_);
    return std::ranges::all_of(cubic, [&](WidePoint p) { return Narrow(p, fraction_bits_) == end; });
  }

  // Whether the control polygon, with its legs rounded to whole units, turns one way and then the other.
  bool HasInflection(const WideCubic& cubic) const {
    std::array<DoublePoint, 3> legs;
    for (size_t i = 0; i < legs.size(); ++i) {
      legs[i] = {static_cast<double>(ToWhole(cubic[i + 1].x - cubic[i].x, fraction_bits_)),
                 static_cast<double>(ToWhole(cubic[i + 1].y - cubic[i].y, fraction_bits_))};
    }
    const double first_turn = Cross(legs[0], legs[1]);
    const double second_turn = Cross(legs[1], legs[2]);
    if (first_turn * second_turn >= 0) return false;
    if (IsFixed()) return true;
    const double noise = kRoundingNoise * (std::abs(legs[1].x) + std::abs(legs[1].y));
    return std::abs(first_turn) > noise || std::abs(second_turn) > noise;
  }

  PointBuffer& out_;
  int fraction_bits_;
  int64_t tolerance_;
  size_t chords_ = 0;
};

bool IsBig(IntPoint p) { return std::min(p.x, p.y) < -kMaxFixedCoordinate || std::max(p.x, p.y) > kMaxFixedCoordinate; }

// The cubic with the piece's ends and end directions that comes closest to it.
Cubic FitCubicToPiece(PointSpan piece) {
  const IntPoint start = piece.front();
  const IntPoint end = piece.back();
  HandleFit fit(start, ToDoublePoint(piece[1]) - ToDoublePoint(start), end,
                ToDoublePoint(piece[piece.size() - 2]) - ToDoublePoint(end));
  const double step = 1.0 / static_cast<double>(piece.size() + 1);
  double t = 0;
  for (size_t i = 0; i < piece.size(); ++i) {
    t += step;
    fit.AddSample(t, EvaluateBezierDouble(piece, t));
  }
  return fit.Solve(kSingularQuarter);
}

}  // namespace

size_t FlattenCubicAdaptive(PointBuffer& out, CubicSpan cubic, uint32_t tolerance) {
  const int fraction_bits = std::ranges::any_of(cubic, IsBig) ? 0 : kFractionBits;
  CubicFlattener flattener(out, fraction_bits, tolerance);
  out.push_back(cubic.front());
  flattener.SubdivideCubic(Widen<WideCubic>(cubic, fraction_bits), kMaxSubdivisionDepth);
  out.push_back(cubic.back());
  return flattener.chords();
}

size_t FlattenBezierHighDegree(PointBuffer& out, PointSpan piece, int max_depth) {
  uint64_t length = 0;
  for (size_t i = 1; i < piece.size(); ++i) length += OctagonalDistance(piece[i - 1], piece[i]);
  const int base4_digits = static_cast<int>(std::bit_width(length) + 1) / 2;
  const int depth = std::min(base4_digits, max_depth);

  out.push_back(piece.front());
  SubdivideBezierPieces(Widen<WidePiece>(piece, kFractionBits), piece.size(), depth,
                        [&](std::span<const WidePoint> part) { out.push_back(Narrow(part.back(), kFractionBits)); });
  return size_t{1} << depth;
}

void ConvertBezierToCubics(PointBuffer& out, PointSpan piece) {
  const auto append_cubic = [&](std::span<const WidePoint> quarter) {
    std::array<IntPoint, kMaxBezierPiecePoints> rounded;
    std::ranges::transform(quarter, rounded.begin(), [](WidePoint p) { return Narrow(p, kFractionBits); });
    const Cubic cubic = FitCubicToPiece(PointSpan(rounded).first(quarter.size()));
    AppendPoints(out, PointSpan(cubic).subspan(1));
  };
  SubdivideBezierPieces(Widen<WidePiece>(piece, kFractionBits), piece.size(), /*depth=*/2, append_cubic);
}

}  // namespace vrt
