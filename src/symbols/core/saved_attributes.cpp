/*
 * Puts an element's pen, line end, fill, shadow and font into the render state, leaving out what
 * the draw mask wants kept. ApplySymbolAttributes first settles which requests hold against the
 * element's own bits, then sets each attribute and answers the mask for the contents. ApplyPen and
 * ApplyFill may substitute a changed copy, which this object owns because the state is given only
 * a pointer to it.
 */
#include "symbols/core/saved_attributes.h"

#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"

namespace vrt {
namespace {

// Any one of these bits in `skip` is enough to keep the current font.
constexpr DrawFlags kFontStays = DrawMask::KeepFont | DrawMask::TextFrames | DrawMask::BlackText;

// Callers pass the draw mask itself, not `skip`, so an element's own bits do not prevent the
// simplification.
bool IsMadeSolidBy(const CFill& fill, DrawFlags mask) {
  switch (fill.type()) {
    case FillType::SymbolPattern: return mask.Has(DrawMask::SolidPatternFills);
    case FillType::Hatch: return mask.Has(DrawMask::SolidHatchFills);
    case FillType::Bitmap: return mask.Has(DrawMask::SolidBitmapFills);
    case FillType::Gradient: return mask.Has(DrawMask::SolidGradientFills);
    default: return false;
  }
}

std::unique_ptr<CFill> MakeSolidFillFromColour(const ColourValue& colour) {
  return std::make_unique<CSolidFill>(colour);
}

// The first colour comes last, so that it wins in an attribute that has only one.
template <class Attribute>
std::unique_ptr<Attribute> CloneWithColoursOf(const Attribute& attribute, const Attribute& model) {
  std::unique_ptr<Attribute> copy = attribute.Clone();
  copy->SetSecondColour(model.GetSecondColour());
  copy->SetColour(model.GetColour());
  return copy;
}

}  // namespace

DrawFlags SavedAttributes::ApplySymbolAttributes(const BorrowedAttributes& attributes, DrawFlags mask,
                                                 AttributeMask word, DrawFlags skip) {
  // The element's own bits cancel the mask's requests to keep, but not those passed in `skip`. If
  // the mask asks for KeepPen and the element owns those bits, its pen is applied.
  skip |= (mask & DrawMask::KeepAttributes).Without(word.own());
  // The contents get the requests that survived above, not the mask's original ones, plus whatever
  // the element forces on them.
  const DrawFlags contents = mask.Without(DrawMask::KeepAttributes) | word.forced() | (skip & DrawMask::KeepAttributes);

  if (!skip.Has(DrawMask::KeepPen)) ApplyPen(attributes.pen, skip, mask);
  if (!skip.Has(DrawMask::KeepLineEnd)) state_.SetCurrentLineEnd(attributes.line_end);
  if (!skip.Has(DrawMask::KeepFill) && attributes.fill) ApplyFill(*attributes.fill, skip, mask);
  if (!skip.Has(DrawMask::KeepShadow)) state_.SetCurrentShadow(attributes.shadow);
  if (!skip.HasAny(kFontStays) && attributes.font) font_.emplace(state_.font, *attributes.font);
  return contents;
}

DrawFlags SavedAttributes::PrepareSymbolDraw(const CStyledElement& element, DrawFlags mask) {
  return ApplySymbolAttributes(
      {element.GetPen(), element.GetLineEnd(), element.GetFill(), element.GetShadow(), element.GetFont()}, mask,
      element.attribute_mask());
}

void SavedAttributes::ApplyPen(const CPen* pen, DrawFlags skip, DrawFlags mask) {
  // Reached when only some of the pen bits are asked for: the current pen then stays, where a null
  // pen would otherwise bring in the stock one.
  if (!pen && skip.HasAny(DrawMask::KeepPen)) return;
  const CFillPen* fill_pen = pen ? AsFillPen(*pen) : nullptr;
  if (skip.Has(DrawMask::PenColours)) {
    // Must run before SetCurrentPen, as the colours come from the pen that is still current. If
    // that is a Null pen, the element's pen is used unchanged.
    if (state_.pen().type() != PenType::Null) temporary_pen_ = CloneWithColoursOf(*pen, state_.pen());
  } else if (skip.Has(DrawMask::PlainPen)) {
    if (fill_pen) temporary_pen_ = std::make_unique<CColourPen>(0, pen->GetColour());
  } else if (fill_pen && !skip.HasAny(DrawMask::KeepFill) && IsMadeSolidBy(fill_pen->GetPenFill(), mask)) {
    // Keeps the nib and the dash and replaces only the pen's fill.
    temporary_pen_ = std::make_unique<CFillPen>(fill_pen->nib(), pen->dash_index(),
                                                MakeSolidFillFromColour(fill_pen->GetPenFill().GetColour()));
  }
  state_.SetCurrentPen(temporary_pen_ ? temporary_pen_.get() : pen);
}

void SavedAttributes::ApplyFill(const CFill& fill, DrawFlags skip, DrawFlags mask) {
  // Null counts as plain so that PlainFill does not turn it into a solid fill.
  const bool is_plain = fill.type() == FillType::Solid || fill.type() == FillType::Null;
  if (IsMadeSolidBy(fill, mask) || (skip.Has(DrawMask::PlainFill) && !is_plain)) {
    temporary_fill_ = MakeSolidFillFromColour(fill.GetColour());
  } else if (skip.Has(DrawMask::FillColours) && state_.fill().type() != FillType::Null) {
    // Takes the colours of the outer fill, so this too must precede SetCurrentFill.
    temporary_fill_ = CloneWithColoursOf(fill, state_.fill());
  }
  state_.SetCurrentFill(temporary_fill_ ? temporary_fill_.get() : &fill);
}

}  // namespace vrt
