// Least squares for the handle lengths of a cubic whose ends and end directions are given.
#pragma once

#include "geometry/bezier.h"

namespace vrt {

// The straight cubic with its handles at thirds, truncated toward zero.
Cubic CubicAlongChord(IntPoint start, IntPoint end);

class HandleFit {
 public:
  // Each direction points from its end into the curve, and may have any length.
  HandleFit(IntPoint start, DoublePoint start_direction, IntPoint end, DoublePoint end_direction);

  // A point that the cubic should pass at t in 0..1.
  void AddSample(double t, DoublePoint sample);

  // A handle that would point backwards stays on its end. A system within `epsilon` of singular gives the chord.
  Cubic Solve(double epsilon) const;

 private:
  IntPoint start_;
  IntPoint end_;
  DoublePoint start_direction_;
  DoublePoint end_direction_;
  // The normal equations: the symmetric matrix and the right-hand side.
  double c00_ = 0;
  double c01_ = 0;
  double c11_ = 0;
  double x0_ = 0;
  double x1_ = 0;
};

}  // namespace vrt
