// CGdiDevice, the device that draws on a display, printer or metafile DC. GDI gets what it draws well: hairlines,
// plain brushes, single polygon clips. The engine paints the rest and sends it here in pieces.
#pragma once

#include <memory>
#include <vector>

#include "platform/handles.h"
#include "raster/bitmaps/banded_output.h"
#include "render/device/device.h"
#include "render/gdi/gdi_shape_output.h"

namespace vrt {

class CDCState;
class CFillPen;
struct BitmapBlit;

// A GDI region that devices and drawing contexts can hold together. Nobody changes it.
using SharedRegion = std::shared_ptr<UniqueRegion::element_type>;

// A new region made by CombineRgn; null when that fails.
SharedRegion CombineRegions(HRGN first, HRGN second, int mode);

// What a played metafile did with its text records beyond playing them.
struct PlayedText {
  size_t left_out = 0;  // nothing of them could be seen
  size_t outlined = 0;  // their glyphs were too large to render, and were filled from their outlines
  size_t lost = 0;      // their glyphs were too large to render, and could not be filled: they could be seen
};

class CGdiDevice : public CDevice {
 public:
  // `dc` must outlive the device.
  explicit CGdiDevice(HDC dc);
  CGdiDevice(const CGdiDevice&) = delete;
  CGdiDevice& operator=(const CGdiDevice&) = delete;
  ~CGdiDevice() override;

  // Binds another DC and takes its device record. Nothing may be drawn while no DC is bound.
  bool AttachDC(HDC dc);
  // False when the DC's state had gone astray.
  bool DetachDC();
  CDCState* dc_state() const { return dc_state_; }

  // Replaces the current clip region; null removes it.
  void SetGdiClipRegion(SharedRegion region);

  // The clone shares the DC and the current clip region.
  RefPtr<CSharedObject> Clone() const override;
  bool IsValid() const override;
  HDC GetHdc() const override { return dc_; }
  Flags<DeviceDraws> SelectFillAndPen(const CFill* fill, const CPen* pen,
                                      AttributeQuery query = AttributeQuery::EachAlone) const override;
  uint32_t RealizeEnginePalette() override;

  bool DrawShape(const ShapeList& shapes) override;
  bool DrawPolygon(PointSpan points, bool closed) override;
  bool FillRegion(const RegionObject& region) override;
  bool FillRectangle(const IntRect& inclusive) override;
  bool PlayMetafile(HMETAFILE metafile, const IntRect& destination, const IntRect* source) override;
  // Of the last metafile played.
  const PlayedText& played_text() const { return played_text_; }

  bool SetClipRegion(const RegionObject& region) override;
  bool ResetClipRegion() override;
  // As GDI gives it, without the right and bottom edges. A metafile has no bounds.
  IntRect GetClipBounds() const override;

  bool DrawTextRun(IntPoint position, std::string_view text, std::span<const int32_t> advances, const CFill* background,
                   std::optional<DoublePoint> baseline) override;
  IntSize MeasureText(std::string_view text) override;
  std::string GetFontFace() override;
  bool QueryTextMetrics(FontMetrics& metrics) override;
  bool ListFontFaces(std::string_view face, const FontFaceVisitor& visit) override;

  HBITMAP CreateDeviceBitmap(const CDevice* compatible, int32_t width, int32_t height) override;
  bool PatternBlit(const IntRect& inclusive, DWORD rop) override;
  ColourValue GetPixelColour(IntPoint point) override;
  void SetPixelColour(IntPoint point, const ColourValue& colour) override;
  bool BlitFromDevice(const IntRect& destination, DWORD rop, const CDevice* source,
                      std::optional<IntPoint> source_origin) override;
  bool StretchFromDevice(const IntRect& destination, DWORD rop, const CDevice* source,
                         const IntRect& source_rect) override;
  bool BlitBitmapObject(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                        IntPoint source_origin) override;
  bool StretchBitmapObject(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                           const IntRect& source_rect) override;
  // Only a metafile records a bitmap so; everywhere else GDI plays the pictures that set them.
  bool SetBitmapToDevice(IntPoint at, const BitmapHolder& bitmap, const IntRect& source) override;

  bool StartDocument(const char* name, const char* output) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndDocument() override;
  bool AbortDocument() override;

  bool FillRgnWithColour(const ColourValue& colour, HRGN region);
  // ScrollDC, which also adds what `window` had still to repaint, moved along, to `update_box`.
  bool ScrollDeviceArea(HWND window, IntPoint offset, const RECT* scroll, const RECT* clip, HRGN update,
                        RECT* update_box);

 private:
  // Selects the clip region and the raster operation, as every primitive needs them.
  void ApplyGdiAttributes();
  // The same, and the brush and the pen as well.
  void ApplyShapeAttributes(bool filled);
  // Null selects the hollow brush or pen.
  void SelectGdiBrushForFill(const CFill* fill);
  void SelectGdiPenForPen(const CPen* pen);
  void SelectDeviceFont();
  // Sets the text alignment for a run whose cell starts at `top_left`, and answers where to draw it from.
  IntPoint AlignTextRun(IntPoint top_left, std::optional<DoublePoint> baseline);

  bool DrawFrameBitmap(const BitmapBlit& blit, const CFrameBitmap& bitmap);

  // The current pen when it is a wide one that a metafile records as a GDI pen, else null.
  const CFillPen* GeometricPen() const;
  // With a fill and no pen, for a wide pen drawn next.
  bool FillBeneathPen(const ShapeList& shapes, bool filled);
  // The fill, then the pen's stroke as the engine makes it, at the nib's `width` on the device.
  bool DrawWithEngineStroke(const ShapeList& shapes, const CFillPen& pen, int32_t width, bool filled);
  // The fill, then each dash as the engine cuts it, drawn with a solid GDI pen of the nib's `width` on the device.
  bool DrawDashedShapes(const ShapeList& shapes, const CFillPen& pen, int32_t width, bool filled);

  bool ClipToPath(const RegionObject& region);
  bool ClipToPolygonRegion(const RegionObject& region);
  enum class PathUse { Clip, Paint };
  bool OutputRegionAsPath(const RegionObject& region, PathUse use);

  HDC dc_ = nullptr;
  CDCState* dc_state_ = nullptr;
  GdiShapeOutput output_;
  SharedRegion clip_region_;
  std::vector<SharedRegion> outer_clip_regions_;
  BandBuffer band_buffer_;
  UniqueBrush pixel_brush_;  // That of the last SetPixelColour; never left selected.
  COLORREF pixel_brush_colour_ = 0;
  PlayedText played_text_;
};

}  // namespace vrt
