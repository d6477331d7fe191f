/*
 * Exercises what CDevice does by itself when a derived class can only set single pixels. Shapes
 * and rectangles use the fill in the device's drawing settings, while strokes also need an
 * attached render state. The results are read back from the canvas and, for filled shapes,
 * compared with GDI's own Polygon. Cloning and font records are checked without drawing.
 */
#include <gtest/gtest.h>

#include "render/device/device.h"
#include "render/state/render_state.h"
#include "styles/attributes/simple_attributes.h"
#include "support/canvas.h"

namespace vrt {
namespace {

using test::Canvas;

// The least that a device can offer.
class PixelDevice : public CDevice {
 public:
  void SetPixelColour(IntPoint point, const ColourValue& colour) override {
    SetPixel(canvas.dc(), point.x, point.y, ColourToCOLORREF(colour));
  }

  Canvas canvas{100, 100};
};

TEST(BaseDevice, BreaksShapesDownToPixelsByTheFillsRule) {
  const IntPoint star[] = {{50, 5}, {78, 90}, {5, 37}, {95, 37}, {22, 90}};
  for (const FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
    PixelDevice device;
    const CSolidFill fill(StockBlackColour, rule);
    device.drawing.fill = &fill;
    EXPECT_TRUE(device.DrawShape(ShapeList(InitShape(ShapeKind::Polygon, star, true))));

    const Canvas expected(100, 100);
    const ScopedSelection brush(expected.dc(), GetStockObject(BLACK_BRUSH));
    const ScopedSelection pen(expected.dc(), GetStockObject(NULL_PEN));
    SetPolyFillMode(expected.dc(), ToNumber(rule));
    Polygon(expected.dc(), reinterpret_cast<const POINT*>(star), 5);
    // Each of the two steps leaves out the last row and column, which blunts the tips.
    EXPECT_LE(test::CountDifferences(device.canvas, expected, 2), 12);
    // The star's edges wind twice around its centre, so the alternate rule leaves the centre empty
    // and the winding rule fills it.
    EXPECT_EQ(device.canvas.At(50, 52) == test::kBlack, rule == FillRule::Winding);
  }
}

TEST(BaseDevice, RectanglesAreInclusiveAndNeedAFill) {
  PixelDevice device;
  device.FillRectangle({1, 1, 9, 9});
  const CSolidFill fill(StockBlackColour);
  device.drawing.fill = &fill;
  // Both edges belong to the rectangle, so this one is 1 by 2 pixels, the only two counted at the
  // end. The call before it has no fill and paints nothing.
  device.FillRectangle({20, 20, 20, 21});
  // Nothing lies beyond this inclusive edge in 32 bits, so a loop that counts past it would not
  // end properly.
  device.FillRectangle({INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX});
  EXPECT_EQ(device.canvas.Count(test::kBlack), 2);
}

TEST(BaseDevice, StrokesThroughTheRenderState) {
  const RefPtr<PixelDevice> device = MakeRef<PixelDevice>();
  CRenderState state;
  state.AttachDevice(device);
  const CColourPen pen(0, StockBlackColour);
  const IntPoint line[] = {{10, 10}, {59, 10}};
  device->drawing.pen = &pen;
  // Without a render state in the drawing settings, the pen alone draws nothing.
  device->DrawPolygon(line, false);
  EXPECT_EQ(device->canvas.Count(test::kBlack), 0);
  device->drawing.render_state = &state;
  device->DrawPolygon(line, false);
  // From 10 to 59 are 50 pixels; the margin of one leaves open whether the last is drawn.
  EXPECT_NEAR(device->canvas.Count(test::kBlack), 50, 1);
}

TEST(BaseDevice, CloneIsANeutralDeviceOfItsOwn) {
  const RefPtr<CDevice> device = MakeRef<CDevice>();
  CRenderState state;
  state.AttachDevice(device);
  device->SetUserValue(7);
  const RefPtr<CSharedObject> clone = device->Clone();
  // The clone belongs only to whoever holds it, so that it is freed with the last hold.
  EXPECT_EQ(clone->ref_count(), 1u);
  const auto& copy = static_cast<const CDevice&>(*clone);
  EXPECT_EQ(copy.GetUserValue(), 7u);
  EXPECT_EQ(copy.GetClipBounds(), (IntRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
  EXPECT_EQ(device->QueryExtension(0, 1, 2), -1);
}

TEST(FontRecord, FaceMayFillItsField) {
  const FontRecord font = InitFontRecord({0, 12}, 700, 0, FontStyle::Italic | FontStyle::Vertical, std::string(40, 'x'),
                                         0, FontGroup::TrueType);
  // A name of 40 characters is cut to the 32 of the field, which then has no terminator to stop
  // at.
  EXPECT_EQ(font.Face(), std::string(32, 'x'));
  EXPECT_EQ(font.style, FontStyle::Italic);
  EXPECT_EQ(StockSystemFontRecord().Face(), "System");
}

}  // namespace
}  // namespace vrt
