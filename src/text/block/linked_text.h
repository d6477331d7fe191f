// Chains of blocks through whose frames one story flows. The first member's attributes count for all of them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "text/block/text_attributes.h"
#include "text/block/text_block.h"

namespace vrt {

struct TextFrameRecord;

// How a stored block says that its text is placed. Any other value leaves the frame as it was stored.
enum class TextLayoutMode : int32_t { None = 0, AroundAnchor = 1, InShape = 2, OnPath = 3 };

// Its members hold it; it holds none of them.
class CLinkedTextList final : public CSharedObject {
 public:
  RefPtr<CSharedObject> Clone() const override { return Self(); }

  // In the order of the story.
  std::span<CTextBlock* const> members() const { return members_; }
  CTextBlock* GetFirstLinkedBlock() const { return members_.empty() ? nullptr : members_.front(); }
  CTextBlock* FindLinkedBlock(const CTextBlock& block) const;
  // The first member, and the frame of the last member, whose rectangle holds the point. Null in a chain of one.
  CTextBlock* FindLinkedBlockAt(IntPoint point) const;
  TextFrameRecord* FindLinkedFrameRecordAt(IntPoint point) const;

  // Appends a block that is in no chain. Any but the first must have been moved into the chain's host.
  void AddLinkedBlock(CTextBlock& block);
  // Takes the member out together with the text that its frame shows. It is left rich and empty, with a host and a
  // frame of its own. False for a block that is no member or has no frame.
  bool RemoveLinkedBlock(CTextBlock& block);
  // Takes out a member that is going; the story flows into the others. It is left without host and frame.
  void DetachLinkedBlock(CTextBlock& block);
  // That flow waits for this call, so that freeing a whole chain lays nothing out. Call it before using the lines.
  void FinishLayout();

  // While the chain is being read: its frames are loaded when the last member has come.
  uint32_t member_count = 0;
  uint32_t members_read = 0;
  TextLayoutMode layout_mode = TextLayoutMode::None;  // the one that was read last into the shared host

 private:
  void HandOverAndErase(CTextBlock& block);

  std::vector<CTextBlock*> members_;
  bool layout_pending_ = false;
};

// The block itself outside a chain.
CTextBlock& GetFirstOfChain(CTextBlock& block);
const CTextBlock& GetFirstOfChain(const CTextBlock& block);

const CPen* GetLinkedPen(const CTextBlock& block);
const CFill* GetLinkedFill(const CTextBlock& block);
const CShadow* GetLinkedShadow(const CTextBlock& block);
const FontRecord* GetLinkedFontRecord(const CTextBlock& block);
const ParagraphRecord* GetLinkedParagraphRecord(const CTextBlock& block);
const CharPositionRecord* GetLinkedCharPositionRecord(const CTextBlock& block);
// While there is a selection, that of the style at its start.
const CFill* GetLinkedBackgroundFill(const CTextBlock& block);
// All seven.
TextAttributeSet GetLinkedAttributes(const CTextBlock& block);

void SetLinkedPen(CTextBlock& block, const CPen* pen);
void SetLinkedFill(CTextBlock& block, const CFill* fill);
void SetLinkedShadow(CTextBlock& block, const CShadow* shadow);
void SetLinkedBackgroundFill(CTextBlock& block, const CFill* fill);
void SetLinkedFontRecord(CTextBlock& block, const FontRecord* font);

// The first two make a plain block rich.
bool ApplyLinkedParagraphRecord(CTextBlock& block, ParagraphRecord record, ParagraphMask mask, ApplyTo reach);
void ApplyLinkedCharPositionRecord(CTextBlock& block, CharPositionRecord record, PositionMask mask, ApplyTo reach);
void ApplyLinkedFontRecord(CTextBlock& block, const FontRecord& font, FontMask mask, ApplyTo reach);

// The chain's frame at the point, else the block's own; null for a plain block.
TextFrameRecord* FindLinkedFrameAt(const CTextBlock& block, IntPoint point);

// Takes the binding's frame out of the host's context. A story that other frames show too is kept.
void ReleaseEngineFrame(TextHost& host, TextFrameBinding& binding);

// Makes the block rich, and then is RemoveLinkedBlock; false outside a chain.
bool UnlinkTextBlock(CTextBlock& block);
// Moves the frame and the text of `joining`, a block outside any chain, into the host of `first`.
bool MoveBlockIntoChainHost(CTextBlock& first, CTextBlock& joining);

}  // namespace vrt
