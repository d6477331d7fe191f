/*
 * Reads one typed value from a tagged leaf whose tag the caller has already taken. Each overload
 * hands its type's reader to ReadValueLeaf, which reads the length first and afterwards skips
 * whatever the reader left of the leaf. The stream therefore stands at the leaf's end when a
 * reader stops early and the skip succeeds.
 */
#include "symbols/core/property_values.h"

#include "geometry/geometry_io.h"
#include "raster/bitmaps/bitmap_holder.h"
#include "raster/bitmaps/dib.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "render/shapes/shape_io.h"
#include "render/state/font_readers.h"
#include "styles/colour/colour_io.h"

namespace vrt {

// The span's size, not the leaf's length, sets how many bytes are read. With a 20-byte span and a
// length of 24, the last 4 bytes are skipped and the skip gives the result.
bool ReadPropertyValue(CRecordStream& stream, std::span<uint8_t> bytes) {
  return ReadValueLeaf(stream, [&] { return stream.ReadBytes(bytes); });
}

bool ReadPropertyValue(CRecordStream& stream, IntPoint& point) {
  return ReadValueLeaf(stream, [&] { return stream.Read(point); });
}

// The tag is not passed in, so the caller must have matched it to the target's type, as
// CClipGroupSymbol does with kTagRectValue before it reads its clip.
bool ReadPropertyValue(CRecordStream& stream, IntRect& rect) {
  return ReadValueLeaf(stream, [&] { return stream.Read(rect); });
}

bool ReadPropertyValue(CRecordStream& stream, PointBuffer& points) {
  return ReadValueLeaf(stream, [&] { return ReadPointBuffer(stream, points); });
}

bool ReadPropertyValue(CRecordStream& stream, PolylineList& polylines) {
  return ReadValueLeaf(stream, [&] { return ReadPolylineList(stream, polylines); });
}

bool ReadPropertyValue(CRecordStream& stream, LinearTransform& matrix) {
  return ReadValueLeaf(stream, [&] { return ReadLinearTransform(stream, matrix); });
}

bool ReadPropertyValue(CRecordStream& stream, Transform& matrix) {
  return ReadValueLeaf(stream, [&] { return ReadTransform(stream, matrix); });
}

// True does not prove that the value was understood: when the reader fails before the leaf's end,
// a successful skip still answers true.
bool ReadPropertyValue(CRecordStream& stream, WarpRecord& warp) {
  return ReadValueLeaf(stream, [&] { return ReadWarpRecord(stream, warp); });
}

bool ReadPropertyValue(CRecordStream& stream, WarpArray& warps) {
  return ReadValueLeaf(stream, [&] { return ReadWarpArray(stream, warps); });
}

bool ReadPropertyValue(CRecordStream& stream, TransformEntry& entry) {
  return ReadValueLeaf(stream, [&] { return ReadTransformEntry(stream, entry); });
}

bool ReadPropertyValue(CRecordStream& stream, ShapeRecord& shape) {
  return ReadValueLeaf(stream, [&] { return ReadShapeRecord(stream, shape); });
}

bool ReadPropertyValue(CRecordStream& stream, ColourValue& colour) {
  return ReadValueLeaf(stream, [&] { return ReadColour(colour, stream); });
}

bool ReadPropertyValue(CRecordStream& stream, FontRecord& font) {
  return ReadValueLeaf(stream, [&] { return ReadTaggedFontRecord(font, stream); });
}

bool ReadPropertyValue(CRecordStream& stream, GradientStop& stop) {
  return ReadValueLeaf(stream, [&] { return ReadGradientStop(stop, stream); });
}

bool ReadPropertyValue(CRecordStream& stream, GradientData& gradient) {
  return ReadValueLeaf(stream, [&] { return ReadGradientData(gradient, stream); });
}

bool ReadPropertyValue(CRecordStream& stream, BitmapHolder& holder) {
  return ReadValueLeaf(stream, [&] { return ReadHeldBitmap(holder, stream); });
}

// The bitmap classes read themselves and are told the stored type, which must agree with the
// class: Dib here, Frame below.
bool ReadPropertyValue(CRecordStream& stream, CDib& dib) {
  return ReadValueLeaf(stream, [&] { return dib.Read(stream, StoredBitmapType::Dib); });
}

bool ReadPropertyValue(CRecordStream& stream, CFrameBitmap& frame) {
  return ReadValueLeaf(stream, [&] { return frame.Read(stream, StoredBitmapType::Frame); });
}

}  // namespace vrt
