// Constant attributes that anyone may install without owning them. They exist for as long as the library does.
#pragma once

#include "styles/attributes/attribute.h"

namespace vrt {

const CPen& StockBlackPen();
const CPen& StockWhitePen();
const CPen& StockNullPen();

const CLineEnd& StockPlainLineEnd();

const CFill& StockBlackFill();
const CFill& StockInvertFill();  // black, with the winding rule
const CFill& StockDarkGreyFill();
const CFill& StockGreyFill();
const CFill& StockLightGreyFill();
const CFill& StockWhiteFill();
const CFill& StockNullFill();

const CShadow& StockNullShadow();

}  // namespace vrt
