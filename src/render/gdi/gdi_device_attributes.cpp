// Which fills and pens the GDI device draws by itself, and the brushes and pens that it uses for them.
#include "raster/bitmaps/dib.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "render/gdi/gdi_bitmap_output.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/geometric_pen.h"
#include "styles/attributes/attribute.h"

namespace vrt {
namespace {

constexpr LOGBRUSH kHollowBrush{BS_NULL, 0, 0};
// The fallback where a pattern brush cannot be made, so the area is still painted.
constexpr LOGBRUSH kBlackBrush{BS_SOLID, 0, 0};

// Every cached brush holds two copies of its DIB, so a larger one is tiled by the engine.
constexpr size_t kMaxPatternBytes = size_t{2} << 20;

// The first dash indexes are GDI's own pen styles.
bool IsGdiPenStyle(int32_t dash_index) { return dash_index >= PS_SOLID && dash_index <= PS_DASHDOTDOT; }

// PrepareBrush asks this too, so a bitmap that fails here never becomes a brush even if nobody
// asked first. The limit is inclusive: 1024 by 512 pixels at 32 bits are exactly 2,097,152 bytes
// and pass, one row more does not.
bool CanBeBrush(const CBitmapObject& bitmap) {
  if (bitmap.type() != BitmapTypeCode::Dib) return bitmap.type() == BitmapTypeCode::Gdi;
  const auto& dib = static_cast<const CDib&>(bitmap);
  return IsDrawableDib(dib) && dib.format().compression == BI_RGB && dib.bits().size() <= kMaxPatternBytes;
}

// Hatches are tested first, then patterns, and what is neither must be solid or null. A metafile
// takes every hatch but a custom one, a display only opaque ones, and other devices none, which
// leaves those to the engine.
bool CanGdiFill(const CFill& fill, DeviceClass device_class) {
  if (const std::optional<HatchBrush> hatch = fill.GetHatchBrush()) {
    return hatch->kind != HatchBrush::kCustomKind &&
           (device_class == DeviceClass::Metafile || (device_class == DeviceClass::Display && hatch->opaque));
  }
  if (const std::optional<PatternBrush> pattern = fill.GetPatternBrush()) {
    return pattern->device_may_tile && pattern->bitmap && CanBeBrush(*pattern->bitmap);
  }
  return fill.type() == FillType::Solid || fill.type() == FillType::Null;
}

bool CanGdiStrokePen(const CPen& pen, DeviceClass device_class) {
  if (pen.type() == PenType::Colour) return IsGdiPenStyle(pen.dash_index()) && device_class != DeviceClass::Plotter;
  if (const CFillPen* wide = AsFillPen(pen)) return device_class == DeviceClass::Metafile && IsGdiGeometricPen(*wide);
  return pen.type() == PenType::Null;
}

// True when filling alone gives the same picture: a red solid fill with a red undashed pen, or a
// solid or null fill without a pen. A pattern or hatch answers false even without a pen.
bool PenAddsNothing(const CFill* fill, const CPen* pen) {
  const FillType fill_type = fill ? fill->type() : FillType::Null;
  if (!pen || pen->type() == PenType::Null) return fill_type == FillType::Null || fill_type == FillType::Solid;
  return fill_type == FillType::Solid && pen->type() == PenType::Colour && pen->dash_index() == 0 &&
         ColoursEqual(pen->GetColour(), fill->GetColour());
}

// The palette in the third word asks for a dithered brush.
LOGBRUSH SolidBrush(const CDCState& state, const ColourValue& colour) {
  return {BS_SOLID, ColourToCOLORREF(colour),
          state.UsesEnginePalette() ? reinterpret_cast<ULONG_PTR>(EnginePalette()) : 0};
}

LOGBRUSH GdiBitmapBrush(CDCState& state, const CGdiBitmap& bitmap) {
  if (!bitmap.handle()) return kBlackBrush;
  SelectBitmapColours(state, bitmap);
  return {BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap.handle())};
}

// The brush owns a copy of the DIB until it is selected.
LOGBRUSH DibBrush(const CDCState& state, const CDib& dib) {
  const std::span<const ColourValue> palette = dib.palette();
  // A pattern of two equal colours is plain, and as a solid brush it can be dithered and needs no
  // copy of the DIB.
  if (dib.IsMonochrome() && ColoursEqual(palette[0], palette[1])) return SolidBrush(state, palette[0]);
  UniqueGlobal packed = dib.CopyDibToGlobal();
  // Ownership passes into the LOGBRUSH, so a brush made here must go on to DCSelectBrush or the
  // memory leaks.
  return packed ? LOGBRUSH{BS_DIBPATTERN, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(packed.release())} : kBlackBrush;
}

// Also sets what else the brush needs in the DC.
LOGBRUSH PrepareBrush(CDCState& state, const CFill& fill) {
  if (fill.type() == FillType::Solid) return SolidBrush(state, fill.GetColour());
  if (const std::optional<HatchBrush> hatch = fill.GetHatchBrush()) {
    state.DCSetBkColor(ColourToCOLORREF(hatch->background_colour));
    state.DCSetBkMode(hatch->opaque ? OPAQUE : TRANSPARENT);
    // Kinds from HS_HORIZONTAL (0) to HS_CROSS (4) pass through; anything else becomes
    // HS_DIAGCROSS (5), so 2 stays 2 and 9 becomes 5.
    const int32_t style = hatch->kind >= HS_HORIZONTAL && hatch->kind <= HS_CROSS ? hatch->kind : HS_DIAGCROSS;
    return {BS_HATCHED, ColourToCOLORREF(hatch->line_colour), static_cast<ULONG_PTR>(style)};
  }
  const CBitmapObject* const bitmap = fill.GetPatternBrush().value_or(PatternBrush{}).bitmap;
  if (!bitmap || !CanBeBrush(*bitmap)) return kBlackBrush;
  return bitmap->type() == BitmapTypeCode::Gdi ? GdiBitmapBrush(state, static_cast<const CGdiBitmap&>(*bitmap))
                                               : DibBrush(state, static_cast<const CDib&>(*bitmap));
}

}  // namespace

// Only answers; nothing is selected in the DC. For PenAddsNothing both flags are set or clear
// together; otherwise a null pointer leaves its flag clear.
Flags<DeviceDraws> CGdiDevice::SelectFillAndPen(const CFill* fill, const CPen* pen, AttributeQuery query) const {
  Flags<DeviceDraws> draws;
  if (query == AttributeQuery::PenAddsNothing) {
    draws.Set(DeviceDraws::Fill | DeviceDraws::Pen, PenAddsNothing(fill, pen));
  } else {
    draws.Set(DeviceDraws::Fill, fill && CanGdiFill(*fill, record().device_class));
    draws.Set(DeviceDraws::Pen, pen && CanGdiStrokePen(*pen, record().device_class));
  }
  return draws;
}

const CFillPen* CGdiDevice::GeometricPen() const {
  const CFillPen* pen = drawing.pen ? AsFillPen(*drawing.pen) : nullptr;
  return pen && CanGdiStrokePen(*pen, record().device_class) ? pen : nullptr;
}

void CGdiDevice::ApplyGdiAttributes() {
  // Repeated for every primitive because clones share the DC and may have selected another region
  // or operation since.
  dc_state_->DCSelectClipRegion(clip_region_.get());
  dc_state_->DCSetROP2(drawing.raster_operation);
}

void CGdiDevice::ApplyShapeAttributes(bool filled) {
  ApplyGdiAttributes();
  // The brush comes before the pen: a hatch may set the background mode to OPAQUE, and a dashed
  // pen must have the last word with TRANSPARENT.
  SelectGdiBrushForFill(filled ? drawing.fill : nullptr);
  SelectGdiPenForPen(drawing.pen);
}

void CGdiDevice::SelectGdiBrushForFill(const CFill* fill) {
  if (!fill || fill->type() == FillType::Null) return dc_state_->DCSelectBrush(kHollowBrush);
  const LOGBRUSH brush = PrepareBrush(*dc_state_, *fill);
  dc_state_->DCSetPolyFillMode(ToNumber(drawing.fill_rule));
  dc_state_->DCSelectBrush(brush);
}

// GDI pens are hairlines, but for the round wide pens that a metafile records; other wide ones are stroked by the
// engine.
void CGdiDevice::SelectGdiPenForPen(const CPen* pen) {
  // Width 0 is one pixel under any mapping. A pen that none of the branches takes keeps this solid
  // black hairline, and a colour pen whose dash index is no GDI style is drawn solid.
  LOGPEN hairline{PS_SOLID, {0, 0}, RGB(0, 0, 0)};
  const CFillPen* wide = pen ? AsFillPen(*pen) : nullptr;
  if (!pen || pen->type() == PenType::Null) {
    hairline.lopnStyle = PS_NULL;
  } else if (wide && CanGdiStrokePen(*wide, record().device_class)) {
    hairline = {PS_SOLID, {GdiPenWidth(*wide, drawing.stroke_matrix), 0}, ColourToCOLORREF(wide->GetColour())};
  } else if (pen->type() == PenType::Colour) {
    hairline.lopnColor = ColourToCOLORREF(pen->GetColour());
    if (IsGdiPenStyle(pen->dash_index())) hairline.lopnStyle = pen->dash_index();
    if (hairline.lopnStyle != PS_SOLID) dc_state_->DCSetBkMode(TRANSPARENT);
  }
  dc_state_->DCSelectPen(hairline);
}

}  // namespace vrt
