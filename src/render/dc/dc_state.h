// What the engine has set and selected in a device context, so that GDI is called only for changes. All users of an
// HDC share one state, and one thread at a time draws on it.
#pragma once

#include <optional>

#include "base/scope.h"
#include "platform/windows.h"
#include "render/dc/gdi_object_cache.h"
#include "render/device/device_record.h"

namespace vrt {

// The defaults are those of a new DC.
struct DCAttributes {
  int background_mode = OPAQUE;
  int polygon_fill_mode = ALTERNATE;
  int raster_operation = R2_COPYPEN;
  COLORREF background_colour = RGB(255, 255, 255);
  COLORREF text_colour = RGB(0, 0, 0);
  UINT text_alignment = TA_LEFT | TA_TOP | TA_NOUPDATECP;
};

class CDCState : Pinned {
 public:
  // A display DC gets the engine palette for the life of the state.
  explicit CDCState(HDC dc);
  // Leaves the DC without a clip region, and with stock objects in place of the engine's.
  ~CDCState();

  HDC dc() const { return dc_; }
  const DeviceRecord& record() const { return record_; }
  const DCAttributes& attributes() const { return attributes_; }
  // Whether colours go through the engine palette.
  bool UsesEnginePalette() const;

  // What was last selected through the state, as far as it is known to be selected still.
  const std::optional<LOGPEN>& selected_pen() const { return pens_.selected; }
  const std::optional<LOGBRUSH>& selected_brush() const { return brushes_.selected; }
  const std::optional<LOGFONTA>& selected_font() const { return fonts_.selected; }

  // Forgets what is set and selected, for when the DC may have changed behind the state's back.
  void ResetDCState();
  // Selects stock objects in place of the engine's, and deletes those.
  void DeselectDCObjects();

  void DCSetBkMode(int mode);
  void DCSetPolyFillMode(int mode);
  void DCSetROP2(int raster_operation);
  void DCSetBkColor(COLORREF colour);
  void DCSetTextColor(COLORREF colour);
  void DCSetTextAlign(UINT alignment);

  // Null removes all clipping. Metafiles are not clipped.
  void DCSelectClipRegion(HRGN region);
  // Makes the next DCSelectClipRegion reach GDI: a handle may have come to stand for another region.
  void InvalidateClipSelection() { selected_clip_.reset(); }

  // When the object cannot be made, the earlier one stays selected. See CGdiObjectCache for special brushes.
  void DCSelectPen(const LOGPEN& pen);
  void DCSelectBrush(const LOGBRUSH& brush);
  void DCSelectFont(const LOGFONTA& font);

 private:
  template <class Key>
  struct Objects {
    CGdiObjectCache<Key> cache;
    std::optional<Key> selected;

    bool IsSelected(const Key& key) const { return selected && IsSameKey(*selected, key); }
    // Selects the object that `actual` describes and remembers it as `asked`.
    void Select(HDC dc, const Key& asked, const Key& actual);
    void Deselect(HDC dc, int stock_object);
  };

  COLORREF DeviceColour(COLORREF colour) const;

  HDC dc_;
  DeviceRecord record_;
  HPALETTE previous_palette_ = nullptr;
  DCAttributes attributes_;
  std::optional<HRGN> selected_clip_;
  Objects<LOGPEN> pens_;
  Objects<LOGBRUSH> brushes_;
  Objects<LOGFONTA> fonts_;
};

// The state of `dc`, made for its first user. Each call is paired with a ReleaseDCState.
CDCState& AcquireDCState(HDC dc);
// The last release destroys the state. False when `dc` has none.
bool ReleaseDCState(HDC dc);

}  // namespace vrt
