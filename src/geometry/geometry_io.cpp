/*
 * Reads points, rectangles, matrices, polylines and warps from a record stream, and computes how
 * many bytes the plain layouts take. The plain readers use 16-bit counts and fixed headers; the
 * Positional ones use the stream's counted arrays, numbers and records instead. Matrices start
 * with a byte of flags that tells which elements follow. Every reader reports failure by returning
 * false. Single polylines and warps are then emptied, while lists keep the items read so far. A
 * change to a plain layout has to be made in its reader and its size function alike.
 */
#include "geometry/geometry_io.h"

#include <bit>

#include "streams/record_stream.h"

namespace vrt {
namespace {

constexpr uint32_t kCountSize = 2;
constexpr uint32_t kPointSize = 8;
// Four 16-bit fields take 8 bytes, and the size and origin the other 16.
constexpr uint32_t kWarpHeaderSize = 24;
constexpr uint8_t kCubicWarpFlag = 0x01;

// The elements that follow a matrix's flag byte.
class MaskedElements {
 public:
  explicit MaskedElements(CRecordStream& stream) : stream_(stream) {}

  // Has to run before any call of Read from outside, because it fetches the flag byte. Until then
  // stored_ is 0 and every element would pass for absent. The chain of && also fixes the order of
  // the elements in the stream.
  bool ReadLinearPart(LinearTransform& matrix) {
    return stream_.Read(stored_) && Read(MatrixElement::M11, matrix.m11) && Read(MatrixElement::M12, matrix.m12) &&
           Read(MatrixElement::M21, matrix.m21) && Read(MatrixElement::M22, matrix.m22);
  }

  bool Read(MatrixElement element, double& value) {
    // An absent element counts as success and leaves `value` alone, so the caller must have put
    // the default there.
    return !Flags<MatrixElement>::FromBits(stored_).Has(element) || stream_.Read(value);
  }

 private:
  CRecordStream& stream_;
  uint8_t stored_ = 0;
};

// One flag byte and eight bytes for each stored element: an identity matrix takes 1 byte, and a
// pure shift in both directions 1 + 2 * 8 = 17.
uint32_t MaskedSize(Flags<MatrixElement> elements) { return 1 + sizeof(double) * std::popcount(elements.bits()); }

// Empties what a failed read left behind, and passes the answer on.
template <typename Record>
bool EmptyUnless(bool succeeded, Record& record) {
  if (!succeeded) record = Record();
  return succeeded;
}

bool ReadControlPoints(CRecordStream& stream, WarpRecord& record) {
  // The count is worked out from the record, so the header fields and the mode must be set before
  // this call. No count means that the record is refused.
  const std::optional<size_t> count = CountWarpControlPoints(record);
  return count && stream.ReadArray(*count, record.points);
}

// Unlike CRecordStream::ReadArray, keeps the item that failed.
template <typename Item>
bool AppendItems(CRecordStream& stream, uint32_t count, std::vector<Item>& items, bool (*read)(CRecordStream&, Item&)) {
  for (uint32_t i = 0; i < count; ++i) {
    // The item joins the list before it is read. When the third of five fails, the list is left
    // with three, the last one emptied by its own reader. Memory grows with the items really met,
    // not with the stored count.
    if (!read(stream, items.emplace_back())) return false;
  }
  return true;
}

}  // namespace

bool ReadField(CRecordStream& stream, IntPoint& point) {
  // Points are the bulk of most drawings, so both coordinates are fetched at once.
  std::array<uint8_t, kPointSize> bytes;
  // Either both coordinates arrive or the point keeps its old value.
  if (!stream.ReadBytes(bytes)) return false;
  point = {LoadLittleEndian<int32_t>(&bytes[0]), LoadLittleEndian<int32_t>(&bytes[sizeof(int32_t)])};
  return true;
}

bool ReadField(CRecordStream& stream, IntSize& size) { return stream.Read(size.width, size.height); }

bool ReadField(CRecordStream& stream, IntRect& rect) {
  return stream.Read(rect.left, rect.top, rect.right, rect.bottom);
}

bool ReadPoint(CRecordStream& stream, IntPoint& point) { return stream.Read(point); }

bool ReadRect(CRecordStream& stream, IntRect& rect) { return stream.Read(rect); }

// Marks the elements that differ from the identity matrix. An unmarked element comes back as the
// default of a new matrix, so those defaults and the values compared here must agree. The
// comparison is exact: 1.0000001 is stored, while a negative zero counts as 0.
Flags<MatrixElement> GetLinearTransformFlags(const LinearTransform& matrix) {
  return Flags<MatrixElement>()
      .With(MatrixElement::M11, matrix.m11 != 1)
      .With(MatrixElement::M12, matrix.m12 != 0)
      .With(MatrixElement::M21, matrix.m21 != 0)
      .With(MatrixElement::M22, matrix.m22 != 1);
}

Flags<MatrixElement> GetTransformFlags(const Transform& matrix) {
  return GetLinearTransformFlags(matrix)
      .With(MatrixElement::Dx, matrix.dx != 0)
      .With(MatrixElement::Dy, matrix.dy != 0);
}

bool ReadLinearTransform(CRecordStream& stream, LinearTransform& matrix) {
  // Clears what the caller's matrix held, which would otherwise survive in each element that the
  // flags leave out.
  matrix = LinearTransform();
  return MaskedElements(stream).ReadLinearPart(matrix);
}

bool ReadTransform(CRecordStream& stream, Transform& matrix) {
  matrix = Transform();
  MaskedElements elements(stream);
  return elements.ReadLinearPart(matrix) && elements.Read(MatrixElement::Dx, matrix.dx) &&
         elements.Read(MatrixElement::Dy, matrix.dy);
}

bool ReadMaskedMatrix(CRecordStream& stream, Transform& matrix) { return ReadTransform(stream, matrix); }

bool ReadPolyline(CRecordStream& stream, Polyline& points) {
  uint16_t count = 0;
  // Covers a missing count as well as a short array, so a caller never sees the points of an
  // earlier read after a failure.
  return EmptyUnless(stream.Read(count) && stream.ReadArray(count, points), points);
}

bool ReadPointBuffer(CRecordStream& stream, PointBuffer& points) { return ReadPolyline(stream, points); }

bool ReadPolylinePositional(CRecordStream& stream, Polyline& points) {
  return EmptyUnless(stream.ReadCountedArray(points), points);
}

bool ReadPointBufferPositional(CRecordStream& stream, PointBuffer& points) {
  return ReadPolylinePositional(stream, points);
}

bool ReadPolylineList(CRecordStream& stream, PolylineList& list) {
  list.clear();
  uint16_t count = 0;
  return stream.Read(count) && AppendItems(stream, count, list, ReadPolyline);
}

bool ReadWarpRecord(CRecordStream& stream, WarpRecord& record) {
  uint16_t cubic = 0;
  const bool has_header = stream.Read(As<uint16_t>(record.patches_x), As<uint16_t>(record.patches_y), cubic,
                                      Unused<uint16_t>(), record.size, record.origin);
  // Any value but 0 means cubic. The mode is set even if the header was cut short, since
  // EmptyUnless then resets the whole record.
  record.mode = cubic != 0 ? WarpMode::Cubic : WarpMode::Bilinear;
  return EmptyUnless(has_header && ReadControlPoints(stream, record), record);
}

bool ReadWarpArray(CRecordStream& stream, WarpArray& warps) {
  warps.clear();
  uint16_t count = 0;
  // The limit is tested before the first item is read, so a count that is too large gives false
  // and an empty list.
  return stream.Read(count) && count <= kMaxStoredWarps && AppendItems(stream, count, warps, ReadWarpRecord);
}

bool ReadWarpRecordPositional(CRecordStream& stream, WarpRecord& record) {
  const auto body = [&] {
    uint8_t flags = 0;
    const bool has_header = stream.Read(flags, Unused<uint32_t>(), AsNumber(record.patches_x),
                                        AsNumber(record.patches_y), record.size, record.origin);
    // Just the lowest bit decides: 0x03 is cubic and 0x02 bilinear.
    record.mode = flags & kCubicWarpFlag ? WarpMode::Cubic : WarpMode::Bilinear;
    return has_header && ReadControlPoints(stream, record);
  };
  // The record is emptied when ReadRecord itself fails, not just when the body does.
  return EmptyUnless(stream.ReadRecord(RecordKind::Attribute, body), record);
}

bool ReadWarpArrayPositional(CRecordStream& stream, WarpArray& warps) {
  warps.clear();
  uint32_t count = 0;
  return stream.ReadNumber(count) && count <= kMaxStoredWarps &&
         AppendItems(stream, count, warps, ReadWarpRecordPositional);
}

uint32_t GetLinearTransformStreamSize(const LinearTransform& matrix) {
  return MaskedSize(GetLinearTransformFlags(matrix));
}

uint32_t GetTransformStreamSize(const Transform& matrix) { return MaskedSize(GetTransformFlags(matrix)); }

uint32_t GetPolylineStreamSize(PointSpan points) {
  // Three points take 2 + 3 * 8 = 26 bytes.
  return kCountSize + kPointSize * static_cast<uint32_t>(points.size());
}

uint32_t GetPolylineListStreamSize(const PolylineList& list) {
  uint32_t size = kCountSize;
  // Each polyline brings its own count, so an empty one still adds 2 bytes.
  for (const Polyline& polyline : list) size += GetPolylineStreamSize(polyline);
  return size;
}

uint32_t GetWarpRecordStreamSize(const WarpRecord& record) {
  // No count is added for the points, because the reader derives it from the header. With four
  // points a warp takes 24 + 32 = 56 bytes.
  return kWarpHeaderSize + kPointSize * static_cast<uint32_t>(record.points.size());
}

uint32_t GetWarpArrayStreamSize(const WarpArray& warps) {
  uint32_t size = kCountSize;
  for (const WarpRecord& record : warps) size += GetWarpRecordStreamSize(record);
  return size;
}

}  // namespace vrt
