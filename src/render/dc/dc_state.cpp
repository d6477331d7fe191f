/*
 * Keeps a cached picture of each device context, so that repeated settings stop here and only
 * changes go on to GDI. A caller takes the shared state of an HDC from AcquireDCState, draws
 * through its setters and hands it back with ReleaseDCState. The setters compare with the cached
 * value first; pens, brushes and fonts also go through an object cache of their own. The registry
 * has a lock, but the states themselves do not.
 */
#include "render/dc/dc_state.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "render/dc/device_query.h"
#include "render/dc/screen.h"
#include "styles/colour/colour.h"

namespace vrt {
namespace {

constexpr size_t kPenLimit = 20;
constexpr size_t kBrushLimit = 20;
constexpr size_t kFontLimit = 10;

struct RegisteredState {
  HDC dc = nullptr;
  std::unique_ptr<CDCState> state;
  int users = 0;
};

constinit std::vector<RegisteredState> registry;

CriticalSection& DCStateRegistryLock() {
  static CriticalSection lock;
  return lock;
}

// A display DC gets a copy of the stored screen record without being queried; the others are built
// by GetDeviceRecord.
DeviceRecord RecordFor(HDC dc) {
  const auto device_class = static_cast<DeviceClass>(GetDeviceCaps(dc, TECHNOLOGY));
  return device_class == DeviceClass::Display ? ScreenDeviceRecord() : GetDeviceRecord(dc, device_class);
}

// Stores `value` and answers whether that changed anything.
template <class Value>
bool Change(Value& cached, Value value) {
  return std::exchange(cached, value) != value;
}

}  // namespace

// The cache is keyed by `actual`, which may carry palette bits, while `selected` keeps what the
// caller asked for, so that IsSelected compares like with like. The selected object is also the
// last one used, so eviction comes to it last.
template <class Key>
void CDCState::Objects<Key>::Select(HDC dc, const Key& asked, const Key& actual) {
  const HGDIOBJ object = cache.GetCachedGdiObject(actual);
  if (!object) return;
  SelectObject(dc, object);
  selected = asked;
}

// An object must leave the DC before it is deleted, so the stock one goes in first. With an empty
// cache there is nothing of the engine's to take out.
template <class Key>
void CDCState::Objects<Key>::Deselect(HDC dc, int stock_object) {
  if (cache.empty()) return;
  SelectObject(dc, GetStockObject(stock_object));
  cache.FlushGdiObjectCache();
  selected.reset();
}

CDCState::CDCState(HDC dc)
    : dc_(dc),
      record_(RecordFor(dc)),
      pens_{{dc, kPenLimit}, {}},
      brushes_{{dc, kBrushLimit}, {}},
      fonts_{{dc, kFontLimit}, {}} {
  // This happens before any brush can be made, since dither patterns index the palette selected in
  // the DC.
  if (UsesEnginePalette()) {
    previous_palette_ = SelectPalette(dc_, EnginePalette(), FALSE);
    RealizePalette(dc_);
  }
  ResetDCState();
}

CDCState::~CDCState() {
  DCSelectClipRegion(nullptr);
  if (previous_palette_) SelectPalette(dc_, previous_palette_, FALSE);
  DeselectDCObjects();
}

bool CDCState::UsesEnginePalette() const { return record_.device_class == DeviceClass::Display && EnginePalette(); }

COLORREF CDCState::DeviceColour(COLORREF colour) const {
  return UsesEnginePalette() ? colour | kPaletteRelative : colour;
}

void CDCState::ResetDCState() {
  // A metafile DC cannot be asked.
  attributes_ = record_.device_class == DeviceClass::Metafile
                    ? DCAttributes{}
                    : DCAttributes{GetBkMode(dc_),  GetPolyFillMode(dc_), GetROP2(dc_),
                                   GetBkColor(dc_), GetTextColor(dc_),    GetTextAlign(dc_)};
  pens_.selected.reset();
  brushes_.selected.reset();
  fonts_.selected.reset();
}

void CDCState::DeselectDCObjects() {
  brushes_.Deselect(dc_, WHITE_BRUSH);
  pens_.Deselect(dc_, BLACK_PEN);
  fonts_.Deselect(dc_, SYSTEM_FONT);
}

void CDCState::DCSetBkMode(int mode) {
  if (Change(attributes_.background_mode, mode)) SetBkMode(dc_, mode);
}

void CDCState::DCSetTextAlign(UINT alignment) {
  if (Change(attributes_.text_alignment, alignment)) SetTextAlign(dc_, alignment);
}

void CDCState::DCSetPolyFillMode(int mode) {
  if (Change(attributes_.polygon_fill_mode, mode)) SetPolyFillMode(dc_, mode);
}

void CDCState::DCSetROP2(int raster_operation) {
  if (Change(attributes_.raster_operation, raster_operation)) SetROP2(dc_, raster_operation);
}

void CDCState::DCSetBkColor(COLORREF colour) {
  if (Change(attributes_.background_colour, colour)) SetBkColor(dc_, DeviceColour(colour));
}

void CDCState::DCSetTextColor(COLORREF colour) {
  if (Change(attributes_.text_colour, colour)) SetTextColor(dc_, DeviceColour(colour));
}

void CDCState::DCSelectClipRegion(HRGN region) {
  // The optional starts empty, which differs from a stored null, so the first call reaches GDI
  // even when the region is null.
  if (selected_clip_ == region) return;
  selected_clip_ = region;
  if (record_.device_class == DeviceClass::Metafile) return;
  if (!region) SelectClipRgn(dc_, StockFullRegion());
  SelectClipRgn(dc_, region);
}

void CDCState::DCSelectPen(const LOGPEN& pen) {
  if (pens_.IsSelected(pen)) return;
  pens_.Select(dc_, pen, {pen.lopnStyle, pen.lopnWidth, DeviceColour(pen.lopnColor)});
}

void CDCState::DCSelectBrush(const LOGBRUSH& brush) {
  if (brushes_.IsSelected(brush)) return;
  // For BS_DIBPATTERN, lbColor tells how the colour table is to be read and is not a colour, so
  // palette bits must stay out of it. Solid colours also pass unchanged.
  const COLORREF colour = brush.lbStyle == BS_HATCHED ? DeviceColour(brush.lbColor) : brush.lbColor;
  brushes_.Select(dc_, brush, {brush.lbStyle, colour, brush.lbHatch});
}

void CDCState::DCSelectFont(const LOGFONTA& font) {
  if (!fonts_.IsSelected(font)) fonts_.Select(dc_, font, font);
}

CDCState& AcquireDCState(HDC dc) {
  const ScopedLock lock(DCStateRegistryLock());
  auto found = std::ranges::find(registry, dc, &RegisteredState::dc);
  // The state lives on the heap, so references handed out stay good when the vector grows or
  // another entry is erased.
  if (found == registry.end()) found = registry.insert(found, {dc, std::make_unique<CDCState>(dc)});
  ++found->users;
  return *found->state;
}

bool ReleaseDCState(HDC dc) {
  const ScopedLock lock(DCStateRegistryLock());
  const auto found = std::ranges::find(registry, dc, &RegisteredState::dc);
  if (found == registry.end()) return false;
  if (--found->users == 0) registry.erase(found);
  return true;
}

}  // namespace vrt
