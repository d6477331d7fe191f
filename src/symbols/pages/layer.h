// One layer of a page: a list of symbols that can be named and hidden together.
#pragma once

#include "symbols/core/symbol_list.h"
#include "symbols/pages/style_owner.h"

namespace vrt {

// A copy shares its symbols with the source.
class CLayer final : public CStyleOwner {
 public:
  static constexpr RecordTag kTag = 0x80000040;

  SymbolList& symbols() { return symbols_; }
  const SymbolList& symbols() const { return symbols_; }

  bool Draw(CRenderState& state, DrawFlags mask) override;

  // After kTag, and in the compressed form.
  [[nodiscard]] bool ReadLayerTagged(CRecordStream& stream);
  [[nodiscard]] bool ReadLayerPositional(CRecordStream& stream);

 private:
  SymbolList symbols_;
};

}  // namespace vrt
