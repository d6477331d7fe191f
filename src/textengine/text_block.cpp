/*
 * Converts between a list of paragraphs and one string of bytes with style runs. Writing appends
 * each paragraph's bytes and opens a run where the style changes. Reading passes a single
 * BlockReader from paragraph to paragraph, so each one goes on at the byte after the previous
 * mark.
 */
#include "textengine/text_block.h"

#include "textengine/context.h"
#include "textengine/story.h"

namespace vrt {
namespace {

void TlAppendTextBlockChar(TlTextBlock& block, int byte, TlStyle style) {
  // With no runs yet the current style counts as null, so leading bytes without a style open no
  // run.
  const TlStyle current = block.runs.empty() ? nullptr : block.runs.back().value;
  if (style != current) block.runs.push_back({static_cast<int32_t>(block.text.size()), style});
  block.text.push_back(static_cast<char>(byte));
}

void TlParagraphToBlock(const TlParagraph& paragraph, TlTextBlock& block) {
  for (int32_t i = 0; i < paragraph.length(); ++i) {
    const TlCode code = paragraph.text[i].code;
    const TlStyle style = TlGetParagraphStyleAt(paragraph, i + 1);
    TlAppendTextBlockChar(block, code, style);
    // The lead byte sits in the low half and went out first: 0x4081 becomes 0x81, then 0x40.
    if (code >= kTlFirstDoubleByte) TlAppendTextBlockChar(block, code >> 8, style);
  }
  // The mark carries a style too, which lets an empty paragraph keep its own when the block is
  // read back.
  TlAppendTextBlockChar(block, kTlParagraphMark, TlGetParagraphEndStyle(paragraph));
}

class BlockReader {
 public:
  explicit BlockReader(const TlTextBlock& block) : block_(block) {}

  bool AtEnd() const { return position_ == block_.text.size(); }

  // The style of the next byte.
  TlStyle Style() {
    const TlRunList& runs = block_.runs;
    while (run_ + 1 < runs.size() && static_cast<uint32_t>(runs[run_ + 1].position) <= position_) ++run_;
    return runs.empty() ? nullptr : runs[run_].value;
  }

  // Past the end it yields 0, so a lead byte that is the last byte keeps its plain code.
  uint8_t Next() { return AtEnd() ? 0 : static_cast<uint8_t>(block_.text[position_++]); }

 private:
  const TlTextBlock& block_;
  size_t position_ = 0;
  size_t run_ = 0;
};

// Fills an empty paragraph, whose style serves for bytes that have none.
void TlBlockToParagraph(TlHost& host, BlockReader& reader, TlParagraph& paragraph) {
  const TlStyle fallback = TlGetParagraphStartStyle(paragraph);
  TlStyle current = nullptr;
  bool double_byte = false;
  while (!reader.AtEnd()) {
    // The style must be asked for before Next() moves on. It is checked once per character, so a
    // trail byte goes with its lead byte's style.
    if (const TlStyle style = reader.Style() ? reader.Style() : fallback; style != current) {
      current = style;
      double_byte = style && host.IsStyleDbcs(style);
      paragraph.runs.push_back({paragraph.length(), style});
    }
    TlCode code = reader.Next();
    if (double_byte && host.IsDbcsLeadByte(static_cast<uint8_t>(code))) code |= reader.Next() << 8;
    // Compared after the bytes are joined, so a trail byte equal to the mark does not end the
    // paragraph.
    if (code == kTlParagraphMark) break;
    if (code != kTlSoftHyphen) {
      // The closing element of the text must stay last, so characters go in just before it.
      paragraph.text.insert(paragraph.text.end() - 1, TlTextElement{.code = code});
    } else if (paragraph.length() > 0) {
      paragraph.text[paragraph.length() - 1].flags.Set(TlElementFlag::SoftHyphen);
    }
  }
  TlNormalizeRunList(paragraph.runs, paragraph.length());
  paragraph.flags.Set(TlObjectFlag::WidthsPending);
}

// Fills the empty paragraphs of `list` in turn, and adds paragraphs in `style` when they run out.
void FillParagraphs(TlContext& context, TlParagraph& list, const TlTextBlock& block, TlStyle style) {
  BlockReader reader(block);
  for (TlParagraph* paragraph = &list;; paragraph = paragraph->next) {
    TlBlockToParagraph(context.host, reader, *paragraph);
    // Tested after filling: an empty block still fills the first paragraph, and a final mark opens
    // no further one. Two marked paragraphs give two, not three.
    if (reader.AtEnd()) return;
    if (!paragraph->next) TlNewParagraph(context, style, paragraph, paragraph->number + 1);
  }
}

}  // namespace

TlTextBlock TlGetStoryText(const TlParagraph* list) {
  TlTextBlock block;
  for (; list; list = list->next) TlParagraphToBlock(*list, block);
  return block;
}

TlParagraph& TlBlockToParagraphs(TlContext& context, const TlTextBlock& block, TlStyle style) {
  TlParagraph& list = TlNewParagraph(context, style, nullptr, 0);
  FillParagraphs(context, list, block, style);
  return list;
}

void TlReplaceTextFromBlock(TlContext& context, TlParagraph& story, const TlTextBlock& block) {
  // Every paragraph is emptied first, because filling appends to what is there and reuses the old
  // paragraphs in order.
  for (TlParagraph* paragraph = &story; paragraph; paragraph = paragraph->next) {
    TlResetParagraphText(context, *paragraph);
  }
  FillParagraphs(context, story, block, context.default_style);

  // Steps back over empty paragraphs, both those left over from the old text and those the block
  // itself ended with. The head stays even when it is empty.
  TlParagraph* last = &TlStoryTail(story);
  while (last != &story && last->length() == 0) last = last->previous;
  TlFreeParagraphList(context, last->next);
  TlFlagParagraphList(&story, TlObjectFlag::Changed);
}

}  // namespace vrt
