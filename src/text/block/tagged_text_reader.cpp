// The text block of the RIFF form, whose records may come in any order.
#include "geometry/geometry_io.h"
#include "symbols/core/property_values.h"
#include "symbols/outlines/geometry_readers.h"
#include "text/block/frame_binding.h"
#include "text/block/text_block_loader.h"
#include "text/block/text_block_readers.h"
#include "text/block/text_record_tags.h"

namespace vrt {
namespace {

// Its paths hold side and offset in one code.
constexpr StreamVersion kFirstStreamVersion = 0x100;

// Sends each nested record by its tag to the content, to the loader or to the style being read.
// Between a style's opening and end tags in_style_ is true, and paragraph, position and attribute
// records go to style_; at other times they belong to the block itself. The loader's closing step
// runs only when the whole group has been read.
class TaggedTextReader {
 public:
  TaggedTextReader(CRecordStream& stream, CTextBlock& block)
      : stream_(stream), content_(block.content), loader_(stream, block) {}

  bool Read() {
    return stream_.ReadGroup(EndTagOf(kTagTextBlockObject), [&](RecordTag tag) { return ReadRecord(tag); }) &&
           loader_.Finish();
  }

 private:
  bool ReadRecord(RecordTag tag);
  bool ReadAttributes();
  bool ReadEngineFrame();
  bool ReadTaggedFrameSettings();
  bool ReadFrameSettingsFields();
  bool ReadTaggedLinkedTextList();

  CRecordStream& stream_;
  TextContent& content_;
  TextBlockLoader loader_;
  StoredCharStyle style_;
  bool in_style_ = false;
};

// A repeated record starts from defaults and keeps nothing of the one before it.
template <class Record>
Record& Renew(std::unique_ptr<Record>& record) {
  record = std::make_unique<Record>();
  return *record;
}

bool TaggedTextReader::ReadRecord(RecordTag tag) {
  switch (tag) {
    case kTagPlainText: loader_.MarkPlain(); return stream_.ReadTextLeaf(content_.text);
    case kTagEngineData: return stream_.ReadLeafWith(0, [&](uint32_t size) { return loader_.ReadEngineData(size); });
    case kTagTextAnchor: return stream_.ReadLeaf(8, content_.anchor);
    case kTagTextPlacement:
      return stream_.ReadLeaf(4, As<uint16_t>(content_.plain_alignment), As<uint16_t>(content_.layout_kind));
    case kTagOriginMode: return stream_.ReadLeaf(2, As<int16_t>(content_.origin_mode));
    case kTagParagraphRecord:
      return (in_style_ ? style_.paragraph.emplace() : Renew(content_.paragraph)).ReadTagged(stream_);
    case kTagCharPositionRecord:
      return (in_style_ ? style_.position.emplace() : Renew(content_.char_position)).ReadTagged(stream_);
    case kTagAttributeBlock: return ReadAttributes();
    case kTagEngineFrame: return ReadEngineFrame();
    case kTagFrameSettings: return ReadTaggedFrameSettings();
    case kTagTextChainObject: return ReadTaggedLinkedTextList();
    case kTagTextStyle:
      // Clears what the last style left behind, and a symbol that was read outside a style.
      style_ = {};
      in_style_ = true;
      return stream_.Read(style_.id);
    case EndTagOf(kTagTextStyle):
      // The exchange closes the style while testing it, so an end tag without an open style adds
      // nothing.
      if (std::exchange(in_style_, false)) loader_.AddStyle(std::move(style_));
      return true;
    case kTagSymbolObject:
      // Outside a style it is read all the same, since later records may refer to what it holds.
      return ReadTaggedEmbeddedSymbol(stream_, style_.symbol);
    default: return stream_.SkipRecord(tag);
  }
}

bool TaggedTextReader::ReadAttributes() {
  StyleAttributes attributes;
  if (!ReadAttributeRecords(stream_, attributes, kTextAttributeRequest)) return false;
  // A fill on its own is the background; a fill beside a pen, shadow or font is that of the
  // letters. So fill alone goes to background_fill, while fill and pen go together into the
  // attributes.
  if (attributes.fill && !attributes.pen && !attributes.shadow && !attributes.font) {
    (in_style_ ? style_.background_fill : content_.background_fill) = std::move(attributes.fill);
  } else if (in_style_) {
    style_.attributes = std::move(attributes);
  } else {
    loader_.SetAttributes(std::move(attributes));
  }
  return true;
}

bool TaggedTextReader::ReadEngineFrame() {
  TextFrameBinding& binding = loader_.NewBinding();
  // These references point into the loader's binding, so the leaf below fills it directly.
  TextFrameRecord& record = binding.record;
  TlRect& relative = record.relative_text_bounds;
  const bool was_read = stream_.ReadGroup(EndTagOf(kTagEngineFrame), [&](RecordTag tag) {
    if (tag != kTagEngineFrameFields) return stream_.SkipRecord(tag);
    return stream_.ReadLeaf(86, record.carried_a, record.carried_b, Unused<uint32_t>(), record.frame_rect,
                            record.text_bounds, relative.x, relative.y, relative.width, relative.height, record.width,
                            record.height, As<int16_t>(binding.bounds_tracking), binding.drawn_bounds);
  });
  // Waits for the end of the group, so that the fields are in the binding wherever they stood
  // among the other records. A failed read creates no frame.
  if (was_read) loader_.CreateFrame();
  return was_read;
}

bool TaggedTextReader::ReadTaggedFrameSettings() {
  // Stands when the group has no fields record; otherwise ReadFrameSettingsFields sets the mode
  // that was stored.
  loader_.SetLayoutMode(TextLayoutMode::None);
  TextPath& path = content_.path;
  Transform& matrix = path.transform.transform;
  return stream_.ReadGroup(EndTagOf(kTagFrameSettings), [&](RecordTag tag) {
    switch (tag) {
      case kTagFrameSettingsFields: return stream_.ReadLeafWith(22, [&] { return ReadFrameSettingsFields(); });
      case kTagPathDirection: return stream_.ReadLeaf(6, path.start_vertex, As<int16_t>(path.direction));
      case kTagPathTransform:
        // Six matrix values of 8 bytes make 48, and the unused 2 and 4 bytes complete the 54.
        return stream_.ReadLeaf(54, matrix.m11, matrix.m12, matrix.m21, matrix.m22, matrix.dx, matrix.dy,
                                Unused<uint16_t>(), Unused<uint32_t>());
      case kTagOriginMode: return stream_.ReadLeaf(2, As<int16_t>(content_.origin_mode));
      case kTagPathStart: return stream_.ReadLeaf(8, path.start);
      case kTagPathOffset: return stream_.ReadLeaf(2, As<int16_t>(path.offset));
      case kTagTransformEntryValue: return ReadPropertyValue(stream_, content_.frame_transform);
      case kTagGeometryObject: return CreateGeometryFromTag(stream_, content_.frame_geometry);
      default: return stream_.SkipRecord(tag);
    }
  });
}

bool TaggedTextReader::ReadFrameSettingsFields() {
  TextPath& path = content_.path;
  TextLayoutMode mode{};
  // Seven 16-bit values make 14 bytes and the anchor 8 more, which is the leaf size of 22 that the
  // caller gives. A new field has to change both places.
  if (!stream_.Read(As<int16_t>(content_.frame_flag), As<int16_t>(path.side), As<int16_t>(path.offset_code),
                    As<uint16_t>(path.placement), As<int16_t>(content_.plain_alignment),
                    As<int16_t>(content_.layout_kind), As<int16_t>(mode), content_.anchor)) {
    return false;
  }
  // An unknown side falls back to Above before side_in_use copies it, so both hold a valid value.
  if (path.side < PathSide::Above || path.side > PathSide::Offset) path.side = PathSide::Above;
  path.side_in_use = path.side;
  // A path offset record in the same group writes this field too, and the later of the two wins.
  path.offset = path.offset_code;
  // Only streams of the first version are known to hold the old form; for the others the question
  // stays open.
  path.orientation = stream_.version() == kFirstStreamVersion ? PathOrientation::OldForm : PathOrientation::Undecided;
  loader_.SetLayoutMode(mode);
  return true;
}

bool TaggedTextReader::ReadTaggedLinkedTextList() {
  int32_t id = 0;
  // Peeking leaves the id in the stream. A negative id refers to a chain met earlier, and its
  // record is then skipped whole; for other ids the read below consumes the number before the
  // group starts.
  if (!stream_.Peek(id)) return false;
  if (id < 0) return loader_.JoinChain(id) && stream_.SkipRecord(kTagTextChainObject);
  CLinkedTextList* chain = loader_.StartChain(id);
  return chain && stream_.Read(id) && stream_.ReadGroup(EndTagOf(kTagTextChainObject), [&](RecordTag tag) {
    return tag == kTagChainMemberCount ? stream_.ReadLeaf(4, chain->member_count) : stream_.SkipRecord(tag);
  });
}

}  // namespace

// Follows the same id rule as the linked text list: a negative id yields a block that the stream
// already knows, any other id a new block. On failure to read a new block, out stays null.
bool ReadTaggedTextBlock(CRecordStream& stream, RefPtr<CTextBlock>& out) {
  out = nullptr;
  int32_t id = 0;
  if (!stream.Peek(id)) return false;
  if (id < 0) {
    out = stream.GetObject<CTextBlock>(id);
    return stream.SkipRecord(kTagTextBlockObject);
  }
  const auto block = MakeRef<CTextBlock>();
  const bool was_read = stream.ReadNested([&] {
    // Registered before its records are read, so that a record inside the block can already refer
    // to it by id.
    stream.SetObject(id, block.get());
    return stream.Read(id) && TaggedTextReader(stream, *block).Read();
  });
  if (was_read) out = block;
  return was_read;
}

}  // namespace vrt
