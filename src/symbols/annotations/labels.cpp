/*
 * Changes and reads the text of labels. Text blocks may be shared, so SetLabelAlignment,
 * SetLabelLayoutKind and SetValue all go through ChangeCopyOfBlock, which attaches a changed
 * clone. Both readers of CDimensionLabel take units, prefix and suffix first and then leave the
 * text to CLabelTextSymbol.
 */
#include "symbols/annotations/labels.h"

#include "streams/record_stream.h"
#include "text/block/text_exchange.h"
#include "text/block/text_frame_placement.h"
#include "units/units_io.h"

namespace vrt {
namespace {

constexpr RecordTag kTagLabelFormat = 0x800000b4;
constexpr uint8_t kTextRecordType = 2;

template <class Change>
void ChangeCopyOfBlock(CTextSymbol& label, Change change) {
  if (!label.text_block()) return;
  RefPtr<CTextBlock> copy = label.text_block()->CloneTextBlock();
  change(*copy);
  label.AttachTextBlock(std::move(copy));
}

// Takes the tag from the stream either way, so a mismatch cannot be tried again as another record.
bool ExpectTag(CRecordStream& stream, RecordTag expected) {
  RecordTag tag = 0;
  return stream.ReadRecordTag(tag) && tag == expected;
}

}  // namespace

bool CLabelTextSymbol::NeedsAlignment(TextAlignment alignment) const {
  // False without a block, which also keeps AlignLabel from making a shared label unique for
  // nothing.
  return text_block() && text_block()->content.GetContentAlignment() != alignment;
}

bool CLabelTextSymbol::NeedsLayoutKind(TextLayoutKind kind) const {
  return text_block() && text_block()->content.GetContentLayoutKind() != kind;
}

void CLabelTextSymbol::SetLabelAlignment(TextAlignment alignment) {
  if (!NeedsAlignment(alignment)) return;
  ChangeCopyOfBlock(*this, [&](CTextBlock& block) { SetContentAlignment(block, alignment); });
}

void CLabelTextSymbol::SetLabelLayoutKind(TextLayoutKind kind) {
  if (!NeedsLayoutKind(kind)) return;
  ChangeCopyOfBlock(*this, [&](CTextBlock& block) { SetContentLayoutKind(block, kind); });
}

RefPtr<CSymbol> CLabelTextSymbol::MakeCopy() const { return MakeRef<CLabelTextSymbol>(*this); }

bool CLabelTextSymbol::ReadPositional(CRecordStream& stream, uint32_t /*byte_count*/) {
  return stream.ReadRecord(RecordKind::Symbol, [&] {
    int32_t id = 0;
    if (!stream.Read(id)) return false;
    // A negative id such as -1 ends the record here: the label is accepted without any text having
    // been read.
    if (id < 0) return true;
    uint8_t type = 0;
    return stream.Read(type) && type == kTextRecordType && CTextSymbol::ReadPositional(stream, 0);
  });
}

void CDimensionLabel::SetValue(int32_t micrometres) {
  const std::string text = prefix_ + units_.FormatNumberWithUnits(micrometres, FractionMode::WithPlaces) + suffix_;
  ChangeCopyOfBlock(*this, [&](CTextBlock& block) { SetContentString(block, text); });
}

RefPtr<CSymbol> CDimensionLabel::MakeCopy() const { return MakeRef<CDimensionLabel>(*this); }

bool CDimensionLabel::ReadTagged(CRecordStream& stream) {
  // The parts have to come in just this order, as nothing is skipped. The symbol's tag is taken
  // here because the reader that follows starts after it.
  return ExpectTag(stream, kTagLabelFormat) && ReadUnitsRecordA(stream, units_) && stream.ReadTextLeaf(prefix_) &&
         stream.ReadTextLeaf(suffix_) && ExpectTag(stream, EndTagOf(kTagLabelFormat)) &&
         ExpectTag(stream, kTagSymbolObject) && CLabelTextSymbol::ReadTagged(stream);
}

bool CDimensionLabel::ReadPositional(CRecordStream& stream, uint32_t byte_count) {
  return ReadUnitsRecordB(stream, units_) && stream.ReadCountedText(prefix_) && stream.ReadCountedText(suffix_) &&
         CLabelTextSymbol::ReadPositional(stream, byte_count);
}

}  // namespace vrt
