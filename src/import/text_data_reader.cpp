/*
 * Builds a text block from a chain of records: one with the header and all entries, one stream for
 * each entry, perhaps an extension, then the embedded objects. ReadTextBlockData runs the steps in
 * that order, and the later ones need the earlier: the extension is measured by the number of
 * entries, and the first entry's stream says how many objects to expect. The steps share one
 * TextBlockData, which is dropped as a whole when a step fails. Objects are read through
 * ReadPictureElement one level deeper than the text.
 */
#include "import/text_data_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "import/element_reader.h"
#include "import/record_reader.h"

namespace vrt {
namespace {

// The number of entries is the last field of the header, at offset 12.
constexpr size_t kHeaderBytes = 14;
constexpr size_t kEntryBytes = 31;
constexpr size_t kExtensionHeadBytes = 4;
constexpr size_t kCodeHeadBytes = 3;

TextLineEntry ConvertEntry(const FieldReader& stored) {
  TextLineEntry entry;
  entry.left = stored.I16(0);
  entry.right = stored.I16(2);
  entry.first_line = stored.I16(4);
  entry.paragraph = {stored.U8(6), stored.I16(7)};
  entry.rect = stored.Rect(15);
  entry.space_before = stored.I16(27);
  // This is the default for a block without an extension; ExtendEntry may replace it.
  entry.object_offset.y = entry.rect.top;
  return entry;
}

// This and ReadExtension stay out of line: their locals would be on the stack once for every level of nesting.
[[gnu::noinline]] bool ReadEntriesAndStreams(LegacyRecordReader& reader, TextBlockData& data) {
  const std::optional<FieldReader> record = reader.ReadImportBytes();
  if (!record) return false;
  const int16_t count = record->I16(12);
  // A negative count must go first, as the product is unsigned and would wrap. Three entries need
  // 14 + 3 * 31 = 107 bytes; a longer record is accepted.
  if (count < 0 || record->size() < kHeaderBytes + count * kEntryBytes) return false;
  data.flags = record->U8(1);
  data.escapement = record->U16(4);
  data.default_font = {record->U8(6), record->U8(7), record->I16(8), record->I16(10)};

  // The lengths wait here because the streams follow only after the last entry.
  std::vector<uint16_t> stream_lengths;
  for (int16_t i = 0; i < count; ++i) {
    const FieldReader stored = record->Slice(kHeaderBytes + i * kEntryBytes, kEntryBytes);
    data.entries.push_back(ConvertEntry(stored));
    stream_lengths.push_back(stored.U16(25));
  }
  // Streams come in the order of the entries, with no other record between them. A missing stream,
  // or one of another length than its entry stored, rejects the block.
  for (int16_t i = 0; i < count; ++i) {
    if (reader.ReadNextRecordHeader() != LegacyOpcode::TextStream) return false;
    const std::optional<FieldReader> stream = reader.ReadImportBytes();
    if (!stream || stream->size() != stream_lengths[i]) return false;
    data.entries[i].stream.assign(stream->bytes().begin(), stream->bytes().end());
  }
  return true;
}

// The bytes that `part` does not reach keep their values.
void ExtendEntry(TextLineEntry& entry, const FieldReader& part) {
  const auto top = static_cast<uint16_t>(entry.rect.top);
  // Offsets 8 and 9 hold the vertical part of the object offset, so they start with the top that
  // ConvertEntry used. A part of 8 bytes thus sets the space after and the horizontal offset, and
  // leaves the vertical one alone.
  std::array<uint8_t, 10> bytes{0, 0, 0, 0, 0, 0, 0, 0, LOBYTE(top), HIBYTE(top)};
  std::ranges::copy(part.Slice(0, bytes.size()).bytes(), bytes.begin());
  const FieldReader fields(bytes);
  entry.space_after = fields.I16(4);
  entry.object_offset = fields.Point(6);
}

[[gnu::noinline]] bool ReadExtension(LegacyRecordReader& reader, TextBlockData& data) {
  const std::optional<FieldReader> record = reader.ReadImportBytes();
  if (!record) return false;
  const size_t header_bytes = record->U16(0);
  const size_t entry_bytes = record->U16(2);
  // The record states the size of its own header and entries, and they must fill it exactly. With
  // a header of 4, entries of 10 and two entries, that is 4 + 4 + 20 = 28 bytes.
  if (record->size() != kExtensionHeadBytes + header_bytes + data.entries.size() * entry_bytes) return false;

  data.default_char_position = record->Slice(kExtensionHeadBytes, header_bytes).U32(0);
  size_t offset = kExtensionHeadBytes + header_bytes;
  for (TextLineEntry& entry : data.entries) {
    ExtendEntry(entry, record->Slice(offset, entry_bytes));
    offset += entry_bytes;
  }
  return true;
}

// The count is stored behind the code byte and the 16-bit length of an object table, which must be
// the first code of the first stream. Without one the block has no objects.
uint16_t DeclaredObjectCount(const TextBlockData& data) {
  if (data.entries.empty()) return 0;
  const FieldReader stream(data.entries.front().stream);
  const bool has_table =
      stream.size() >= kCodeHeadBytes + sizeof(uint16_t) && stream.U8(0) == ToNumber(LegacyTextCode::ObjectTable);
  return has_table ? stream.U16(kCodeHeadBytes) : 0;
}

void CountObjectUses(FieldReader stream, std::vector<EmbeddedElement>& objects) {
  while (stream.size() >= kCodeHeadBytes) {
    const size_t length = stream.U16(1);
    // The loop condition keeps the subtraction from wrapping. A length that runs past the stream
    // ends the walk, and the uses counted so far stand.
    if (length > INT16_MAX || length > stream.size() - kCodeHeadBytes) return;
    if (stream.U8(0) == ToNumber(LegacyTextCode::Object) && length >= sizeof(uint16_t)) {
      // A reference to an object that was not read is passed over.
      if (const size_t index = stream.U16(kCodeHeadBytes); index < objects.size()) ++objects[index].use_count;
    }
    stream = stream.Slice(kCodeHeadBytes + length);
  }
}

bool ReadEmbeddedObjects(LegacyRecordReader& reader, TextBlockData& data, int depth) {
  data.object_count = DeclaredObjectCount(data);
  // Returns before it asks for a header with a filter, which would skip records that belong to
  // whatever follows the text.
  if (data.object_count == 0) return true;
  reader.ReadNextRecordHeader(LegacyOpcode::Object);
  // Fewer objects than declared are accepted: `object_count` keeps the declared number, so loops
  // over `objects` must go by its own size.
  while (data.objects.size() < data.object_count && reader.ReadNextRecordHeader() == LegacyOpcode::Object) {
    std::unique_ptr<PictureElement> element = ReadPictureElement(reader, depth + 1);
    if (!element) return false;
    data.objects.push_back({std::move(element)});
  }
  // Counting waits until the last object is in, because indexes are checked against the size of
  // `objects`.
  for (const TextLineEntry& entry : data.entries) CountObjectUses(FieldReader(entry.stream), data.objects);
  return true;
}

}  // namespace

std::optional<TextBlockData> ReadTextBlockData(LegacyRecordReader& reader, int depth) {
  TextBlockData data;
  if (!ReadEntriesAndStreams(reader, data)) return std::nullopt;
  // A record that is no extension stays pending for the next step.
  if (IsExtension(reader.ReadNextRecordHeader()) && !ReadExtension(reader, data)) return std::nullopt;
  if (!ReadEmbeddedObjects(reader, data, depth)) return std::nullopt;
  return data;
}

}  // namespace vrt
