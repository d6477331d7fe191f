// Laying out and editing warp grids; warp_mapping.cpp carries points through them.
#include "geometry/warp.h"

#include <algorithm>
#include <cstdlib>

#include "base/checked.h"

namespace vrt {
namespace {

// Indexes run row by row. With 5 columns, index 7 is column 2 of row 1, and a width of 100 puts it
// at 100 * 2 / 4 = 50.
IntPoint RegularPlace(const WarpRecord& record, size_t index) {
  const auto along = [](int32_t extent, uint64_t place, uint64_t count) {
    // The product is taken in 64 bits, and dividing by count - 1 puts the last point exactly on
    // the far edge. A single row or column stays at the origin.
    return count > 1 ? static_cast<int32_t>(static_cast<uint32_t>(extent) * place / (count - 1)) : 0;
  };
  const uint64_t columns = std::max<uint64_t>(record.Columns(), 1);
  return record.origin + IntPoint{along(record.size.width, index % columns, columns),
                                  along(record.size.height, index / columns, record.Rows())};
}

}  // namespace

std::optional<size_t> CountWarpControlPoints(const WarpRecord& record) {
  // Counting in bytes makes sure that the points' storage size fits as well as their number.
  const std::optional<size_t> bytes = CheckedSize(record.Columns(), record.Rows(), sizeof(IntPoint));
  return bytes ? std::optional(*bytes / sizeof(IntPoint)) : std::nullopt;
}

bool InitWarpRecordGrid(WarpRecord& record, const IntRect& area, uint32_t patches_x, uint32_t patches_y,
                        WarpMode mode) {
  record.origin = area.TopLeft();
  record.size = {area.Width(), area.Height()};
  // With either count zero, only the area changes; the old grid stays, and the result tells
  // whether it has points.
  if (patches_x != 0 && patches_y != 0) {
    record.patches_x = patches_x;
    record.patches_y = patches_y;
    record.mode = mode;
    // The patch counts must be stored first, since the number of points follows from them. A
    // number that does not fit leaves no points, and the result is false.
    record.points.resize(CountWarpControlPoints(record).value_or(0));
    SetWarpGridRegular(record);
  }
  return !record.points.empty();
}

// The zero counts keep the present grid, whose points are then laid out afresh, so earlier edits
// to them are lost.
void SetWarpRecordArea(WarpRecord& record, const IntRect& area) {
  InitWarpRecordGrid(record, area, 0, 0, record.mode);
  SetWarpGridRegular(record);
}

void SetWarpGridRegular(WarpRecord& record) {
  for (size_t i = 0; i < record.points.size(); ++i) record.points[i] = RegularPlace(record, i);
}

// A grid without points counts as regular. The differences are taken in 64 bits so that they
// cannot overflow.
bool IsWarpGridRegular(const WarpRecord& record, int32_t tolerance) {
  for (size_t i = 0; i < record.points.size(); ++i) {
    const IntPoint point = record.points[i];
    const IntPoint place = RegularPlace(record, i);
    if (std::abs(int64_t{point.x} - place.x) > tolerance || std::abs(int64_t{point.y} - place.y) > tolerance) {
      return false;
    }
  }
  return true;
}

// With origin 10 and width 100 the centre is 60, so 10 becomes 110. Points keep their indexes,
// which is what flips the grid.
void MirrorWarpRecord(WarpRecord& record, bool flip_x, bool flip_y) {
  const IntPoint centre = record.origin + IntPoint{record.size.width / 2, record.size.height / 2};
  for (IntPoint& point : record.points) {
    if (flip_x) point.x = 2 * centre.x - point.x;
    if (flip_y) point.y = 2 * centre.y - point.y;
  }
}

// Origin and size stay, so IsWarpGridRegular goes on measuring against the old area.
void TransformWarpControlPoints(WarpRecord& record, const Transform& matrix) { TransformPoints(matrix, record.points); }

bool WarpRecordsEqual(const WarpRecord& a, const WarpRecord& b) {
  if (a.points != b.points) return false;
  // Two records without points are equal whatever their other fields hold.
  return a.points.empty() || (a.mode == b.mode && a.patches_x == b.patches_x && a.patches_y == b.patches_y &&
                              a.origin == b.origin && a.size == b.size);
}

bool IsWarpArrayEmpty(const WarpArray& warps) {
  return std::ranges::all_of(warps, [](const WarpRecord& record) { return record.points.empty(); });
}

// Any index past the end appends just one record: with two records, index 5 yields the third.
WarpRecord& GetWarpRecord(WarpArray& warps, size_t index) {
  return index < warps.size() ? warps[index] : warps.emplace_back();
}

bool PopWarpRecord(WarpArray& warps) {
  if (warps.empty()) return false;
  warps.pop_back();
  return true;
}

void SetLastWarpRecord(WarpArray& warps, const WarpRecord& record) {
  (warps.empty() ? warps.emplace_back() : warps.back()) = record;
}

// Stops at the last record that has points, so empty ones before it remain and indexes do not
// shift.
void TrimEmptyWarpRecords(WarpArray& warps) {
  while (!warps.empty() && warps.back().points.empty()) warps.pop_back();
}

}  // namespace vrt
