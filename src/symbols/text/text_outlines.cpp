/*
 * Gathers a text block's contours as bezier outlines, groups them into figures and joins the
 * figures into one shape symbol that takes the text's pen and fill. Collecting runs under the
 * drawing lock and on an empty transform stack, so the symbol's transform is put on afterwards. A
 * missing block, a failure or a text without contours gives null.
 */
#include "symbols/text/text_outlines.h"

#include <utility>
#include <vector>

#include "base/handler_registry.h"
#include "render/state/render_state.h"
#include "symbols/core/drawing_lock.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/path_geometry.h"
#include "symbols/shapes/shape_symbol.h"
#include "text/block/linked_text.h"

namespace vrt {
namespace {

// Empty after a failure.
ShapeList CollectContours(CTextBlock& block) {
  const ScopedDrawingLock lock;
  CRenderState* state = GetSharedRenderState();
  if (!state) return {};
  // The shared state may be in the middle of measuring whatever holds the text.
  const ScopedEmptyTransformStack own_space(*state);
  ShapeList contours;
  if (!block.CollectTextBlockShapes(*state, contours, OutlineFormat::Beziers)) return {};
  return contours;
}

// Contours flagged new, not new, new give two figures, of two shapes and of one.
std::vector<SymbolList> SplitIntoFigures(ShapeList contours) {
  std::vector<SymbolList> figures;
  for (ShapeRecord& contour : contours) {
    // The first contour opens a figure even without the flag, since back() needs an element.
    if (figures.empty() || contour.new_figure) figures.emplace_back();
    figures.back().push_back(
        MakeRef<CShapeSymbol>(MakeRef<CPathGeometry>(kPathControl, std::move(contour.points), contour.closed)));
  }
  return figures;
}

// A single shape needs no compound around it.
RefPtr<CSymbol> JoinShapes(SymbolList shapes) {
  if (shapes.size() == 1) return shapes.front();
  return MakeRef<CShapeSymbol>(MakeRef<CCompoundGeometry>(/*closed=*/true, std::move(shapes)));
}

}  // namespace

RefPtr<CSymbol> ConvertTextToShapes(const CTextSymbol& text) {
  CTextBlock* block = text.text_block();
  if (!block) return nullptr;
  SymbolList figures;
  for (SymbolList& contours : SplitIntoFigures(CollectContours(*block))) {
    figures.push_back(JoinShapes(std::move(contours)));
  }
  // Without this exit JoinShapes would build a compound with nothing in it.
  if (figures.empty()) return nullptr;

  const RefPtr<CSymbol> shape = JoinShapes(std::move(figures));
  shape->SetPen(GetLinkedPen(*block), {});
  shape->SetFill(GetLinkedFill(*block), {});
  // Text in a shape does not get the symbol's transform.
  if (!block->content.IsTextInShape()) shape->SetTransform(text.GetTransform());
  return shape;
}

}  // namespace vrt
