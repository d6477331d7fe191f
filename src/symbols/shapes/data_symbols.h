// Symbols that stand in for records of an unknown class. They keep the record, draw nothing and have no bounds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "symbols/core/symbol.h"
#include "symbols/outlines/parameter_list.h"

namespace vrt {

class CParameterListSymbol : public CSymbol {
 public:
  explicit CParameterListSymbol(uint32_t list_value) : CSymbol(SymbolType::Data), parameters_{list_value} {}

  CParameterList& parameters() { return parameters_; }
  const CParameterList& parameters() const { return parameters_; }

  RefPtr<CSymbol> MakeCopy() const override;
  IntRect ComputeBounds(CRenderState&, BoundsMode, DrawFlags) override { return kEmptyIntRect; }
  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  CParameterList parameters_;
};

// Only the compressed form makes one, and only where records have a length.
class CPlaceholderSymbol final : public CSymbol {
 public:
  explicit CPlaceholderSymbol(uint32_t record_type) : CSymbol(SymbolType::Data), record_type_(record_type) {}

  uint32_t record_type() const { return record_type_; }
  std::span<const uint8_t> bytes() const { return bytes_; }

  RefPtr<CSymbol> MakeCopy() const override;
  IntRect ComputeBounds(CRenderState&, BoundsMode, DrawFlags) override { return kEmptyIntRect; }
  bool ReadTagged(CRecordStream&) override { return true; }
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  uint32_t record_type_;
  std::vector<uint8_t> bytes_;
};

}  // namespace vrt
