// A container with a pen and a fill of its own, which draws its children either whole or as bare outlines.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "symbols/core/symbol_list.h"

namespace vrt {

struct CompositeOptionRecord {
  uint8_t kind = 0;
  uint32_t value = 0;
  std::array<uint8_t, 24> data{};
};

// Stored with a composite, and copied with it. Only `outlines_only` has an effect.
struct CompositeParameters {
  std::array<uint8_t, 24> block_a{};
  std::array<std::optional<CompositeOptionRecord>, 2> options{};
  std::array<uint8_t, 72> block_b{};
  std::array<uint8_t, 20> block_c{};
  std::array<uint32_t, 2> first_words{};
  std::array<uint8_t, 32> wide_values{};
  uint32_t middle_word = 0;
  bool outlines_only = false;  // the children's outlines are painted with the composite's fill and a black pen
  uint32_t last_word = 0;
};

class CCompositeSymbol final : public CSymbol {
 public:
  CCompositeSymbol();
  // Has its own copies of the children, and shares the main symbol.
  CCompositeSymbol(const CCompositeSymbol& source);

  const SymbolList& children() const { return children_; }
  // Is never drawn.
  const CSymbol& main_symbol() const { return *main_symbol_; }
  const CompositeParameters& parameters() const { return parameters_; }
  // An index beyond the two options is ignored.
  void SetCompositeOption(size_t index, const CompositeOptionRecord& option);
  // Whether a pen or a fill was ever set.
  bool attributes_changed() const { return attributes_changed_; }

  bool IsComposite() const override { return true; }
  RefPtr<CSymbol> MakeCopy() const override;

  const CPen* GetPen() const override { return pen_.get(); }
  const CFill* GetFill() const override { return fill_.get(); }
  // Both keep the cached bounds.
  void SetPen(const CPen* pen, AttributeMask mask) override;
  void SetFill(const CFill* fill, AttributeMask mask) override;

  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  // What the children draw in the draw mode: whole symbols, or only the outlines of shapes without their transforms.
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  bool attributes_changed_ = false;
  std::unique_ptr<CFill> fill_;
  std::unique_ptr<CPen> pen_;
  RefPtr<CSymbol> main_symbol_;
  SymbolList children_;
  CompositeParameters parameters_;
};

}  // namespace vrt
