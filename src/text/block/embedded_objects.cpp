/*
 * Places and draws the symbols embedded in text and limits the work that nesting can cause. A
 * floating symbol is set beside its line and takes no room in it; an inline one returns the width
 * it needs. Text inside an embedded symbol shares one running total with the symbols around it:
 * parts and nested glyphs add to it, and it is reset at depth 0 alone.
 */
#include "text/block/embedded_objects.h"

#include <algorithm>

#include "base/checked.h"
#include "render/state/render_scopes.h"
#include "symbols/core/group_symbol.h"
#include "text/block/frame_binding.h"
#include "text/block/glyph_output.h"
#include "text/block/text_block.h"
#include "text/block/text_host.h"

namespace vrt {
namespace {

constexpr int64_t kMaxEmbeddedWork = 50'000;  // glyphs and symbols

// Guarded, like all drawing of symbols, by the drawing lock.
constinit int32_t embedding_depth = 0;
constinit int64_t embedded_work = 0;

// The two parts of a floating symbol's placement code.
enum class FloatingX : int32_t { Left = 0x1, Centre = 0x2, Right = 0x4 };
enum class FloatingY : int32_t { Top = 0x10, Middle = 0x20, Baseline = 0x40 };
constexpr int32_t kFloatingXBits = 0x7, kFloatingYBits = 0x70;
// Comes to 0x22, which the two masks take apart into 0x2 and 0x20.
constexpr int32_t kDefaultFloatingCode = ToNumber(FloatingX::Centre) | ToNumber(FloatingY::Middle);

// Marks the members at every depth, but not the group that is handed in.
void FlagGroupMembersChanged(CSymbol& symbol) {
  CGroupSymbol* group = AsGroupSymbol(&symbol);
  if (!group) return;
  for (const RefPtr<CSymbol>& member : group->children()) {
    member->SetSymbolChanged();
    FlagGroupMembersChanged(*member);
  }
}

IntRect MeasureAnew(CSymbol& symbol) {
  symbol.SetSymbolChanged();
  return symbol.GetSymbolBounds(DrawMask::KeepFill);
}

// The symbol ends where the line starts, whichever of the three the code names.
int64_t FloatingLeft(int32_t code, const ObjectLineBox& line, int64_t width) {
  switch (FloatingX{code & kFloatingXBits}) {
    case FloatingX::Left:
    case FloatingX::Centre:
    case FloatingX::Right: return line.x - width;
  }
  // Reached when the low bits are 0 or name more than one side, as 0x3 does.
  return 0;
}

int64_t FloatingTop(int32_t code, const ObjectLineBox& line, int64_t height) {
  switch (FloatingY{code & kFloatingYBits}) {
    case FloatingY::Top: return line.top;
    // Top 100, baseline 140 and height 20 give 110, which centres the symbol between top and
    // baseline.
    case FloatingY::Middle: return (int64_t{line.baseline} + line.top) / 2 - height / 2;
    case FloatingY::Baseline: return line.baseline;
  }
  return 0;
}

void PlaceFloatingObject(CCharStyle& style, CSymbol& symbol, const ObjectLineBox& line) {
  int32_t& code = style.paragraph.embedded_value_a;
  // `code` is a reference, so the default is written into the style's record and stays there.
  if (code == 0) code = kDefaultFloatingCode;
  IntRect bounds = MeasureAnew(symbol);
  if (bounds.IsEmpty()) bounds = {};
  const int64_t width = int64_t{bounds.right} - bounds.left, height = int64_t{bounds.bottom} - bounds.top;
  const int64_t x = FloatingLeft(code, line, width), y = FloatingTop(code, line, height);
  // With line.x 500, width 60 and embedded_value_b 5, the box runs from 440 to 501 and the symbol
  // goes to 445: the box is one unit larger than the bounds and leaves the offset out.
  style.object_box = {SaturateToInt32(x), SaturateToInt32(y), SaturateToInt32(x + width + 1),
                      SaturateToInt32(y + height + 1)};
  style.object_position = {SaturateToInt32(x + style.paragraph.embedded_value_b), SaturateToInt32(y)};
}

int32_t PlaceInlineObject(CCharStyle& style, const ObjectLineBox& line) {
  style.object_position = {SaturateToInt32(int64_t{line.x} + style.paragraph.embedded_value_b), line.top};
  return style.InlineObjectWidth();
}

}  // namespace

int32_t DrawEmbeddedObject(TextHost& host, CCharStyle& style, const ObjectLineBox& line) {
  const RefPtr<CSymbol> symbol = style.ShownSymbol();
  // Tested before the parts are added, so one symbol may pass the limit: at 49,990 a symbol of 40
  // parts is still drawn, and the next is skipped without taking room.
  if (embedded_work > kMaxEmbeddedWork) return 0;
  // Raised while the symbol is placed and drawn, so that text inside it spends from the total and
  // cannot reset it.
  const ScopedValue depth(embedding_depth, embedding_depth + 1);
  embedded_work += symbol->CountParts();

  int32_t room = 0;
  if (style.embedded.Has(EmbeddedObject::Floating)) {
    PlaceFloatingObject(style, *symbol, line);
  } else {
    room = PlaceInlineObject(style, line);
  }
  symbol->SetTranslationInt(style.object_position);
  // A collector takes glyphs only, and nothing may be painted meanwhile.
  if (host.shape_collector) return room;

  CRenderState& state = *host.render_state;
  FlagGroupMembersChanged(*symbol);
  symbol->Draw(state, {});
  if (TextFrameBinding& binding = *host.owning_block->content.frame_binding; binding.bounds_tracking) {
    const IntRect bounds = MeasureAnew(*symbol);
    if (!bounds.IsEmpty()) AccumulateDrawnBounds(binding, state.MapSymbolRectToDrawing(bounds));
  }
  return room;
}

void ResetEmbeddedTextAllowance() {
  if (embedding_depth == 0) embedded_work = 0;
}

// Glyphs at depth 0 cost nothing. A refused amount stays in the total, so nested calls keep
// failing until the reset.
bool SpendEmbeddedTextAllowance(int64_t glyphs) {
  if (embedding_depth == 0) return true;
  embedded_work += glyphs;
  return embedded_work <= kMaxEmbeddedWork;
}

}  // namespace vrt
