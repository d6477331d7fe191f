// A rectangle that counts what is asked of it and remembers the attributes that it was drawn with.
#pragma once

#include <vector>

#include "render/state/drawing.h"
#include "symbols/core/symbol.h"

namespace vrt::test {

struct BoxSymbol : StyleOwner<CSymbol> {
  explicit BoxSymbol(IntRect rect = {0, 0, 100, 50}, SymbolType type = SymbolType::Shape)
      : StyleOwner(type), box(rect) {}

  RefPtr<CSymbol> MakeCopy() const override { return MakeRef<BoxSymbol>(*this); }
  IntRect ComputeBounds(CRenderState& state, BoundsMode, DrawFlags) override {
    ++measured;
    return box.IsEmpty() ? box : state.MapSymbolRectToDrawing(box);
  }
  bool DrawContent(CRenderState& state, DrawFlags) override {
    if (log) log->push_back(this);
    seen_pen = state.pen().Clone();
    seen_fill = state.fill().Clone();
    return DrawRectShape(state, box);
  }

  IntRect box;
  int measured = 0;
  std::vector<const CSymbol*>* log = nullptr;
  std::shared_ptr<CPen> seen_pen;
  std::shared_ptr<CFill> seen_fill;
};

}  // namespace vrt::test
