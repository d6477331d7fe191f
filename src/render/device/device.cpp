/*
 * Gives a device default behaviour that draws with single pixels. Shapes are broken into closed
 * bands and scanned into spans, which FillRectangle passes on pixel by pixel to SetPixelColour;
 * open polygons are stroked by the pen and end there too. SetPixelColour is empty here, so this
 * class on its own marks nothing. Many other methods are fixed answers that do no work, such as an
 * empty measurement or a clip region that is refused.
 */
#include "render/device/device.h"

#include <climits>

#include "base/scope.h"
#include "raster/region/region_object.h"
#include "render/shapes/shape_scan.h"
#include "styles/attributes/attribute.h"

namespace vrt {
namespace {

// The scan is limited to the rows of the clip bounds. Without a fill the winding flag is false.
ScanOptions ScanOptionsFor(const CDevice& device) {
  const IntRect visible = device.GetClipBounds();
  return {.winding = device.drawing.fill && device.drawing.fill->rule() == FillRule::Winding,
          .exclusive_edges = true,
          .first_row = visible.top,
          .last_row = visible.bottom};
}

}  // namespace

RefPtr<CSharedObject> CDevice::Clone() const { return MakeRef<CDevice>(*this); }

bool CDevice::IsValid() const { return true; }

HDC CDevice::GetHdc() const { return nullptr; }

void CDevice::SetHintValue1(uint16_t) {}

void CDevice::SetHintValue2(uint16_t) {}

Flags<DeviceDraws> CDevice::SelectFillAndPen(const CFill*, const CPen*, AttributeQuery) const { return {}; }

uint32_t CDevice::RealizeEnginePalette() { return 1; }

bool CDevice::DrawShape(const ShapeList& shapes) {
  const auto draw_band = [this](PointSpan band) {
    DrawPolygon(band, true);
    return true;
  };
  return DecomposeShapeList(shapes, draw_band, ScanOptionsFor(*this));
}

bool CDevice::DrawPolygon(PointSpan points, bool closed) {
  ShapeList shapes(InitShape(ShapeKind::Polygon, points, closed));
  // A closed polygon is only filled and an open one only stroked, so an outline around a filled
  // shape needs a call of its own. An open polygon with another type of pen, or without a render
  // state, draws nothing and still succeeds.
  if (closed) {
    const auto fill_span = [this](const IntRect& span) {
      FillRectangle(span);
      return true;
    };
    ScanShapeListSpans(shapes, fill_span, ScanOptionsFor(*this));
  } else if (drawing.pen && drawing.pen->type() == PenType::Colour && drawing.render_state) {
    StrokeHairline(shapes);
  }
  return true;
}

// The pen works out the dashes and sends each back as an open polygon, which is then set pixel by pixel.
void CDevice::StrokeHairline(ShapeList& shapes) {
  // The first call sets the flag and hands over to the pen, whose dashes come back through
  // DrawPolygon and go on to the pixel code below. Without the flag they would be sent to the pen
  // again without end. ScopedValue restores the flag when Stroke is done.
  if (!stroking_) {
    const ScopedValue in_stroke(stroking_, true);
    drawing.pen->Stroke(*drawing.render_state, shapes);
    return;
  }
  const PixelCallback set_pixel = [this](IntPoint pixel) {
    SetPixelColour(pixel, drawing.pen->GetColour());
    return true;
  };
  WalkShapeListRuns(shapes, [&](const LineRun& run) { return RunToPixelsAdapter(run, set_pixel); });
}

bool CDevice::FillRegion(const RegionObject& region) {
  ShapeList shapes;
  region.RegionToPointShapes(shapes);
  // The result is dropped, so the caller is told of success in either case.
  DrawShape(shapes);
  return true;
}

bool CDevice::FillRectangle(const IntRect& inclusive) {
  if (!drawing.fill) return true;
  const ColourValue& colour = GetFillColour();
  // Both edges are included, so left 2 and right 4 set three pixels, and an inverted rectangle
  // sets none. The counters have 64 bits because a 32-bit one could not step past an edge of
  // INT32_MAX.
  for (int64_t y = inclusive.top; y <= inclusive.bottom; ++y) {
    for (int64_t x = inclusive.left; x <= inclusive.right; ++x) {
      SetPixelColour({static_cast<int32_t>(x), static_cast<int32_t>(y)}, colour);
    }
  }
  return true;
}

bool CDevice::PlayMetafile(HMETAFILE, const IntRect&, const IntRect*) { return true; }

bool CDevice::SetClipRegion(const RegionObject&) { return false; }

bool CDevice::ResetClipRegion() { return false; }

IntRect CDevice::GetClipBounds() const { return kUnclippedBounds; }

bool CDevice::DrawTextRun(IntPoint, std::string_view, std::span<const int32_t>, const CFill*,
                          std::optional<DoublePoint>) {
  return true;
}

IntSize CDevice::MeasureText(std::string_view) { return {0, 0}; }

std::string CDevice::GetFontFace() { return {}; }

bool CDevice::QueryTextMetrics(FontMetrics&) { return false; }

bool CDevice::ListFontFaces(std::string_view, const FontFaceVisitor&) { return false; }

HBITMAP CDevice::CreateDeviceBitmap(const CDevice*, int32_t, int32_t) { return nullptr; }

// Answers false, as SetBitmapToDevice does, while the other blit and stretch methods report
// success without copying anything.
bool CDevice::PatternBlit(const IntRect&, DWORD) { return false; }

ColourValue CDevice::GetPixelColour(IntPoint) { return StockWhiteColour; }

void CDevice::SetPixelColour(IntPoint, const ColourValue&) {}

bool CDevice::BlitFromDevice(const IntRect&, DWORD, const CDevice*, std::optional<IntPoint>) { return true; }

bool CDevice::StretchFromDevice(const IntRect&, DWORD, const CDevice*, const IntRect&) { return true; }

bool CDevice::BlitBitmapObject(const IntRect&, DWORD, const BitmapHolder&, IntPoint) { return true; }

bool CDevice::StretchBitmapObject(const IntRect&, DWORD, const BitmapHolder&, const IntRect&) { return true; }

bool CDevice::SetBitmapToDevice(IntPoint, const BitmapHolder&, const IntRect&) { return false; }

// The document and page calls all succeed, so a print job can run from start to end on a device
// without output.
bool CDevice::StartDocument(const char*, const char*) { return true; }

bool CDevice::StartPage() { return true; }

bool CDevice::EndPage() { return true; }

bool CDevice::EndDocument() { return true; }

bool CDevice::AbortDocument() { return true; }

int32_t CDevice::QueryExtension(uint32_t, uint32_t, uint32_t) { return -1; }

// White stands in for a missing fill, though FillRectangle returns before it would ask in that
// case.
const ColourValue& CDevice::GetFillColour() const {
  return drawing.fill ? drawing.fill->GetColour() : StockWhiteColour;
}

}  // namespace vrt
