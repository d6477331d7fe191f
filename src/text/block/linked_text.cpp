/*
 * Keeps chains of text blocks that share one host and let their text flow from frame to frame, and
 * sends attribute reads and changes to a chain's first block. A block joins in two steps,
 * MoveBlockIntoChainHost and then AddLinkedBlock. It leaves either through RemoveLinkedBlock,
 * which gives it a new host and an empty frame, or through DetachLinkedBlock, which takes its host
 * and frame away and may put off the layout until FinishLayout. The functions outside the class
 * also serve blocks without a chain, which count as their own first block.
 */
#include "text/block/linked_text.h"

#include <algorithm>

#include "text/block/frame_binding.h"
#include "text/block/measuring.h"
#include "text/block/selection_display.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

TextFrameRecord* FrameRecordOf(const CTextBlock& block) {
  return block.content.frame_binding ? &block.content.frame_binding->record : nullptr;
}

bool FrameHolds(const CTextBlock& block, IntPoint point) {
  const TextFrameRecord* record = FrameRecordOf(block);
  return record && record->frame_rect.Contains(point);
}

// Gives the block a new, empty frame in `host`, which is its host from now on.
bool Rehost(CTextBlock& block, std::shared_ptr<TextHost> host, const std::optional<TlSpanRegion>& region) {
  TextFrameRecord& record = *FrameRecordOf(block);
  // Only forgets the old frame. RemoveLinkedBlock has already deleted it, and for a block that
  // joins a chain it stays with the old host's context.
  record.engine_frame = nullptr;
  // May drop the last reference to the old host, so callers that still need that host hold one of
  // their own.
  block.host = std::move(host);
  for (const RefPtr<CCharStyle>& style : block.content.char_styles) block.host->KeepStyle(style);
  TlContext& context = block.host->context();
  record.engine_frame = TlNewTextFrame(context, &record, record.width, record.height).value;
  // On failure the block already belongs to the new host, and the old one is not put back.
  if (!record.engine_frame) return false;
  return !region || TlSetFrameWrapRegion(context, record.engine_frame, &*region) == TlStatus::Ok;
}

// A member that leaves keeps the look that it had in the chain.
void TakeChainAttributes(CTextBlock& block, const TextContent& first) {
  // Copies are made, so later changes to the chain's first block do not reach the block that left.
  TextContent& content = block.content;
  content.font = CopyFontRecord(first.font.get());
  content.fill = CloneOrNull(first.fill.get());
  content.background_fill = CloneOrNull(first.background_fill.get());
  content.pen = CloneOrNull(first.pen.get());
  content.shadow = CloneOrNull(first.shadow.get());
}

}  // namespace

CTextBlock* CLinkedTextList::FindLinkedBlock(const CTextBlock& block) const {
  const auto found = std::ranges::find(members_, &block);
  return found == members_.end() ? nullptr : *found;
}

// Searches from the front, so where frames overlap the earliest member wins. A chain of one
// answers null even if its frame holds the point.
CTextBlock* CLinkedTextList::FindLinkedBlockAt(IntPoint point) const {
  const auto found = std::ranges::find_if(members_, [&](const CTextBlock* block) { return FrameHolds(*block, point); });
  return members_.size() < 2 || found == members_.end() ? nullptr : *found;
}

// Searches from the back, so where frames overlap the latest member wins, unlike
// FindLinkedBlockAt.
TextFrameRecord* CLinkedTextList::FindLinkedFrameRecordAt(IntPoint point) const {
  const auto found = std::find_if(members_.rbegin(), members_.rend(),
                                  [&](const CTextBlock* block) { return FrameHolds(*block, point); });
  return members_.size() < 2 || found == members_.rend() ? nullptr : FrameRecordOf(**found);
}

// The list holds plain pointers while each block holds a reference to the chain, so a block must
// leave before it is destroyed. Call this after MoveBlockIntoChainHost, which refuses a block that
// already has a chain.
void CLinkedTextList::AddLinkedBlock(CTextBlock& block) {
  members_.push_back(&block);
  block.chain = this;
}

void CLinkedTextList::HandOverAndErase(CTextBlock& block) {
  // The block's reference may be the last one. This copy keeps the chain alive until the method
  // ends.
  const RefPtr<CLinkedTextList> alive = std::exchange(block.chain, nullptr);
  std::erase(members_, &block);
  CTextBlock* first = GetFirstLinkedBlock();
  TextHost& host = *block.host;
  // The host is shared by the chain, so its pointers must not go on naming the block that leaves.
  // `first` is tested below because that block may have been the only member.
  host.owning_block = first;
  if (host.editing_block == &block) host.editing_block = first;
  if (host.frame_under_pointer == FrameRecordOf(block)) host.frame_under_pointer = nullptr;
  for (const CTextBlock* member : members_) {
    if (member->owner) member->owner->SetSymbolDirty();
  }
  // The first block takes over the styles, as text that stays in the chain may still use them.
  if (first && !block.content.char_styles.empty()) first->ShareCharStyles(block.content);
}

bool CLinkedTextList::RemoveLinkedBlock(CTextBlock& block) {
  TlTextFrame* frame = block.engine_frame();
  if (!FindLinkedBlock(block) || !frame) return false;
  // A postponed layout is done first, so that the frame is taken out of an up-to-date chain.
  FinishLayout();
  // Rehost replaces the block's host further down; this reference keeps the shared one usable
  // until the end.
  const std::shared_ptr<TextHost> shared = block.host;
  const MeasuringContextScope measuring(*shared);
  // Alignment, direction and region are read now because the frame that holds them is deleted
  // below. They are given to the new frame afterwards.
  const TlVerticalAlignment alignment = frame->vertical_alignment;
  const TlTextDirection direction = frame->direction;
  const std::optional<TlSpanRegion> region = TlIsShaped(frame->size_mode) ? frame->region : std::nullopt;
  const bool others_remain = members_.size() > 1;

  // Has to happen while the first member is still in the list. If the block is itself the first,
  // its content already holds the chain's look.
  if (&block != members_.front()) TakeChainAttributes(block, members_.front()->content);
  const auto selection = SaveSelectionForRelayout(*shared, frame);
  const bool deleted = TlDeleteTextFrame(shared->context(), frame) == TlStatus::Ok;
  FrameRecordOf(block)->engine_frame = nullptr;
  HandOverAndErase(block);
  if (deleted && others_remain) {
    ProcessFrameUpdates(*shared, shared->owning_block);
    RestoreSelectionAfterRelayout(*shared, selection);
  }

  // The new frame starts empty, and the text stays with the members that remain.
  if (!Rehost(block, std::make_shared<TextHost>(&block), region)) return false;
  TlSetVerticalAlignment(block.host->context(), block.engine_frame(), alignment);
  TlSetTextDirection(block.host->context(), block.engine_frame(), direction);
  return true;
}

void CLinkedTextList::DetachLinkedBlock(CTextBlock& block) {
  // If others remain, their references keep the chain alive after HandOverAndErase. If not, the
  // chain may be gone by then, and the early return avoids touching its members.
  const bool others_remain = members_.size() > 1;
  HandOverAndErase(block);
  // Moved out only now, because HandOverAndErase still uses the block's host and record. The block
  // ends up without host and binding.
  const std::shared_ptr<TextHost> shared = std::move(block.host);
  const std::unique_ptr<TextFrameBinding> binding = std::move(block.content.frame_binding);
  if (!others_remain || !binding) return;
  const auto selection = SaveSelectionForRelayout(*shared, binding->record.engine_frame);
  {
    // Keeps the engine from laying out at once when the frame goes. Without a window, detaching
    // three members in a row thus leaves a single layout for FinishLayout.
    const ScopedValue deferred(shared->context().auto_layout, false);
    ReleaseEngineFrame(*shared, *binding);
  }
  layout_pending_ = true;
  if (shared->window) FinishLayout();
  RestoreSelectionAfterRelayout(*shared, selection);
}

void CLinkedTextList::FinishLayout() {
  // The flag is cleared before the work, so a second or nested call returns at once. It is set
  // only while members remain, which `front` relies on.
  if (!std::exchange(layout_pending_, false)) return;
  TextHost& host = *members_.front()->host;
  const MeasuringContextScope measuring(host);
  // Entries from earlier layouts may carry host ids of records that went with detached blocks, so
  // only the updates of this layout are processed.
  host.context().updates.clear();
  TlLayoutFlaggedChains(host.context());
  ProcessFrameUpdates(host, members_.front());
}

void ReleaseEngineFrame(TextHost& host, TextFrameBinding& binding) {
  // The record's pointer is cleared first, so a second call does nothing.
  TlTextFrame* frame = std::exchange(binding.record.engine_frame, nullptr);
  if (!frame) return;
  const bool chained = frame->previous || frame->next;
  // A frame with neighbours is taken out of its chain, and one that stands alone is deleted.
  chained ? TlRemoveTextFrame(host.context(), frame) : TlDeleteTextFrame(host.context(), frame);
}

CTextBlock& GetFirstOfChain(CTextBlock& block) { return block.chain ? *block.chain->GetFirstLinkedBlock() : block; }

const CTextBlock& GetFirstOfChain(const CTextBlock& block) {
  return block.chain ? *block.chain->GetFirstLinkedBlock() : block;
}

const CPen* GetLinkedPen(const CTextBlock& block) { return GetFirstOfChain(block).content.pen.get(); }
const CFill* GetLinkedFill(const CTextBlock& block) { return GetFirstOfChain(block).content.fill.get(); }
const CShadow* GetLinkedShadow(const CTextBlock& block) { return GetFirstOfChain(block).content.shadow.get(); }
const FontRecord* GetLinkedFontRecord(const CTextBlock& block) { return GetFirstOfChain(block).content.font.get(); }

const ParagraphRecord* GetLinkedParagraphRecord(const CTextBlock& block) {
  return GetFirstOfChain(block).content.paragraph.get();
}

const CharPositionRecord* GetLinkedCharPositionRecord(const CTextBlock& block) {
  return GetFirstOfChain(block).content.char_position.get();
}

const CFill* GetLinkedBackgroundFill(const CTextBlock& block) {
  const TlSelection* selection = block.host ? block.host->selection : nullptr;
  // Without a valid selection the chain's own fill counts. With one, the answer is the fill of the
  // style at its start, which may be null.
  if (!selection || !TlIsValidSelection(block.host->context(), *selection)) {
    return GetFirstOfChain(block).content.background_fill.get();
  }
  // Normalizing puts the earlier end in the anchor. A selection dragged backwards from offset 9 to
  // 4 is therefore read at 4.
  const TlTextPosition start = TlNormalizeSelection(*selection).anchor;
  const CCharStyle* style = AsCharStyle(TlGetParagraphStyleAt(*start.paragraph, start.offset));
  return style ? style->background_fill.get() : nullptr;
}

TextAttributeSet GetLinkedAttributes(const CTextBlock& block) {
  TextAttributeSet attributes = GetFirstOfChain(block).content.Attributes();
  // Replaces the first block's fill, since the background alone follows the selection.
  attributes.background_fill = GetLinkedBackgroundFill(block);
  return attributes;
}

// A change made through any member lands in the first block, where the matching getters read it.
void SetLinkedPen(CTextBlock& block, const CPen* pen) { SetContentPen(GetFirstOfChain(block), pen); }
void SetLinkedFill(CTextBlock& block, const CFill* fill) { SetContentFill(GetFirstOfChain(block), fill); }
void SetLinkedShadow(CTextBlock& block, const CShadow* shadow) { SetContentShadow(GetFirstOfChain(block), shadow); }

void SetLinkedBackgroundFill(CTextBlock& block, const CFill* fill) {
  SetContentBackgroundFill(GetFirstOfChain(block), fill);
}

void SetLinkedFontRecord(CTextBlock& block, const FontRecord* font) {
  SetContentFontRecord(GetFirstOfChain(block), font);
}

bool ApplyLinkedParagraphRecord(CTextBlock& block, ParagraphRecord record, ParagraphMask mask, ApplyTo reach) {
  block.BuildTextLayout();
  return ApplyContentParagraphRecord(GetFirstOfChain(block), std::move(record), mask, reach);
}

void ApplyLinkedCharPositionRecord(CTextBlock& block, CharPositionRecord record, PositionMask mask, ApplyTo reach) {
  block.BuildTextLayout();
  ApplyContentCharPositionRecord(GetFirstOfChain(block), record, mask, reach);
}

void ApplyLinkedFontRecord(CTextBlock& block, const FontRecord& font, FontMask mask, ApplyTo reach) {
  ApplyContentFontRecord(GetFirstOfChain(block), font, mask, reach);
}

TextFrameRecord* FindLinkedFrameAt(const CTextBlock& block, IntPoint point) {
  TextFrameRecord* found = block.chain ? block.chain->FindLinkedFrameRecordAt(point) : nullptr;
  // A point outside the linked frames answers the block's own record, so the result is null only
  // if the block has no frame binding either.
  return found ? found : FrameRecordOf(block);
}

bool UnlinkTextBlock(CTextBlock& block) {
  block.BuildTextLayout();
  // RemoveLinkedBlock clears the block's reference, so this one keeps the chain alive while its
  // method runs.
  const RefPtr<CLinkedTextList> chain = block.chain;
  return chain && chain->RemoveLinkedBlock(block);
}

bool MoveBlockIntoChainHost(CTextBlock& first, CTextBlock& joining) {
  if (!first.host || !joining.content.frame_binding || joining.chain || &first == &joining) return false;
  // Keeps the old host until the end, since Rehost makes the block let go of it.
  const std::shared_ptr<TextHost> own = joining.host;
  const bool has_text = TlGetParagraphsLength(joining.story()) > 0;
  // The text has to be taken before Rehost, which leaves the block with an empty frame. It is
  // appended again at the end.
  const TlTextBlock text = has_text ? TlGetStoryText(joining.story()) : TlTextBlock();
  for (const TlRunEntry& run : text.runs) {
    // The chain's host takes hold of the styles before the text that uses them arrives. Runs
    // without a style are passed over.
    if (run.value) first.host->KeepStyle(AsCharStyle(run.value));
  }
  // Moved only when there is something to move, so an empty value does not wipe out what the
  // chain's host has.
  if (own && !own->engine_data.empty()) first.host->engine_data = std::move(own->engine_data);
  if (!Rehost(joining, first.host, joining.content.frame_binding->wrap_region)) return false;
  return !has_text || TlAppendStoryText(first.host->context(), joining.engine_frame(), text) == TlStatus::Ok;
}

}  // namespace vrt
