/*
 * Builds and copies character styles, keeps track of the symbol that a style may show, and works
 * out alignment codes, rises and script sizes. A style owns clones of its fills, pen and shadow.
 * The embedded flags decide whether the symbol in the paragraph record is shown, so the setter and
 * DropEmbeddedObject change record and flags together.
 */
#include "text/block/char_style.h"

#include "base/checked.h"
#include "symbols/core/symbol.h"
#include "text/block/frame_binding.h"
#include "textengine/char_classes.h"

namespace vrt {
namespace {

constexpr Flags<EmbeddedObject> kShown = EmbeddedObject::Floating | EmbeddedObject::Inline;

// How far a position record moves its text from the baseline, in parts of the font's height.
enum class RiseKind : int16_t { None = 0, RaiseMore = 1, Raise = 2, Level = 3, Lower = 4, LowerMore = 5 };

}  // namespace

CCharStyle::CCharStyle(const TextAttributeSet& set, const TextFrameBinding* binding)
    : font(set.font ? *set.font : StockSystemFontRecord()),
      paragraph(set.paragraph ? *set.paragraph : ParagraphRecord()),
      position(set.position ? *set.position : CharPositionRecord()),
      fill(CloneOrNull(set.fill)),
      background_fill(CloneOrNull(set.background_fill)),
      pen(CloneOrNull(set.pen)),
      shadow(CloneOrNull(set.shadow)) {
  if (binding) ApplyCharPositionFont(*this, position, *binding);
  if (paragraph.embedded_symbol) embedded = EmbeddedObject::Floating;
}

CCharStyle::CCharStyle(CCharStyle& source)
    : CSharedObject(source),
      font(source.font),
      paragraph(source.paragraph),
      position(source.position),
      fill(CloneOrNull(source.fill.get())),
      background_fill(CloneOrNull(source.background_fill.get())),
      pen(CloneOrNull(source.pen.get())),
      shadow(CloneOrNull(source.shadow.get())),
      embedded(source.embedded),
      object_position(source.object_position),
      object_box(source.object_box) {
  // A symbol that is held but not shown is not passed on: the copy drops it, while the source
  // keeps its record and loses the flags alone.
  if (source.ShownSymbol()) return;
  DropEmbeddedObject();
  source.embedded = {};
}

// Run lists name a style by its address, so it is never split behind their back.
RefPtr<CSharedObject> CCharStyle::Clone() const { return Self(); }

CSymbol* CCharStyle::ShownSymbol() const { return embedded.HasAny(kShown) ? paragraph.embedded_symbol.get() : nullptr; }

// Measures once per flagging; the box is then reused until the flag is set again.
void CCharStyle::MeasureEmbeddedObject() {
  if (!embedded.Has(EmbeddedObject::Unmeasured)) return;
  embedded.Clear(EmbeddedObject::Unmeasured);
  CSymbol* symbol = paragraph.embedded_symbol.get();
  const IntRect bounds = symbol ? symbol->GetSymbolBounds(DrawMask::KeepFill) : kEmptyIntRect;
  // Zeros let InlineObjectWidth subtract the edges and get 0 for a missing or empty symbol.
  object_box = bounds.IsEmpty() ? IntRect{} : bounds;
}

// A box from 10 to 70 with embedded_value_b 5 takes 60 + 2 * 5 = 70. The sum is made in 64 bits
// and then clamped.
int32_t CCharStyle::InlineObjectWidth() {
  MeasureEmbeddedObject();
  return SaturateToInt32(int64_t{object_box.right} - object_box.left + int64_t{2} * paragraph.embedded_value_b);
}

void CCharStyle::SetCharStyleEmbeddedObject(const ParagraphRecord& record) {
  if (!record.embedded_symbol) return DropEmbeddedObject();
  paragraph.embedded_value_a = record.embedded_value_a;
  paragraph.embedded_value_b = record.embedded_value_b;
  paragraph.embedded_symbol = record.embedded_symbol;
  // Assigned rather than added, so Inline, Unmeasured and SkipFirst are cleared.
  embedded = EmbeddedObject::Floating;
}

void CCharStyle::DropEmbeddedObject() {
  paragraph.embedded_value_a = 0;
  paragraph.embedded_value_b = 0;
  paragraph.embedded_symbol = {};
  object_position = {};
  object_box = {};
  embedded = {};
}

uint16_t MapAlignmentToEngine(TextAlignment alignment) {
  constexpr uint16_t kCentre = 0, kLeft = 1, kRight = 2, kJustify = 3, kLastLineToo = 0x10;
  switch (alignment) {
    case TextAlignment::Centre: return kCentre;
    case TextAlignment::End:
    case TextAlignment::EndVariant: return kRight;
    case TextAlignment::Justified: return kJustify;
    case TextAlignment::FullyJustified: return kJustify | kLastLineToo;
    default: return kLeft;
  }
}

// The range is checked before the narrowing: 65537 gives 0, where a bare cast would give 1.
int16_t ClampRiseKind(int32_t rise_kind) {
  return rise_kind >= 0 && rise_kind <= ToNumber(RiseKind::LowerMore) ? static_cast<int16_t>(rise_kind) : int16_t{0};
}

// A height of 36 gives 3, 2, -2 and -3 for kinds 1, 2, 4 and 5. The division drops fractions, so
// kind 2 lifts nothing below a height of 18.
int32_t GetRiseKindOffset(int32_t font_height, int16_t rise_kind) {
  switch (RiseKind{rise_kind}) {
    case RiseKind::RaiseMore: return font_height / 12;
    case RiseKind::Raise: return font_height / 18;
    case RiseKind::Lower: return font_height / -18;
    case RiseKind::LowerMore: return font_height / -12;
    default: return 0;
  }
}

// Stored text relies on these signs, although they put a superscript below the line.
ScriptScale GetScriptScale(int32_t size, CharPositionFlags flags) {
  ScriptScale scale{size};
  if (flags.HasAny(CharPositionFlag::Superscript | CharPositionFlag::Subscript)) {
    scale = {static_cast<int32_t>(int64_t{size} * 583 / 1000), flags.Has(CharPositionFlag::Superscript) ? 400 : -500};
  }
  // Works on the size already reduced and sets the rise to 0: a superscript of size 1000 is 583
  // with rise 400, and with small capitals as well it is 408 with rise 0.
  if (flags.Has(CharPositionFlag::SmallCapitals)) scale = {static_cast<int32_t>(int64_t{scale.size} * 7 / 10), 0};
  return scale;
}

// A character that is upper case already stays as it is, and so does one that the engine counts
// neither as a letter nor as punctuation.
uint8_t UpperCaseSmallCapsChar(uint8_t character) {
  const bool has_capital = !TlIsUpperChar(character) && (TlIsAlphaChar(character) || TlIsPunctuationChar(character));
  return has_capital ? static_cast<uint8_t>(TlToUpperChar(character)) : character;
}

}  // namespace vrt
