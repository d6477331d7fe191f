// A device that draws nothing and notes what it was asked to draw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "render/device/device.h"
#include "styles/attributes/attribute.h"

namespace vrt::test {

// Stands in for a real device by storing each drawing request as a DeviceCall instead of carrying
// it out. The drawing overrides fill in just the members that their operation has and hand the
// call to Note, which adds the current fill and pen and appends it to `calls`. A test sets `draws`
// and `clip_bounds` before drawing, since they answer the device's queries, and reads `calls`
// afterwards in the order of the requests.
enum class DeviceOp {
  DrawShape,
  DrawPolygon,
  FillRectangle,
  SetPixel,
  PatternBlit,
  BlitFromDevice,
  BlitBitmap,
  StretchFromDevice,
  StretchBitmap,
};

// `op` tells which members count: the others keep their defaults, so `closed` being false means
// something for a polygon only.
struct DeviceCall {
  DeviceOp op;
  ShapeList shapes{};
  PointBuffer points{};  // of a polygon, or the one pixel
  bool closed = false;
  IntRect rect{};
  IntRect source{};  // only its top-left corner for unstretched blits
  DWORD rop = 0;
  ColourValue colour{};  // of a pixel
  // Copies of the current attributes.
  std::shared_ptr<const CFill> fill{};
  std::shared_ptr<const CPen> pen{};
};

// Has 4 pixels to the millimetre, and declines to clip.
class RecordingDevice : public CDevice {
 public:
  explicit RecordingDevice(DeviceClass device_class = DeviceClass::Display, Flags<DeviceCaps> caps = {}) {
    DeviceRecord record;
    record.device_class = device_class;
    // 1000 pixels over 250 mm make 4 to the millimetre, and 4 x 25.4 = 101.6 rounds to the 102 per
    // inch below.
    record.horz_size = record.vert_size = 250;
    record.horz_res = record.vert_res = 1000;
    record.log_pixels_x = record.log_pixels_y = 102;
    record.caps = caps;
    set_record(record);
  }

  Flags<DeviceDraws> SelectFillAndPen(const CFill*, const CPen*, AttributeQuery) const override { return draws; }
  IntRect GetClipBounds() const override { return clip_bounds; }

  bool DrawShape(const ShapeList& shapes) override { return Note({.op = DeviceOp::DrawShape, .shapes = shapes}); }
  bool DrawPolygon(PointSpan points, bool closed) override {
    return Note({.op = DeviceOp::DrawPolygon, .points = {points.begin(), points.end()}, .closed = closed});
  }
  bool FillRectangle(const IntRect& rect) override { return Note({.op = DeviceOp::FillRectangle, .rect = rect}); }
  void SetPixelColour(IntPoint point, const ColourValue& colour) override {
    Note({.op = DeviceOp::SetPixel, .points = {point}, .colour = colour});
  }
  bool PatternBlit(const IntRect& rect, DWORD rop) override {
    return Note({.op = DeviceOp::PatternBlit, .rect = rect, .rop = rop});
  }
  bool BlitFromDevice(const IntRect& rect, DWORD rop, const CDevice*, std::optional<IntPoint> origin) override {
    // Without an origin the source lies where the target does: a rect at (10, 20) is noted with
    // the source corner (10, 20).
    const IntPoint from = origin.value_or(rect.TopLeft());
    return Note({.op = DeviceOp::BlitFromDevice, .rect = rect, .source = {from.x, from.y}, .rop = rop});
  }
  // The bitmap itself is not kept, so a call shows where pixels were to go but not which.
  bool BlitBitmapObject(const IntRect& rect, DWORD rop, const BitmapHolder&, IntPoint from) override {
    return Note({.op = DeviceOp::BlitBitmap, .rect = rect, .source = {from.x, from.y}, .rop = rop});
  }
  bool StretchFromDevice(const IntRect& rect, DWORD rop, const CDevice*, const IntRect& source) override {
    return Note({.op = DeviceOp::StretchFromDevice, .rect = rect, .source = source, .rop = rop});
  }
  bool StretchBitmapObject(const IntRect& rect, DWORD rop, const BitmapHolder&, const IntRect& source) override {
    return Note({.op = DeviceOp::StretchBitmap, .rect = rect, .source = source, .rop = rop});
  }

  Flags<DeviceDraws> draws;  // the answer to SelectFillAndPen
  // The whole range of int, so that no coordinate lies outside until a test narrows it.
  IntRect clip_bounds{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  std::vector<DeviceCall> calls;

 private:
  bool Note(DeviceCall call) {
    // Cloned at once, because the attributes in `drawing` may be changed or gone by the time a
    // test looks at the call.
    call.fill = CloneOrNull(drawing.fill);
    call.pen = CloneOrNull(drawing.pen);
    calls.push_back(std::move(call));
    // Reports every request as done.
    return true;
  }
};

}  // namespace vrt::test
