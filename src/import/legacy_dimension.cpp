/*
 * Labels a dimension line with its measured length. The length is formatted and measured first,
 * and the line stays without a label if there is no text or it would not fit. Otherwise the words
 * and a background made to their bounds form a group, which is turned with the line, moved to its
 * middle, linked to it and placed on the page as a symbol of its own. Measuring and drawing use
 * the same font record, so that the test of the width holds for what is drawn.
 */
#include "import/legacy_dimension.h"

#include "base/checked.h"
#include "geometry/distance.h"
#include "import/legacy_importer.h"
#include "import/legacy_pages.h"
#include "import/legacy_transform.h"
#include "import/picture_element.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/group_symbol.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"
#include "symbols/text/text_symbol.h"
#include "text/block/text_frame_placement.h"
#include "text/fonts/charsets.h"
#include "text/fonts/font_realisation.h"
#include "text/fonts/font_substitution.h"
#include "text/fonts/log_font.h"
#include "units/measurement_format.h"

namespace vrt {
namespace {

constexpr int32_t kLabelFontHeight = 4000;

// What the parts of a label keep as their own, whatever a host gives to the group.
constexpr DrawFlags kBackgroundKeeps = DrawFlags(DrawMask::KeepPen) | DrawMask::KeepLineEnd | DrawMask::KeepShadow;
// The fill is the difference: one given to the group recolours the background but leaves the words
// as they are.
constexpr DrawFlags kTextKeeps = kBackgroundKeeps | DrawMask::KeepFill;

FontRecord LabelFont() {
  FontRecord font{.height = kLabelFontHeight, .weight = FW_NORMAL};
  font.SetFace("Arial");
  // With a double-byte system charset the face comes from the system font, asking for TrueType. If
  // that font cannot be realised, Arial stays.
  if (IsDbcsCharset(GetSystemFontCharset())) {
    LOGFONTA system{};
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system);
    system.lfOutPrecision = OUT_TT_PRECIS;
    system.lfPitchAndFamily = FF_ROMAN | FIXED_PITCH;
    if (RealizeLogFont(nullptr, system)) font.SetFace(LogFontFace(system));
  }
  return font;
}

int32_t MeasureLabelWidth(const FontRecord& font, std::string_view text) {
  // Declared before the context that draws on it, so that it is released after it.
  const ScopedWindowDC screen;
  CDrawingContext context(screen.get());
  CRenderState& state = context.state();
  // The width has to come out in drawing units, because the caller compares it with the line's
  // length.
  state.SetRenderUnits(kDrawingUnitsPerInch);
  state.font = font;
  return GetTextExtent(state, text).width;
}

void MarkAsLabelPart(CSymbol& symbol, DrawFlags own) {
  symbol.attribute_mask() = AttributeMask(own, {});
  symbol.properties().SetPropertyValue(PropertyId::Flag, 1);
}

RefPtr<CSymbol> MakeLabelText(std::string_view text, const FontRecord& font, COLORREF colour) {
  const CSolidFill fill(ColourFromCOLORREF(colour));
  // The null pen leaves the letters without an outline.
  const TextAttributeSet attributes{.font = &font, .fill = &fill, .pen = &StockNullPen()};
  const auto block = MakeRef<CTextBlock>(CTextBlock::Settings{.text = text, .attributes = attributes});
  SetContentLayoutKind(*block, TextLayoutKind::Centre);
  SetContentAlignment(*block, TextAlignment::Centre);
  RefPtr<CSymbol> symbol = MakeRef<CTextSymbol>(block);
  MarkAsLabelPart(*symbol, kTextKeeps);
  return symbol;
}

RefPtr<CSymbol> MakeLabelBackground(const IntRect& area, COLORREF colour) {
  RefPtr<CSymbol> symbol = MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(area));
  const CSolidFill fill(ColourFromCOLORREF(colour));
  symbol->SetFill(&fill, {});
  symbol->SetPen(&StockNullPen(), {});
  MarkAsLabelPart(*symbol, kBackgroundKeeps);
  return symbol;
}

struct LabelPose {
  IntPoint centre;        // relative to the element's position
  AngleTenths angle = 0;  // on top of the element's rotation
};

// The middle of the line as drawn: the element's rotation turns the line about the element's position, so it turns the
// middle too.
LabelPose PoseLabel(const PictureElement& element, IntPoint first, IntPoint second) {
  // The sum is taken in 64 bits, as two large coordinates of the same sign could overflow 32.
  const auto middle = [](int64_t a, int64_t b) { return static_cast<int32_t>((a + b) / 2); };
  LabelPose pose{{middle(first.x, second.x), middle(first.y, second.y)}};
  // A level line is turned by the element's rotation alone.
  if (element.rotation == 0 || second.y != 0) pose.angle = PointAngleTenths(first - second);
  // Never upside down, however far the element turns it.
  const AngleTenths turned = ((element.rotation + pose.angle) % kFullTurn + kFullTurn) % kFullTurn;
  // The turned angle is first brought into one full turn, so -30 degrees counts as 330. Above 90
  // and up to 270 degrees the label gets half a turn: 120 becomes 300, 200 becomes 20 and 270
  // becomes 90. As exactly 90 stays, upright lines read the same way whichever end comes first.
  if (turned > kQuarterTurn && turned <= kHalfTurn + kQuarterTurn) {
    pose.angle += turned <= kHalfTurn ? kHalfTurn : -kHalfTurn;
  }
  if (element.rotation != 0) {
    Transform turn;
    RotateTransformAboutTenths(turn, {}, element.rotation);
    pose.centre = TransformPoint(turn, pose.centre);
  }
  return pose;
}

}  // namespace

void BuildLegacyDimension(CLegacyImporter& importer, const PictureElement& element, CSymbol& line,
                          const CLineGeometry& geometry) {
  const auto format = GetHandler(MeasurementFormatHookId);
  // Without a handler to format measurements, the line is left as it is.
  if (!format) return;
  const LineData& data = *element.As<LineData>();
  // The length is one more than the distance, so ends 99 apart give 100. The sum is made in 64
  // bits and saturated, so that the largest distance does not wrap.
  const int32_t length = SaturateToInt32(int64_t{ComputePointDistance(geometry.first(), geometry.second())} + 1);
  const std::optional<std::string> text =
      format({length, data.dimension_format, data.dimension_unit, importer.unit_factor(), importer.units.metric});
  const FontRecord font = LabelFont();
  // The missing text is tested first, since measuring reads it. A label exactly as wide as the
  // line is left out too.
  if (!text || MeasureLabelWidth(font, *text) >= length) return;

  const RefPtr<CSymbol> words = MakeLabelText(*text, font, element.line_colour);
  // The words must exist by now, because their bounds give the background its rectangle.
  const RefPtr<CSymbol> label = MakeRef<CGroupSymbol>(
      SymbolList{MakeLabelBackground(words->GetSymbolBounds(DrawMask::KeepFill), element.second_colour), words});

  const LabelPose pose = PoseLabel(element, geometry.first(), geometry.second());
  TransformEntry entry = BuildLegacyTransform(importer, element, &line, pose.angle);
  // The offset is scaled by the importer's unit factor before it joins the translation.
  const DoublePoint margins = ToDoublePoint(GetPlacementOffset(importer)) * importer.unit_factor();
  entry.transform.dx += margins.x;
  entry.transform.dy += margins.y;
  label->SetTransform(entry);
  // PoseLabel has already turned the centre with the element, so it is applied as a plain shift
  // after the transform is set.
  label->Move(pose.centre);
  label->properties().SetPropertyMapValue(PropertyId::FirstLegacyValue, "");

  // The words and the group both link to the line, while the line links back to the group alone.
  words->AddSymbolLink(&line);
  label->AddSymbolLink(&line);
  line.AddSymbolLink(label.get());
  // Placed with the element's bounds, not the label's own.
  PlaceTopLevelSymbol(importer, label, element.bounds);
}

}  // namespace vrt
