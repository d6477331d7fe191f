/*
 * Replays the entries of a legacy text into one text block. LegacyTextRunState interprets an entry
 * and calls back into TextBuilder with texts, paragraph values and objects; the first text of an
 * entry starts a paragraph and later ones add runs to it. Depending on the element's EditorText
 * flag, text goes either into the block's pending runs or through a text editor working on the
 * block. Objects are converted by the importer, which can lead back here for texts inside them,
 * and wait for the next paragraph that starts.
 */
#include "import/legacy_text_builder.h"

#include <algorithm>
#include <map>

#include "base/checked.h"
#include "import/legacy_importer.h"
#include "import/legacy_objects.h"
#include "import/legacy_transform.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/group_symbol.h"
#include "symbols/outlines/rect_geometry.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/text_frame_placement.h"
#include "text/editor/text_editor.h"

namespace vrt {
namespace {

// The caller owns the result in both cases; no colour gives a clone of the stock null fill.
std::unique_ptr<CFill> BackgroundFill(std::optional<COLORREF> colour) {
  return colour ? std::make_unique<CSolidFill>(ColourFromCOLORREF(*colour)) : StockNullFill().Clone();
}

// One bit for each of the three horizontal places, and above them for the three vertical ones.
int32_t EmbeddedPlacementValue(uint8_t placement) {
  // Places past End count as End. Horizontal place 0 with vertical place 1 gives 1 + (2 << 4) =
  // 33.
  const auto bit = [](LegacyPlace place) { return 1 << std::min<int>(ToNumber(place), ToNumber(LegacyPlace::End)); };
  return bit(HorizontalPlaceOf(placement)) + (bit(VerticalPlaceOf(placement)) << 4);
}

// A fifth of the font's height, to the nearest half point.
int32_t DefaultLeading(int32_t font_height) {
  constexpr int32_t kHalfPoint = 176;
  // Adding half a step before the division rounds to the nearest: a height of 4233 gives 846, then
  // 934 / 176 = 5, and so 880.
  return (font_height / 5 + kHalfPoint / 2) / kHalfPoint * kHalfPoint;
}

// Good for one call of Build. The element must hold a TextBlockElementData with a text, as the
// constructor uses both unchecked. MeasureTextArea runs while the members are being set up, so
// area_ has to stay declared after the references, flags_ and data_ that it reads.
class TextBuilder final : public LegacyTextSink {
 public:
  TextBuilder(CLegacyImporter& importer, const PictureElement& element)
      : importer_(importer),
        element_(element),
        flags_(element.As<TextBlockElementData>()->flags),
        data_(*element.As<TextBlockElementData>()->text),
        uses_editor_(element.flags.Has(ElementFlag::EditorText)),
        area_(MeasureTextArea()),
        state_(importer, element) {}

  RefPtr<CTextBlock> Build() {
    bool suspended = false;
    for (const TextLineEntry& entry : data_.entries) {
      // Set before the interpretation, whose callbacks need it. If it is still set afterwards, the
      // entry had no text and started no paragraph, so there is nothing to flush.
      unstarted_entry_ = &entry;
      paragraph_values_ = entry.paragraph;
      const bool goes_on = state_.InterpretTextEntry(entry, *this);
      // The editor lays out only what it changes, while each resumption would lay out the whole frame.
      if (block_ && !uses_editor_ && !suspended) suspended = block_->SuspendTextBlockLayout();
      if (!unstarted_entry_ && !uses_editor_) block_->FlushPendingTextRuns();
      // What has been built up to here is kept and returned.
      if (!goes_on) break;
    }
    // Once for all entries, as it visits every style and may lay the whole text out.
    if (block_) SetLegacyTextBackground(*block_, element_);
    // Comes after the background, so that the change is covered by the same single layout.
    if (suspended) block_->ResumeTextBlockLayout();
    if (block_ && !uses_editor_ && element_.type == ElementType::TextBlock) {
      SetTextBlockFrameSize(*block_, {}, GetLinkedParagraphRecord(*block_)->alignment, TextLayoutKind::Top);
    }
    // The selection saved in MakeBlock is put back while the editor still exists.
    if (editor_) editor_->RestoreEditorSelection();
    editor_.reset();
    return block_;
  }

  bool OnText(std::string_view text, const MappedFont& font) override {
    // Taking the entry out marks its paragraph as started, so the next text of the same entry goes
    // to the other branch. There the block is sure to exist, since starting a paragraph makes it.
    if (const TextLineEntry* entry = std::exchange(unstarted_entry_, nullptr)) {
      StartParagraph(MakeParagraph(*entry, font), font.record, text);
    } else {
      if (editor_) InsertEditorRun(std::nullopt, font.record, text);
      SetLinkedFontRecord(*block_, &font.record);
      if (!editor_) ApplyLinkedCharPositionRecord(*block_, state_.CharPosition(), {}, ApplyTo::Content);
    }
    if (!editor_) {
      const CSolidFill fill(ColourFromCOLORREF(state_.text_colour()));
      block_->AppendPendingTextRun(text, &fill, BackgroundFill(state_.BackgroundColour()).get());
    }
    return true;
  }

  bool OnParagraphValues(const LegacyParagraphValues& values, bool) override {
    // These count until the entry's first text, when MakeParagraph reads them. Later changes do
    // not reach the paragraph already started, and the next entry begins with its own values.
    paragraph_values_ = values;
    return true;
  }

  // The object waits for the next paragraph. Where it stood in the file is of no account: it goes to the origin.
  bool OnObject(int16_t index, uint8_t placement) override {
    // A bad index drops the object but lets the text go on.
    if (index < 0 || index >= std::ssize(data_.objects)) return true;
    // Kept by index, so an object named several times is converted once and its group shared.
    RefPtr<CGroupSymbol>& group = converted_objects_[index];
    if (!group) {
      group = MakeRef<CGroupSymbol>();
      ConvertLegacyObject(importer_, &group->children(), *data_.objects[index].element);
      for (const RefPtr<CSymbol>& child : group->children()) child->SetTranslation({});
    }
    // A second object before the next paragraph replaces the first.
    pending_object_ = group;
    object_placement_ = EmbeddedPlacementValue(placement);
    return true;
  }

 private:
  bool HasFreeWidth() const { return flags_.Has(LegacyTextFlag::FreeWidth); }
  int32_t Scaled(int64_t length) const {
    return ScaleLegacyLength(static_cast<double>(length), importer_.unit_factor());
  }

  IntRect MeasureTextArea() const {
    IntRect area = kEmptyIntRect;
    int32_t tallest = 0;
    for (const TextLineEntry& entry : data_.entries) {
      const IntRect& rect = entry.rect;
      // With a free width the rectangle gives just the vertical extent, and the sides come from
      // the entry.
      area = UnionIntRect(area, HasFreeWidth() ? IntRect{entry.left, rect.top, entry.right, rect.bottom} : rect);
      tallest = std::max(tallest, rect.Height());
    }
    // Moves the rectangles from the left of the bounds to the element's position: position 500
    // with bounds starting at 300 shifts by 200. The sum is made in 64 bits so that extreme
    // coordinates do not overflow.
    const int64_t shift = HasFreeWidth() ? 0 : int64_t{element_.position.x} - element_.bounds.left;
    return {Scaled(area.left + shift), Scaled(area.top), Scaled(area.right + shift), Scaled(area.bottom + tallest / 3)};
  }

  ParagraphRecord MakeParagraph(const TextLineEntry& entry, const MappedFont& font) {
    ParagraphRecord paragraph{.space_after = Scaled(entry.space_after),
                              .space_before = Scaled(entry.space_before),
                              .alignment = LegacyTextAlignment(paragraph_values_.alignment)};
    if (!uses_editor_ && !HasFreeWidth()) {
      // The indents carry the left and right edges of the whole text area, so all paragraphs share
      // the same sides.
      paragraph.left_indent = area_.left;
      paragraph.right_indent = area_.right;
      paragraph.first_line_count = 1;
    }
    const double leading = state_.requested_height() * font.leading;
    // With neither spacing nor leading, the line spacing keeps its default. A spacing of 10 at a
    // factor of 2, with a font height of 4233 and no leading, gives 4253 + 880 = 5133.
    if (const int16_t spacing = paragraph_values_.line_spacing; spacing != 0 || leading != 0) {
      paragraph.line_spacing = TruncateToInt32(spacing * importer_.unit_factor() + font.record.height) +
                               (leading != 0 ? TruncateToInt32(leading) : DefaultLeading(font.record.height));
    }
    // The exchange gives the object to one paragraph alone. That paragraph gets no first-line
    // indent.
    if (const RefPtr<CSymbol> object = std::exchange(pending_object_, nullptr)) {
      AttachObject(paragraph, *object, font.record);
    } else {
      // The first line is measured from the same origin as the entry's left edge. Where the
      // indents already place the paragraph, the left edge is taken off: 700 with a left of 500
      // leaves 200 before scaling.
      paragraph.first_line_indent = Scaled(entry.first_line - (HasFreeWidth() ? 0 : entry.left));
    }
    return paragraph;
  }

  void AttachObject(ParagraphRecord& paragraph, CSymbol& object, const FontRecord& font) const {
    paragraph.embedded_symbol = EmbeddedSymbol(&object);
    paragraph.embedded_code = EmbeddedObjectCode::Floating;
    paragraph.embedded_value_a = object_placement_;
    if (!uses_editor_) return;
    const int32_t height = object.GetSymbolBounds(DrawMask::KeepFill).Height();
    // An object taller than the line needs more room around it. With a line of 300, a cell of 280
    // and an object of 800, 380 goes before and 120 after, together the 500 by which the object
    // exceeds the line.
    if (const FontLine line = MeasureFontLine(font); line.line_height < height) {
      paragraph.space_before += line.cell_height - line.line_height + height / 2;
      paragraph.space_after += height / 2 - line.cell_height;
    }
  }

  void StartParagraph(const ParagraphRecord& paragraph, const FontRecord& font, std::string_view text) {
    const CharPositionRecord position = state_.CharPosition();
    // Noted before MakeBlock sets block_.
    const bool is_first = !block_;
    if (is_first) MakeBlock(paragraph, position, font);
    if (editor_) {
      InsertEditorRun(paragraph, font, text);
      // The first paragraph's font and position already came with the block's settings.
      if (is_first) return;
      editor_->ApplyEditorFontRecord(font);
      editor_->ApplyEditorCharPositionRecord(position);
    } else {
      // Set before OnText appends the run, so the new paragraph's records are in place when its
      // text arrives.
      ApplyLinkedParagraphRecord(*block_, paragraph, {}, ApplyTo::Content);
      ApplyLinkedFontRecord(*block_, font, {}, ApplyTo::Content);
      ApplyLinkedCharPositionRecord(*block_, position, {}, ApplyTo::Content);
    }
  }

  void MakeBlock(const ParagraphRecord& paragraph, const CharPositionRecord& position, const FontRecord& font) {
    const CSolidFill fill(ColourFromCOLORREF(state_.text_colour()));
    CTextBlock::Settings settings{.attributes = {&font, &paragraph, &position, &fill, nullptr, &StockNullPen()}};
    if (uses_editor_ && !HasFreeWidth()) {
      // The frame takes the area's size but not its place, as it starts at the origin.
      settings.geometry = MakeRef<CRectGeometry>(IntRect{0, 0, area_.Width(), area_.Height()});
    }
    block_ = MakeRef<CTextBlock>(settings);
    if (uses_editor_) {
      // Output is silenced before the editor is made, and as silenced_ is declared ahead of
      // editor_, the editor is also destroyed first.
      silenced_.emplace(measuring_.state(), RenderOutputFlags(), RenderOutput::Device);
      editor_ = std::make_unique<CTextEditor>(GetDesktopWindow(), measuring_.state(), block_);
      editor_->SaveEditorSelection();
    }
    if (flags_.Has(LegacyTextFlag::Vertical)) SetTextBlockDirection(*block_, kTlVertical);
  }

  void InsertEditorRun(std::optional<ParagraphRecord> paragraph, const FontRecord& font, std::string_view text) {
    // Text that begins with a paragraph mark brings its own break; other text gets a space and a
    // carriage return after it.
    const bool is_break = text.starts_with(static_cast<char>(kTlParagraphMark));
    editor_->SelectEditorParagraph(editor_->GetEditorParagraphCount() - 1);
    editor_->InsertEditorText(std::string(text) + (is_break ? "" : " \r"), {.hide_highlight = true});
    // Chosen again with a fresh count, since the insertion may have added a paragraph and the
    // record below is meant for the last one.
    editor_->SelectEditorParagraph(editor_->GetEditorParagraphCount() - 1);
    if (paragraph) {
      // A new paragraph gets one extra line height before it, and the next run in it that is no
      // break takes that away once. With a line of 300, a space before of 100 becomes 400 and then
      // 100 again; a paragraph of one run keeps the 400.
      added_spacing_ = MeasureFontLine(font).line_height;
      paragraph->space_before += added_spacing_;
    } else if (added_spacing_ != 0 && !is_break) {
      paragraph = editor_->GetParagraphRecordAt(-1);
      if (paragraph) paragraph->space_before -= std::exchange(added_spacing_, 0);
    }
    if (paragraph) editor_->ApplyEditorParagraphRecord(std::move(*paragraph));
  }

  CLegacyImporter& importer_;
  const PictureElement& element_;
  const Flags<LegacyTextFlag> flags_;
  const TextBlockData& data_;
  const bool uses_editor_;
  const IntRect area_;  // drawing units
  LegacyTextRunState state_;

  const TextLineEntry* unstarted_entry_ = nullptr;  // the current one, until its first text starts a paragraph
  LegacyParagraphValues paragraph_values_;          // of the current entry
  std::map<int16_t, RefPtr<CGroupSymbol>> converted_objects_;
  RefPtr<CSymbol> pending_object_;
  int32_t object_placement_ = 0;

  RefPtr<CTextBlock> block_;
  // The silencing and the editor both work on this state, so it must be declared before them to
  // outlive them.
  const MeasuringContext measuring_;
  // The editor shows each line as it is typed.
  std::optional<ScopedOutputFlags> silenced_;
  std::unique_ptr<CTextEditor> editor_;
  int32_t added_spacing_ = 0;  // to the last paragraph's space before
};

}  // namespace

// Null when no entry held any text. The element must hold a text block with its text.
RefPtr<CTextBlock> BuildTextBlockContent(CLegacyImporter& importer, const PictureElement& element) {
  // On the heap: texts nest through their objects.
  return std::make_unique<TextBuilder>(importer, element)->Build();
}

// An element with an opaque background shows its second colour behind the text; otherwise a null
// fill is set.
void SetLegacyTextBackground(CTextBlock& block, const PictureElement& element) {
  const bool opaque = element.flags.Has(ElementFlag::OpaqueBackground);
  SetLinkedBackgroundFill(block, BackgroundFill(opaque ? std::optional(element.second_colour) : std::nullopt).get());
}

}  // namespace vrt
