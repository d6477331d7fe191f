/*
 * Moves text between a block and its engine story. Reading copies the story's text and runs, drops
 * the final byte and strips hidden marks and fields, while the extended export walks the paragraph
 * list so that every byte carries an advance. Writing goes through SetContentAttributedString,
 * which stores the text of a plain block directly and otherwise replaces the engine story.
 * ReplaceBlockText builds on that once the block has left its chain.
 */
#include "text/block/text_exchange.h"

#include "base/checked.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

void AppendByte(AttributedStringEx& string, int byte, int32_t value) {
  string.text += static_cast<char>(byte);
  string.values.push_back(value);
}

AttributedStringEx ExportParagraph(const TlParagraph& paragraph) {
  AttributedStringEx out;
  int64_t kerning = 0;
  for (int32_t i = 0; i < paragraph.length(); ++i) {
    const TlTextElement& element = paragraph.text[i];
    if (TlIsValueChar(element.code)) {
      // Value elements hold thousandths of the font height: a value of 50 at height 200 adds 50 *
      // 200 / 1000 = 10. The sum goes onto the last byte of the character before, and is dropped
      // at the start of a paragraph, where there is none.
      const CCharStyle* style = AsCharStyle(TlGetParagraphStyleAt(paragraph, i + 1));
      if (style) kerning += SaturateToInt32(int64_t{element.value} * style->font.height / 1000);
      continue;
    }
    if (!out.values.empty()) out.values.back() = SaturateToInt32(out.values.back() + kerning);
    kerning = 0;
    const bool double_byte = element.code >= kTlFirstDoubleByte;
    // The low byte goes out first with no advance, then the high byte with all of it. Code 0x4182
    // becomes 0x82, 0x41.
    if (double_byte) AppendByte(out, element.code, 0);
    AppendByte(out, double_byte ? element.code >> 8 : element.code, element.value);
  }
  if (paragraph.next) AppendByte(out, kTlParagraphMark, 0);
  out.runs = paragraph.runs;
  return out;
}

bool ReplaceContentStory(CTextBlock& block, AttributedString string) {
  NormaliseParagraphRuns(string);
  // A hidden mark belongs to the run that follows it.
  for (TlRunEntry& run : string.runs) {
    // Position 0 has no byte before it, while a position at the very end still has one. With a
    // mark at byte 1, a run at 2 moves to 1.
    const bool inside = run.position > 0 && run.position <= std::ssize(string.text);
    if (inside && string.text[run.position - 1] == kTlHiddenMark) --run.position;
  }
  const MeasuringContextScope measuring(*block.host);
  TlContext& context = block.host->context();
  // Needs at least one run, and must read it before the runs are moved away below.
  TlSetDefaultStyle(context, string.runs.front().value);
  const TlTextBlock text{std::move(string.text), std::move(string.runs)};
  return TlReplaceStoryText(context, block.engine_frame(), text) == TlStatus::Ok;
}

}  // namespace

std::optional<AttributedString> GetContentAttributedString(const CTextBlock& block) {
  if (block.content.plain) return AttributedString{block.content.text, {}};
  if (!block.engine_frame()) return std::nullopt;
  TlTextBlock story = TlGetStoryText(block.story());
  if (!story.text.empty()) story.text.pop_back();
  AttributedString string{std::move(story.text), std::move(story.runs)};
  RemoveBytes(string, kTlHiddenMark);
  RemoveBytes(string, kTlField);
  return string;
}

std::string GetContentString(const CTextBlock& block) {
  return GetContentAttributedString(block).value_or(AttributedString()).text;
}

AttributedStringEx GetContentStringEx(const CTextBlock& block) {
  return TlGetParagraphsLength(block.story()) == 0 ? AttributedStringEx() : ExportParagraphsEx(block.story());
}

AttributedStringEx ExportParagraphsEx(const TlParagraph* first) {
  AttributedStringEx out;
  for (; first; first = first->next) out.Append(ExportParagraph(*first));
  RemoveBytes(out, kTlHiddenMark);
  return out;
}

bool SetContentString(CTextBlock& block, std::string_view text) {
  return SetContentAttributedString(block, {std::string(text), {}});
}

bool SetContentAttributedString(CTextBlock& block, AttributedString text) {
  // A rich block whose frame could not be made keeps its text as plain text does.
  if (block.content.plain || !block.content.frame_binding) {
    // Only the text is kept; any runs passed in are dropped.
    block.content.text = std::move(text.text);
    return true;
  }
  if (text.runs.empty()) {
    CCharStyle* newest = block.content.NewestCharStyle();
    // A single run at 0 covers the whole text.
    text.runs.push_back({0, newest ? newest : block.NewCharStyle(GetLinkedAttributes(block))});
  }
  return ReplaceContentStory(block, std::move(text));
}

bool ReplaceBlockText(CTextBlock& block, std::string_view text) {
  std::optional<std::pair<ParagraphRecord, CharPositionRecord>> records;
  if (const TextAttributeSet linked = GetLinkedAttributes(block); linked.paragraph && linked.position) {
    // Copied while the block is still linked, because they are applied only after it has left the
    // chain and has its new text.
    records.emplace(*linked.paragraph, *linked.position);
  }
  UnlinkTextBlock(block);
  if (block.chain || !SetContentString(block, text)) return false;
  if (records) {
    ApplyLinkedParagraphRecord(block, std::move(records->first), std::nullopt, ApplyTo::ContentAndGrowFrame);
    ApplyLinkedCharPositionRecord(block, records->second, std::nullopt, ApplyTo::ContentAndGrowFrame);
  }
  return true;
}

}  // namespace vrt
