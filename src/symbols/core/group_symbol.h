// Symbols made of other symbols: the plain group, and the group that is clipped to a rectangle.
#pragma once

#include "streams/record_tags.h"
#include "symbols/core/symbol_list.h"

namespace vrt {

class CGroupSymbol : public StyleOwner<CSymbol> {
 public:
  static constexpr RecordTag kClassTag = 0x80000056;

  explicit CGroupSymbol(SymbolList children = {}) : StyleOwner(SymbolType::Group), children_(std::move(children)) {}
  // Shares the children with the source, except those that are or hold text.
  CGroupSymbol(const CGroupSymbol& source);

  SymbolList& children() { return children_; }
  const SymbolList& children() const { return children_; }
  // At any depth of groups.
  bool GroupContainsText() const;

  RefPtr<CSymbol> MakeCopy() const override;
  EditLocks GetEditLocks() const override { return GetSymbolListEditLocks(children_); }
  uint32_t CountParts() const override { return 1 + CountSymbolListParts(children_); }
  // Unlike the other setters, it keeps the cached bounds.
  void SetFill(const CFill* fill, AttributeMask mask) override;

  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 protected:
  explicit CGroupSymbol(SymbolType type) : StyleOwner(type) {}

  // Reads the children, the common part or the attributes, and skips any other record.
  bool ReadGroupRecord(CRecordStream& stream, RecordTag tag);

 private:
  SymbolList children_;
};

class CClipGroupSymbol final : public CGroupSymbol {
 public:
  static constexpr RecordTag kClassTag = 0x80000062;

  // `clip` is in the group's own coordinates; an empty one does not clip.
  explicit CClipGroupSymbol(const IntRect& clip = kEmptyIntRect) : clip_(clip) {}

  const IntRect& clip() const { return clip_; }

  RefPtr<CSymbol> MakeCopy() const override;
  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;
  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  IntRect clip_;
};

// Null unless the symbol's type is Group; a blend, although built on the group, is not one.
CGroupSymbol* AsGroupSymbol(CSymbol* symbol);

}  // namespace vrt
