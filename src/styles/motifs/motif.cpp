/*
 * Compares motifs and loads them from either record form; both readers hand the symbol they get to
 * Take, which decides whether it is kept.
 */
#include "styles/motifs/motif.h"

#include "symbols/core/group_symbol.h"
#include "symbols/core/symbol_readers.h"

namespace vrt {

bool Motif::operator==(const Motif& other) const {
  // Copies are separate symbols with shared members, so comparing pointers alone would make a
  // motif differ from its own copy.
  const CGroupSymbol* group = AsGroupSymbol(symbol_.get());
  const CGroupSymbol* other_group = AsGroupSymbol(other.symbol_.get());
  return group && other_group ? group->children() == other_group->children() : symbol_ == other.symbol_;
}

bool Motif::ReadTagged(CRecordStream& stream) {
  RefPtr<CSymbol> symbol;
  return CreateSymbolFromTag(stream, symbol) && Take(symbol);
}

bool Motif::ReadPositional(CRecordStream& stream) {
  RefPtr<CSymbol> symbol;
  return ReadSymbol(stream, symbol) && Take(symbol);
}

bool Motif::Take(const RefPtr<CSymbol>& symbol) {
  if (symbol && symbol->type() == SymbolType::Group) *this = Motif(symbol.get());
  return static_cast<bool>(symbol);
}

}  // namespace vrt
