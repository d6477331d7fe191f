/*
 * Turns the pen and fill fields of a picture element into style objects and sets them on a symbol.
 * ApplyLegacyPen picks by line style and width, ApplyLegacyFill by the kind of fill, and the
 * helpers build the chosen object. Kinds, dashes and percentages that are too high are lowered to
 * the last valid value instead of being refused. Whatever cannot be painted ends as a stock null
 * pen or fill.
 */
#include "import/legacy_styles.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "import/legacy_importer.h"
#include "import/legacy_transform.h"
#include "import/picture_element.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/bitmap_fill.h"
#include "styles/fills/gradient_fill.h"
#include "styles/fills/hatch_fill.h"
#include "symbols/core/styled_element.h"

namespace vrt {
namespace {

constexpr uint8_t kLastDashIndex = 4;
constexpr uint8_t kNibCodeBits = 0x7;
constexpr uint8_t kFullPercentage = 100;

FillRule RuleOf(const PictureElement& element) {
  return element.flags.Has(ElementFlag::Winding) ? FillRule::Winding : FillRule::Alternate;
}

CSolidFill MakeSolidFill(const PictureElement& element, COLORREF colour) {
  ColourValue value{};
  SetColourFromCOLORREF(value, colour);
  return CSolidFill(value, RuleOf(element));
}

// The low three bits of cap_and_join hold the cap and bits 4 to 6 the join: 0x21 gives cap 1 and
// join 2. A pen height of zero or less means a nib as high as it is wide.
PenNib MakeNib(const PictureElement& element, double factor) {
  const int32_t height = element.pen_height > 0 ? element.pen_height : element.pen_width;
  return {.size = {ScaleLegacyLength(element.pen_width, factor), ScaleLegacyLength(height, factor)},
          .angle = static_cast<int16_t>(element.pen_angle),
          .cap = static_cast<StrokeCap>(element.cap_and_join & kNibCodeBits),
          .join = static_cast<StrokeJoin>(element.cap_and_join >> 4 & kNibCodeBits)};
}

// The gradient record supplies the shape, the element the two colours. A stored percentage of 120
// counts as 100, and a kind past the last one as Rectangular.
CGradientFill MakeGradientFill(const PictureElement& element, const LegacyGradient& stored) {
  return CGradientFill({.kind = std::min(static_cast<GradientKind>(stored.kind), GradientKind::Rectangular),
                        .angle = static_cast<int16_t>(stored.angle),
                        .centre_x = std::min(stored.first_percentage, kFullPercentage),
                        .centre_y = std::min(stored.second_percentage, kFullPercentage),
                        .start_colour = ColourFromCOLORREF(element.fill.colour),
                        .end_colour = ColourFromCOLORREF(element.second_colour)},
                       RuleOf(element));
}

// None when the tile has no pixels.
std::optional<CBitmapFill> MakePatternFill(const CLegacyImporter& importer, const PictureElement& element) {
  const std::array colours = {ColourFromCOLORREF(element.fill.colour), ColourFromCOLORREF(element.second_colour)};
  const size_t index = element.fill.index();
  auto dib = std::make_unique<CDib>();
  // Low indices name patterns that CDib draws itself; from kFirstFilePattern on they count through
  // the patterns read from the file.
  if (index < kFirstFilePattern) {
    if (!dib->MakePatternDib(index, colours[0], colours[1])) return std::nullopt;
  } else {
    const MonoPattern& pattern = importer.patterns[index - kFirstFilePattern];
    // Rows of a device-independent bitmap are padded to four bytes and stored from the bottom up.
    // Eight pixels fill one byte, so the pattern's last row goes to byte 0, its first row to byte
    // 28, and the bytes between stay zero.
    std::array<uint8_t, 8 * sizeof(uint32_t)> rows{};
    for (size_t y = 0; y < pattern.size(); ++y) rows[y * sizeof(uint32_t)] = pattern[pattern.size() - 1 - y];
    *dib = CDib({.size = {8, 8}, .bits_per_pixel = 1}, rows, colours);
    if (dib->bits().empty()) return std::nullopt;
  }
  CBitmapFill fill = MakeDevicePatternFill(std::move(dib));
  fill.set_rule(RuleOf(element));
  return fill;
}

// The element's own pattern fill, whose copies all share one image.
std::unique_ptr<CFill> CopyPatternFill(const PictureElement& element) {
  // A clone, because the fill rule belongs to this element and must not be written into the
  // pattern it holds.
  std::unique_ptr<CFill> fill = element.pattern->Clone();
  fill->set_rule(RuleOf(element));
  return fill;
}

CHatchFill MakeHatchFill(const PictureElement& element) {
  // A hatch index past the last kind is drawn as DiagonalCross.
  CHatchFill fill(std::min(static_cast<HatchKind>(element.fill.index()), HatchKind::DiagonalCross));
  fill.SetColour(ColourFromCOLORREF(element.fill.colour));
  fill.SetSecondColour(ColourFromCOLORREF(element.second_colour));
  fill.options().opaque = !element.fill.clear_background;
  fill.set_rule(RuleOf(element));
  return fill;
}

}  // namespace

// Takes over the tile.
CBitmapFill MakeDevicePatternFill(std::unique_ptr<CDib> tile) {
  return CBitmapFill(Flags(BitmapFillFlag::DeviceMayTile) | BitmapFillFlag::FollowsTransforms, 0,
                     BitmapHolder(std::move(tile)));
}

void ApplyLegacyPen(const CLegacyImporter& importer, const PictureElement& element, CStyledElement& symbol) {
  const auto apply = [&](const CPen& pen) { symbol.SetPen(&pen, {}); };
  // Tested before the clamp below, which turns any style above 4 into dash 4.
  if (element.line_style() == kNoLineStyle) return apply(StockNullPen());
  const int32_t dash_index = std::min(element.line_style(), kLastDashIndex);
  // A pen without width has no nib to scale, so it becomes a plain coloured pen that keeps its
  // dash.
  if (element.pen_width <= 0) return apply(CColourPen(dash_index, ColourFromCOLORREF(element.line_colour)));
  apply(CFillPen(MakeNib(element, importer.unit_factor()), dash_index,
                 MakeSolidFill(element, element.line_colour).Clone()));
}

void ApplyLegacyFill(const CLegacyImporter& importer, const PictureElement& element, CStyledElement& symbol) {
  const auto apply = [&](const CFill& fill) { symbol.SetFill(&fill, {}); };
  // There is no default: a kind outside these would leave the symbol's fill as it was.
  switch (element.fill.kind()) {
    case LegacyFillKind::None: return apply(StockNullFill());
    case LegacyFillKind::SolidOrGradient:
      // Index 0 stands for a solid fill, so entry 0 of the gradients is not reached from here.
      // Other indices are used as they are, without taking 1 off.
      if (element.fill.index() == 0) return apply(MakeSolidFill(element, element.fill.colour));
      return apply(MakeGradientFill(element, importer.gradients[element.fill.index()]));
    case LegacyFillKind::Pattern: {
      // A pattern that the element brings along goes before one looked up by index.
      if (element.pattern) return apply(*CopyPatternFill(element));
      const std::optional<CBitmapFill> pattern = MakePatternFill(importer, element);
      // A tile without pixels leaves the symbol unfilled.
      return pattern ? apply(*pattern) : apply(StockNullFill());
    }
    case LegacyFillKind::Hatch: return apply(MakeHatchFill(element));
  }
}

}  // namespace vrt
