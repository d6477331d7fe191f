/*
 * Keeps one constant set of ready-made pens, fills, line end and shadow, and hands out references
 * to its members. The whole set is built together on the first call of any getter and shared by
 * all callers. They must not delete what they get; one who needs a changeable attribute can Clone
 * it.
 */
#include "styles/attributes/stock_attributes.h"

#include "styles/attributes/simple_attributes.h"

namespace vrt {
namespace {

struct StockAttributes {
  CColourPen black_pen{0, StockBlackColour};
  CColourPen white_pen{0, StockWhiteColour};
  CNullPen null_pen;
  CPlainLineEnd plain_line_end;
  CSolidFill black_fill{StockBlackColour};
  // Has the same colour as `black_fill` and differs only in its rule, since CSolidFill defaults to
  // Alternate.
  CSolidFill invert_fill{StockBlackColour, FillRule::Winding};
  CSolidFill dark_grey_fill{ColourValue{Rgb{64, 64, 64}}};
  CSolidFill grey_fill{ColourValue{Rgb{128, 128, 128}}};
  CSolidFill light_grey_fill{ColourValue{Rgb{192, 192, 192}}};
  CSolidFill white_fill{StockWhiteColour};
  CNullFill null_fill;
  CNullShadow null_shadow;
};

const StockAttributes& Stock() {
  // A local static is built on first use, exactly once even with several threads, so static
  // initialisers in other source files may call the getters too.
  static const StockAttributes stock;
  return stock;
}

}  // namespace

const CPen& StockBlackPen() { return Stock().black_pen; }
const CPen& StockWhitePen() { return Stock().white_pen; }
const CPen& StockNullPen() { return Stock().null_pen; }
const CLineEnd& StockPlainLineEnd() { return Stock().plain_line_end; }
const CFill& StockBlackFill() { return Stock().black_fill; }
const CFill& StockInvertFill() { return Stock().invert_fill; }
const CFill& StockDarkGreyFill() { return Stock().dark_grey_fill; }
const CFill& StockGreyFill() { return Stock().grey_fill; }
const CFill& StockLightGreyFill() { return Stock().light_grey_fill; }
const CFill& StockWhiteFill() { return Stock().white_fill; }
const CFill& StockNullFill() { return Stock().null_fill; }
const CShadow& StockNullShadow() { return Stock().null_shadow; }

}  // namespace vrt
