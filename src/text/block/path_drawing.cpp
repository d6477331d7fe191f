/*
 * Draws a block's text glyph by glyph along a path, and later inverts the selection or shows the
 * caret on the same glyphs. Drawing first measures advances and ascents, then has the path layout
 * turn the advances into one matrix per glyph, outputs the glyphs, and stores matrices, advances
 * and offsets in the block's content. The highlight reads that stored placement instead of
 * computing it again, so it fits the last drawing and not changes made since. With no stored
 * glyphs, it lays out a single glyph without width to find a place for the caret.
 */
#include "text/block/path_drawing.h"

#include <algorithm>

#include "base/checked.h"
#include "render/state/drawing.h"
#include "text/block/embedded_objects.h"
#include "text/block/frame_binding.h"
#include "text/block/glyph_output.h"
#include "text/block/measuring.h"
#include "text/block/rich_text_drawing.h"
#include "text/block/selection_display.h"
#include "text/block/text_exchange.h"
#include "text/block/text_host.h"
#include "text/fonts/charsets.h"
#include "textengine/selection.h"

namespace vrt {
namespace {

// Under any of these the glyphs keep the current pen, shadow and fill.
constexpr DrawFlags kKeepsCurrentAttributes = DrawMask::KeepPen | DrawMask::KeepLineEnd | DrawMask::KeepShadow |
                                              DrawMask::KeepFill | DrawMask::BlackText | DrawMask::Reserved |
                                              DrawMask::BitmapFrames | DrawMask::ObjectFrames | DrawMask::Hidden;

// `index` and `size` count bytes, and `size` is 2 for a double-byte character. The style is
// borrowed and not owned here.
struct PathGlyph {
  size_t index;  // in the text
  size_t size;
  const CCharStyle* style;
};

// One entry for each glyph in all three lists.
struct MeasuredGlyphs {
  std::vector<PathGlyph> glyphs;
  std::vector<int32_t> advances;
  std::vector<IntPoint> offsets;  // from the glyph's place on the path to the top left corner of its cell
};

// The cast matters where char is signed: bytes from 0x80 up, such as lead bytes, would otherwise
// be negative and count as control characters.
bool IsControlByte(char byte) { return static_cast<uint8_t>(byte) < ' ' || byte == 0x7F; }

// The style of the last run that starts at or before the glyph; runs count characters, not bytes.
const CCharStyle* StyleOfGlyph(const TlRunList& runs, size_t glyph) {
  if (runs.empty()) return nullptr;
  // The search starts at the second run, so there is always a run before the result. With runs at
  // 0, 5 and 9, glyph 5 finds the run at 9 and steps back to the one at 5; glyph 4 gets the run at
  // 0.
  const auto after =
      std::ranges::upper_bound(runs.begin() + 1, runs.end(), SaturateToInt32(glyph), {}, &TlRunEntry::position);
  return AsCharStyle(std::prev(after)->value);
}

int32_t CellOffset(const TextPath& path, int64_t ascent, int64_t largest_ascent, int64_t largest_descent) {
  // The result is the y of the cell's top relative to the path, with y downwards. For ascent 12,
  // largest ascent 15 and largest descent 4, Above gives -16, so the baseline lies 4 over the path
  // and the deepest descent just reaches it. Below gives 3, which puts all baselines 15 under the
  // path. Baseline gives -12. Offset scales with the glyph's own ascent: code 100 is the same as
  // Baseline, 50 gives -6, and 0 hangs the cell from the path.
  switch (path.side_in_use) {
    case PathSide::Above: return SaturateToInt32(-(ascent + largest_descent));
    case PathSide::Below: return SaturateToInt32(largest_ascent - ascent);
    case PathSide::Baseline: return SaturateToInt32(-ascent);
    case PathSide::Offset: return SaturateToInt32(path.offset_code * ascent / -100);
  }
  return static_cast<int32_t>(ascent);
}

// Control characters become spaces in `text`. None when a glyph has no style, or there are too many to place.
std::optional<MeasuredGlyphs> MeasureGlyphs(AttributedStringEx& text, const TextPath& path) {
  MeasuredGlyphs measured;
  int32_t largest_ascent = 0, largest_descent = 0;
  for (size_t index = 0; index < text.text.size();) {
    // The number of glyphs so far is the character position that the runs count in; `index` would
    // be wrong after a double-byte character.
    const CCharStyle* style = StyleOfGlyph(text.runs, measured.glyphs.size());
    if (!style || measured.glyphs.size() == kMaxPathGlyphs) return std::nullopt;
    const FontMetrics metrics = GetFontRecordMetrics(style->font);
    largest_ascent = std::max(largest_ascent, metrics.ascent);
    largest_descent = std::max(largest_descent, metrics.descent);

    const size_t size = FirstCharacter(std::string_view(text.text).substr(index), IsDbcsCharset(metrics.charset)).size;
    int64_t advance = 0;
    // `values` holds a width for each byte, so a double-byte glyph adds up two of them. A control
    // byte counts with the width of a space in the glyph's own font.
    for (size_t byte = index; byte < index + size; ++byte) {
      advance += IsControlByte(text.text[byte]) ? GetCharAdvance(kTlSpace, style->font).width : text.values[byte];
    }
    if (IsControlByte(text.text[index])) text.text[index] = ' ';
    measured.glyphs.push_back({index, size, style});
    measured.advances.push_back(SaturateToInt32(advance));
    // For now y holds the glyph's ascent. The final offset needs the largest ascent and descent of
    // the whole text, so it is worked out after the loop.
    measured.offsets.push_back({0, metrics.ascent});
    index += size;
  }
  for (IntPoint& offset : measured.offsets) offset.y = CellOffset(path, offset.y, largest_ascent, largest_descent);
  return measured;
}

// While the user types at the end of the text, what is on the screen already need not be drawn again.
bool IsAppending(TextHost& host, const TextPath& path, size_t text_length) {
  if (path.selection_draws == 0 || !host.selection) return false;
  const TlResult<TlSelectionInfo> ends = TlGetSelectionPositions(host.context(), *host.selection);
  // Both ends must be at the end of the text, which means a caret there and no selected
  // characters. If the positions cannot be had, everything is drawn.
  return ends.ok() && std::cmp_equal(ends.value.anchor.offset, text_length) &&
         std::cmp_equal(ends.value.active.offset, text_length);
}

void ApplyGlyphStyle(CRenderState& state, const CCharStyle& style, DrawFlags mask) {
  state.font = style.font;
  if (mask.HasAny(kKeepsCurrentAttributes)) return;
  state.SetCurrentPen(style.pen.get());
  state.SetCurrentShadow(style.shadow.get());
  state.SetCurrentFill(style.fill.get());
}

bool OutputGlyph(TextHost& host, std::string_view bytes, const CCharStyle& style) {
  // With a collector the glyph's outlines go there and nothing is drawn; this counts as success.
  if (!host.shape_collector) return DrawString(*host.render_state, {}, bytes, {}, style.background_fill.get());
  StringToOutlines(*host.render_state, *host.shape_collector, {}, bytes, {}, host.outline_mode);
  return true;
}

bool DrawGlyphs(const TextHostScope& scope, std::string_view text, const MeasuredGlyphs& measured,
                std::span<const Transform> matrices) {
  TextHost& host = scope.host();
  CRenderState& state = scope.state();
  TextFrameBinding& binding = *scope.block().content.frame_binding;
  const bool appending = IsAppending(host, scope.block().content.path, text.size());
  const ScopedFrameTransform frame_transform(host, binding.record.engine_frame);
  const ScopedAttributes attributes(state);
  const ScopedValue font(state.font);
  // The callback is off while the glyphs are output and is put back on return.
  const ScopedValue uninterrupted(state.continue_callback, nullptr);

  // Stays true when every glyph is skipped as already drawn.
  bool drawn = true;
  for (size_t i = 0; i < measured.glyphs.size(); ++i) {
    const PathGlyph& glyph = measured.glyphs[i];
    const auto index = static_cast<int32_t>(glyph.index);
    // path_glyphs_drawn is the byte index of the last glyph output while appending. After "abc" it
    // is 2, so a typed "d" at index 3 is the only one drawn. The value 0 skips nothing, so the
    // first glyph is drawn again until a later one has followed.
    if (appending && host.path_glyphs_drawn != 0 && index <= host.path_glyphs_drawn) continue;
    if (appending) host.path_glyphs_drawn = index;

    // The offset turns with the glyph but is not translated, and moves only this local transform.
    // The matrix itself keeps the point on the path, because matrices and offsets are stored
    // separately afterwards.
    const IntPoint offset = TransformVector(matrices[i], measured.offsets[i]);
    const ScopedTransform place(state, Transform(matrices[i], matrices[i].dx + offset.x, matrices[i].dy + offset.y));
    ApplyGlyphStyle(state, *glyph.style, host.draw_mask);
    drawn = OutputGlyph(host, text.substr(glyph.index, glyph.size), *glyph.style);
    if (binding.bounds_tracking && !host.shape_collector && text[glyph.index] != ' ') {
      // An all-zero rectangle stands for nothing drawn yet and is exchanged for the empty one
      // before the first glyph is added. Spaces do not count towards the bounds.
      if (binding.drawn_bounds == IntRect{}) binding.drawn_bounds = kEmptyIntRect;
      AccumulateDrawnBounds(binding, state.output_bounds);
    }
  }
  return drawn;
}

// Finds the corners of glyphs as they were last drawn.
class GlyphCorners {
 public:
  // Holds a reference to the block's path, so the block must outlive this object. Glyph numbers
  // must be below the number of stored matrices; they are not checked.
  GlyphCorners(const CTextBlock& block, int32_t default_height)
      : path_(block.content.path), runs_(GetContentStringEx(block).runs), default_height_(default_height) {}

  IntPoint Start(size_t glyph) const { return At(glyph, {}); }
  IntPoint End(size_t glyph) const { return At(glyph, {path_.glyph_advances[glyph], 0}); }
  IntPoint AboveStart(size_t glyph) const { return At(glyph, {0, -GetGlyphFontHeight(glyph)}); }
  IntPoint AboveEnd(size_t glyph) const { return At(glyph, {path_.glyph_advances[glyph], -GetGlyphFontHeight(glyph)}); }

 private:
  IntPoint At(size_t glyph, IntPoint point) const { return TransformPoint(path_.glyph_matrices[glyph], point); }
  // The height is that of the glyph's font record, not of its measured cell. The default steps in
  // when there is no style or the height is 0.
  int32_t GetGlyphFontHeight(size_t glyph) const {
    const CCharStyle* style = StyleOfGlyph(runs_, glyph);
    return style && style->font.height != 0 ? style->font.height : default_height_;
  }

  const TextPath& path_;
  const TlRunList runs_;
  const int32_t default_height_;
};

void DrawCaretLine(TextHost& host, IntPoint from, IntPoint to) {
  DrawHighlightShape(host, HighlightShape::Line, {from.x, from.y, to.x, to.y}, host.owning_block->engine_frame());
}

// Where the first glyph would stand.
void DrawCaretWithoutGlyphs(TextHost& host, const TextPath& path, int32_t height) {
  // A copy, so that the single advance of 0 does not replace the advances of the block's own
  // layout.
  TextPathLayout layout = *path.layout;
  const int32_t no_advance = 0;
  layout.SetGlyphAdvances({&no_advance, 1});
  const std::optional<std::vector<Transform>> matrices = layout.ComputeGlyphMatrices();
  if (!matrices) return;
  const IntPoint far_end{0, path.orientation == PathOrientation::Forward ? height : -height};
  DrawCaretLine(host, TransformPoint(matrices->front(), {}), TransformPoint(matrices->front(), far_end));
}

// Around the glyphs [first, end).
PointBuffer OutlineGlyphs(const GlyphCorners& corners, size_t first, size_t end, bool reaches_last_glyph) {
  PointBuffer points;
  // Along the path on the way out and over the tops on the way back, which makes one closed shape.
  // Glyphs 2 and 3 give the lower corners of 2, then 3, then the upper corners of 3, then 2. The
  // range must not be empty.
  for (size_t i = first; i < end; ++i) points.insert(points.end(), {corners.Start(i), corners.End(i)});
  if (reaches_last_glyph) points.insert(points.end(), {corners.End(end - 1), corners.AboveEnd(end - 1)});
  for (size_t i = end; i-- > first;) points.insert(points.end(), {corners.AboveEnd(i), corners.AboveStart(i)});
  return points;
}

}  // namespace

bool DrawTextOnPath(const TextHostScope& scope) {
  TextContent& content = scope.block().content;
  AttributedStringEx text = GetContentStringEx(scope.block());
  if (text.text.empty() || !SpendEmbeddedTextAllowance(std::ssize(text.text))) return true;
  std::optional<MeasuredGlyphs> measured = MeasureGlyphs(text, content.path);
  if (!measured) return false;

  TextPathLayout& layout = *content.path.layout;
  // The placement must be set before the advances, because its mode decides which anchor or
  // spacing they yield. The baseline offset is 0 since the vertical shift is already in the
  // measured offsets.
  layout.placement = content.path.placement;
  layout.baseline_offset = 0;
  layout.SetGlyphAdvances(measured->advances);
  std::optional<std::vector<Transform>> matrices = layout.ComputeGlyphMatrices();
  if (!matrices) return false;

  const bool drawn = DrawGlyphs(scope, text.text, *measured, *matrices);
  // Comes last because it moves the matrices and advances that the drawing reads. The placement is
  // stored even if the output failed.
  StorePathGlyphPlacement(content, std::move(*matrices), std::move(measured->advances), measured->offsets);
  return drawn;
}

void DrawPathSelectionHighlight(TextHost& host, int32_t caret_height) {
  const CTextBlock& block = *host.owning_block;
  const TextPath& path = block.content.path;
  if (!host.selection || !host.render_state || !path.layout) return;
  const size_t count = path.glyph_matrices.size();
  if (count == 0) return DrawCaretWithoutGlyphs(host, path, caret_height);

  TlSelection selection = *host.selection;
  NormaliseSelection(selection);
  const CharPositions ends = ExcludeFieldCodesFromPositions(host, {selection.anchor.offset, selection.active.offset});
  // `first` is limited to the count before it serves as the lower bound of the clamp, which needs
  // its bounds in order. With 5 glyphs, the positions 3 and 9 become 3 and 5.
  const size_t first = std::min<size_t>(ends.first, count), end = std::clamp<size_t>(ends.second, first, count);
  const GlyphCorners corners(block, caret_height);
  if (first < end) {
    const ScopedFrameTransform transform(host, block.engine_frame());
    DrawInvertedPolygon(*host.render_state, OutlineGlyphs(corners, first, end, end == count), true);
  } else if (first == 0) {
    DrawCaretLine(host, corners.Start(0), corners.AboveStart(0));
  } else {
    // A caret after other glyphs stands at the end of the one before it: position 3 uses the end
    // of glyph 2.
    DrawCaretLine(host, corners.End(first - 1), corners.AboveEnd(first - 1));
  }
}

}  // namespace vrt
