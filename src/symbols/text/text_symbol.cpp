/*
 * Puts a text block on the page as a symbol, which passes drawing, measuring, attributes and
 * reading on to the block. The symbol holds a reference to the block and the block names the
 * symbol as its owner, so blocks are swapped through HoldBlock, which keeps both sides in step.
 * Both ways of reading end in AttachTextBlock. Without a block the bounds are empty and the
 * attributes null.
 */
#include "symbols/text/text_symbol.h"

#include "render/state/drawing.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/rect_geometry.h"
#include "text/block/linked_text.h"
#include "text/block/text_block_readers.h"

namespace vrt {
namespace {

enum class StoredTextFlag : uint8_t { HasBlock = 1 };

constexpr EditLocks kTextInShapeLocks = EditLocks::FromBits(0x10);
// Holds the 0x10 bit of the set above and two more, so the variant is locked at least as far as
// text in a shape.
constexpr EditLocks kVariantLocks = EditLocks::FromBits(0x1C);

// The block's bounds in its own coordinates, as a rectangle that then goes through the state's transforms.
IntRect MeasureBackground(CTextBlock& block, CRenderState& state, BoundsMode mode, DrawFlags mask) {
  IntRect local;
  {
    // The scope has to end before the rectangle is measured, or the result would lack the state's
    // transforms.
    const ScopedEmptyTransformStack untransformed(state);
    local = block.GetTextBlockBounds(state, mode, mask);
  }
  return local.IsEmpty() ? local : CRectGeometry(local).GetBounds(state, mode, mask);
}

}  // namespace

CTextSymbol::CTextSymbol(RefPtr<CTextBlock> block) : CSymbol(SymbolType::Text) { HoldBlock(std::move(block)); }

// Cloning keeps ownership clear: a shared block could name just one of the two symbols.
CTextSymbol::CTextSymbol(const CTextSymbol& source) : CSymbol(source) {
  if (source.block_) HoldBlock(source.block_->CloneTextBlock());
}

// Other references can keep the block alive, and its owner must not point at a destroyed symbol.
CTextSymbol::~CTextSymbol() { HoldBlock(nullptr); }

// The old block loses its owner only if that is still this symbol, as another may have taken the
// block since. This comes before the assignment, which may free the old block. Handing in the
// block already held works too: its owner is cleared and set again.
void CTextSymbol::HoldBlock(RefPtr<CTextBlock> block) {
  if (block_ && block_->owner == this) block_->owner = nullptr;
  block_ = std::move(block);
  if (block_) block_->owner = this;
}

void CTextSymbol::AttachTextBlock(RefPtr<CTextBlock> block) {
  if (!block) return;
  HoldBlock(std::move(block));
  SetSymbolDirty();
}

RefPtr<CSymbol> CTextSymbol::MakeCopy() const { return MakeRef<CTextSymbol>(*this); }

EditLocks CTextSymbol::GetEditLocks() const {
  return block_ && block_->content.IsTextInShape() ? kTextInShapeLocks : EditLocks();
}

const CPen* CTextSymbol::GetPen() const { return block_ ? GetLinkedPen(*block_) : nullptr; }
const CFill* CTextSymbol::GetFill() const { return block_ ? GetLinkedFill(*block_) : nullptr; }
const CShadow* CTextSymbol::GetShadow() const { return block_ ? GetLinkedShadow(*block_) : nullptr; }
const FontRecord* CTextSymbol::GetFont() const { return block_ ? GetLinkedFontRecord(*block_) : nullptr; }

void CTextSymbol::SetPen(const CPen* pen, AttributeMask mask) {
  if (block_) {
    SetLinkedPen(*block_, pen);
    attribute_mask().TakeOwn(DrawMask::KeepPen, mask);
  }
  SetSymbolDirty();
}

void CTextSymbol::SetFill(const CFill* fill, AttributeMask mask) {
  if (!block_) return;
  SetLinkedFill(*block_, fill);
  attribute_mask().TakeOwn(DrawMask::KeepFill, mask);
}

void CTextSymbol::SetShadow(const CShadow* shadow, AttributeMask mask) {
  if (block_) {
    SetLinkedShadow(*block_, shadow);
    attribute_mask().Take(DrawMask::KeepShadow, mask);
  }
  SetSymbolDirty();
}

void CTextSymbol::SetFont(const FontRecord* font, AttributeMask mask) {
  if (block_) {
    SetLinkedFontRecord(*block_, font);
    attribute_mask().Take(DrawMask::KeepFont, mask);
  }
  SetSymbolDirty();
}

bool CTextSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  if (mask.Has(DrawMask::TextFrames)) {
    DrawTextFrame(state, mask);
    return true;
  }
  if (!block_) return true;
  // Two symbols can hold one block. When the owner lets go, the other takes over at its next
  // drawing.
  if (!block_->owner) block_->owner = this;
  return block_->DrawTextBlock(state, mask);
}

void CTextSymbol::DrawTextFrame(CRenderState& state, DrawFlags mask) {
  const IntRect bounds = GetSymbolBounds(mask);
  if (block_ && block_->content.IsTextInShape()) {
    const ScopedTransform frame(state, block_->content.frame_transform);
    block_->content.frame_geometry->Draw(state, mask);
  } else if (!bounds.IsEmpty()) {
    // The bounds have been through the symbol's transform already.
    std::optional<ScopedPoppedTransform> untransformed;
    if (block_ && !HasIdentityTransform()) untransformed.emplace(state);
    DrawRectShape(state, bounds);
  }
}

IntRect CTextSymbol::ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  if (!block_) return kEmptyIntRect;
  // With a background the block's whole rectangle counts, unless the state has warps; then the
  // block is measured under the transforms in force.
  if (GetLinkedBackgroundFill(*block_) && !state.HasWarps()) return MeasureBackground(*block_, state, mode, mask);
  return block_->GetTextBlockBounds(state, mode, mask);
}

bool CTextSymbol::ReadTextRecord(CRecordStream& stream, RecordTag tag) {
  if (tag == kTagSymbolCommon) return ReadSymbolTagged(stream);
  if (tag != kTagTextBlockObject) return stream.SkipRecord(tag);
  RefPtr<CTextBlock> block;
  if (!ReadTaggedTextBlock(stream, block)) return false;
  AttachTextBlock(std::move(block));
  return true;
}

bool CTextSymbol::ReadTagged(CRecordStream& stream) {
  return ReadTaggedSymbolBody(stream, *this, kClassTag, [&](RecordTag tag) { return ReadTextRecord(stream, tag); });
}

bool CTextSymbol::ReadPositional(CRecordStream& stream, uint32_t /*byte_count*/) {
  Flags<StoredTextFlag> flags;
  if (!ReadSymbolHeader(stream) || !stream.Read(flags)) return false;
  RefPtr<CTextBlock> block;
  // A clear flag means that no block is read; the symbol then keeps what it had, and the read
  // still succeeds.
  if (flags.Has(StoredTextFlag::HasBlock) && !ReadPositionalTextBlock(stream, block)) return false;
  AttachTextBlock(std::move(block));
  return true;
}

RefPtr<CSymbol> CTextSymbolVariant::MakeCopy() const { return MakeRef<CTextSymbolVariant>(*this); }

EditLocks CTextSymbolVariant::GetEditLocks() const { return kVariantLocks; }

// Here kClassTag is this class's own constant, which the inherited reader would not pick up.
// Positional reading uses no tag and is inherited.
bool CTextSymbolVariant::ReadTagged(CRecordStream& stream) {
  return ReadTaggedSymbolBody(stream, *this, kClassTag, [&](RecordTag tag) { return ReadTextRecord(stream, tag); });
}

CTextBlock* AsTextBlock(const CSymbol* symbol) {
  // The type is compared before the cast. The variant passes too, as it is built through the same
  // constructors.
  if (!symbol || symbol->type() != SymbolType::Text) return nullptr;
  return static_cast<const CTextSymbol*>(symbol)->text_block();
}

}  // namespace vrt
