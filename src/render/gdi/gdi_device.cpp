/*
 * Binds the device to one DC and turns shapes, polygons, rectangles and print job calls into GDI
 * calls on it. Attaching a DC acquires the state that tracks it and detaching releases that; the
 * drawing methods use the state pointer unchecked, so a DC must be bound first. A drawing method
 * applies the clip region and raster operation, selects its brush and pen, then draws. DrawShape
 * takes the first route that fits: one pixel, the engine's stroke, cut dashes, two passes or a
 * single pass.
 */
#include "render/gdi/gdi_device.h"

#include <optional>
#include <utility>

#include "raster/bitmaps/bitmap_object.h"
#include "raster/stroke/dash_cursor.h"
#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "render/device/work_allowance.h"
#include "render/gdi/geometric_pen.h"
#include "styles/attributes/attribute.h"

namespace vrt {
namespace {

// GDI fills the gaps of a dashed pen and those of a hatch alike, but only the hatch is to have a background.
bool NeedsTwoPasses(const CFill* fill, const CPen* pen) {
  return fill && fill->type() == FillType::Hatch && pen && pen->type() == PenType::Colour && pen->dash_index() != 0;
}

// The width of the pattern that GDI repeats along each row to fill with `fill`; 0 for a plain colour.
int32_t PatternWidth(const CFill* fill) {
  constexpr int32_t kHatchSide = 8;
  if (!fill || fill->type() == FillType::Solid || fill->type() == FillType::Null) return 0;
  if (fill->GetHatchBrush()) return kHatchSide;
  const CBitmapObject* bitmap = fill->GetPatternBrush().value_or(PatternBrush{}).bitmap;
  return bitmap ? bitmap->width() : 0;
}

// A plain filled shape no more than a unit across on a metafile is one pixel, as on a raster device of the metafile's
// resolution, where GDI fills its top left pixel at most. Drawn as a shape it may play as no pixel or as several;
// SetPixel plays as one at every scale, as so small a shape is drawn on a device of any resolution.
std::optional<IntPoint> SinglePixelOnMetafile(const CDevice& device, const ShapeList& shapes) {
  const DeviceDrawingState& drawing = device.drawing;
  // SetPixel simply overwrites, so a raster operation that mixes with the background, or a visible
  // pen, rules this route out.
  const bool plain = drawing.fill && drawing.fill->type() == FillType::Solid &&
                     drawing.raster_operation == R2_COPYPEN && (!drawing.pen || drawing.pen->type() == PenType::Null);
  if (device.record().device_class != DeviceClass::Metafile || !plain || !IsFillableShapeList(shapes)) {
    return std::nullopt;
  }
  const IntRect bounds = GetShapeListBounds(shapes);
  // Widened to 64 bits because the difference of two 32-bit ends can overflow. Ends 10 and 11
  // pass, 10 and 12 do not, and reversed ends fail.
  const auto within_a_unit = [](int32_t from, int32_t to) { return to >= from && int64_t{to} - from <= 1; };
  if (!within_a_unit(bounds.left, bounds.right) || !within_a_unit(bounds.top, bounds.bottom)) return std::nullopt;
  return bounds.TopLeft();
}

}  // namespace

CGdiDevice::CGdiDevice(HDC dc) : output_(nullptr, record()) { AttachDC(dc); }

CGdiDevice::~CGdiDevice() {
  if (dc_state_) dc_state_->DeselectDCObjects();
  DetachDC();
}

bool CGdiDevice::AttachDC(HDC dc) {
  // The old DC is released even when `dc` is null, so a failed attach leaves the device unbound.
  // The clip region is kept and reaches the new DC with the next primitive.
  DetachDC();
  if (!dc) return false;
  dc_state_ = &AcquireDCState(dc);
  dc_ = dc;
  // The output is built from the record, so the record must be set first.
  set_record(dc_state_->record());
  output_ = GdiShapeOutput(dc, record());
  return true;
}

bool CGdiDevice::DetachDC() {
  const HDC dc = std::exchange(dc_, nullptr);
  if (!dc_state_) return true;
  if (clip_region_) dc_state_->InvalidateClipSelection();
  dc_state_ = nullptr;
  return ReleaseDCState(dc);
}

RefPtr<CSharedObject> CGdiDevice::Clone() const {
  if (!IsValid()) return nullptr;
  const RefPtr<CGdiDevice> clone = MakeRef<CGdiDevice>(dc_);
  clone->clip_region_ = clip_region_;
  return clone;
}

bool CGdiDevice::IsValid() const { return dc_state_ != nullptr; }

uint32_t CGdiDevice::RealizeEnginePalette() {
  if (EnginePalette()) SelectPalette(dc_, EnginePalette(), FALSE);
  return RealizePalette(dc_);
}

bool CGdiDevice::DrawShape(const ShapeList& shapes) {
  if (const std::optional<IntPoint> pixel = SinglePixelOnMetafile(*this, shapes)) {
    SetPixelColour(*pixel, drawing.fill->GetColour());
    return true;
  }
  const bool filled = IsFillableShapeList(shapes);
  if (const CFillPen* wide = GeometricPen()) {
    const int32_t width = GdiPenWidth(*wide, drawing.stroke_matrix);
    // Tested before the dashes, so a dashed pen whose joins GDI would draw otherwise also goes to
    // the engine.
    if (!GdiJoinsAsTheEngine(*wide, width, shapes)) return DrawWithEngineStroke(shapes, *wide, width, filled);
    if (DashCursor::HasPattern(wide->dash_index())) return DrawDashedShapes(shapes, *wide, width, filled);
  }
  if (filled && NeedsTwoPasses(drawing.fill, drawing.pen)) {
    // An opaque hatch needs background mode OPAQUE and a dashed pen TRANSPARENT, and one GDI call
    // knows only one mode. The hatch is drawn first without a pen; the second pass has a hollow
    // brush, so the gaps show the hatch beneath.
    ApplyGdiAttributes();
    SelectGdiBrushForFill(drawing.fill);
    SelectGdiPenForPen(nullptr);
    if (!output_.DrawGdiShapeList(shapes)) return false;
    ApplyShapeAttributes(false);
  } else {
    ApplyShapeAttributes(filled);
  }
  if (filled && record().device_class != DeviceClass::Metafile) {
    ScopedWorkAllowance::SpendOnPattern(GetShapeListBounds(shapes), PatternWidth(drawing.fill));
  }
  return output_.DrawGdiShapeList(shapes);
}

bool CGdiDevice::DrawPolygon(PointSpan points, bool closed) {
  ScopedWorkAllowance::SpendOnFill({});
  ApplyShapeAttributes(closed);
  return output_.DrawGdiPolygon(points, closed);
}

bool CGdiDevice::FillRectangle(const IntRect& inclusive) {
  if (!drawing.fill) return true;
  ApplyGdiAttributes();
  SelectGdiBrushForFill(drawing.fill);
  const IntRect rect = output_.ClampToRange(inclusive);
  ScopedWorkAllowance::SpendOnFill(rect);
  if (record().device_class != DeviceClass::Metafile)
    ScopedWorkAllowance::SpendOnPattern(rect, PatternWidth(drawing.fill));
  // The rectangle includes its far edges: 10 to 19 has a Width of 9 and is blitted 10 units wide.
  PatBlt(dc_, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1, PATCOPY);
  return true;
}

bool CGdiDevice::StartDocument(const char* name, const char* output) {
  const DOCINFOA document{sizeof document, name, output, nullptr, 0};
  return StartDocA(dc_, &document) > 0;
}

bool CGdiDevice::StartPage() {
  const bool started = ::StartPage(dc_) > 0;
  // StartPage may reset the DC's attributes on some Windows versions, so the tracked state is
  // reset with them.
  if (dc_state_) dc_state_->ResetDCState();
  return started;
}

bool CGdiDevice::EndPage() { return ::EndPage(dc_) > 0; }

bool CGdiDevice::EndDocument() { return EndDoc(dc_) > 0; }

bool CGdiDevice::AbortDocument() { return AbortDoc(dc_) >= 0; }

bool CGdiDevice::FillRgnWithColour(const ColourValue& colour, HRGN region) {
  const UniqueBrush brush(CreateSolidBrush(ColourToCOLORREF(colour)));
  if (!brush) return false;
  ApplyGdiAttributes();
  UnrealizeObject(brush.get());
  return FillRgn(dc_, region, brush.get());
}

bool CGdiDevice::ScrollDeviceArea(HWND window, IntPoint offset, const RECT* scroll, const RECT* clip, HRGN update,
                                  RECT* update_box) {
  RECT pending{};
  // Read before scrolling, for ScrollDC moves pixels without moving the window's pending update
  // region. A pending box from 0 to 10 scrolled by 5 is reported as 5 to 15.
  const bool has_pending = GetUpdateRect(window, &pending, TRUE);
  dc_state_->DCSelectClipRegion(clip_region_.get());
  const bool scrolled = ScrollDC(dc_, offset.x, offset.y, scroll, clip, update, update_box);
  if (has_pending && update_box) {
    OffsetRect(&pending, offset.x, offset.y);
    UnionRect(update_box, update_box, &pending);
  }
  return scrolled;
}

}  // namespace vrt
