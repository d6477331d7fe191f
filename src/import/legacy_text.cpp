/*
 * Builds text blocks in drawing units from the two sorts of legacy text. A simple text becomes one
 * block directly, and its control bytes decide whether it needs a paragraph and a frame. For a
 * text of line entries, BuildLegacyTextBlock first tries BuildSingleRun, which gives up with null
 * on anything beyond one plain run, and then leaves the work to BuildTextBlockContent. A path is
 * laid under the finished block last.
 */
#include "import/legacy_text.h"

#include "base/checked.h"
#include "import/legacy_importer.h"
#include "import/legacy_text_builder.h"
#include "import/legacy_transform.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/outlines/path_geometry.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/text_frame_placement.h"

namespace vrt {
namespace {

// Without `text` the block starts with no content and the caller appends runs; without `paragraph`
// that attribute stays unset. The null pen leaves the letters without an outline.
RefPtr<CTextBlock> MakeBlock(std::optional<std::string_view> text, const FontRecord& font, COLORREF colour,
                             const ParagraphRecord* paragraph = nullptr) {
  const CSolidFill fill(ColourFromCOLORREF(colour));
  const TextAttributeSet attributes{.font = &font, .paragraph = paragraph, .fill = &fill, .pen = &StockNullPen()};
  return MakeRef<CTextBlock>(CTextBlock::Settings{.text = text, .attributes = attributes});
}

// Finds out whether an entry is a single run that plain text can show, and keeps that run.
class SingleRunProbe final : public LegacyTextSink {
 public:
  explicit SingleRunProbe(const LegacyTextRunState& state) : state_(state) {}

  bool OnText(std::string_view run, const MappedFont&) override {
    // Returning false ends the attempt. A second run, or a character position, is more than a
    // block with one set of attributes can hold.
    if (text || state_.has_char_position()) return false;
    text = run;
    return true;
  }
  bool OnParagraphValues(const LegacyParagraphValues&, bool any_set) override { return !any_set; }
  bool OnObject(int16_t, uint8_t) override { return false; }

  // Still unset after an entry without text, which then gives an empty block.
  std::optional<std::string> text;

 private:
  const LegacyTextRunState& state_;
};

// Null when the text needs more than that.
RefPtr<CTextBlock> BuildSingleRun(const CLegacyImporter& importer, const PictureElement& element) {
  // Nothing is checked here: BuildLegacyTextBlock has made sure that there is a text with at least
  // one entry.
  const TextBlockElementData& block_data = *element.As<TextBlockElementData>();
  const TextBlockData& data = *block_data.text;
  if (data.entries.size() != 1 || element.type == ElementType::PathText || data.object_count != 0 ||
      block_data.flags.Has(LegacyTextFlag::Vertical) || !block_data.flags.Has(LegacyTextFlag::FreeWidth)) {
    return nullptr;
  }
  LegacyTextRunState state(importer, element);
  SingleRunProbe probe(state);
  if (!state.InterpretTextEntry(data.entries.front(), probe)) return nullptr;

  // The font is asked for after the entry has been interpreted, so it includes what the formatting
  // codes in front of the run have set.
  const RefPtr<CTextBlock> block = MakeBlock(probe.text.value_or(""), state.Font().record, element.line_colour);
  SetLegacyTextBackground(*block, element);
  SetContentAlignment(*block, LegacyTextAlignment(data.entries.front().paragraph.alignment));
  return block;
}

void LayAlongPath(CTextBlock& block, PointBuffer points, double factor) {
  // The points came by value, so scaling them leaves the element's path in file units.
  for (IntPoint& point : points) point = ScaleLegacyPoint(point, factor);
  block.content.path.orientation = PathOrientation::Fixed;
  SetTextBlockPath(
      block, MakeRef<CPathGeometry>(kPathControl, std::move(points)),
      {.placement = ToNumber(GlyphOrientation::Rotated), .direction = PathDirection::Backward, .start_vertex = -1},
      nullptr);
}

// Used for both building and measuring, so that the baseline depth is taken from the very font the
// block gets.
MappedFont SimpleTextFont(const CLegacyImporter& importer, const PictureElement& element, const SimpleTextData& data) {
  const double factor = importer.unit_factor();
  return MapImportFont(importer, {.number = data.font_number,
                                  .height = ScaleLegacyLength(data.font_height, factor),
                                  .width = ScaleLegacyLength(data.font_width, factor),
                                  .style = element.flags,
                                  .escapement = data.escapement});
}

}  // namespace

double SimpleTextBaselineDepth(const CLegacyImporter& importer, const PictureElement& element) {
  const auto* data = element.As<SimpleTextData>();
  if (!data) return 0;
  const MeasuringContext measuring;
  const FontMetrics metrics = GetFontRecordMetrics(SimpleTextFont(importer, element, *data).record, &measuring.state());
  // The metrics are in drawing units and the answer in the element's. A height of 1200 with an
  // internal leading of 200, at a factor of 2, gives 1000 / 2 = 500.
  return (static_cast<double>(metrics.height) - metrics.internal_leading) / importer.unit_factor();
}

RefPtr<CTextBlock> BuildSimpleText(CLegacyImporter& importer, const PictureElement& element) {
  const auto* data = element.As<SimpleTextData>();
  if (!data || !data->text) return nullptr;
  const double factor = importer.unit_factor();
  const MappedFont font = SimpleTextFont(importer, element, *data);

  bool multi_line = false;
  // The callback also finds out whether there are line breaks. A line feed becomes the byte 0x12,
  // a carriage return vanishes and other control bytes become dots, so "a\r\nb" ends as a, 0x12,
  // b.
  const std::string lines = ReplaceControlBytes(*data->text, font.record.charset, [&](char byte) {
    multi_line |= byte == '\n' || byte == '\r';
    return byte == '\n' ? "\x12" : byte == '\r' ? "" : ".";
  });
  // The common case takes the text as stored, with its control bytes unreplaced.
  if (!multi_line && data->line_spacing == 0) return MakeBlock(*data->text, font.record, element.line_colour);

  const ParagraphRecord paragraph{
      .line_spacing = ScaleLegacyLength(data->line_spacing, factor) + TruncateToInt32(font.leading),
      .alignment = LegacyTextAlignment(data->alignment)};
  const RefPtr<CTextBlock> block = MakeBlock(std::nullopt, font.record, element.line_colour, &paragraph);
  // The replaced text is used just for texts with a line break and at least two bytes. A lone line
  // feed goes in as it is.
  block->AppendPendingTextRun(multi_line && data->text->size() >= 2 ? lines : *data->text, block->content.fill.get(),
                              nullptr);
  // The runs are pending until this call, so it comes before the frame is sized.
  block->FlushPendingTextRuns();
  if (multi_line) SetTextBlockFrameSize(*block, {}, paragraph.alignment, TextLayoutKind::Top);
  return block;
}

RefPtr<CTextBlock> BuildLegacyTextBlock(CLegacyImporter& importer, const PictureElement& element) {
  const auto* data = element.As<TextBlockElementData>();
  if (!data || !data->text || data->text->entries.empty()) return nullptr;
  RefPtr<CTextBlock> block = BuildSingleRun(importer, element);
  if (!block) block = BuildTextBlockContent(importer, element);
  // A path text whose path has no points stays a straight block.
  if (block && element.type == ElementType::PathText && !data->path.empty()) {
    LayAlongPath(*block, data->path, importer.unit_factor());
  }
  return block;
}

}  // namespace vrt
