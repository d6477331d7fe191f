// The text block of the compressed form, whose fields come in a fixed order.
#include "geometry/geometry_io.h"
#include "render/shapes/shape_io.h"
#include "symbols/outlines/geometry_readers.h"
#include "text/block/frame_binding.h"
#include "text/block/text_block_loader.h"
#include "text/block/text_block_readers.h"

namespace vrt {
namespace {

enum class BlockFlag : uint8_t { Plain = 1, BackgroundFill = 2 };
enum class RichFlag : uint8_t { Linked = 1 };
enum class FrameFlag : uint32_t { BoundsTracking = 1 };
enum class StyleFlag : uint8_t { Symbol = 1, BackgroundFill = 2 };
enum class SettingsFlag : uint8_t {
  Frame = 0x1,
  OriginAtAnchor = 0x2,
  PathBackward = 0x4,
  Geometry = 0x8,
  OnPath = 0x10,
  AroundAnchor = 0x20,
};

// OnPath wins when both layout bits are set, and with neither the text is laid out in a shape:
// 0x30 gives OnPath, 0x20 AroundAnchor and 0x09 InShape.
TextLayoutMode LayoutModeOf(Flags<SettingsFlag> flags) {
  if (flags.Has(SettingsFlag::OnPath)) return TextLayoutMode::OnPath;
  return flags.Has(SettingsFlag::AroundAnchor) ? TextLayoutMode::AroundAnchor : TextLayoutMode::InShape;
}

// Reads one block in a single forward pass, straight into its content, so a failed read leaves
// that content partly filled. The order of the reads is the format itself: a field moved or left
// out shifts all that follow.
class PositionalTextReader {
 public:
  PositionalTextReader(CRecordStream& stream, CTextBlock& block)
      : stream_(stream), content_(block.content), loader_(stream, block) {}

  bool Read();

 private:
  // Wraps a step in a Text record of its own; the member pointer lets Read choose between the
  // plain and the rich part in one call.
  bool ReadPart(bool (PositionalTextReader::*read)()) {
    return stream_.ReadRecord(RecordKind::Text, [&] { return (this->*read)(); });
  }
  bool ReadBackgroundFill(std::unique_ptr<CFill>& fill);
  bool ReadPlainText();
  bool ReadRichText();
  bool ReadEngineFrame();
  bool ReadPositionalFrameSettings();
  bool ReadPositionalLinkedTextList();
  bool ReadStyles();
  bool ReadStyle();

  CRecordStream& stream_;
  TextContent& content_;
  TextBlockLoader loader_;
  // Set from the sign of the chain's id and asked at the end of ReadRichText. It stays false for a
  // block without a chain, which therefore reads its own styles and story.
  bool joined_chain_ = false;
};

bool PositionalTextReader::Read() {
  Flags<BlockFlag> flags;
  StyleAttributes attributes;
  if (!stream_.Read(flags) || !ReadStyleAttributes(stream_, attributes, kTextAttributeRequest)) return false;
  loader_.SetAttributes(std::move(attributes));
  // The fill is stored only when its flag is set; reading it regardless would use up the start of
  // the next part.
  if (flags.Has(BlockFlag::BackgroundFill) && !ReadBackgroundFill(content_.background_fill)) return false;
  const bool plain = flags.Has(BlockFlag::Plain);
  return ReadPart(plain ? &PositionalTextReader::ReadPlainText : &PositionalTextReader::ReadRichText) &&
         loader_.Finish();
}

// The fill is stored as a set of style attributes, so it is read as one with only the fill
// requested, and then moved out. `fill` keeps its old value when the read fails.
bool PositionalTextReader::ReadBackgroundFill(std::unique_ptr<CFill>& fill) {
  StyleAttributes attributes;
  if (!ReadStyleAttributes(stream_, attributes, AttributeRequest::Fill)) return false;
  fill = std::move(attributes.fill);
  return true;
}

bool PositionalTextReader::ReadPlainText() {
  loader_.MarkPlain();
  return stream_.Read(Unused<uint8_t>(), As<uint8_t>(content_.plain_alignment), As<uint8_t>(content_.layout_kind),
                      content_.anchor) &&
         stream_.ReadCountedText(content_.text);
}

// Both records are created first because their fields are read in place. The `||` chain stops at
// the first failure, and its order is the stored one: flags, frame, paragraph, character position,
// settings.
bool PositionalTextReader::ReadRichText() {
  content_.paragraph = std::make_unique<ParagraphRecord>();
  content_.char_position = std::make_unique<CharPositionRecord>();
  Flags<RichFlag> flags;
  if (!stream_.Read(flags) || !ReadPart(&PositionalTextReader::ReadEngineFrame) ||
      !content_.paragraph->ReadPositional(stream_) || !content_.char_position->ReadPositional(stream_) ||
      !ReadPart(&PositionalTextReader::ReadPositionalFrameSettings)) {
    return false;
  }
  if (flags.Has(RichFlag::Linked) && !ReadPart(&PositionalTextReader::ReadPositionalLinkedTextList)) return false;
  // The styles and the story of a chain come with its first member.
  uint32_t size = 0;
  return joined_chain_ || (ReadStyles() && stream_.ReadNumber(size) && loader_.ReadEngineData(size));
}

// CreateFrame takes no arguments, so the new binding has to be filled in before it is called.
// `relative` refers into the record, and its four numbers land there directly.
bool PositionalTextReader::ReadEngineFrame() {
  TextFrameBinding& binding = loader_.NewBinding();
  TextFrameRecord& record = binding.record;
  TlRect& relative = record.relative_text_bounds;
  Flags<FrameFlag> flags;
  if (!stream_.Read(flags, record.carried_a, record.carried_b, Unused<uint32_t>(), record.width, record.height,
                    relative.x, relative.y, relative.width, relative.height, record.frame_rect, record.text_bounds,
                    binding.drawn_bounds)) {
    return false;
  }
  binding.bounds_tracking = flags.Has(FrameFlag::BoundsTracking);
  loader_.CreateFrame();
  return true;
}

bool PositionalTextReader::ReadPositionalFrameSettings() {
  TextPath& path = content_.path;
  Flags<SettingsFlag> flags;
  // The fields are stored narrower than they are held, so each As type fixes how many bytes are
  // taken. The path's transform follows in every case, even for text that is not on a path.
  if (!stream_.Read(flags, As<uint8_t>(path.side), As<uint8_t>(content_.plain_alignment),
                    As<uint8_t>(content_.layout_kind), As<int16_t>(path.offset_code), As<int16_t>(path.placement),
                    As<int16_t>(path.offset), path.start_vertex, path.start, content_.anchor) ||
      !ReadTransformBlock(stream_, path.transform)) {
    return false;
  }
  path.side_in_use = path.side;
  path.direction = flags.Has(SettingsFlag::PathBackward) ? PathDirection::Backward : PathDirection::Forward;
  content_.frame_flag = flags.Has(SettingsFlag::Frame);
  content_.origin_mode =
      flags.Has(SettingsFlag::OriginAtAnchor) ? TextOriginMode::AtAnchor : TextOriginMode::FromMetrics;
  loader_.SetLayoutMode(LayoutModeOf(flags));
  // The frame's transform and geometry are present only under this flag; without it the settings
  // end here and count as read.
  return !flags.Has(SettingsFlag::Geometry) ||
         (ReadTransformBlock(stream_, content_.frame_transform) && ReadGeometry(stream_, content_.frame_geometry));
}

// The sign of the id decides: 7 starts a chain, and its member count follows, while -7 joins one
// and nothing more is read here. An id of 0 starts a chain too.
bool PositionalTextReader::ReadPositionalLinkedTextList() {
  int32_t id = 0;
  if (!stream_.Read(id)) return false;
  joined_chain_ = id < 0;
  if (joined_chain_) return loader_.JoinChain(id);
  CLinkedTextList* chain = loader_.StartChain(id);
  return chain && stream_.Read(chain->member_count);
}

// The list has no count. A value other than zero announces each style and a zero ends the list, so
// 1, 1, 0 gives two styles.
bool PositionalTextReader::ReadStyles() {
  for (bool more = true; more;) {
    // A zero clears `more` and still answers true, which keeps the end of the list apart from a
    // failed read.
    const auto read_if = [&](uint32_t announced) {
      more = announced != 0;
      return !more || ReadStyle();
    };
    uint8_t follows = 0;
    // From kStreamVersion500 on the announcement is a single byte; in earlier streams ReadRecord
    // hands it to `read_if`.
    const bool was_read = stream_.version() >= kStreamVersion500 ? stream_.Read(follows) && read_if(follows)
                                                                 : stream_.ReadRecord(RecordKind::TextStyle, read_if);
    if (!was_read) return false;
  }
  return true;
}

// The flags come first but govern the last two fields, the fill before the symbol. The style is
// built in a local and handed over only when complete, so a failed one never reaches the loader.
bool PositionalTextReader::ReadStyle() {
  Flags<StyleFlag> flags;
  StoredCharStyle style;
  if (!stream_.Read(flags, style.id) || !style.paragraph.emplace().ReadPositional(stream_) ||
      !style.position.emplace().ReadPositional(stream_) ||
      !ReadStyleAttributes(stream_, style.attributes, kTextAttributeRequest) ||
      (flags.Has(StyleFlag::BackgroundFill) && !ReadBackgroundFill(style.background_fill)) ||
      (flags.Has(StyleFlag::Symbol) && !ReadPositionalEmbeddedSymbol(stream_, style.symbol))) {
    return false;
  }
  loader_.AddStyle(std::move(style));
  return true;
}

}  // namespace

// A negative id names a block that the stream knows already, and no content follows it. Any other
// id is followed by the content of a new block.
bool ReadPositionalTextBlock(CRecordStream& stream, RefPtr<CTextBlock>& out) {
  RefPtr<CTextBlock> block;
  const bool was_read = stream.ReadRecord(RecordKind::Text, [&] {
    int32_t id = 0;
    if (!stream.Read(id)) return false;
    if (id < 0) {
      block = stream.GetObject<CTextBlock>(id);
      return true;
    }
    block = MakeRef<CTextBlock>();
    return stream.ReadNested([&] {
      // Registered before its content is read, so that the id can already be looked up while the
      // nested parts are being read.
      stream.SetObject(id, block.get());
      return PositionalTextReader(stream, *block).Read();
    });
  });
  // A failure also clears `out`, so a half-read block is not handed to the caller.
  out = was_read ? block : nullptr;
  return was_read;
}

}  // namespace vrt
