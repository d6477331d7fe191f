// Walks the symbols of a list, a layer, a page or a drawing. Each walk answers the symbol at which the visitor stopped
// it, or null; none goes into groups.
#pragma once

#include <cstdint>
#include <functional>

#include "document/drawing_object.h"
#include "platform/windows.h"
#include "vrtkelp.h"

namespace vrt {

enum class EnumFlag : uint32_t {
  Layer = VRT_ENUM_LAYER,
  Page = VRT_ENUM_PAGE,
  Drawing = VRT_ENUM_DRAWING,
  Reverse = VRT_ENUM_REVERSE,
  HiddenLayers = VRT_ENUM_HIDDEN_LAYERS,
  HiddenSymbols = VRT_ENUM_HIDDEN_SYMBOLS,
};
void EnableFlags(EnumFlag);
using EnumFlags = Flags<EnumFlag>;

inline constexpr EnumFlags kHiddenToo = EnumFlag::HiddenLayers | EnumFlag::HiddenSymbols;

// Answers true to stop.
using SymbolVisitor = std::function<bool(CSymbol&)>;

// A null layer, page or drawing has no symbols. Only Reverse and the two Hidden flags count here.
CSymbol* WalkSymbolList(const SymbolList& list, EnumFlags flags, const SymbolVisitor& visit);
CSymbol* WalkLayer(const CLayer* layer, EnumFlags flags, const SymbolVisitor& visit);
CSymbol* WalkPageLayers(const CPage* page, EnumFlags flags, const SymbolVisitor& visit);
CSymbol* WalkDrawingPages(const CDrawingObject* drawing, EnumFlags flags, const SymbolVisitor& visit);

}  // namespace vrt
