// Typed property values of the RIFF form: leaves whose tag names the type of what they hold.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/point_buffer.h"
#include "raster/gradients/gradient_data.h"
#include "render/device/font_record.h"
#include "render/shapes/shape.h"
#include "render/shapes/transform_stack.h"
#include "streams/record_stream.h"
#include "styles/colour/colour.h"

namespace vrt {

class BitmapHolder;
class CDib;
class CFrameBitmap;

inline constexpr RecordTag kTagPointValue = 208;
inline constexpr RecordTag kTagSecondRectValue = 209;
inline constexpr RecordTag kTagRectValue = 210;
inline constexpr RecordTag kTag32ByteValue = 211;
inline constexpr RecordTag kTagPolylineValue = 212;
inline constexpr RecordTag kTagPolylineListValue = 213;
inline constexpr RecordTag kTag2ByteValue = 214;
inline constexpr RecordTag kTagLinearTransformValue = 215;
inline constexpr RecordTag kTagTransformValue = 216;
inline constexpr RecordTag kTagWarpRecordValue = 217;
inline constexpr RecordTag kTagWarpArrayValue = 218;
inline constexpr RecordTag kTagTransformEntryValue = 219;
inline constexpr RecordTag kTag20ByteValue = 220;
inline constexpr RecordTag kTagShapeValue = 221;
inline constexpr RecordTag kTagColourValue = 222;
inline constexpr RecordTag kTagDibValue = 224;
inline constexpr RecordTag kTagFrameBitmapValue = 225;
inline constexpr RecordTag kTagHeldBitmapValue = 226;
inline constexpr RecordTag kTagFontValue = 227;
inline constexpr RecordTag kTagGradientStopValue = 228;
inline constexpr RecordTag kTagGradientValue = 229;

// After a leaf's tag: reads its length and runs `read()`. When that leaves bytes of the leaf unread they are skipped,
// and the skip decides the result, so a value that cannot be understood does not end the document.
template <class Read>
[[nodiscard]] bool ReadValueLeaf(CRecordStream& stream, Read read) {
  uint32_t length = 0;
  if (!stream.Read(length)) return false;
  const uint64_t end = stream.Tell() + length;
  const bool was_read = read();
  return stream.Tell() < end ? stream.SkipBytes(static_cast<uint32_t>(end - stream.Tell())) : was_read;
}

// After the tag; the target's type chooses the reader.
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, std::span<uint8_t> bytes);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, IntPoint& point);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, IntRect& rect);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, PointBuffer& points);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, PolylineList& polylines);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, LinearTransform& matrix);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, Transform& matrix);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, WarpRecord& warp);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, WarpArray& warps);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, TransformEntry& entry);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, ShapeRecord& shape);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, ColourValue& colour);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, FontRecord& font);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, GradientStop& stop);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, GradientData& gradient);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, BitmapHolder& holder);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, CDib& dib);
[[nodiscard]] bool ReadPropertyValue(CRecordStream& stream, CFrameBitmap& frame);

}  // namespace vrt
