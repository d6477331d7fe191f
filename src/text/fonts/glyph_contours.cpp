/*
 * Turns glyph outlines from two sources into closed contours of whole units. GDI's form is a block
 * of bytes that is parsed record by record; the Type Manager instead calls back for each step of
 * the path. Both feed a ContourBuilder, which gathers points and hands each finished contour to
 * the output list as polylines or cubic pieces. Coordinates stay 16.16 fixed-point until they
 * enter the builder, and y is flipped and moved from the baseline to the cell's top.
 */
#include "text/fonts/glyph_contours.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "geometry/flatten.h"
#include "render/shapes/shape.h"
#include "text/fonts/type_manager.h"

namespace vrt {
namespace {

constexpr int32_t kFixedOne = 65536;

// GDI's POINTFX holds the same two numbers.
using FixedPoint = AtmPoint;

IntPoint Rounded(FixedPoint point) { return {RoundFixed16(point.x), RoundFixed16(point.y)}; }

// Collects one contour after another. A piece that has no point to start from only places one.
class ContourBuilder {
 public:
  ContourBuilder(PolylineList& out, OutlineFormat format) : out_(out), format_(format) {}

  const PointBuffer& points() const { return points_; }

  void MoveTo(IntPoint point) { points_.push_back(point); }

  void LineTo(IntPoint end) {
    if (points_.empty() || format_ == OutlineFormat::Polylines) return MoveTo(end);
    const IntPoint start = points_.back();
    // A straight piece becomes a cubic with its controls on its ends: (0,0) to (9,0) appends
    // (0,0), (9,0), (9,0). This keeps the count at one point plus three for each piece.
    points_.insert(points_.end(), {start, end, end});
  }

  void CurveTo(IntPoint control1, IntPoint control2, IntPoint end) {
    if (points_.empty()) return MoveTo(end);
    if (format_ == OutlineFormat::Polylines) {
      FlattenBezierPoints(points_, std::array{points_.back(), control1, control2, end}, kCubicOrder);
    } else {
      points_.insert(points_.end(), {control1, control2, end});
    }
  }

  // The same buffer collects the next contour, which relies on AdoptPolyline leaving it empty.
  void Finish() { AdoptPolyline(out_, points_); }

 private:
  PolylineList& out_;
  OutlineFormat format_;
  PointBuffer points_;
};

// --- TrueType ---

struct PolygonHeader {
  uint32_t size;  // In bytes, with the header.
  uint32_t type;
  FixedPoint start;
};

struct CurveHeader {
  // This header is followed directly by point_count points.
  uint16_t type;
  uint16_t point_count;
};

// Takes a record off the front of `bytes`; false when they are too few.
template <class Record>
bool Take(std::span<const uint8_t>& bytes, Record& record) {
  if (bytes.size() < sizeof record) return false;
  // Copied because the bytes need not be aligned for Record.
  std::memcpy(&record, bytes.data(), sizeof record);
  bytes = bytes.subspan(sizeof record);
  return true;
}

FixedPoint Midpoint(FixedPoint a, FixedPoint b) { return {(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

// The cubic's control point on the side of `end`.
IntPoint CubicControl(FixedPoint quadratic_control, FixedPoint end) {
  // A quadratic from (0,0) over (3,6) to (6,0) becomes a cubic with the controls (2,4) and (4,4):
  // each lies two thirds of the way from an end to the quadratic's control.
  return Rounded({(2 * quadratic_control.x + end.x) / 3, (2 * quadratic_control.y + end.y) / 3});
}

// All points but the last are controls; between two of them the curve passes through their midpoint.
void AppendQuadraticSpline(ContourBuilder& contour, FixedPoint& pen, std::span<const FixedPoint> points) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // Points A, B, C after pen P give two pieces: P over A to the midpoint of A and B, then from
    // there over B to C. Fewer than two points give none. The pen keeps the unrounded end, so
    // rounding errors do not add up from piece to piece.
    const FixedPoint end = i + 2 < points.size() ? Midpoint(points[i], points[i + 1]) : points[i + 1];
    contour.CurveTo(CubicControl(points[i], pen), CubicControl(points[i], end), Rounded(end));
    pen = end;
  }
}

void AppendNativeContour(ContourBuilder& contour, FixedPoint start, std::span<const uint8_t> curves) {
  contour.MoveTo(Rounded(start));
  FixedPoint pen = start;
  std::vector<FixedPoint> points;
  for (CurveHeader curve{}; Take(curves, curve);) {
    points.resize(curve.point_count);
    // A curve whose points are cut short is dropped whole; the contour is still closed with the
    // curves before it.
    if (!std::ranges::all_of(points, [&](FixedPoint& point) { return Take(curves, point); })) break;
    if (curve.type == TT_PRIM_QSPLINE) {
      AppendQuadraticSpline(contour, pen, points);
    } else {
      for (const FixedPoint point : points) contour.LineTo(Rounded(pen = point));
    }
  }
  // The native form leaves the closing line to its reader. It is added even if the last curve
  // ended on the start, as a piece of no length.
  contour.LineTo(Rounded(start));
  contour.Finish();
}

// --- Type Manager ---

template <class Step>
BOOL RunPathStep(void* context, Step step) {
  // An exception must not pass through the Type Manager's own frames, so running out of memory
  // becomes FALSE.
  try {
    step(*static_cast<ContourBuilder*>(context));
    return TRUE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

BOOL WINAPI AtmMoveTo(const AtmPoint* point, void* context) {
  return RunPathStep(context, [&](ContourBuilder& contour) { contour.MoveTo(Rounded(*point)); });
}

BOOL WINAPI AtmLineTo(const AtmPoint* point, void* context) {
  return RunPathStep(context, [&](ContourBuilder& contour) { contour.LineTo(Rounded(*point)); });
}

BOOL WINAPI AtmCurveTo(const AtmPoint* control1, const AtmPoint* control2, const AtmPoint* end, void* context) {
  return RunPathStep(context, [&](ContourBuilder& contour) {
    contour.CurveTo(Rounded(*control1), Rounded(*control2), Rounded(*end));
  });
}

BOOL WINAPI AtmClosePath(void* context) {
  // Checked first because front() and back() need at least one point.
  if (static_cast<ContourBuilder*>(context)->points().empty()) return FALSE;
  return RunPathStep(context, [](ContourBuilder& contour) {
    if (contour.points().back() != contour.points().front()) contour.LineTo(contour.points().front());
    contour.Finish();
  });
}

int32_t Ascent(const TEXTMETRICA& metrics) { return metrics.tmHeight - metrics.tmDescent; }

}  // namespace

int32_t RoundFixed16(int32_t value) {
  // Half a unit is added away from zero and the division cuts towards zero: 98304, which is 1.5,
  // gives 2, and -98304 gives -2. The 64-bit sum cannot overflow near the ends of the range.
  return static_cast<int32_t>((int64_t{value} + (value < 0 ? -kFixedOne : kFixedOne) / 2) / kFixedOne);
}

void ParseNativeGlyphOutline(PolylineList& out, std::span<const uint8_t> native, int32_t ascent, OutlineFormat format) {
  ContourBuilder contour(out, format);
  // A size below the header's own ends the loop, as the subtraction below would wrap around.
  for (PolygonHeader polygon{}; Take(native, polygon) && polygon.size >= sizeof polygon;) {
    const size_t curves_size = std::min<size_t>(polygon.size - sizeof polygon, native.size());
    AppendNativeContour(contour, polygon.start, native.first(curves_size));
    // Only the contour just finished is flipped, since `out` may hold earlier glyphs. With an
    // ascent of 16, a point 10 above the baseline gets y = 6.
    for (IntPoint& point : out.back()) point.y = ascent - point.y;
    native = native.subspan(curves_size);
  }
}

bool GetTrueTypeGlyphOutlines(HDC dc, PolylineList& out, uint32_t character, const TEXTMETRICA& metrics,
                              OutlineFormat format) {
  const auto fetch = [&](std::span<uint8_t> buffer) {
    // FIXED puts the fraction before the whole part, so {0, 1} is 1.0.
    constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS unused;
    return static_cast<int32_t>(GetGlyphOutlineA(dc, character, GGO_NATIVE, &unused, static_cast<DWORD>(buffer.size()),
                                                 buffer.data(), &kIdentity));
  };
  const int32_t size = fetch({});
  // GDI_ERROR becomes -1 in the signed type, so this catches failure as well as a blank's 0.
  if (size < 1) return false;
  std::vector<uint8_t> native(size);
  if (fetch(native) > 0) ParseNativeGlyphOutline(out, native, Ascent(metrics), format);
  return true;
}

bool GetAtmGlyphOutlines(HDC dc, PolylineList& out, uint32_t character, const TEXTMETRICA& metrics,
                         OutlineFormat format) {
  // The cell height without internal leading is the em: 20 - 4 gives 16, passed on as 16.16. The
  // negative vertical scale turns y downwards, and the offset by the ascent then moves the origin
  // from the baseline to the cell's top.
  const int32_t em = (metrics.tmHeight - metrics.tmInternalLeading) * kFixedOne;
  // A separate list keeps `out` unchanged on failure, and the offset away from contours already
  // there.
  PolylineList contours;
  ContourBuilder contour(contours, format);
  const int32_t answer =
      AtmGetOutline(dc, character, {em, 0, 0, -em, 0, 0}, {AtmMoveTo, AtmLineTo, AtmCurveTo, AtmClosePath}, &contour);
  if (answer > 0) return false;
  OffsetPolylineList(contours, {0, Ascent(metrics)});
  AppendPolylineListCopy(out, contours);
  return true;
}

}  // namespace vrt
