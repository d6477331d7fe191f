// The exports that read and replace the characters of a text symbol.
#include <optional>
#include <string>

#include "api/boundary.h"
#include "symbols/text/text_symbol.h"
#include "text/block/text_exchange.h"

using namespace vrt;

namespace {

// Nothing unless the symbol is a text symbol with a text block.
std::optional<std::string> TextOf(const CSymbol* symbol) {
  const CTextBlock* block = AsTextBlock(symbol);
  return block ? std::optional(GetContentString(*block)) : std::nullopt;
}

bool ReplaceText(CSymbol& symbol, const char* text) {
  CTextBlock* block = AsTextBlock(&symbol);
  if (!block) return false;
  const bool replaced = ReplaceBlockText(*block, text);
  symbol.SetSymbolDirty();  // even a failure has taken the block out of its chain
  return replaced;
}

}  // namespace

BOOL WINAPI GetSymbolText(HVRTDRAWING, HVRTSYMBOL symbol, char* buffer, int size) {
  if (!buffer) return FALSE;
  const auto text = Guarded([&] { return TextOf(SymbolOf(symbol)); });
  CopyToHost(text ? std::string_view(*text) : "", buffer, size);
  return text.has_value();
}

int WINAPI GetSymbolTextLength(HVRTDRAWING, HVRTSYMBOL symbol) {
  const auto text = Guarded([&] { return TextOf(SymbolOf(symbol)); });
  return text ? static_cast<int>(text->size()) : kNoAnswer;
}

BOOL WINAPI SetSymbolText(HVRTDRAWING, HVRTSYMBOL symbol, const char* text) {
  return Guarded([&] { return symbol && text && ReplaceText(*SymbolOf(symbol), text); });
}
