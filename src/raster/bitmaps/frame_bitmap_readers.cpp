// CFrameBitmap: its stored forms. The frame is opened only after its rows have arrived, so a header alone costs
// nothing.
#include <utility>
#include <vector>

#include "base/checked.h"
#include "platform/frames/dib_rows.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "streams/record_stream.h"

namespace vrt {
namespace {

constexpr uint32_t kFrameRecordHeaderSize = 18;

// Only the order of the channels in the stream varies; each value lands in the field of its own
// colour.
bool ReadMapEntries(CRecordStream& stream, uint32_t count, bool red_first, std::vector<FrameRgb>& entries) {
  return stream.ReadArray(count, entries, [&](FrameRgb& rgb) {
    return red_first ? stream.Read(rgb.red, rgb.green, rgb.blue) : stream.Read(rgb.blue, rgb.green, rgb.red);
  });
}

// Both leave `map` alone when no entries are stored.
bool ReadFrameColourMap(CRecordStream& stream, std::optional<FrameColourMap>& map) {
  uint16_t stored_count = 0;
  if (!stream.Read(stored_count)) return false;
  if (stored_count == 0) return true;
  int16_t count = 0;
  map.emplace();
  // The second count is signed and says how many entries are in use. A negative one, or one above
  // the stored count, is refused, so the resize below can only shorten the list.
  if (!stream.Read(count, map->stored_bytes, As<int16_t>(map->stored_value)) || count < 0 || count > stored_count ||
      !ReadMapEntries(stream, stored_count, /*red_first=*/true, map->entries)) {
    return false;
  }
  // All stored entries are read before the surplus is dropped, which leaves the stream at the
  // rows. With 256 stored and 16 in use, 256 are consumed and 16 kept.
  map->entries.resize(count);
  return true;
}

bool ReadFrameColourMapPositional(CRecordStream& stream, std::optional<FrameColourMap>& map) {
  uint32_t count = 0;
  if (!stream.ReadNumber(count)) return false;
  return count == 0 || ReadMapEntries(stream, count, stream.version() < kStreamVersion400, map.emplace().entries);
}

}  // namespace

struct CFrameBitmap::StoredHeader {
  uint32_t image_size = 0;  // 0 for an empty bitmap, of which nothing more is stored.
  IntSize size;
  FrameDataType data_type{};
  uint32_t byte_width = 0;
  int32_t resolution = 0;
};

uint32_t CFrameBitmap::GetStreamSize() const {
  return image_size_ == 0 ? sizeof image_size_ : kFrameRecordHeaderSize + image_size_;
}

// The && chain fixes the field order and stops at the first failure. ReadBitmapRows attaches a
// frame only once the rows are in, so a failed read leaves the bitmap empty.
bool CFrameBitmap::Read(CRecordStream& stream, StoredBitmapType) {
  ResetFrameBitmap();
  StoredHeader header;
  if (!stream.Read(header.image_size)) return false;
  if (header.image_size == 0) return true;
  std::optional<FrameColourMap> map;
  return stream.Read(header.size.width, header.size.height, header.data_type, header.byte_width, header.resolution) &&
         ReadFrameColourMap(stream, map) && ReadBitmapRows(stream, header, map);
}

bool CFrameBitmap::ReadPositional(CRecordStream& stream) {
  ResetFrameBitmap();
  const bool was_read = stream.ReadRecord(RecordKind::Attribute, [&] {
    StoredHeader header;
    if (!stream.ReadNumber(header.image_size)) return false;
    if (header.image_size == 0) return true;
    std::optional<FrameColourMap> map;
    return stream.Read(As<uint8_t>(header.data_type), header.byte_width, header.resolution, header.size.width,
                       header.size.height) &&
           ReadFrameColourMapPositional(stream, map) && ReadBitmapRows(stream, header, map);
  });
  // The callback may already have attached a frame, so a failed record is cleared here.
  if (!was_read) ResetFrameBitmap();
  return was_read;
}

bool CFrameBitmap::ReadBitmapRows(CRecordStream& stream, const StoredHeader& header,
                                  const std::optional<FrameColourMap>& map) {
  const auto [columns, rows] = header.size;
  const auto bits = static_cast<uint16_t>(FrameTypeBits(header.data_type));
  const std::optional<size_t> frame_size = CheckedSize(DibRowBytes(columns, bits), rows);
  const std::optional<size_t> stored_size = CheckedSize(header.byte_width, rows);
  std::vector<uint8_t> stored;
  // Both sizes are checked before the buffer is allocated, so a header with impossible dimensions
  // fails without reading rows.
  if (!frame_size || !stored_size || !CanPadRows(*stored_size, *frame_size) ||
      !stream.ReadArray(*stored_size, stored)) {
    return false;
  }
  AttachFrameToBitmap(FrameOpen(header.data_type, columns, rows, header.resolution));
  if (!frame_) return false;
  // Attaching has just set both values from the frame, so the stored ones must be written after
  // it. The row loop below steps by this stored width.
  byte_width_ = header.byte_width;
  image_size_ = header.image_size;
  if (map) FrameSetColorMap(*frame_, &*map);

  const bool red_first = header.data_type == FrameDataType::Rgb && stream.version() < kStreamVersion400;
  for (int32_t y = 0; y < rows; ++y) {
    // Rows are stored bottom row first. With 3 rows of 8 bytes, y = 0 starts at byte 16 and y = 2
    // at byte 0.
    const auto row = std::span(stored).subspan(size_t{byte_width_} * (rows - 1 - y), byte_width_);
    // The swap happens in the buffer, before the copy, and only for Rgb rows of older streams.
    if (red_first) SwapRedAndBlue(row);
    CopyCommonBytes(row, FramePointerRaw(*frame_, 0, y));
  }
  return true;
}

// Writes the layout that ReadFrameColourMap expects: the count twice, the stored bytes and value,
// then the entries with red first. A null or empty map becomes a single zero word. Counts above
// INT16_MAX are refused because the reader takes the second count as signed 16-bit.
bool WriteFrameColourMap(const FrameColourMap* map, CRecordStream& stream) {
  const size_t count = map ? map->entries.size() : 0;
  if (count > INT16_MAX) return false;
  std::vector<uint8_t> record;
  // Puts the low byte first: 300 becomes 44, 1.
  const auto put_word = [&](auto value) {
    record.push_back(static_cast<uint8_t>(value));
    record.push_back(static_cast<uint8_t>(value >> 8));
  };
  put_word(count);
  if (count != 0) {
    put_word(count);
    for (const uint8_t byte : map->stored_bytes) record.push_back(byte);
    put_word(map->stored_value);
    for (const FrameRgb rgb : map->entries) record.insert(record.end(), {rgb.red, rgb.green, rgb.blue});
  }
  return stream.Write(record);
}

}  // namespace vrt
