// The stroke is in styles/pens/fill_pen_stroke.cpp.
#include "styles/attributes/fill_pen.h"

#include "streams/record_stream.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

constexpr uint8_t kCodeMask = 0x07;
constexpr int kJoinShift = 3;
constexpr uint8_t kInSymbolUnitsBit = 0x40;
constexpr uint8_t kBehindFillBit = 0x80;

// The no-fill word, then size, angle, dash index and flag byte.
constexpr uint32_t kTaggedFieldsSize = 2 + 13;

}  // namespace

// Bits 0 to 2 hold the cap, 3 to 5 the join, 6 and 7 the two flags. For example, 0x4A gives cap 2,
// join 1, `in_symbol_units` true and `behind_fill` false. The casts check nothing, so any number
// from 0 to 7 gets through.
void PenNib::SetFlagByte(uint8_t byte) {
  cap = static_cast<StrokeCap>(byte & kCodeMask);
  join = static_cast<StrokeJoin>(byte >> kJoinShift & kCodeMask);
  in_symbol_units = byte & kInSymbolUnitsBit;
  behind_fill = byte & kBehindFillBit;
}

// `fill_` is taken from `owned_fill_`, which works only because `owned_fill_` is declared first
// and so is built first.
CFillPen::CFillPen(const PenNib& nib, int32_t dash_index, std::unique_ptr<CFill> fill)
    : CPen(PenType::Fill, dash_index), nib_(nib), owned_fill_(std::move(fill)), fill_(owned_fill_.get()) {}

// Clones the fill in use, even a borrowed one, so a copy owns its fill and may outlive the source.
CFillPen::CFillPen(const CFillPen& source) : CFillPen(source.nib_, source.dash_index(), CloneOrNull(source.fill_)) {}

// `owned_fill_` stays empty, so destroying this pen leaves the model's fill alone. The model must
// not be given another fill meanwhile, since that frees the one borrowed here.
CFillPen::CFillPen(const CFillPen& model, IntSize size) : CPen(model), nib_(model.nib_), fill_(model.fill_) {
  nib_.size = size;
}

const CFill& CFillPen::GetPenFill() const { return fill_ ? *fill_ : StockBlackFill(); }

// Frees the fill owned so far, which ends any reference to it from GetPenFill; a borrowed fill is
// merely let go.
void CFillPen::SetPenFill(std::unique_ptr<CFill> fill) {
  owned_fill_ = std::move(fill);
  fill_ = owned_fill_.get();
}

std::unique_ptr<CPen> CFillPen::Clone() const { return std::make_unique<CFillPen>(*this); }

bool CFillPen::IsEqual(const CPen& other) const {
  const CFillPen* pen = AsFillPen(other);
  return pen && nib_ == pen->nib_ && dash_index() == pen->dash_index() && fill_ && fill_->IsEqual(pen->GetPenFill());
}

const ColourValue& CFillPen::GetColour() const { return fill_ ? fill_->GetColour() : CPen::GetColour(); }

const ColourValue& CFillPen::GetSecondColour() const {
  return fill_ ? fill_->GetSecondColour() : CPen::GetSecondColour();
}

// A pen without a fill has nowhere to keep a colour, so this returns false. In a pen that borrows
// its fill, the change reaches the model's fill too.
bool CFillPen::SetColour(const ColourValue& colour) { return fill_ && fill_->SetColour(colour); }
bool CFillPen::SetSecondColour(const ColourValue& colour) { return fill_ && fill_->SetSecondColour(colour); }

uint32_t CFillPen::GetStreamSize() const {
  // A symbol-pattern fill is stored after the pen, as an object of its own.
  const bool fill_is_inside = fill_ && fill_->type() != FillType::SymbolPattern;
  return CPen::GetStreamSize() + kTaggedFieldsSize + (fill_is_inside ? fill_->GetStreamSize() : 0);
}

bool CFillPen::Read(CRecordStream& stream) {
  SetPenFill(nullptr);
  uint16_t has_no_fill = 0;
  // The word is non-zero when there is no fill, the reverse of `has_fill` in the positional form.
  // When it is 0, a complete tagged fill with its own type code stands before the nib.
  return stream.Read(has_no_fill) && (has_no_fill || ReadFill(stream, ReadTaggedFill)) && ReadTaggedNib(stream);
}

bool CFillPen::ReadOldFillPenBody(CRecordStream& stream) {
  return ReadFill(stream, ReadTaggedFill) && ReadTaggedNib(stream);
}

bool CFillPen::ReadPositional(CRecordStream& stream) {
  SetPenFill(nullptr);
  uint8_t flags = 0;
  if (!stream.Read(flags)) return false;
  nib_.SetFlagByte(flags);

  uint8_t has_fill = 0;
  uint8_t dashes = 0;
  int16_t angle = 0;
  if (!stream.Read(has_fill, dashes, angle, nib_.size.width, nib_.size.height)) return false;
  // The fill comes last in this form. If it fails, the flags and size are already the new ones,
  // while the dash index and angle keep their old values.
  if (has_fill && !ReadFill(stream, ReadPositionalFill)) return false;
  set_dash_index(dashes);
  nib_.angle = angle;
  return true;
}

// Installs whatever `read` made, even after a failure, so a partly read fill stays with the pen.
// An unknown fill type leaves the pen without a fill but counts as success, and reading goes on.
bool CFillPen::ReadFill(CRecordStream& stream, bool (*read)(CRecordStream&, std::unique_ptr<CFill>&)) {
  std::unique_ptr<CFill> fill;
  const bool complete = read(stream, fill);
  SetPenFill(std::move(fill));
  return complete;
}

bool CFillPen::ReadTaggedNib(CRecordStream& stream) {
  uint16_t dashes = 0;
  uint8_t flags = 0;
  if (!stream.Read(nib_.size.width, nib_.size.height, nib_.angle, dashes, flags)) return false;
  set_dash_index(dashes);
  nib_.SetFlagByte(flags);
  return true;
}

}  // namespace vrt
