/*
 * Turns the raw words of a metafile record into what playback weighs: the corners and extent of an
 * outline, the characters and advances of a text, or the shape of a box. The record's function
 * picks the layout to read by, and a function without one gives no result, or a count of zero.
 * Each reader clamps or checks the lengths that a record claims against the words it holds.
 * Outlines and box shapes also depend on the DC's state at the time of the call, so they must be
 * read before that state changes.
 */
#include "render/gdi/playback/record_reading.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <span>

namespace vrt {
namespace {

// Starts inside out, so the first point sets all four sides. An empty span would leave it so,
// which is why OutlineOf returns before this when it has no points.
DoubleRect DeviceBounds(HDC dc, std::span<const POINT> points) {
  const PixelMapping mapping(dc);
  DoubleRect bounds{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (const POINT point : points) {
    const DoublePoint at = mapping.OnDevice(point);
    bounds = {std::min(bounds.left, at.x), std::min(bounds.top, at.y), std::max(bounds.right, at.x),
              std::max(bounds.bottom, at.y)};
  }
  return bounds;
}

}  // namespace

size_t CountRecordPoints(const RecordWords& record) {
  switch (record.function()) {
    case META_POLYLINE:
    case META_POLYGON: return record.parameter(0);
    case META_POLYPOLYGON: {
      size_t points = 0;
      // A record cannot hold more polygon counts than it has words, so a false number of polygons
      // does not lengthen the loop. Counts missing from the record read as zero.
      const size_t polygons = std::min<size_t>(record.parameter(0), record.count());
      for (size_t i = 1; i <= polygons; ++i) points += record.parameter(i);
      return points;
    }
    default: return 0;
  }
}

std::optional<RecordOutline> OutlineOf(HDC dc, const RecordWords& record) {
  const size_t count = record.count();
  const auto parameter = [&](size_t i) { return record.parameter(i); };
  const auto coordinate = [&](size_t i) { return record.coordinate(i); };
  // Points stored as x and y from parameter `first` on.
  const auto points_from = [&](size_t first, size_t number) {
    // The inner min keeps the subtraction from wrapping when `first` lies past the end. With 6
    // parameters, `first` 1 and 5 points claimed, (6 - 1) / 2 leaves 2 whole points.
    std::vector<POINT> points(std::min(number, (count - std::min(first, count)) / 2));
    for (size_t i = 0; i < points.size(); ++i) points[i] = {coordinate(first + 2 * i), coordinate(first + 2 * i + 1)};
    return points;
  };
  std::vector<POINT> points;
  size_t corners = 0;
  bool curved = false;
  switch (record.function()) {
    case META_LINETO:
      // The line's start is held by the DC and not by the record, so this must run before the
      // record is played, which moves the current position.
      points.resize(1);
      GetCurrentPositionEx(dc, points.data());
      points.push_back(record.point(0));
      break;
    case META_POLYLINE:
    case META_POLYGON: points = points_from(1, parameter(0)); break;
    case META_POLYPOLYGON:
      corners = CountRecordPoints(record);
      // The points follow one count for each polygon: with two polygons, the counts are parameters
      // 1 and 2 and the points start at 3.
      points = points_from(1 + std::min<size_t>(parameter(0), count), corners);
      break;
    case META_RECTANGLE:
    case META_ARC:
    case META_CHORD:
    case META_PIE:
    case META_ELLIPSE:
    case META_ROUNDRECT: {
      const size_t box = BoxAt(record.function());
      if (count < box + 4) return std::nullopt;
      points = {{coordinate(box + 3), coordinate(box + 2)}, {coordinate(box + 1), coordinate(box)}};
      curved = record.function() != META_RECTANGLE;
      corners = curved ? 0 : 4;
      break;
    }
    default: return std::nullopt;
  }
  if (points.empty()) return std::nullopt;
  // A set of polygons keeps the corners it claims even where the record holds fewer points, while
  // a rectangle has 4 corners from its 2 points.
  return RecordOutline{curved ? 0 : std::max(corners, points.size()), DeviceBounds(dc, points)};
}

std::optional<RecordText> TextOf(const RecordWords& record) {
  const auto bytes_from = [&](size_t first, size_t count) {
    std::vector<uint8_t> bytes(std::min(count, 2 * (record.count() - std::min(first, record.count()))));
    // The low byte of a word comes first: 0x4241 gives 0x41, then 0x42.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = record.parameter(first + i / 2) >> (i % 2 * 8) & 0xFF;
    return bytes;
  };
  const auto coordinate = [&](size_t i) { return record.coordinate(i); };
  switch (record.function()) {
    case META_TEXTOUT: {
      // The string is padded to whole words: 5 characters fill parameters 1 to 3, so y is at 4 and
      // x at 5.
      const size_t after = 1 + (size_t{record.parameter(0)} + 1) / 2;
      return RecordText{.bytes = bytes_from(1, record.parameter(0)), .point = record.point(after)};
    }
    case META_EXTTEXTOUT: {
      RecordText text{.options = record.parameter(3), .point = record.point(0)};
      const bool has_rect = text.options & (ETO_OPAQUE | ETO_CLIPPED);
      const size_t first = has_rect ? 8 : 4;
      text.bytes = bytes_from(first, record.parameter(2));
      const size_t spacing = first + (text.bytes.size() + 1) / 2;
      // Three characters without a rectangle start at 4, so their advances start at 6 and the
      // record must hold exactly 9 parameters. A string cut short by the record's end never
      // passes, as `spacing` then equals the count.
      if (!text.bytes.empty() && record.count() == spacing + text.bytes.size()) {
        // A record holds one advance for each character even where GDI reads two; it reads the rest as none.
        text.advances.resize(text.bytes.size() * (text.pairs() ? 2 : 1));
        // Fills from the front without gaps: with pairs, advances 5, 6 and 7 are read as (5, 6),
        // (7, 0) and (0, 0).
        for (size_t i = 0; i < text.bytes.size(); ++i)
          text.advances[i] = static_cast<int16_t>(record.parameter(spacing + i));
      }
      if (has_rect) {
        text.stored_rect = {coordinate(4), coordinate(5), coordinate(6), coordinate(7)};
        const auto [left, right] = std::minmax({1.0 * text.stored_rect.left, 1.0 * text.stored_rect.right});
        const auto [top, bottom] = std::minmax({1.0 * text.stored_rect.top, 1.0 * text.stored_rect.bottom});
        text.rect = DoubleRect{left, top, right, bottom};
      }
      return text;
    }
    default: return std::nullopt;
  }
}

bool IsBoxRecord(uint16_t function) {
  return function == META_RECTANGLE || function == META_ROUNDRECT || function == META_ELLIPSE || function == META_ARC ||
         function == META_CHORD || function == META_PIE;
}

void BoxShape::SweepWithin(const DoubleRect& frame) {
  const DoublePoint centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
  const DoublePoint radii{std::abs(frame.right - frame.left) / 2, std::abs(frame.bottom - frame.top) / 2};
  // Gives the ellipse's own parameter, not the ray's plain angle: with radii 100 and 50, a ray of
  // (100, 50) gives atan2(5000, 5000), or 45 degrees.
  const auto angle_of = [&](DoublePoint point) {
    const DoublePoint ray = point - centre;
    // Scaled across each other, as GDI scales them: a ray from a frame of no height points straight up or down.
    return std::atan2(ray.y * radii.x, ray.x * radii.y);
  };
  constexpr double kTurn = 2 * std::numbers::pi;
  // Both angles lie within half a turn of zero, so the loops below end after a turn or two and
  // leave `to` beyond `from` by at most one turn. Clockwise from 90 to -90 degrees becomes 90 to
  // 270.
  from = angle_of(start);
  to = angle_of(end);
  // Device rows run down: counterclockwise, the angle falls. Rays that coincide sweep the whole ellipse.
  if (clockwise) {
    while (to <= from) to += kTurn;
  } else {
    while (to >= from) to -= kTurn;
  }
}

std::optional<BoxShape> BoxShapeOf(HDC dc, const PixelMapping& mapping, const RecordWords& record) {
  const uint16_t function = record.function();
  const size_t at = BoxAt(function);
  if (!IsBoxRecord(function) || record.count() < at + 4) return std::nullopt;
  const auto coordinate = [&](size_t i) { return record.coordinate(i); };
  BoxShape shape{.function = function};
  // The mapping orders the sides.
  const DoubleRect mapped = mapping.Map(
      DoubleRect{1.0 * coordinate(at + 3), 1.0 * coordinate(at + 2), 1.0 * coordinate(at + 1), 1.0 * coordinate(at)});
  shape.box = {std::round(mapped.left), std::round(mapped.top), std::round(mapped.right), std::round(mapped.bottom)};
  const DoubleRect& box = shape.box;
  if (function == META_ROUNDRECT) {
    // The record stores the corner ellipse's full height, then its width, hence the halves. A
    // mirrored mapping has a negative scale, which must not reach the radii.
    shape.corner = {std::abs(coordinate(1) * mapping.across()) / 2, std::abs(coordinate(0) * mapping.down()) / 2};
  }
  // In the DC's arc direction as the device shows it, however the window runs.
  if (function == META_ARC || function == META_CHORD || function == META_PIE) {
    shape.start = mapping.Map(record.point(2));
    shape.end = mapping.Map(record.point(0));
    shape.clockwise = GetArcDirection(dc) == AD_CLOCKWISE;
    // Comes last because it reads the rays and the direction set above, and it measures them
    // against the box already rounded to pixels.
    shape.SweepWithin(box);
  }
  return shape;
}

}  // namespace vrt
