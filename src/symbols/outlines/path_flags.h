// The byte that goes with each point of a path, and tells what kind of segment the point belongs to.
#pragma once

#include <cstdint>

namespace vrt {

// One of the kinds below, with kPathClosed added on the last point. A file may hold any other value.
using PathFlag = uint8_t;

inline constexpr PathFlag kPathPlain = 0;       // on a straight piece, or at the end of a curve
inline constexpr PathFlag kPathCorner = 1;      // starts a cubic
inline constexpr PathFlag kPathSmooth = 2;      // an anchor without a corner
inline constexpr PathFlag kPathParabola = 3;    // on a spline of blended parabolas
inline constexpr PathFlag kPathControl = 0x10;  // one of the two inner points of a cubic
inline constexpr PathFlag kPathSpline = 0x20;   // a control point of a uniform B-spline
inline constexpr PathFlag kPathClosed = 0x80;

inline constexpr PathFlag kPathOffCurveBits = kPathControl | kPathSpline;

constexpr bool IsParabolaFlag(PathFlag flag) { return (flag & kPathParabola) == kPathParabola; }
constexpr bool IsControlFlag(PathFlag flag) { return (flag & kPathOffCurveBits) == kPathControl; }
constexpr bool IsSplineFlag(PathFlag flag) { return (flag & kPathOffCurveBits) == kPathSpline; }
constexpr bool IsClosingFlag(PathFlag flag) { return (flag & kPathClosed) != 0; }

}  // namespace vrt
