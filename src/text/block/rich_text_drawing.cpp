/*
 * Draws a rich text block in two layers: the filled background, then over it either the lines of
 * the engine's frame or the glyphs along a path. RenderRichTextBlock runs both and needs a
 * TextHostScope, which has tied the block's host to the render state. The layers share the host's
 * fields, and scoped values put temporary changes back on every way out.
 */
#include "text/block/rich_text_drawing.h"

#include "render/shapes/shape_warp.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"
#include "text/block/embedded_objects.h"
#include "text/block/frame_binding.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/path_drawing.h"
#include "text/block/selection_display.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

// In the block's own coordinates, and without pens and shadows.
IntRect MeasureBackground(CTextBlock& block, TextHost& host) {
  const ScopedValue black(host.black_text, true);
  // Only saves the mask: it is put back on return, and `saved()` passes the value from entry to
  // the bounds call.
  const ScopedValue mask(host.draw_mask);
  // The bounds of a symbol are its container's, so they serve only while it has not been moved.
  if (block.content.IsTextOnPath() && block.owner && block.owner->HasIdentityTransform()) {
    block.owner->SetSymbolChanged();
    return block.owner->GetSymbolBounds(DrawMask::KeepFill);
  }
  const MeasuringContext measuring;
  const ScopedEmptyTransformStack own_space(measuring.state());
  return block.GetTextBlockBounds(measuring.state(), BoundsMode::Mode1, mask.saved());
}

// Text in a shape must have its frame geometry set; the outline is flattened and then mapped.
// Other text gets a rectangle around its bounds, and a Null fill skips that measuring. An empty
// list means that there is nothing to paint.
ShapeList BackgroundShapes(CTextBlock& block, TextHost& host, const CFill& fill) {
  const TextContent& content = block.content;
  ShapeList shapes;
  if (content.IsTextInShape()) {
    shapes = ShapesOfFrameGeometry(*content.frame_geometry);
    FlattenShapeList(shapes, true);
    MapShapeListThroughEntry(shapes, content.frame_transform, true, false);
  } else if (fill.type() != FillType::Null) {
    const IntRect bounds = MeasureBackground(block, host);
    if (!bounds.IsEmpty()) shapes.push_back(InitRectShape(ShapeKind::Rectangle, bounds));
  }
  return shapes;
}

void DrawBackground(const TextHostScope& scope) {
  CTextBlock& block = scope.block();
  const CFill* fill = GetLinkedBackgroundFill(block);
  const bool warped = block.owner && block.owner->GetTransform().HasWarps();
  // The binding is used unchecked here, so RenderRichTextBlock has to test it before calling.
  if (!fill || warped || scope.host().shape_collector || block.content.frame_binding->bounds_tracking) return;

  ShapeList shapes = BackgroundShapes(block, scope.host(), *fill);
  if (shapes.empty()) return;
  const ScopedFill background(scope.state(), *fill);
  const ScopedPen no_outline(scope.state(), StockNullPen());
  scope.state().RenderShapeList(shapes);
}

// The highlight is an inversion of what is on the screen, so it is taken off before the text
// changes beneath it and put back afterwards. An empty story counts as drawn and leaves the
// highlight alone.
bool DrawFrameText(TextHost& host, TextFrameRecord& record) {
  const TlResult<TlParagraph*> story = TlGetFrameStory(host.context(), record.engine_frame);
  if (!story.ok()) return false;
  if (TlGetParagraphsLength(story.value) == 0) return true;
  HideSelectionHighlight(host);
  TlDrawFrame(host.context(), record.engine_frame, &record.frame_rect);
  if (host.last_glyph_run_result) ShowSelectionHighlight(host);
  return true;
}

}  // namespace

// The host has to be obtained before the two scoped values, which refer to its fields; the order
// of the members in the class ensures this.
TextHostScope::TextHostScope(CRenderState& state, CTextBlock& block)
    : state_(state),
      block_(block),
      host_(block.EnsureHost()),
      host_state_(host_.render_state, &state),
      host_block_(host_.owning_block, &block) {}

bool RenderRichTextBlock(const TextHostScope& scope, bool counted) {
  TextHost& host = scope.host();
  TextContent& content = scope.block().content;
  host.last_glyph_run_result = true;
  ResetEmbeddedTextAllowance();
  if (!content.frame_binding) return false;
  TextFrameBinding& binding = *content.frame_binding;

  const bool collects_text_in_shape = host.shape_collector && content.IsTextInShape();
  // The bool adds 1 or 0 to the count: from 0 it becomes 1 when `counted`, but stays 0 while
  // shapes are collected from text in a shape.
  const ScopedValue own_coordinates(host.own_coordinates, host.own_coordinates + (counted && !collects_text_in_shape));
  DrawBackground(scope);

  // The exclusive or puts Bounds in exactly one of the two sets: in the first when bounds are
  // tracked, in the second when not.
  const RenderOutputFlags measured = RenderOutputFlags().With(RenderOutput::Bounds, binding.bounds_tracking);
  const ScopedOutputFlags flags(scope.state(), measured, measured ^ RenderOutput::Bounds);
  // While selection draws are pending the earlier bounds are kept. Each drawing on a path uses up
  // one of them below, even if it fails.
  if (binding.bounds_tracking && content.path.selection_draws == 0) binding.drawn_bounds = kEmptyIntRect;
  if (!content.IsTextOnPath()) return DrawFrameText(host, binding.record);

  const bool drawn = DrawTextOnPath(scope);
  if (content.path.selection_draws > 0) --content.path.selection_draws;
  return drawn;
}

}  // namespace vrt
