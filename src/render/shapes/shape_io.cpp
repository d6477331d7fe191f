/*
 * Decodes shapes and transform entries from a record stream in two layouts, one with a 16-bit
 * field for each switch and one with the switches packed into a byte. Both shape readers hold
 * kind, switches and order in locals and assign them only once the points have been read as well.
 * The list reader repeats the packed form after a count, and the entry readers pair a matrix with
 * its warps.
 */
#include "render/shapes/shape_io.h"

#include "base/flags.h"
#include "geometry/geometry_io.h"
#include "streams/record_stream.h"

namespace vrt {
namespace {

// Bits of the packed switch byte: 0x09, for example, reads as closed and clockwise.
enum class StoredShapeFlag : uint8_t { Closed = 0x01, Pie = 0x02, Reserved = 0x04, Clockwise = 0x08 };

}  // namespace

bool ReadShapeRecord(CRecordStream& stream, ShapeRecord& shape) {
  shape.points.clear();
  uint16_t kind = 0, closed = 0, spline_mode = 0, order = 0, reserved = 0, pie = 0;
  // The argument order is the stored order. Rectangle, corner and arc ends go straight into
  // `shape`, so a failure may already have changed them.
  if (!stream.Read(kind, closed, spline_mode, order, reserved, pie, shape.rect, shape.corner, shape.start, shape.end) ||
      !ReadPointBuffer(stream, shape.points)) {
    return false;
  }
  shape.kind = static_cast<ShapeKind>(kind);
  shape.closed = closed != 0;
  shape.spline_mode = static_cast<SplineEndMode>(spline_mode);
  shape.order = order;
  shape.reserved = reserved;
  shape.pie = pie != 0;
  return true;
}

bool ReadShapeRecordPositional(CRecordStream& stream, ShapeRecord& shape) {
  shape.points.clear();
  uint8_t flag_bits = 0, kind = 0, spline_mode = 0;
  uint16_t order = 0;
  if (!stream.Read(flag_bits, kind, spline_mode, order, shape.corner, shape.start, shape.end, shape.rect) ||
      !ReadPointBufferPositional(stream, shape.points)) {
    return false;
  }
  const auto flags = Flags<StoredShapeFlag>::FromBits(flag_bits);
  shape.kind = static_cast<ShapeKind>(kind);
  shape.spline_mode = static_cast<SplineEndMode>(spline_mode);
  shape.order = order;
  shape.closed = flags.Has(StoredShapeFlag::Closed);
  shape.pie = flags.Has(StoredShapeFlag::Pie);
  shape.reserved = flags.Has(StoredShapeFlag::Reserved);
  shape.clockwise = flags.Has(StoredShapeFlag::Clockwise);
  return true;
}

bool ReadShapeListPositional(CRecordStream& stream, ShapeList& shapes) {
  shapes.clear();
  uint32_t count = 0;
  if (!stream.ReadNumber(count)) return false;
  // A count beyond the data ends at the first record that fails, and no memory is reserved for the
  // claimed number.
  while (shapes.size() < count) {
    shapes.push_back({});
    if (!ReadShapeRecordPositional(stream, shapes.back())) return false;
  }
  return true;
}

bool ReadTransformEntry(CRecordStream& stream, TransformEntry& entry) {
  return ReadTransform(stream, entry.transform) && ReadWarpArray(stream, entry.warps);
}

bool ReadTransformBlock(CRecordStream& stream, TransformEntry& entry) {
  return ReadMaskedMatrix(stream, entry.transform) && ReadWarpArrayPositional(stream, entry.warps);
}

}  // namespace vrt
