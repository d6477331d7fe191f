// From plain text to a story and back, and stories built piece by piece.
#include <algorithm>
#include <vector>

#include "render/state/render_state.h"
#include "text/block/frame_binding.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/text_block.h"
#include "text/block/text_characters.h"
#include "text/block/text_exchange.h"
#include "text/block/text_frame_placement.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

// A text of 450 characters goes to the engine as batches of 200, 200 and 50 records.
constexpr size_t kEditBatchSize = 200;
constexpr size_t kPendingTextStep = 256;
constexpr size_t kPendingTextLimit = 32768;

// Types the text into the block's empty frame.
void TypeText(CTextBlock& block, CCharStyle& style) {
  TlContext& context = block.host->context();
  // Placing the caret this way gives the empty frame its style before any character arrives.
  TlPlaceCaretAtStart(context, block.engine_frame(), &style);
  // Unlike the caret above, this one needs no room for a line.
  TlSelection* caret = TlSelectAtPoint(context, block.engine_frame(), {}, TlSelectionUnit::Story).value;
  // Without a caret nothing is typed and the frame stays empty.
  if (!caret) return;

  std::vector<TlEditRecord> records;
  // The first record carries the style and the exchange leaves null for those after it.
  TlStyle first_style = &style;
  const auto flush = [&] {
    TlApplyTextEdits(context, *caret, records);
    records.clear();
  };
  ForEachCharacter(block.content.text, style.font.charset, [&](TlCode code, size_t) {
    // A paragraph mark in the string has to become the engine's new-paragraph edit; other codes go
    // through the control character mapping.
    code = code == kTlParagraphMark ? kTlNewParagraph : TlGetControlCharGlyph(code);
    records.push_back(TlMakeEditRecord(code, 0, std::exchange(first_style, nullptr)));
    if (records.size() == kEditBatchSize) flush();
  });
  // Sends what is left of the last batch; for an empty text or one of exactly 200 characters that
  // is an empty list.
  flush();
}

// Draws the block for its bounds in its own font and gives their top left corner in drawing
// coordinates. Empty bounds give nothing, and the caller then keeps the anchor.
std::optional<IntPoint> MeasureTopLeft(CTextBlock& block) {
  const MeasuringContext measuring;
  const ScopedValue font(measuring.state().font, block.content.FontOrStock());
  const IntRect bounds = block.GetTextBlockBounds(measuring.state(), BoundsMode::Mode1, {});
  if (bounds.IsEmpty()) return std::nullopt;
  return measuring.state().MapSymbolRectToDrawing(bounds).TopLeft();
}

// The tests on structure, which need no text. A block without an engine frame fails them.
bool IsSingleStyledLine(const CTextBlock& block) {
  const TlTextFrame* frame = block.engine_frame();
  return frame && !block.content.frame_geometry && !block.content.IsTextOnPath() && !block.chain &&
         block.content.char_styles.size() == 1 && !frame->direction.vertical() && TlCountFrameLines(*frame) <= 1;
}

// Looks for tabs in `content.text`, so the caller must have refreshed that from the story first.
bool LooksPlain(const CTextBlock& block, const CCharStyle& style) {
  const TextContent& content = block.content;
  return !style.paragraph.embedded_symbol && content.GetContentLayoutKind() == TextLayoutKind::Top &&
         content.GetContentAlignment() == TextAlignment::Default && content.text.find('\t') == std::string::npos &&
         !block.StoryHasSpecialCharacters() && style.paragraph.IsEqual({}) && style.position.IsEqual({});
}

}  // namespace

// Where the text stands is worked out first, while the block is still plain, because the switch to
// rich changes what the bounds and the content's getters answer.
void CTextBlock::BuildTextLayout() {
  if (!content.plain) return;
  // Only an anchor at (0, 0) is replaced by the measured corner. That corner already includes the
  // alignment, so the default one is used with it: centred text 100 wide is drawn from x = -50,
  // and the frame then starts near there without being centred again.
  const std::optional<IntPoint> corner = content.anchor == IntPoint{} ? MeasureTopLeft(*this) : std::nullopt;
  const IntPoint anchor = corner.value_or(content.anchor);
  const TextAlignment alignment = corner ? TextAlignment::Default : content.plain_alignment;
  const TextLayoutKind kind = corner ? TextLayoutKind::Top : content.layout_kind;

  const MeasuringContextScope measuring(EnsureHost());
  // These must exist before the style is made below, which takes its attributes from the content.
  if (!content.paragraph) content.paragraph = std::make_unique<ParagraphRecord>();
  if (!content.char_position) content.char_position = std::make_unique<CharPositionRecord>();
  MakeContentRich(*this, anchor);
  ResetPendingTextRuns();
  TypeText(*this, *NewCharStyle(content.Attributes()));
  host->selection = nullptr;
  PlaceTextFrame(*this, anchor, alignment, kind);
}

// The reference is to `content.text` itself. For a block that is already rich the string is handed
// out as it stands, without being read from the story again.
std::string& CTextBlock::GetTextBlockString() {
  BuildTextLayout();
  return content.text;
}

bool CTextBlock::StoryHasSpecialCharacters() const {
  const auto special = [](const TlTextElement& c) {
    return c.flags.Has(TlElementFlag::Adjusted) || c.code == kTlField;
  };
  for (const TlParagraph* paragraph = story(); paragraph; paragraph = paragraph->next) {
    if (std::ranges::any_of(paragraph->characters(), special)) return true;
  }
  return false;
}

// The cheap structural tests run before the text is fetched. If the last test fails the block
// stays rich, but `content.text` now matches its story.
void CTextBlock::MakeTextBlockPlain() {
  if (content.plain || !IsSingleStyledLine(*this)) return;
  const RefPtr<CCharStyle> style = content.NewestCharStyle();
  content.text = GetContentString(*this);
  if (!LooksPlain(*this, *style)) return;

  // Everything is copied out of the style before DiscardTextLayout, which drops the styles along
  // with host and frame.
  content.paragraph = std::make_unique<ParagraphRecord>(style->paragraph);
  content.char_position = std::make_unique<CharPositionRecord>(style->position);
  content.font = CopyFontRecord(&style->font);
  content.background_fill = CloneOrNull(style->background_fill.get());
  content.fill = CloneOrNull(style->fill.get());
  content.pen = CloneOrNull(style->pen.get());
  content.shadow = CloneOrNull(style->shadow.get());
  content.plain_alignment = TextAlignment::Default;
  content.layout_kind = TextLayoutKind::Top;
  DiscardTextLayout();
}

void CTextBlock::AppendPendingTextRun(std::string_view text, const CFill* fill, const CFill* background_fill) {
  if (content.plain) return;
  const size_t length = pending_.text.size() + text.size();
  if (pending_.runs.empty()) {
    pending_capacity_ = length;
  } else if (length > pending_capacity_) {
    // Rounds up to a whole step, and an exact multiple still gains one: 256 and 300 bytes both
    // give 512. So 32512 bytes already reach the limit, and the return leaves the pending text and
    // its runs untouched.
    const size_t capacity = (length / kPendingTextStep + 1) * kPendingTextStep;
    if (capacity >= kPendingTextLimit) return;
    pending_capacity_ = capacity;
  }

  TextAttributeSet attributes = content.Attributes();
  attributes.fill = fill;
  if (background_fill) attributes.background_fill = background_fill;
  // The run starts at the current byte length, so it has to be recorded before its characters are
  // added: after 5 pending bytes it starts at 5.
  pending_.runs.push_back({static_cast<int32_t>(pending_.text.size()), NewCharStyle(attributes)});

  TlCode previous = kTlEndOfText;
  ForEachCharacter(text, content.FontOrStock().charset, [&](TlCode code, size_t) {
    // A carriage return ends a paragraph, a line feed only when it follows another. "a\n\nb" keeps
    // the first line feed as a control glyph and turns the second into the mark. `previous` holds
    // the code before mapping, so a third line feed makes another mark.
    const bool ends_paragraph = code == kTlCarriageReturn || (code == kTlLineFeed && previous == kTlLineFeed);
    previous = code;
    code = ends_paragraph ? kTlParagraphMark : TlGetControlCharGlyph(code);
    pending_.text += static_cast<char>(code);
    // Low byte first, the order in which ForEachCharacter packs lead and trail byte into a code.
    if (code >= kTlFirstDoubleByte) pending_.text += static_cast<char>(code >> 8);
  });
}

void CTextBlock::FlushPendingTextRuns() {
  if (content.plain || pending_.runs.empty()) return;
  const MeasuringContextScope measuring(*host);
  // Emptied before the engine is called, so a second flush appends nothing.
  TlTextBlock pending = std::exchange(pending_, {});
  // A lone paragraph mark is appended as a space instead.
  if (pending.text.size() == 1 && pending.text[0] == kTlParagraphMark) pending.text = " ";
  TlAppendStoryText(host->context(), engine_frame(), pending);
}

}  // namespace vrt
