// Envelope warps: a rectangular area bent through a grid of bilinear or bicubic patches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/point_buffer.h"
#include "geometry/rect.h"
#include "geometry/transform.h"

namespace vrt {

enum class WarpMode { Bilinear = 0, Cubic = 1 };

struct WarpRecord {
  // Control points along each axis; neighbouring patches share an edge.
  uint64_t Columns() const { return ControlPointsAlong(patches_x); }
  uint64_t Rows() const { return ControlPointsAlong(patches_y); }
  // Control points from one patch's first to the next one's.
  uint32_t PatchStride() const { return mode == WarpMode::Cubic ? 3 : 1; }

  PointBuffer points;  // Columns() * Rows() of them, row by row, or none: such a record warps nothing.
  uint32_t patches_x = 0;
  uint32_t patches_y = 0;
  WarpMode mode = WarpMode::Bilinear;
  IntSize size;  // Of the area; the patch arithmetic takes it as unsigned.
  IntPoint origin;

 private:
  uint64_t ControlPointsAlong(uint32_t patches) const { return patches ? uint64_t{patches} * PatchStride() + 1 : 0; }
};

using WarpArray = std::vector<WarpRecord>;

// --- One record ---

// The control points that the patch counts call for; nothing when their bytes would not fit in 32 bits.
std::optional<size_t> CountWarpControlPoints(const WarpRecord& record);

// Takes the area and, unless a patch count is 0, lays out a regular grid. True when the record then holds points.
bool InitWarpRecordGrid(WarpRecord& record, const IntRect& area, uint32_t patches_x, uint32_t patches_y, WarpMode mode);
// Takes the area and lays the existing points out regularly over it.
void SetWarpRecordArea(WarpRecord& record, const IntRect& area);
void SetWarpGridRegular(WarpRecord& record);
// Whether every control point is within `tolerance`, on each axis, of its regular place.
bool IsWarpGridRegular(const WarpRecord& record, int32_t tolerance);
// Mirrors the control points about the area's centre.
void MirrorWarpRecord(WarpRecord& record, bool flip_x, bool flip_y);
void TransformWarpControlPoints(WarpRecord& record, const Transform& matrix);
// Records without points are equal, whatever their other fields.
bool WarpRecordsEqual(const WarpRecord& a, const WarpRecord& b);

// Carries the points through the patches, whose control points are first mapped by `matrix`; points outside the area
// move as those on its border do. A record without control points applies only the matrix.
void WarpPointsWithRecord(const WarpRecord& record, std::span<IntPoint> points, const Transform& matrix);

// --- Arrays ---

// True when no record holds control points.
bool IsWarpArrayEmpty(const WarpArray& warps);
// Beyond the end, appends an empty record and returns that.
WarpRecord& GetWarpRecord(WarpArray& warps, size_t index);
// False for an array without records.
bool PopWarpRecord(WarpArray& warps);
// Replaces the last record, or appends to an array without records.
void SetLastWarpRecord(WarpArray& warps, const WarpRecord& record);
// Removes the trailing records that hold no control points.
void TrimEmptyWarpRecords(WarpArray& warps);

// WarpPointsWithRecord for every record, the last one first; without records, only the matrix.
void WarpPoints(const WarpArray& warps, std::span<IntPoint> points, const Transform& matrix = kIdentityTransform);

}  // namespace vrt
