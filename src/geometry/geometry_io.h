// The stored forms of points, rectangles, matrices, polylines and warps.
//
// The plain readers take the tagged file form, where counts are 16-bit words; the Positional ones take the compressed
// form, where they are variable-length numbers. All answer false at the first short read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/flags.h"
#include "geometry/point_buffer.h"
#include "geometry/rect.h"
#include "geometry/transform.h"
#include "geometry/warp.h"

namespace vrt {

class CRecordStream;

// --- Points and rectangles: 32-bit coordinates in field order, in both forms ---

// These make the types fields of CRecordStream::Read.
bool ReadField(CRecordStream& stream, IntPoint& point);
bool ReadField(CRecordStream& stream, IntSize& size);
bool ReadField(CRecordStream& stream, IntRect& rect);

[[nodiscard]] bool ReadPoint(CRecordStream& stream, IntPoint& point);
[[nodiscard]] bool ReadRect(CRecordStream& stream, IntRect& rect);

// --- Matrices: a byte of MatrixElement flags, then a double for each flag that is set, in both forms ---

enum class MatrixElement : uint8_t { M11 = 0x01, M12 = 0x02, M21 = 0x04, M22 = 0x08, Dx = 0x10, Dy = 0x20 };
void EnableFlags(MatrixElement);

// The elements that are not exactly the identity's.
Flags<MatrixElement> GetLinearTransformFlags(const LinearTransform& matrix);
Flags<MatrixElement> GetTransformFlags(const Transform& matrix);

// Elements that are not stored, or not reached, are the identity's.
[[nodiscard]] bool ReadLinearTransform(CRecordStream& stream, LinearTransform& matrix);
[[nodiscard]] bool ReadTransform(CRecordStream& stream, Transform& matrix);
// ReadTransform by the name that positional readers know it by.
[[nodiscard]] bool ReadMaskedMatrix(CRecordStream& stream, Transform& matrix);

// --- Polylines: a count, then the points. One that fails is left empty. ---

[[nodiscard]] bool ReadPolyline(CRecordStream& stream, Polyline& points);
[[nodiscard]] bool ReadPointBuffer(CRecordStream& stream, PointBuffer& points);
[[nodiscard]] bool ReadPolylinePositional(CRecordStream& stream, Polyline& points);
[[nodiscard]] bool ReadPointBufferPositional(CRecordStream& stream, PointBuffer& points);
// A failure keeps the polylines read so far and the empty one that failed.
[[nodiscard]] bool ReadPolylineList(CRecordStream& stream, PolylineList& list);

// --- Warps. A record that fails is left empty, and an array keeps it after those read so far. ---

// Every point of a shape goes through every record, so a longer stored array fails the read.
inline constexpr size_t kMaxStoredWarps = 64;

[[nodiscard]] bool ReadWarpRecord(CRecordStream& stream, WarpRecord& record);
[[nodiscard]] bool ReadWarpArray(CRecordStream& stream, WarpArray& warps);
[[nodiscard]] bool ReadWarpRecordPositional(CRecordStream& stream, WarpRecord& record);
[[nodiscard]] bool ReadWarpArrayPositional(CRecordStream& stream, WarpArray& warps);

// --- Bytes taken in the tagged form ---

uint32_t GetLinearTransformStreamSize(const LinearTransform& matrix);
uint32_t GetTransformStreamSize(const Transform& matrix);
uint32_t GetPolylineStreamSize(PointSpan points);
uint32_t GetPolylineListStreamSize(const PolylineList& list);
uint32_t GetWarpRecordStreamSize(const WarpRecord& record);
uint32_t GetWarpArrayStreamSize(const WarpArray& warps);

// --- Writing: the library saves nothing ---

inline bool WriteLinearTransform(CRecordStream&, const LinearTransform&) { return false; }
inline bool WriteTransform(CRecordStream&, const Transform&) { return false; }
inline bool WritePolyline(CRecordStream&, PointSpan) { return false; }
inline bool WritePolylineList(CRecordStream&, const PolylineList&) { return false; }
inline bool WriteWarpRecord(CRecordStream&, const WarpRecord&) { return false; }
inline bool WriteWarpArray(CRecordStream&, const WarpArray&) { return false; }

}  // namespace vrt
