// The stored forms of shapes and transform entries.
#pragma once

#include "render/shapes/shape_list.h"
#include "render/shapes/transform_stack.h"

namespace vrt {

class CRecordStream;

// A failure leaves the shape without points, and with its former kind, flags and order.
[[nodiscard]] bool ReadShapeRecord(CRecordStream& stream, ShapeRecord& shape);
[[nodiscard]] bool ReadShapeRecordPositional(CRecordStream& stream, ShapeRecord& shape);
// A failure keeps the shapes read so far and the one that failed.
[[nodiscard]] bool ReadShapeListPositional(CRecordStream& stream, ShapeList& shapes);

// The matrix, then the warps: in the tagged form and in the positional one.
[[nodiscard]] bool ReadTransformEntry(CRecordStream& stream, TransformEntry& entry);
[[nodiscard]] bool ReadTransformBlock(CRecordStream& stream, TransformEntry& entry);

}  // namespace vrt
