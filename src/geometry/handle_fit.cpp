/*
 * Fits the two handle lengths of a cubic to samples by least squares. Each AddSample folds one
 * point into running sums, in any order, so the samples themselves are not kept. Solve then finds
 * both lengths from the 2 by 2 system; it leaves the sums alone, so more samples may follow it.
 */
#include "geometry/handle_fit.h"

#include <cmath>

#include "geometry/point_math.h"

namespace vrt {
namespace {

// The length counts in multiples of the direction: (3, 4) at 2.5 is a move of (7.5, 10), truncated
// to (7, 10).
IntPoint PlaceHandle(IntPoint end, DoublePoint direction, double length) {
  return length >= 0 ? AddSaturated(end, TruncatePoint(direction * length)) : end;
}

}  // namespace

Cubic CubicAlongChord(IntPoint start, IntPoint end) {
  const DoublePoint a = ToDoublePoint(start);
  const DoublePoint b = ToDoublePoint(end);
  return {start, TruncatePoint(a * (2.0 / 3) + b * (1.0 / 3)), TruncatePoint(a * (1.0 / 3) + b * (2.0 / 3)), end};
}

HandleFit::HandleFit(IntPoint start, DoublePoint start_direction, IntPoint end, DoublePoint end_direction)
    : start_(start), end_(end), start_direction_(start_direction), end_direction_(end_direction) {}

void HandleFit::AddSample(double t, DoublePoint sample) {
  const auto [b0, b1, b2, b3] = BernsteinCubicWeights(t);
  // The ends carry these weights whatever the lengths are, so the residual is what the handles
  // alone must supply.
  const DoublePoint residual = sample - (ToDoublePoint(start_) * (b0 + b1) + ToDoublePoint(end_) * (b2 + b3));
  c00_ += b1 * b1 * Dot(start_direction_, start_direction_);
  c01_ += b1 * b2 * Dot(start_direction_, end_direction_);
  c11_ += b2 * b2 * Dot(end_direction_, end_direction_);
  x0_ += b1 * Dot(residual, start_direction_);
  x1_ += b2 * Dot(residual, end_direction_);
}

Cubic HandleFit::Solve(double epsilon) const {
  // Pivoting cannot help: when c00_ is 0, so is c01_.
  const double determinant = c00_ * c11_ - c01_ * c01_;
  // With a positive epsilon this keeps both divisors below away from zero, and a fit without
  // samples gives the chord.
  if (std::abs(determinant) < epsilon || c00_ < epsilon) return CubicAlongChord(start_, end_);
  const double end_length = (c00_ * x1_ - c01_ * x0_) / determinant;
  const double start_length = (x0_ - c01_ * end_length) / c00_;
  return {start_, PlaceHandle(start_, start_direction_, start_length), PlaceHandle(end_, end_direction_, end_length),
          end_};
}

}  // namespace vrt
