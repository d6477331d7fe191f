// Drawing and measuring a text block.
#include <vector>

#include "base/checked.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/saved_attributes.h"
#include "text/block/embedded_objects.h"
#include "text/block/frame_binding.h"
#include "text/block/kept_selection.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/rich_text_drawing.h"
#include "text/block/text_block.h"
#include "text/block/text_characters.h"
#include "text/fonts/font_realisation.h"
#include "text/fonts/string_output.h"
#include "textengine/story.h"

namespace vrt {
namespace {

// Text can hold symbols that hold text, and each level multiplies the work. Deeper rich text is not drawn.
constexpr int kMaxRichTextNesting = 3;
// Counts the rich text drawings now open on this thread; DrawRichText raises it for its own
// duration.
thread_local int rich_text_nesting = 0;

// Drawing and outlining both start from this, so glyphs stand at the same places in either.
struct PlainLayout {
  IntPoint origin;
  int32_t ascent = 0;             // from the origin down to the baseline
  IntSize extent;                 // measured only where it is needed
  std::vector<int32_t> advances;  // a character's stands at its last byte
};

// Measures in a context of its own, so the state being drawn to is neither used nor changed.
PlainLayout LayOutPlainText(const TextContent& content, bool has_background) {
  const MeasuringContext measuring;
  CRenderState& state = measuring.state();
  const FontRecord& font = content.FontOrStock();
  const FontMetrics metrics = GetFontRecordMetrics(font, &state);

  PlainLayout layout;
  layout.advances.reserve(content.text.size());
  ForEachCharacter(content.text, metrics.charset, [&](TlCode code, size_t size) {
    // Gives the character as many entries as it has bytes, all zero but the last. A single-byte
    // character 10 wide followed by a double-byte one 20 wide gives 10, 0, 20.
    layout.advances.resize(layout.advances.size() + size);
    layout.advances.back() = GetCharAdvance(code, font, &state).width;
  });

  // The shift is counted in halves of the extent, so one formula serves all cases: for a width of
  // 100, centred text moves left by 50 and end-aligned text by 100.
  const int halves_left = content.plain_alignment == TextAlignment::Centre ? 1
                          : IsEndAligned(content.plain_alignment)          ? 2
                                                                           : 0;
  const int halves_up = content.layout_kind == TextLayoutKind::Centre   ? 1
                        : content.layout_kind == TextLayoutKind::Bottom ? 2
                                                                        : 0;
  // Otherwise the extent stays zero, which is harmless below because it would be multiplied by
  // zero halves.
  if (has_background || halves_left != 0 || halves_up != 0) {
    const ScopedValue measured_font(state.font, font);
    const ScopedOutputFlags unmapped(state, RenderOutput::DeviceCoordinates);
    layout.extent = GetTextExtent(state, content.text);
  }
  // Worked in 64 bits and clamped at the end, so an anchor near the limits of the range cannot
  // wrap round.
  int64_t y = content.anchor.y - int64_t{layout.extent.height} * halves_up / 2;
  if (content.origin_mode == TextOriginMode::FromMetrics) {
    // With a height of 20, an ascent of 15 and an internal leading of 3 the text moves down by 2.
    y += int64_t{metrics.height} - metrics.ascent - metrics.internal_leading;
  }
  layout.origin = {SaturateToInt32(content.anchor.x - int64_t{layout.extent.width} * halves_left / 2),
                   SaturateToInt32(y)};
  layout.ascent = metrics.ascent;
  return layout;
}

// Relies on the extent, which LayOutPlainText measures because it was told of a background. The
// null pen keeps an outline off the rectangle.
void DrawPlainBackground(CRenderState& state, const PlainLayout& layout, const CFill& fill) {
  if (fill.type() == FillType::Null) return;
  const ScopedAttributes attributes(state, StockNullPen(), fill);
  const auto [x, y] = layout.origin;
  DrawRectShape(state, {x, y, SaturateToInt32(int64_t{x} + layout.extent.width),
                        SaturateToInt32(int64_t{y} + layout.extent.height)});
}

BorrowedAttributes PlainAttributes(const TextContent& content) {
  return {.pen = content.pen.get(),
          .fill = content.fill.get(),
          .shadow = content.shadow.get(),
          .font = &content.FontOrStock()};
}

bool DrawPlainText(const TextContent& content, CRenderState& state, DrawFlags mask) {
  // Text beyond the allowance is left out, but the answer is true so that the rest of the drawing
  // goes on.
  if (!SpendEmbeddedTextAllowance(std::ssize(content.text))) return true;
  const CFill* background = content.background_fill.get();
  const PlainLayout layout = LayOutPlainText(content, background != nullptr);
  // Painted before the symbol's attributes are applied, so the text lies on top of it.
  if (background) DrawPlainBackground(state, layout, *background);
  SavedAttributes saved(state);
  saved.ApplySymbolAttributes(PlainAttributes(content), mask);
  // The string is drawn without the callback, which returns when the scope ends.
  const ScopedValue uninterrupted(state.continue_callback, nullptr);
  return DrawString(state, layout.origin, content.text, layout.advances, background, GlyphRotation::ByEscapement,
                    layout.ascent);
}

bool DrawRichText(CTextBlock& block, CRenderState& state, DrawFlags mask) {
  // At the limit the block is skipped with true, as false would stop the whole drawing.
  if (rich_text_nesting == kMaxRichTextNesting) return true;
  const ScopedValue nested(rich_text_nesting, rich_text_nesting + 1);
  // The chain's layout has to be complete before one member's frame is drawn.
  if (block.chain) block.chain->FinishLayout();
  TextHost& host = *block.host;
  // The selection ends are read before the next line can clear the selection. They are kept for
  // device output only.
  const auto selection = state.output_flags.Has(RenderOutput::Device) ? GetSelectionEnds(host) : std::nullopt;
  if (!block.content.IsTextOnPath() || block.content.path.selection_draws <= 0) host.selection = nullptr;

  const TextHostScope scope(state, block);
  const ScopedValue draw_mask(host.draw_mask, mask);
  const bool drawn = RenderRichTextBlock(scope, /*counted=*/true);
  if (host.last_glyph_run_result) PutSelectionBack(host, selection);
  return drawn;
}

IntRect MeasureFrameGeometry(const TextContent& content, CRenderState& state, BoundsMode mode, DrawFlags mask) {
  const ScopedTransform frame(state, content.frame_transform);
  return content.frame_geometry->GetBounds(state, mode, mask);
}

IntRect MeasureStory(CTextBlock& block, CRenderState& state, BoundsMode mode, DrawFlags mask) {
  // An empty story has no bounds, and is not drawn to find that out.
  if (TlGetParagraphsLength(block.story()) == 0) return kEmptyIntRect;
  TextFrameBinding& binding = *block.content.frame_binding;
  // The story is measured by drawing it with these switches on; the binding gathers the bounds as
  // the drawing runs, and both switches return to their old values.
  const ScopedValue tracking(binding.bounds_tracking, true);
  const ScopedValue measuring(binding.measuring, true);
  binding.measuring_value = ToNumber(mode);
  // DrawRichText may clear the host's selection, so it is taken out first and put back afterwards.
  const auto selection = TakeSelection(*block.host);
  block.DrawTextBlock(state, mask);
  PutSelectionBack(*block.host, selection);
  return binding.drawn_bounds;
}

}  // namespace

bool CTextBlock::DrawTextBlock(CRenderState& state, DrawFlags mask) {
  return content.plain ? DrawPlainText(content, state, mask) : DrawRichText(*this, state, mask);
}

// Plain text is measured by drawing it, with the bounds gathered in the state. Text in a shape
// counts as its outline, and its story is drawn as well only if a listed style has a floating
// symbol.
IntRect CTextBlock::GetTextBlockBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  const ScopedOutputFlags measuring(state, RenderOutput::Bounds, RenderOutput::Device);
  if (content.plain) {
    DrawTextBlock(state, mask);
    return state.output_bounds;
  }
  if (!content.IsTextInShape()) return MeasureStory(*this, state, mode, mask);
  const IntRect text = content.HasEmbeddedObjectStyle() ? MeasureStory(*this, state, mode, mask) : kEmptyIntRect;
  return UnionIntRect(text, MeasureFrameGeometry(content, state, mode, mask));
}

bool CTextBlock::CollectTextBlockShapes(CRenderState& state, ShapeList& out, OutlineFormat format) {
  if (!content.plain) {
    // Rich text takes the normal drawing path, nesting limit included; the collector set on the
    // host turns its glyphs into outlines for as long as the scope lasts.
    const ScopedValue collector(host->shape_collector, &out);
    const ScopedValue outline_mode(host->outline_mode, format);
    return DrawTextBlock(state, {});
  }
  // The background adds no outline, so no extent is asked for on its account.
  const PlainLayout layout = LayOutPlainText(content, false);
  SavedAttributes saved(state);
  saved.ApplySymbolAttributes(PlainAttributes(content), {});
  StringToOutlines(state, out, layout.origin, content.text, layout.advances, format);
  return true;
}

}  // namespace vrt
