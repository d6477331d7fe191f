/*
 * Answers the engine's questions about frames, styles and stored bytes, and keeps alive the styles
 * that its context points at. The context holds bare pointers, so styles made by RebaseStyle or
 * found by FindCharStyleById pass through KeepStyle, which adds a counted reference.
 * KeepContextStyles cuts that set back to what the context uses. For saving, styles are numbered
 * and their definitions written to the save stream; for reading, stored engine data is handed out
 * piece by piece.
 */
#include "text/block/text_host.h"

#include <algorithm>

#include "streams/record_stream.h"
#include "streams/record_tags.h"
#include "symbols/core/attribute_blocks.h"
#include "text/block/frame_binding.h"
#include "text/block/linked_text.h"
#include "text/block/text_block.h"
#include "textengine/style_lists.h"

namespace vrt {
namespace {

bool WriteByte(CRecordStream& stream, uint8_t byte) { return stream.Write({&byte, 1}); }

// The definition ends after the id, since the records that would follow have no positional writer.
void WritePositionalStyle(CRecordStream& stream, const CCharStyle& style, uint32_t id) {
  constexpr uint8_t kHasSymbol = 1, kHasBackground = 2;
  std::optional<OpenRecord> record;
  // Streams before this version wrap the definition in a record; later ones start it with a single
  // byte of 1.
  if (stream.version() < kStreamVersion500) {
    record = stream.BeginWriteRecord(RecordKind::TextStyle);
    if (!record) return;
  } else if (!WriteByte(stream, 1)) {
    return;
  }
  const uint8_t parts =
      (style.paragraph.embedded_symbol ? kHasSymbol : 0) | (style.background_fill ? kHasBackground : 0);
  if (WriteByte(stream, parts)) stream.WriteWord(id);
  // An opened record is closed even if writing the parts byte failed.
  if (record) stream.EndWriteRecord(*record);
}

void WriteTaggedStyle(CRecordStream& stream, const CCharStyle& style, uint32_t id) {
  stream.WriteWord(kTagTextStyle);
  stream.WriteWord(id);
  style.paragraph.WriteTagged(stream);
  style.position.WriteTagged(stream);
  if (style.paragraph.embedded_symbol) style.paragraph.embedded_symbol->WriteTagged(stream);
  WriteAttributeRecords(
      stream, {.pen = style.pen.get(), .fill = style.fill.get(), .shadow = style.shadow.get(), .font = &style.font});
  // Needs a call of its own, since the fill slot of the set above is taken by the style's main
  // fill.
  if (style.background_fill) WriteAttributeRecords(stream, {.fill = style.background_fill.get()});
  stream.WriteWord(EndTagOf(kTagTextStyle));
}

}  // namespace

CTextBlock* TextHost::FindFrameBlock(const TlTextFrame* frame) const {
  if (!owning_block || !frame) return nullptr;
  if (owning_block->engine_frame() == frame) return owning_block;
  if (!owning_block->chain) return nullptr;
  const std::span<CTextBlock* const> members = owning_block->chain->members();
  const auto found = std::ranges::find(members, frame, &CTextBlock::engine_frame);
  return found == members.end() ? nullptr : *found;
}

TlStyle TextHost::KeepStyle(RefPtr<CCharStyle> style) {
  // A style that is already held keeps its entry, so repeated calls add no further references.
  // Null is passed through and not stored.
  if (style) kept_styles_.try_emplace(style.get(), style);
  return style.get();
}

void TextHost::KeepContextStyles() {
  // The new set is filled before it replaces the old one, so a style still in use has its new
  // reference before the old one goes.
  decltype(kept_styles_) used;
  const auto keep = [&used](TlStyle style) {
    if (style) used.try_emplace(AsCharStyle(style), AsCharStyle(style));
  };
  for (const TlParagraph& paragraph : context_.paragraphs) {
    for (const TlRunEntry& run : paragraph.runs) keep(run.value);
  }
  for (const TlTextFrame& frame : context_.frames) {
    keep(frame.default_style);
    for (const TlLine& line : frame.lines) keep(line.tallest_style);
  }
  keep(context_.default_style);
  keep(context_.current.style);
  kept_styles_ = std::move(used);
}

TlStyle TextHost::RebaseStyle(TlStyle style, TlStyle model) {
  const ParagraphRecord& wanted = AsCharStyle(model)->paragraph;
  if (AsCharStyle(style)->paragraph.IsEqual(wanted)) return style;
  // Works on a copy, because other runs may still use the given style. When the paragraph records
  // already match, no style is added.
  const auto rebased = MakeRef<CCharStyle>(*AsCharStyle(style));
  rebased->paragraph = wanted;
  rebased->SetCharStyleEmbeddedObject(wanted);
  if (owning_block) owning_block->AddCharStyleAlways(rebased);
  return KeepStyle(rebased);
}

bool TextHost::ResolveFieldText(std::span<const TlCode>, std::span<uint16_t>) {
  return owning_block && owning_block->content.frame_flag == 0;
}

TlHostData TextHost::GetRecordBodyAddress(TlHostId host_id, const TlTextFrame&) {
  // The id is taken to be the address of a TextFrameRecord, so nothing else may be stored as a
  // frame's host id.
  return host_id ? &static_cast<const TextFrameRecord*>(host_id)->frame_rect : nullptr;
}

TlStyle TextHost::FindCharStyleById(uint32_t id) {
  CCharStyle* style = owning_block ? owning_block->content.FindContentCharStyle(id) : nullptr;
  if (!style) return nullptr;
  // The embedded state is set again from the stored code, and an inline object is measured before
  // it is marked. Other codes leave the state as it was.
  if (style->paragraph.embedded_code == EmbeddedObjectCode::Floating) {
    style->embedded = EmbeddedObject::Floating;
  } else if (style->paragraph.embedded_code == EmbeddedObjectCode::Inline) {
    style->MeasureEmbeddedObject();
    style->embedded = EmbeddedObject::Inline;
  }
  return KeepStyle(style);
}

// An address does not fit a stored id, so styles are numbered as they are met.
uint32_t TextHost::SaveCharStyleId(TlStyle value) {
  if (!value) return 0;
  const CCharStyle& style = *AsCharStyle(value);
  // Ids start at 1, as 0 stands for no style. Two styles get 1 and 2, and meeting the first again
  // gives 1.
  const uint32_t id = saved_ids_.try_emplace(&style, static_cast<uint32_t>(saved_ids_.size() + 1)).first->second;
  if (save_stream) (save_positional ? WritePositionalStyle : WriteTaggedStyle)(*save_stream, style, id);
  return id;
}

size_t TextHost::ReadEngineDataBlock(std::span<uint8_t> out) {
  // The offset is capped because a subspan may not start past the end. With 10 bytes, an offset of
  // 8 and room for 4, 2 bytes are copied, and the next call returns 0.
  const auto rest = std::span(engine_data).subspan(std::min(read_offset, engine_data.size()));
  const size_t count = std::min(out.size(), rest.size());
  std::ranges::copy(rest.first(count), out.begin());
  read_offset += count;
  return count;
}

}  // namespace vrt
