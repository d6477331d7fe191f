// CDevice, the interface through which a render state reaches an output. Every coordinate is a device coordinate.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/flags.h"
#include "base/shared_object.h"
#include "geometry/fill_rule.h"
#include "geometry/rect.h"
#include "platform/windows.h"
#include "render/device/device_record.h"
#include "render/device/font_record.h"
#include "render/shapes/shape_list.h"
#include "styles/colour/colour.h"

namespace vrt {

class BitmapHolder;  // raster/bitmaps, above: an image that the device is handed to blit
class CFill;
class CPen;
class CRenderState;  // render/state, above: passed back to the pen that paints a wide line
class RegionObject;
struct Transform;

// What the next primitive is drawn with. The caller sets it before drawing and keeps the objects alive meanwhile.
struct DeviceDrawingState {
  const CFill* fill = nullptr;  // Null: no fill.
  const CPen* pen = nullptr;    // Null: no outline.
  const FontRecord* font = nullptr;
  const Transform* stroke_matrix = nullptr;  // For pens that are painted with a fill.
  int raster_operation = R2_COPYPEN;
  FillRule fill_rule = FillRule::Alternate;
  CRenderState* render_state = nullptr;
};

// The attributes that a device draws by itself; the engine paints the others.
enum class DeviceDraws : uint32_t { Fill = 0x1, Pen = 0x2 };
void EnableFlags(DeviceDraws);

enum class AttributeQuery {
  EachAlone,
  PenAddsNothing,  // Both bits when drawing the fill alone gives the same picture, else neither.
};

// Receives a font with its GDI font type bits; false ends the enumeration.
using FontFaceVisitor =
    std::function<bool(const FontDescription& font, const FontMetrics& metrics, uint32_t font_type)>;

// What a device that does not clip answers for its clip bounds.
inline constexpr IntRect kUnclippedBounds{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
inline bool IsUnclipped(const IntRect& clip_bounds) { return clip_bounds.left == INT32_MIN; }

// Every operation has a neutral answer or a fall-back. `rop` is a ternary raster operation such as SRCCOPY. Drawing
// answers false only for a real failure, which stops the page.
class CDevice : public CSharedObject {
 public:
  // Another device on the same output.
  RefPtr<CSharedObject> Clone() const override;
  virtual bool IsValid() const;

  // The device context behind the device; null when it has none.
  virtual HDC GetHdc() const;

  // Hints from the properties of the symbol about to be drawn.
  virtual void SetHintValue1(uint16_t value);
  virtual void SetHintValue2(uint16_t value);

  // Only a question: the drawing state does not change.
  virtual Flags<DeviceDraws> SelectFillAndPen(const CFill* fill, const CPen* pen,
                                              AttributeQuery query = AttributeQuery::EachAlone) const;

  // Answers the number of palette entries mapped.
  virtual uint32_t RealizeEnginePalette();

  // By default shapes are broken down into polygons, polygons into rectangles and rectangles into pixels.
  virtual bool DrawShape(const ShapeList& shapes);
  virtual bool DrawPolygon(PointSpan points, bool closed);
  virtual bool FillRegion(const RegionObject& region);
  virtual bool FillRectangle(const IntRect& inclusive);

  // Maps `source`, or without one `destination` itself, onto `destination`. False where not all of the picture that
  // could be seen was drawn: the allowance ran out, or a record was left out that GDI cannot play.
  virtual bool PlayMetafile(HMETAFILE metafile, const IntRect& destination, const IntRect* source);

  // Narrows the clip to `region`. False when the device cannot; each true is paired with one ResetClipRegion.
  virtual bool SetClipRegion(const RegionObject& region);
  virtual bool ResetClipRegion();
  // kUnclippedBounds for a device that does not clip, as a metafile.
  virtual IntRect GetClipBounds() const;

  // Text, in the font of the drawing state, from the top left corner of its cell. `advances` is empty or holds a
  // width for each byte. `baseline` is where the layout put the start of the run's baseline; without it the device's
  // font says how far below the corner that lies.
  virtual bool DrawTextRun(IntPoint position, std::string_view text, std::span<const int32_t> advances,
                           const CFill* background, std::optional<DoublePoint> baseline);
  virtual IntSize MeasureText(std::string_view text);
  virtual std::string GetFontFace();
  // False when the metrics are not known; `metrics` may then hold harmless defaults.
  virtual bool QueryTextMetrics(FontMetrics& metrics);
  // The device's own fonts; an empty `face` asks for all. Answers like the visitor's last call.
  virtual bool ListFontFaces(std::string_view face, const FontFaceVisitor& visit);

  // Pixels and blits. The caller owns a bitmap that it gets.
  virtual HBITMAP CreateDeviceBitmap(const CDevice* compatible, int32_t width, int32_t height);
  virtual bool PatternBlit(const IntRect& inclusive, DWORD rop);
  virtual ColourValue GetPixelColour(IntPoint point);
  virtual void SetPixelColour(IntPoint point, const ColourValue& colour);

  // These rectangles exclude their right and bottom edges. Without an origin the source is read at `destination`.
  virtual bool BlitFromDevice(const IntRect& destination, DWORD rop, const CDevice* source,
                              std::optional<IntPoint> source_origin);
  virtual bool StretchFromDevice(const IntRect& destination, DWORD rop, const CDevice* source,
                                 const IntRect& source_rect);

  // These rectangles exclude their right and bottom edges for a GDI bitmap and include them for all other kinds.
  virtual bool BlitBitmapObject(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                                IntPoint source_origin);
  virtual bool StretchBitmapObject(const IntRect& destination, DWORD rop, const BitmapHolder& bitmap,
                                   const IntRect& source_rect);
  // Copies the pixels of `source`, which includes its right and bottom edges, one for one from `at`, as they stay
  // wherever what the device records is played. False where the device records nothing of the kind.
  virtual bool SetBitmapToDevice(IntPoint at, const BitmapHolder& bitmap, const IntRect& source);

  // Printing. A null `output` prints to the printer's own port.
  virtual bool StartDocument(const char* name, const char* output);
  virtual bool StartPage();
  virtual bool EndPage();
  virtual bool EndDocument();
  virtual bool AbortDocument();

  // A value kept for the device's owner.
  void SetUserValue(uint32_t value) { user_value_ = value; }
  uint32_t GetUserValue() const { return user_value_; }

  // -1 for an extension that the device does not have.
  virtual int32_t QueryExtension(uint32_t code, uint32_t first, uint32_t second);

  // The first colour of the current fill; white without one.
  const ColourValue& GetFillColour() const;

  const DeviceRecord& record() const { return record_; }
  void set_record(const DeviceRecord& record) { record_ = record; }

  DeviceDrawingState drawing;

 private:
  void StrokeHairline(ShapeList& shapes);

  DeviceRecord record_;
  uint32_t user_value_ = 1;
  bool stroking_ = false;
};

}  // namespace vrt
