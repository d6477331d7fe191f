/*
 * Shows a text host's selection by inverting areas that the engine reports one at a time through a
 * callback. As inverting twice restores the picture, the HighlightShown flag must match what is on
 * the screen, and showing and hiding both go through SetHighlightShown. A relayout is bracketed by
 * SaveSelectionForRelayout and RestoreSelectionAfterRelayout. The remaining functions compare and
 * order the selection's ends, and convert character positions to count or leave out kerning codes.
 */
#include "text/block/selection_display.h"

#include <algorithm>
#include <tuple>

#include "base/checked.h"
#include "geometry/point_math.h"
#include "render/state/drawing.h"
#include "text/block/glyph_output.h"
#include "text/block/path_drawing.h"
#include "text/block/text_block.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

bool CanHighlight(const TextHost& host) { return host.window && host.render_state; }

// Turns a position and size into two corners, saturating at the int32 limits: an area at (2, 3),
// 10 wide and 5 high, from origin (100, 200) gives (102, 203) to (112, 208).
IntRect MoveArea(const TlRect& area, IntPoint origin) {
  const IntPoint first = AddSaturated(origin, {area.x, area.y}), last = AddSaturated(first, {area.width, area.height});
  return {first.x, first.y, last.x, last.y};
}

TlStatus SetHighlightShown(TextHost& host, bool shown, SelectionAreaCallback& callback) {
  if (!host.selection || host.flags.Has(TextHostFlag::HighlightShown) == shown) return TlStatus::Ok;
  const TlHighlightCallback invert = HighlightCallbackOf(host, callback);
  const TlStatus status = (shown ? TlShowSelection : TlHideSelection)(host.context(), *host.selection, invert);
  // The flag changes even when the engine reports a failure; the caller learns of that only from
  // the status.
  host.flags.Set(TextHostFlag::HighlightShown, shown);
  return status;
}

bool IsKerning(const TlTextElement& element) { return TlIsValueChar(element.code); }

// Counts the characters that are not kerning codes until `position` is reached. In A, kerning, B,
// position 2 is met at index 2 and gives 3. Zero and negative positions never match and come back
// unchanged.
int32_t MapVisibleCharPosition(const TlParagraph& paragraph, int32_t position) {
  int32_t visible = 0;
  for (int32_t index = 0; index < paragraph.length(); ++index) {
    if (!IsKerning(paragraph.text[index]) && ++visible == position) return index + 1;
  }
  return position;
}

// The clamp limits only the range that is counted, not the result. In A, kerning, B, offset 3
// becomes 2, and an offset of -1 stays -1.
int32_t ExcludeFieldCodes(const TlParagraph& paragraph, int32_t offset) {
  const auto before = paragraph.characters().first(std::clamp(offset, 0, paragraph.length()));
  return offset - static_cast<int32_t>(std::ranges::count_if(before, IsKerning));
}

}  // namespace

void DrawSelectionArea(TextHost& host, const TlRect& area, IntPoint origin, const TlTextFrame& frame) {
  if (!CanHighlight(host)) return;
  if (host.owning_block && host.owning_block->content.IsTextOnPath())
    return DrawPathSelectionHighlight(host, area.height);

  IntRect rect = MoveArea(area, origin);
  const bool is_caret = area.width <= 1 || area.height < 2;
  // Noted for every area, even when the selection is not active and nothing is drawn.
  host.caret_point = rect.TopLeft();
  if (host.flags.Has(TextHostFlag::SelectionActive)) {
    const bool is_block = is_caret && host.flags.Has(TextHostFlag::Overwrite);
    // In overwrite mode the caret is a block, wider by a quarter of its height: with height 20 a
    // right edge of 100 becomes 105. The sum is made in 64 bits so that it cannot overflow before
    // it is saturated.
    if (is_block) rect.right = SaturateToInt32(int64_t{rect.right} + area.height / 4);
    DrawHighlightShape(host, is_caret && !is_block ? HighlightShape::Line : HighlightShape::Rectangle, rect, &frame);
  }
  if (!is_caret) return;
  // This has to follow the drawing, which replaces the caret line. The line is then made at least
  // one unit wide and high.
  IntRect& line = host.caret_line;
  if (line.right <= line.left) ++line.right;
  if (line.bottom <= line.top) ++line.bottom;
}

void AccumulateHighlightBounds(TextHost& host, const TlRect& area, IntPoint origin, const TlTextFrame&) {
  IntRect rect = MoveArea(area, origin);
  // Widened by one so that a caret of width 0 still adds an area to the union.
  if (area.width < 2) rect.right = SaturateToInt32(int64_t{rect.right} + 1);
  host.highlight_bounds = UnionIntRect(host.highlight_bounds, rect);
}

// The callback holds references, so the host and the function must outlive it. The engine's host
// data must point to an IntRect or be null, which puts the origin at (0, 0).
TlHighlightCallback HighlightCallbackOf(TextHost& host, SelectionAreaCallback& callback) {
  return [&host, &callback](const TlRect& area, TlHostData frame_rect, const TlTextFrame& frame) {
    callback(host, area, frame_rect ? static_cast<const IntRect*>(frame_rect)->TopLeft() : IntPoint{}, frame);
  };
}

TlStatus ShowSelectionHighlight(TextHost& host, SelectionAreaCallback& callback) {
  return SetHighlightShown(host, true, callback);
}

TlStatus HideSelectionHighlight(TextHost& host, SelectionAreaCallback& callback) {
  return SetHighlightShown(host, false, callback);
}

void DrawHighlightShape(TextHost& host, HighlightShape shape, const IntRect& rect, const TlTextFrame* frame) {
  if (!CanHighlight(host)) return;
  CRenderState& state = *host.render_state;
  const ScopedFrameTransform transform(host, frame);
  // Returns before the caret line is set, so a rectangle leaves the earlier one in place.
  if (shape == HighlightShape::Rectangle) return DrawInvertedRect(state, rect);

  const IntPoint ends[] = {rect.TopLeft(), rect.BottomRight()};
  DrawInvertedPolygon(state, ends, false);
  // Mapped while the frame's transform is still in force, as the scope ends with this function.
  // Plain output keeps the untransformed rectangle.
  host.caret_line = TransformRect(host.plain_output ? kIdentityTransform : state.TopTransformEntry().transform, rect);
}

std::optional<TlSelectionInfo> SaveSelectionForRelayout(TextHost& host, const TlTextFrame* frame) {
  // Comes before every check, so the highlight is taken off at its old place even when no ends can
  // be saved.
  HideSelectionHighlight(host);
  if (!host.selection || !TlGetFrameStory(host.context(), frame).value) return std::nullopt;
  const TlResult<TlSelectionInfo> ends = TlGetSelectionPositions(host.context(), *host.selection);
  return ends.ok() ? std::optional(ends.value) : std::nullopt;
}

bool RestoreSelectionAfterRelayout(TextHost& host, const std::optional<TlSelectionInfo>& saved) {
  // The saved story may have left the context during the relayout, so it is looked up before a
  // selection is made from it. Without one, the call to show below does nothing.
  const bool restorable = host.selection && saved && TlIsObjectOfContext(host.context(), saved->anchor.story);
  host.selection = restorable ? TlMakeSelection(host.context(), saved->anchor, saved->active) : nullptr;
  ShowSelectionHighlight(host);
  return host.selection != nullptr;
}

void NotifyTextAreaChanged(TextHost& host) { host.path_glyphs_drawn = 0; }

// Leaves `at_line_end` out, so two ends at the same offset on either side of a line break count as
// collapsed.
bool IsSelectionCollapsed(const TlSelection* selection) {
  const auto place = [](const TlTextPosition& end) { return std::tie(end.frame, end.paragraph, end.offset); };
  return selection && place(selection->anchor) == place(selection->active);
}

// At equal offsets, an end that belongs to the end of a line sorts before one at the start of the
// next, because false is less than true. Equal ends count as ordered.
bool IsSelectionOrdered(const TlSelection& selection) {
  const auto place = [](const TlTextPosition& end) {
    return std::tuple(end.paragraph_number, end.offset, !end.at_line_end);
  };
  return place(selection.anchor) <= place(selection.active);
}

void NormaliseSelection(TlSelection& selection) {
  if (!IsSelectionOrdered(selection)) std::swap(selection.anchor, selection.active);
  for (TlTextPosition* end : {&selection.anchor, &selection.active}) {
    end->paragraph_number = std::max(end->paragraph_number, 0);
    end->offset = std::max(end->offset, 0);
  }
}

CharPositions MapVisibleCharPositions(const TlParagraph& paragraph, CharPositions positions) {
  return {MapVisibleCharPosition(paragraph, positions.first), MapVisibleCharPosition(paragraph, positions.second)};
}

// Without an owning block or a story the offsets come back unchanged.
CharPositions ExcludeFieldCodesFromPositions(TextHost& host, CharPositions offsets) {
  const TlParagraph* story = host.owning_block ? host.owning_block->story() : nullptr;
  if (!story) return offsets;
  return {ExcludeFieldCodes(*story, offsets.first), ExcludeFieldCodes(*story, offsets.second)};
}

}  // namespace vrt
