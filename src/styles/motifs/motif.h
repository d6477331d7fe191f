// The group of symbols that a pattern fill or a custom line end draws.
#pragma once

#include "symbols/core/symbol.h"

namespace vrt {

// Holds a symbol that nobody else does, or none. A copy has a symbol of its own, which shares the members.
class Motif {
 public:
  Motif() = default;
  explicit Motif(const CSymbol* symbol) : symbol_(symbol ? symbol->MakeCopy() : nullptr) {}
  Motif(const Motif& source) : Motif(source.symbol_.get()) {}
  Motif(Motif&&) = default;
  Motif& operator=(const Motif& source) { return *this = Motif(source); }
  Motif& operator=(Motif&&) = default;

  explicit operator bool() const { return static_cast<bool>(symbol_); }
  CSymbol& operator*() const { return *symbol_; }
  CSymbol* operator->() const { return symbol_.get(); }

  // Both absent, or groups of the very same members: a member's own comparison goes by little more than its kind.
  bool operator==(const Motif& other) const;

  // One symbol record: after kTagSymbolObject, and in the compressed form. A record without a symbol fails; a symbol
  // that is no group leaves the motif as it was.
  [[nodiscard]] bool ReadTagged(CRecordStream& stream);
  [[nodiscard]] bool ReadPositional(CRecordStream& stream);

 private:
  bool Take(const RefPtr<CSymbol>& symbol);

  RefPtr<CSymbol> symbol_;
};

}  // namespace vrt
