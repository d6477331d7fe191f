// The text symbols that annotations show.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "symbols/text/text_symbol.h"
#include "units/units_record.h"

namespace vrt {

class CLabelTextSymbol : public CTextSymbol {
 public:
  using CTextSymbol::CTextSymbol;

  // Whether the annotation hands over its measured value at each layout. No label of the library asks for that, so a
  // label keeps the text that was stored with it.
  virtual bool AcceptsValue() const { return false; }
  virtual void SetValue(int32_t /*micrometres*/) {}

  // A label without a block has nothing to align. A change goes to a copy of the block, which others may share.
  bool NeedsAlignment(TextAlignment alignment) const;
  bool NeedsLayoutKind(TextLayoutKind kind) const;
  void SetLabelAlignment(TextAlignment alignment);
  void SetLabelLayoutKind(TextLayoutKind kind);

  RefPtr<CSymbol> MakeCopy() const override;
  // A whole symbol record, which must be that of a text symbol.
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;
};

class CDimensionLabel final : public CLabelTextSymbol {
 public:
  CDimensionLabel() = default;
  CDimensionLabel(RefPtr<CTextBlock> block, UnitsRecord units, std::string prefix, std::string suffix)
      : CLabelTextSymbol(std::move(block)),
        units_(std::move(units)),
        prefix_(std::move(prefix)),
        suffix_(std::move(suffix)) {}

  const UnitsRecord& units() const { return units_; }
  const std::string& prefix() const { return prefix_; }
  const std::string& suffix() const { return suffix_; }

  // The text becomes the length in the label's units, between prefix and suffix.
  void SetValue(int32_t micrometres) override;

  RefPtr<CSymbol> MakeCopy() const override;
  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  UnitsRecord units_;
  std::string prefix_;
  std::string suffix_;
};

}  // namespace vrt
