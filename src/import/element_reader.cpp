/*
 * Reads an element recursively: its first record, the sub-records that fill it in, then its
 * children and its motif. All levels share one reader and its position, so the order of the calls
 * is the order in which the records are stored. Sub-records end at the first record of another
 * kind, which is left for whoever reads next. A failure at any level returns null through all the
 * levels above it, so a drawing object comes back whole or not at all.
 */
#include "import/element_reader.h"

#include <utility>

#include "import/element_bitmap.h"
#include "import/object_record.h"
#include "import/record_reader.h"
#include "import/text_data_reader.h"
#include "streams/object_table.h"

namespace vrt {
namespace {

constexpr size_t kPointBytes = 4;
constexpr size_t kRowsHeaderBytes = 8;

// Path text is told by its type because its points lie in the text block's data. Null for an
// element that has no point list.
std::vector<IntPoint>* PointListOf(PictureElement& element) {
  if (element.type == ElementType::PathText) return &element.As<TextBlockElementData>()->path;
  auto* path = element.As<PathData>();
  return path ? &path->points : nullptr;
}

bool TakeName(StoredObject& object, const FieldReader& payload) {
  object.element.name = payload.Text();
  return true;
}

bool TakePoints(StoredObject& object, const FieldReader& payload) {
  std::vector<IntPoint>* points = PointListOf(object.element);
  // The count comes from the first record and must match exactly: 3 points take 12 bytes.
  if (!points || payload.size() != object.point_count * kPointBytes) return false;
  points->resize(object.point_count);
  for (size_t i = 0; i < points->size(); ++i) (*points)[i] = payload.Point(i * kPointBytes);
  return true;
}

bool TakeText(StoredObject& object, const FieldReader& payload) {
  auto* text = object.element.As<SimpleTextData>();
  if (!text) return false;
  // A width of 0 becomes four sevenths of the height, so 14 gives 8. This comes before the return
  // for an empty payload, so that such a text gets its width too.
  if (text->font_width == 0) text->font_width = text->font_height * 4 / 7;
  if (payload.size() == 0) return true;
  // Without this check a short payload would pass unnoticed, since Slice cuts to what there is.
  if (text->length > payload.size()) return false;
  text->text = payload.Slice(0, text->length).Text();
  return true;
}

bool TakeBitmapRows(StoredObject& object, const FieldReader& payload) {
  auto* bitmap = object.element.As<BitmapData>();
  if (!bitmap || payload.size() < kRowsHeaderBytes) return false;
  const std::span<const uint8_t> rows = payload.bytes().subspan(kRowsHeaderBytes);
  // Rows are appended, so one bitmap may be spread over several records, each with its own header
  // to leave out.
  bitmap->rows.insert(bitmap->rows.end(), rows.begin(), rows.end());
  object.element.type = ElementType::Bitmap;
  return true;
}

bool TakePalette(StoredObject& object, const FieldReader& payload) {
  auto* bitmap = object.element.As<BitmapData>();
  // The first palette builds the DIB at once from the rows gathered so far, so the row records
  // have to come before it.
  return bitmap && AttachIndexedBitmap(*bitmap, payload.bytes());
}

// NotOne ends the sub-records without an error; Failed gives up the element.
enum class SubRecord { Read, NotOne, Failed };

SubRecord ReadElementSubRecord(LegacyRecordReader& reader, StoredObject& object, int depth) {
  const auto outcome = [](bool read) { return read ? SubRecord::Read : SubRecord::Failed; };
  const auto read_with = [&](bool (*take)(StoredObject&, const FieldReader&)) {
    const std::optional<FieldReader> payload = reader.ReadImportBytes();
    return outcome(payload && take(object, *payload));
  };
  // Looking at the header must not use up the record: after NotOne, the same header has to be
  // there for the next child, motif or element.
  switch (reader.ReadNextRecordHeader()) {
    case LegacyOpcode::Name: return read_with(TakeName);
    case LegacyOpcode::Points: return read_with(TakePoints);
    case LegacyOpcode::Text: return read_with(TakeText);
    case LegacyOpcode::BitmapRows: return read_with(TakeBitmapRows);
    case LegacyOpcode::Extension:
    case LegacyOpcode::SecondExtension: return read_with(TakePalette);
    case LegacyOpcode::ObjectExtra: return outcome(reader.SkipLegacyRecord());
    case LegacyOpcode::TextBlock: {
      auto* block = object.element.As<TextBlockElementData>();
      return outcome(block && (block->text = ReadTextBlockData(reader, depth)));
    }
    default: return SubRecord::NotOne;
  }
}

bool IsEmptyElement(const PictureElement& element) {
  // A text is judged by its length, whatever its bounds.
  return element.type == ElementType::Text ? element.As<SimpleTextData>()->length == 0 : element.bounds.IsEmpty();
}

bool ReadChildElements(LegacyRecordReader& reader, ElementList& children, uint32_t count, int depth) {
  for (uint32_t i = 0; i < count; ++i) {
    const std::unique_ptr<PictureElement> child = ReadPictureElement(reader, depth);
    if (!child) return false;
    // An empty child is dropped only after it has been read in full, since `count` includes it: 5
    // stored children with one empty leave 4 in the list.
    if (!IsEmptyElement(*child)) children.push_back(std::move(*child));
  }
  return true;
}

// All that follows an element's first record.
bool ReadContents(LegacyRecordReader& reader, StoredObject& object, int depth) {
  SubRecord outcome = SubRecord::Read;
  while (outcome == SubRecord::Read) outcome = ReadElementSubRecord(reader, object, depth);
  if (outcome == SubRecord::Failed) return false;

  PictureElement& element = object.element;
  // This waits for the last sub-record because it gives up the rows, which further row records or
  // a palette would still need.
  AttachElementBitmap(element);
  ElementList* children = GetElementChildren(element);
  // The children directly follow the sub-records, and the motif follows the last child.
  if (children && !ReadChildElements(reader, *children, object.child_count, depth + 1)) return false;
  if (!ElementHasMotif(element.type)) return true;
  std::unique_ptr<PictureElement>& motif = element.As<CompoundData>()->motif;
  motif = ReadPictureElement(reader, depth + 1);
  // A type that has a motif is not complete without one.
  return motif != nullptr;
}

// Skips to the next record that begins an element; false when there is none.
bool SeekElement(LegacyRecordReader& reader) {
  while (true) {
    const LegacyOpcode opcode = reader.ReadNextRecordHeader();
    // Stops at the header without reading its record, as ReadPictureElement asks for the opcode
    // again to tell groups from objects.
    if (opcode == LegacyOpcode::Object || opcode == LegacyOpcode::Group) return true;
    if (opcode == LegacyOpcode::None || opcode == LegacyOpcode::End) return false;
    reader.SkipLegacyRecord();
  }
}

// On the heap and out of line, so that the recursion keeps no element on the stack.
[[gnu::noinline]] std::unique_ptr<StoredObject> ReadFirstRecord(LegacyRecordReader& reader, bool group_record) {
  if (group_record) {
    if (reader.record_length() != kGroupRecordBytes) return nullptr;
  } else if (reader.record_length() < kObjectRecordBytes && reader.element_level() == 4) {
    // The level must be lowered before SetElementDefaults asks the reader for it.
    reader.SetElementFormatLevel(3);  // The file calls itself level 4, but has the records of level 3.
  }
  const std::optional<FieldReader> record = reader.ReadImportBytes();
  if (!record) return nullptr;
  return std::make_unique<StoredObject>(group_record ? ConvertGroupRecord(*record) : ConvertObjectRecord(*record));
}

}  // namespace

std::unique_ptr<PictureElement> ReadPictureElement(LegacyRecordReader& reader, int depth) {
  // Too deep a child is not just left out: its null fails the parent, and so on up to the
  // outermost element.
  if (depth >= kMaxNestingDepth || !SeekElement(reader)) return nullptr;
  const bool group_record = reader.ReadNextRecordHeader() == LegacyOpcode::Group;
  const std::unique_ptr<StoredObject> object = ReadFirstRecord(reader, group_record);
  if (!object || !ReadContents(reader, *object, depth)) return nullptr;

  PictureElement& element = object->element;
  // With the group at (100, 50), a child stored at (130, 70) ends up at (30, 20).
  if (group_record) {
    // Unlike those of a group object, its children are stored in its parent's coordinates.
    OffsetPictureElements(*GetElementChildren(element), -element.position);
  } else {
    SetElementDefaults(element, reader.element_level());
  }
  // Only the element outlives the reading; the counts beside it in the StoredObject have served
  // their purpose.
  return std::make_unique<PictureElement>(std::move(element));
}

}  // namespace vrt
