// The symbols that give a text block its place on a page.
#pragma once

#include "streams/record_tags.h"
#include "symbols/core/symbol.h"
#include "text/block/text_block.h"

namespace vrt {

// Its attributes are those of the block, or of the first block of its chain.
class CTextSymbol : public CSymbol {
 public:
  static constexpr RecordTag kClassTag = 0x8000005e;

  explicit CTextSymbol(RefPtr<CTextBlock> block = nullptr);
  // With a block of its own.
  CTextSymbol(const CTextSymbol& source);
  ~CTextSymbol() override;

  CTextBlock* text_block() const { return block_.get(); }  // may be null
  // Null changes nothing.
  void AttachTextBlock(RefPtr<CTextBlock> block);

  RefPtr<CSymbol> MakeCopy() const override;
  EditLocks GetEditLocks() const override;

  const CPen* GetPen() const override;
  const CFill* GetFill() const override;
  const CShadow* GetShadow() const override;
  const FontRecord* GetFont() const override;
  // Of pen and fill, only the own bits of the mask are taken. The fill keeps the cached bounds.
  void SetPen(const CPen* pen, AttributeMask mask) override;
  void SetFill(const CFill* fill, AttributeMask mask) override;
  void SetShadow(const CShadow* shadow, AttributeMask mask) override;
  void SetFont(const FontRecord* font, AttributeMask mask) override;

  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 protected:
  // Reads the common part or the block, and skips any other record.
  bool ReadTextRecord(CRecordStream& stream, RecordTag tag);

 private:
  void HoldBlock(RefPtr<CTextBlock> block);
  void DrawTextFrame(CRenderState& state, DrawFlags mask);

  RefPtr<CTextBlock> block_;
};

// Text that may be neither turned nor reshaped.
class CTextSymbolVariant final : public CTextSymbol {
 public:
  static constexpr RecordTag kClassTag = 0x80000064;

  using CTextSymbol::CTextSymbol;

  RefPtr<CSymbol> MakeCopy() const override;
  EditLocks GetEditLocks() const override;
  bool ReadTagged(CRecordStream& stream) override;
};

// The block of a symbol whose type is Text; otherwise null.
CTextBlock* AsTextBlock(const CSymbol* symbol);

}  // namespace vrt
