#include "render/gdi/gdi_device.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "render/device/work_allowance.h"
#include "styles/attributes/attribute.h"

namespace vrt {
namespace {

// Gives the DC the attributes of a new one, which a metafile takes for granted.
void SetDefaultAttributes(HDC dc) {
  constexpr DCAttributes kDefaults;
  SetBkMode(dc, kDefaults.background_mode);
  SetPolyFillMode(dc, kDefaults.polygon_fill_mode);
  SetROP2(dc, kDefaults.raster_operation);
  SetTextCharacterExtra(dc, 0);
  SetBkColor(dc, kDefaults.background_colour);
  SetTextColor(dc, kDefaults.text_colour);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  SetStretchBltMode(dc, COLORONCOLOR);
}

// The width in pixels of the pen that the DC has selected, if it is wider than one.
double WidePenWidth(HDC dc) {
  LOGPEN pen{};
  if (!GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof pen, &pen) || pen.lopnStyle == PS_NULL) return 0;
  POINT ends[2] = {{0, 0}, {pen.lopnWidth.x, 0}};
  LPtoDP(dc, ends, 2);
  const double width = std::hypot(1.0 * ends[1].x - ends[0].x, 1.0 * ends[1].y - ends[0].y);
  return width > 1 ? width : 0;
}

// Charges what a metafile record strokes with a wide pen. False when nothing is left to pay for it with.
bool SpendOnRecordPen(HDC dc, const METARECORD& record) {
  const std::span<const WORD> words(record.rdParm, record.rdSize > 3 ? record.rdSize - 3 : 0);
  const auto word = [&](size_t i) { return i < words.size() ? static_cast<int16_t>(words[i]) : 0; };
  size_t corners = 0;
  IntRect extent = kEmptyIntRect;
  switch (record.rdFunction) {
    case META_LINETO: corners = 2; break;
    case META_RECTANGLE: corners = 4; break;
    case META_POLYLINE:
    case META_POLYGON: corners = words.empty() ? 0 : words[0]; break;
    case META_POLYPOLYGON: {
      const size_t polygons = words.empty() ? 0 : std::min<size_t>(words[0], words.size() - 1);
      for (size_t i = 1; i <= polygons; ++i) corners += words[i];
      break;
    }
    case META_ARC:
    case META_CHORD:
    case META_PIE:
    case META_ELLIPSE:
    case META_ROUNDRECT: {
      // The bounding box is the last four parameters, from the bottom to the left.
      const size_t n = words.size();
      if (n < 4) return true;
      POINT box[2] = {{word(n - 1), word(n - 2)}, {word(n - 3), word(n - 4)}};
      LPtoDP(dc, box, 2);
      const auto [left, right] = std::minmax(box[0].x, box[1].x);
      const auto [top, bottom] = std::minmax(box[0].y, box[1].y);
      extent = {left, top, right, bottom};
      break;
    }
    default: return true;
  }
  const double width = WidePenWidth(dc);
  return width == 0 || ScopedWorkAllowance::SpendOnWidePen(width, corners, extent);
}

struct Playback {
  bool rasterized;  // a metafile DC only records the records
  bool stopped = false;
};

int CALLBACK PlayRecord(HDC dc, HANDLETABLE* objects, METARECORD* record, int count, LPARAM data) {
  auto& playback = *reinterpret_cast<Playback*>(data);
  if (playback.rasterized && !SpendOnRecordPen(dc, *record)) {
    playback.stopped = true;
    return 0;
  }
  PlayMetaFileRecord(dc, objects, record, count);
  return 1;
}

// GDI fills the gaps of a dashed pen and those of a hatch alike, but only the hatch is to have a background.
bool NeedsTwoPasses(const CFill* fill, const CPen* pen) {
  return fill && fill->type() == FillType::Hatch && pen && pen->type() == PenType::Colour && pen->dash_index() != 0;
}

}  // namespace

CGdiDevice::CGdiDevice(HDC dc) : output_(nullptr, record()) { AttachDC(dc); }

CGdiDevice::~CGdiDevice() {
  if (dc_state_) dc_state_->DeselectDCObjects();
  DetachDC();
}

bool CGdiDevice::AttachDC(HDC dc) {
  DetachDC();
  if (!dc) return false;
  dc_state_ = &AcquireDCState(dc);
  dc_ = dc;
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
  const bool filled = IsFillableShapeList(shapes);
  if (filled && NeedsTwoPasses(drawing.fill, drawing.pen)) {
    ApplyGdiAttributes();
    SelectGdiBrushForFill(drawing.fill);
    SelectGdiPenForPen(nullptr);
    if (!output_.DrawGdiShapeList(shapes)) return false;
    ApplyShapeAttributes(false);
  } else {
    ApplyShapeAttributes(filled);
  }
  return output_.DrawGdiShapeList(shapes);
}

bool CGdiDevice::DrawPolygon(PointSpan points, bool closed) {
  ScopedWorkAllowance::SpendOnFill({});
  ApplyShapeAttributes(closed);
  output_.DrawGdiPolygon(points, closed);
  return true;
}

bool CGdiDevice::FillRectangle(const IntRect& inclusive) {
  if (!drawing.fill) return true;
  ApplyGdiAttributes();
  SelectGdiBrushForFill(drawing.fill);
  const IntRect rect = output_.ClampToRange(inclusive);
  ScopedWorkAllowance::SpendOnFill(rect);
  PatBlt(dc_, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1, PATCOPY);
  return true;
}

bool CGdiDevice::PlayMetafile(HMETAFILE metafile, const IntRect& destination, const IntRect* source) {
  if (!ScopedWorkAllowance::SpendOnMetafile(GetMetaFileBitsEx(metafile, 0, nullptr), destination)) return false;
  dc_state_->DCSelectClipRegion(clip_region_.get());
  const int saved = SaveDC(dc_);
  if (!saved) return false;

  const IntRect& window = source ? *source : destination;
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetViewportOrgEx(dc_, destination.left, destination.top, nullptr);
  SetViewportExtEx(dc_, destination.Width(), destination.Height(), nullptr);
  SetWindowOrgEx(dc_, window.left, window.top, nullptr);
  SetWindowExtEx(dc_, window.Width(), window.Height(), nullptr);
  SetDefaultAttributes(dc_);
  const bool is_metafile = record().device_class == DeviceClass::Metafile;
  Playback playback{.rasterized = !is_metafile};
  EnumMetaFile(dc_, metafile, PlayRecord, reinterpret_cast<LPARAM>(&playback));

  // Going back to the level itself also undoes saves that the picture left open. A metafile DC has no levels.
  return RestoreDC(dc_, is_metafile ? -1 : saved) && !playback.stopped;
}

bool CGdiDevice::StartDocument(const char* name, const char* output) {
  const DOCINFOA document{sizeof document, name, output, nullptr, 0};
  return StartDocA(dc_, &document) > 0;
}

bool CGdiDevice::StartPage() {
  const bool started = ::StartPage(dc_) > 0;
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
