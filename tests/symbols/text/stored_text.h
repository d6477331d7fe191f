// A text symbol as plain values, written in either document form. Only the story goes through the library: the text
// engine saves it.
#pragma once

#include <list>
#include <optional>
#include <string>
#include <vector>

#include "support/drawing_model.h"
#include "text/block/frame_binding.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt::test {

// Height of the fonts in the style records. The block's own font takes `font_height` instead,
// which a test can change separately.
inline constexpr int32_t kStoredFontHeight = 3000;

// A character style of the story. The id is the one the engine wrote into the story bytes, and it
// ties the runs there to this colour.
struct StoredStyle {
  uint32_t id = 0;
  COLORREF colour = 0;
};

struct StoredTabStop {
  int32_t position = 0;
  uint16_t kind = 0;
  uint16_t leader = ' ';
};

// What every paragraph record of a block holds besides its alignment.
struct StoredParagraph {
  // The number of stops is written into the paragraph record in both forms, so it follows the size
  // of this list.
  std::vector<StoredTabStop> tab_stops;
  std::optional<uint32_t> value;
  std::optional<ModelSymbol> symbol;  // kept only when it is a group
};

// With `plain` set, only the alignment, layout kind, anchor, font height and background are
// written besides the text. Mode, path, frame, chain, styles, paragraph and story belong to rich
// text and are then ignored.
struct StoredText {
  // The RIFF form stores these numbers as they are. The compressed form translates them into flag
  // bits.
  enum class Mode { AroundAnchor = 1, InShape = 2, OnPath = 3 };

  // A negative id refers to a block stored earlier. The compressed form then writes the id and
  // nothing else of the block.
  int32_t block_id = 0;
  std::optional<std::string> plain;
  int alignment = 5;
  int layout_kind = 2;
  POINT anchor{};
  int32_t font_height = kStoredFontHeight;
  std::optional<COLORREF> background;

  Mode mode = Mode::AroundAnchor;
  int path_side = 0;
  std::optional<ModelOutline> outline;
  // SetStory reads this size for its frames, so set it before calling.
  SIZE frame{30000, 7000};
  int32_t chain_id = 0;  // negative in a later member
  // Written only by the first member, the one with a positive `chain_id`.
  uint32_t member_count = 0;
  std::vector<StoredStyle> styles;
  StoredParagraph paragraph;
  // Left out of the record when `chain_id` is negative, since the first member holds the story of
  // the whole chain.
  ByteVector story;
};

// Gives `text` the pieces as one story through `frame_count` frames, each piece in a colour of its own.
inline void SetStory(StoredText& text, const std::vector<std::pair<std::string, COLORREF>>& pieces,
                     int frame_count = 1) {
  // Styles and story are appended to what `text` already has, so one text should go through here
  // once. At least one frame is needed, because the story is put into the first.
  TextHost host(nullptr);
  TlContext& context = host.context();
  TlTextBlock block;
  for (const auto& [piece, colour] : pieces) {
    const TlStyle style = host.KeepStyle(MakeRef<CCharStyle>(TextAttributeSet{}));
    // The run starts where the text ends so far, so it has to be added before the piece itself.
    // For "Red " and "blue" the runs begin at 0 and 4.
    block.runs.push_back({static_cast<int32_t>(block.text.size()), style});
    block.text += piece;
    // The engine's style has no attributes of its own. The colour goes into the record that is
    // stored under the same id.
    text.styles.push_back({host.SaveCharStyleId(style), colour});
  }
  // The frames are created with the addresses of these records, so the records are made first and
  // stay in place until everything is saved.
  std::list<TextFrameRecord> records(frame_count);
  std::vector<TlTextFrame*> frames;
  for (TextFrameRecord& record : records) {
    frames.push_back(TlNewTextFrame(context, &record, text.frame.cx, text.frame.cy).value);
    // Ties each new frame to the one before it, so the frames form a single chain before the text
    // goes in.
    if (frames.size() > 1) TlLinkTextFrames(context, frames.end()[-2], frames.back());
  }
  TlAppendStoryText(context, frames.front(), block);
  // One count runs through all the frames, and numbering is finished before the first of them is
  // saved.
  TlResetObjectCounter(context);
  for (TlTextFrame* frame : frames) TlNumberObjects(context, frame);
  for (const TlTextFrame* frame : frames) {
    // The saver hands over its output in portions. Returning the full size tells it that the
    // portion was taken, and the portions of all frames end up in one story.
    TlSaveTextFrame(context, frame, [&](std::span<const uint8_t> bytes) {
      text.story.insert(text.story.end(), bytes.begin(), bytes.end());
      return bytes.size();
    });
  }
}

inline ModelStyle TextLook(int32_t height, COLORREF colour) {
  // The positional record depends on the version, so it is built on demand. The height is captured
  // by value because the function outlives this call.
  const auto positional = [height](uint16_t version) {
    return Bytes().Record(version, 1, Bytes().U8(0, 0, 1).I16(400, 0).I32(0, height).CountedText("Arial"));
  };
  // The font name takes a fixed 32 bytes here, 5 for "Arial" and 27 of padding. The positional
  // form counts its characters instead.
  const Bytes tagged = Bytes().I32(0, height).I16(400, 0).U8(0).U16(0).Raw("Arial").Fill(27).U16(1);
  return {.pen = NoPen(), .fill = Solid(colour), .more = {{4, positional, Bytes().Leaf(0xc3, tagged)}}};
}

// ---- The RIFF form ----

inline Bytes TaggedTextRecords(int alignment, const StoredParagraph& paragraph = {}) {
  // The paragraph record gives the number of tab stops, and each stop follows as a group of its
  // own. Position comes before kind and leader, the reverse of the compressed form.
  Bytes records = Bytes().Leaf(0x82, Bytes().I16(34).Fill(32).I16(alignment, 0, paragraph.tab_stops.size()));
  if (paragraph.value) records.Leaf(0x8b, Bytes().U32(*paragraph.value));
  for (const StoredTabStop& stop : paragraph.tab_stops) {
    records.Group(0x80000082, Bytes().Leaf(0x83, Bytes().I32(stop.position).I16(stop.kind, stop.leader)));
  }
  if (paragraph.symbol) records.Append(TaggedSymbol(*paragraph.symbol));
  return Bytes().Group(0x80000080, records).Group(0x80000086, Bytes().Leaf(0x85, Bytes().Fill(19)));
}

// The records of the block, one by one, so that a test can leave some out or reorder them.
inline std::vector<Bytes> TaggedTextParts(const StoredText& text) {
  // Rich text in an unchained block or a first member has its story as the last part, with the
  // styles directly before it. Tests that insert or replace parts count back from the end and
  // depend on this order.
  std::vector<Bytes> parts{TaggedAttributes(TextLook(text.font_height, 0))};
  if (text.background) parts.push_back(TaggedAttributes({.fill = Solid(*text.background)}));
  if (text.plain) {
    parts.push_back(Bytes().Leaf(0x80, Bytes().Raw(*text.plain).U8(0)));
    parts.push_back(Bytes().Leaf(0x88, Bytes().I32(text.anchor.x, text.anchor.y)));
    parts.push_back(Bytes().Leaf(0x89, Bytes().U16(text.alignment, text.layout_kind)));
    // Plain text needs neither frame, settings, styles nor story.
    return parts;
  }
  const Bytes frame = Bytes().Fill(12).I32(0, 0, text.frame.cx, text.frame.cy).Fill(32);
  parts.push_back(
      Bytes().Group(0x80000084, Bytes().Leaf(0x84, Bytes(frame).I32(text.frame.cx, text.frame.cy).Fill(18))));
  parts.push_back(TaggedTextRecords(text.alignment, text.paragraph));
  Bytes settings = Bytes().Leaf(0x86, Bytes()
                                          .I16(0, text.path_side, 0, 0x10, text.alignment, text.layout_kind, text.mode)
                                          .I32(text.anchor.x, text.anchor.y));
  if (text.outline) settings.Append(TaggedGeometry(*text.outline));
  parts.push_back(Bytes().Group(0x80000088, settings));
  // The first member stores its positive id together with the member count. A later one stores the
  // negative id with nothing inside.
  if (text.chain_id != 0) {
    const Bytes count = text.chain_id > 0 ? Bytes().Leaf(0x87, Bytes().U32(text.member_count, 0)) : Bytes();
    parts.push_back(Bytes().Object(0xc0000082, text.chain_id, count));
  }
  for (const StoredStyle& style : text.styles) {
    const Bytes look = TaggedAttributes(TextLook(kStoredFontHeight, style.colour));
    parts.push_back(
        Bytes().Object(0x8000008a, style.id, TaggedTextRecords(text.alignment, text.paragraph).Append(look)));
  }
  if (text.chain_id >= 0) parts.push_back(Bytes().Leaf(0x81, text.story));
  return parts;
}

// The body of the symbol record, for a StoredSymbol or a label.
inline Bytes TaggedTextBody(const std::vector<Bytes>& parts, int32_t block_id = 0) {
  Bytes records;
  for (const Bytes& part : parts) records.Append(part);
  return Bytes().Group(0x8000005e, TaggedCommonPart({}).Object(0xc0000080, block_id, records));
}

// Four bytes of id come before the body and four bytes of end tag after it. Code that embeds the
// body elsewhere cuts off exactly these.
inline Bytes TaggedTextSymbol(const std::vector<Bytes>& parts, int32_t block_id = 0) {
  return Bytes().I32(0).Append(TaggedTextBody(parts, block_id)).U32(0xc0000051);
}

// ---- The compressed form ----

inline Bytes PositionalTextRecords(int alignment, const StoredParagraph& paragraph, uint16_t version) {
  // Bit 1 announces the value and bit 2 the symbol, so a paragraph with both has 3. They follow
  // the fixed part in that order, and the tab stops come last.
  const int present = (paragraph.value ? 1 : 0) | (paragraph.symbol ? 2 : 0);
  Bytes record = Bytes().U8(present, alignment).U16(34, 0, paragraph.tab_stops.size()).Fill(32);
  if (paragraph.value) record.U32(*paragraph.value);
  if (paragraph.symbol) record.Append(PositionalSymbol(*paragraph.symbol, version));
  for (const StoredTabStop& stop : paragraph.tab_stops) record.U16(stop.kind, stop.leader).I32(stop.position);
  return Bytes().Record(version, 0x100, record).Record(version, 0x100, Bytes().Fill(19));
}

inline Bytes PositionalRichText(const StoredText& text, uint16_t version) {
  const auto [width, height] = text.frame;
  Bytes rich = Bytes().U8(text.chain_id != 0);
  rich.Record(version, 0x100, Bytes().Fill(16).I32(width, height).Fill(16).I32(0, 0, width, height).Fill(32));
  rich.Append(PositionalTextRecords(text.alignment, text.paragraph, version));

  // Text in a shape has no bit of its own. The 8 added below says that an outline follows, so text
  // on a path with its outline gives 0x18 and text in a shape with its outline gives 8.
  const int mode = text.mode == StoredText::Mode::OnPath         ? 0x10
                   : text.mode == StoredText::Mode::AroundAnchor ? 0x20
                                                                 : 0;
  Bytes settings =
      Bytes().U8(mode | (text.outline ? 8 : 0), text.path_side, text.alignment, text.layout_kind).I16(0, 0x10, 0);
  const Bytes identity = Bytes().U8(0).Number(0);
  // One empty transform is always written. An outline brings a second one, which stands directly
  // before its geometry.
  settings.I32(0, 0, 0, text.anchor.x, text.anchor.y).Append(identity);
  if (text.outline) settings.Append(identity).Append(PositionalGeometry(*text.outline, version));
  rich.Record(version, 0x100, settings);

  // The record of a later member ends with its id. Styles and story are found with the first
  // member.
  if (text.chain_id < 0) return rich.Record(version, 0x100, Bytes().I32(text.chain_id));
  if (text.chain_id > 0) rich.Record(version, 0x100, Bytes().I32(text.chain_id, text.member_count));
  // Before 0x500 each style is a framed record and an empty record ends the list. From 0x500 on
  // each style is announced by a byte 1, and a byte 0 ends the list.
  for (const StoredStyle& style : text.styles) {
    Bytes group = Bytes().U8(0).U32(style.id).Append(PositionalTextRecords(text.alignment, text.paragraph, version));
    group.Append(PositionalAttributes(TextLook(kStoredFontHeight, style.colour), version));
    version < 0x500 ? rich.Record(group) : rich.U8(1).Append(group);
  }
  version < 0x500 ? rich.Record(Bytes()) : rich.U8(0);
  // The length goes first, because the story is raw engine data.
  return rich.Number(text.story.size()).Append(text.story);
}

// What follows the type byte of its symbol record.
inline Bytes PositionalTextBody(const StoredText& text, uint16_t version) {
  Bytes block = Bytes().I32(text.block_id);
  if (text.block_id >= 0) {
    // Bit 1 marks plain text and bit 2 a background, so plain text on a background gives 3. The
    // background attributes follow those of the text.
    block.U8((text.plain ? 1 : 0) | (text.background ? 2 : 0));
    block.Append(PositionalAttributes(TextLook(text.font_height, 0), version));
    if (text.background) block.Append(PositionalAttributes({.fill = Solid(*text.background)}, version));
    Bytes plain = Bytes().U8(0, text.alignment, text.layout_kind).I32(text.anchor.x, text.anchor.y);
    block.Record(version, 0x100, text.plain ? plain.CountedText(*text.plain) : PositionalRichText(text, version));
  }
  return PositionalCommonPart({}, version).U8(1).Record(version, 0x100, block);
}

// The 2 after the id is the type byte of a text symbol.
inline Bytes PositionalTextSymbol(const StoredText& text, uint16_t version) {
  return Bytes().Record(version, 0x20, Bytes().I32(0).U8(2).Append(PositionalTextBody(text, version)));
}

}  // namespace vrt::test
