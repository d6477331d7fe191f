// Gradients on real device contexts, against their closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "api/style_classes.h"
#include "base/engine_settings.h"
#include "raster/gradients/direction_table.h"
#include "raster/gradients/gradient_painting.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/gradient_fill.h"
#include "styles/shadows/transform_shadow.h"
#include "support/canvas.h"
#include "support/polygon_model.h"
#include "support/recording_device.h"

namespace vrt::test {
namespace {

using enum GradientKind;
using std::numbers::pi;

constexpr GradientKind kKinds[] = {Linear, Radial, Rectangular, Conical};
// Green and blue both differ from those of a gradient pixel, so paper can't be taken for paint.
constexpr COLORREF kPaper = RGB(10, 200, 250);
constexpr int kMarker = 77;  // the green of every gradient pixel; red tells how far along the ramp it is

// The centre is given in percent of the bounds. Its default is off the middle in both directions,
// so that swapped axes or sides change the picture.
GradientData Gradient(GradientKind kind, int angle = 0, uint8_t x = 30, uint8_t y = 60) {
  return {.kind = kind,
          .angle = static_cast<AngleTenths>(angle),
          .centre_x = x,
          .centre_y = y,
          .start_colour = {Rgb{0, kMarker, 0}},
          .end_colour = {Rgb{255, kMarker, 0}}};
}

// The polygons go out as one list under one fill, which is what lets an inner polygon cut a hole.
// The null pen keeps outlines out of the pixel checks. The answer is false when the state's
// callback stops the painting.
bool Draw(CRenderState& state, const GradientData& data, const PolylineList& polygons,
          FillRule rule = FillRule::Alternate) {
  const CGradientFill fill(data, rule);
  const ScopedPen pen(state, StockNullPen());
  const ScopedFill inside(state, fill);
  ShapeList shapes;
  for (const Polyline& polygon : polygons) shapes.push_back(InitShape(ShapeKind::Polygon, polygon, true));
  return state.RenderShapeList(shapes);
}

// Counter-clockwise on the screen.
DoublePoint Turned(DoublePoint p, double tenths) {
  // Angles are in tenths of a degree and y grows downwards: 900 takes (1, 0) to (0, -1), which is
  // up.
  const double a = tenths * pi / 1800;
  return {p.x * std::cos(a) + p.y * std::sin(a), p.y * std::cos(a) - p.x * std::sin(a)};
}

// How far along the ramp a point lies, and how far off bands of 4 pixels may put it.
struct Expectation {
  double along;
  double slack;
};

// Computes from geometry alone what colour a gradient should have at a point, as a yardstick for
// the painter. The constructor lays the polygons into a frame where the gradient is upright and
// pixels are square, and takes bounds, centre and ramp length there. At() brings a device point
// into the same frame, so both have to go through InFrame.
class ClosedForm {
 public:
  // `polygons` are on the device, where the symbol appears turned by `turn` and a pixel is `tall` times its width high.
  ClosedForm(const GradientData& data, const PolylineList& polygons, int turn, double tall) : data_(data), tall_(tall) {
    // A linear ramp is measured straight down its frame, so its own angle is part of the frame.
    // Radial and rectangular ones take their bounds in the symbol's frame, and Distance() applies
    // the rectangular angle afterwards. A conical gradient does not turn with the symbol at all.
    frame_turn_ = data.kind == Conical ? 0 : data.kind == Linear ? turn + data.angle : turn;
    std::vector<DoublePoint> points;
    for (const Polyline& polygon : polygons) {
      for (const IntPoint point : polygon) points.push_back(InFrame(ToDoublePoint(point)));
    }
    for (const auto [x, y] : points) box_ = UnionDoubleRect(box_, {x, y, x, y});
    centre_ = {box_.left + box_.Width() * data.centre_x / 100, box_.top + box_.Height() * data.centre_y / 100};
    if (data.kind == Rectangular) {
      // Rectangular ramps have to reach the corners of the bounds, not just the points of the
      // shape.
      points = {{box_.left, box_.top}, {box_.right, box_.top}, {box_.left, box_.bottom}, {box_.right, box_.bottom}};
    }
    for (const DoublePoint point : points) length_ = std::max(length_, Distance(point));
    // The ramp ends at the farther side. With the centre at 60 percent of 100 rows it is 60 long,
    // so the nearer side, 40 away, gets only two thirds of it.
    if (data.kind == Linear) length_ = box_.Height() * std::max<int>(data.centre_y, 100 - data.centre_y) / 100;
  }

  Expectation At(DoublePoint device_point) const {
    const DoublePoint point = InFrame(device_point);
    const double rounding = 1.5 / 255;
    if (data_.kind != Conical) return {std::min(Distance(point) / length_, 1.0), 10 * tall_ / length_ + rounding};
    const DoublePoint ray = point - centre_;
    // The axis of angle 0 points down the screen: a point below the centre gives 0, one beside it
    // 0.5 and one above it 1. The remainder brings the difference to within half a turn either
    // way, so that both sides of the axis mirror each other.
    const double apart = std::remainder(std::atan2(ray.y, ray.x) - (900 - data_.angle) * pi / 1800, 2 * pi);
    // Close to the centre one pixel spans a wide angle, so the slack grows there: 10 pixels away
    // it is 0.1 more than the fixed part.
    return {std::abs(apart) / pi, 1.25 / 30 + 1 / std::hypot(ray.x, ray.y)};
  }

 private:
  // The height is stretched before the turn is undone; the other order would skew the frame.
  DoublePoint InFrame(DoublePoint p) const { return Turned({p.x, p.y * tall_}, -frame_turn_); }
  double Distance(DoublePoint point) const {
    const DoublePoint ray = point - centre_;
    if (data_.kind == Linear) return std::abs(ray.y);
    if (data_.kind != Rectangular) return std::hypot(ray.x, ray.y);
    // The ring lies square to its own axes only after its angle is undone, and then the larger
    // coordinate tells which ring a point is on.
    const DoublePoint upright = Turned(ray, -data_.angle);
    return std::max(std::abs(upright.x), std::abs(upright.y));
  }

  GradientData data_;
  double tall_;
  int frame_turn_;
  DoubleRect box_ = kEmptyDoubleRect;
  DoublePoint centre_;
  double length_ = 0;
};

// Pixels within 2 of an outline may be either paper or gradient, and `pinholes` of those inside may be wrong.
testing::AssertionResult Matches(const Canvas& canvas, const GradientData& data, const PolylineList& polygons,
                                 int turn = 0, double tall = 1, FillRule rule = FillRule::Alternate, int pinholes = 0) {
  const ClosedForm form(data, polygons, turn, tall);
  for (int y = 0; y < canvas.height(); ++y) {
    // Looks at every third pixel and shifts the start from row to row, so that no column is left
    // out.
    for (int x = y % 3; x < canvas.width(); x += 3) {
      // Counts how many of four points around the pixel are enclosed: 4 means well inside, 0 well
      // outside, and anything between means near an outline.
      int inside = 0;
      for (const double dx : {-2.1, 2.1}) {
        for (const double dy : {-2.1, 2.1}) inside += IsEnclosed(polygons, x + dx, y + dy, rule == FillRule::Winding);
      }
      const COLORREF pixel = canvas.At(x, y);
      const Expectation expected = form.At({x + 0.0, y + 0.0});
      const bool painted = GetGValue(pixel) == kMarker && GetBValue(pixel) == 0 &&
                           std::abs(GetRValue(pixel) / 255.0 - expected.along) <= expected.slack;
      // Paper is wrong only well inside the shape, and paint, even of the right colour, is wrong
      // well outside it.
      if (pixel == kPaper ? inside < 4 : painted && inside > 0) continue;
      // A pinhole is used up only by a pixel that touches the shape. Stray paint outside fails at
      // once.
      if (inside > 0 && pinholes-- > 0) continue;
      return testing::AssertionFailure() << "(" << x << ", " << y << ") has red " << +GetRValue(pixel) << ", green "
                                         << +GetGValue(pixel) << "; expected " << expected.along * 255;
    }
  }
  return testing::AssertionSuccess();
}

const Polyline kOutline = {{12, 30}, {100, 8}, {190, 14}, {186, 150}, {110, 120}, {8, 152}};
// Runs round the same way as kOutline, so the alternate rule leaves it open and the winding rule
// fills it.
const Polyline kHole = {{120, 40}, {160, 44}, {150, 90}, {116, 80}};

// The ways for a gradient to reach the pixels. Paint() steers towards one of them by settings, by
// the polygons it draws, by a mirrored symbol or by the device record.
enum class Route { DeviceClip, SoftwareClip, Offscreen, ExclusiveOr, Direct, Metafile, Printer };

// `view` moves the shape on the canvas. `tall` changes only the pixel shape that the device record
// claims; the canvas keeps its square pixels.
struct Scene {
  Route route;
  Transform view{};
  double tall = 1;
  FillRule rule = FillRule::Alternate;
};

// Answers the polygons as they lie on the device.
PolylineList Paint(Canvas& canvas, const GradientData& data, const Scene& scene) {
  canvas.Clear(kPaper);
  const ScopedValue forced(Settings().force_rur_clipping, scene.route == Route::SoftwareClip);
  // Fixes the bands of a metafile at 4, the width that the expectations assume. The scoped values
  // return to their former state when the function ends.
  const ScopedValue chosen(Settings().wmf_gradient_res_automatic, false);
  const ScopedValue fine(Settings().wmf_gradient_res, 4);
  // The ExclusiveOr route takes away the offscreen provider, which outlasts this call; registering
  // the style classes on the way out keeps later tests from running without it.
  const ScopeExit restore(RegisterStyleClasses);
  if (scene.route == Route::ExclusiveOr) SetGradientOffscreenProvider(nullptr);

  PolylineList polygons = {kOutline};
  if (scene.route != Route::DeviceClip) polygons.push_back(kHole);
  const HDC dc = scene.route == Route::Metafile ? CreateMetaFileA(nullptr) : canvas.dc();
  {
    // The context has to be gone before CloseMetaFile ends the device context that it draws on.
    CDrawingContext context(dc);
    CRenderState& state = context.state();
    DeviceRecord record = state.device()->record();
    record.aspect_x = 10;
    record.aspect_y = static_cast<int32_t>(10 * scene.tall);
    if (scene.route == Route::Printer) record.device_class = DeviceClass::Printer;
    state.device()->set_record(record);

    // A symbol that is mirrored inside a mirrored group looks as usual, but is never painted with exclusive-or.
    const Transform mirror = Transform::Scaling(scene.route == Route::Direct ? -1 : 1, 1);
    // The two mirrors cancel out, so x goes to -x and back, and the polygons below need only the
    // view. On the other routes the mirror is the identity.
    state.SetDrawingTransform(MultiplyTransforms(mirror, scene.view));
    const ScopedTransform symbol(state, mirror);
    EXPECT_TRUE(Draw(state, data, polygons, scene.rule));
    // Whatever clip the painting pushed must have been popped.
    EXPECT_EQ(state.clip_depth(), 0u);
  }
  if (scene.route == Route::Metafile) {
    const HMETAFILE metafile = CloseMetaFile(dc);
    PlayMetaFile(canvas.dc(), metafile);
    DeleteMetaFile(metafile);
  }
  for (Polyline& polygon : polygons) TransformPoints(scene.view, polygon);
  return polygons;
}

// Turns about the middle of the 200 x 160 canvas, so the shape stays mostly in sight.
Transform TurnedView(int tenths) {
  Transform view;
  RotateTransformAbout(view, {100, 80}, tenths * pi / 1800);
  return view;
}

class GradientRoute : public testing::TestWithParam<Route> {
 protected:
  void Check(const GradientData& data, const Scene& scene, int turn = 0) {
    const PolylineList polygons = Paint(canvas_, data, scene);
    // The clipper thins out the polygons that it writes to a metafile, so neighbours may not quite meet.
    const int pinholes = scene.route == Route::Metafile ? 8 : 0;
    // Conical gradients disregard the pixel shape, so they are measured with square pixels even
    // where the record says otherwise.
    EXPECT_TRUE(Matches(canvas_, data, polygons, turn, data.kind == Conical ? 1 : scene.tall, scene.rule, pinholes))
        << "kind " << ToNumber(data.kind) << ", angle " << data.angle << ", turn " << turn;
  }

  Canvas canvas_{200, 160};
};

TEST_P(GradientRoute, MatchesTheClosedFormAtAnyAngle) {
  // Radial is absent because an angle changes nothing about it. The angles include negative ones
  // and 5000, which is more than a full turn and equals 1400.
  for (const GradientKind kind : {Linear, Rectangular, Conical}) {
    for (const int angle : {0, 300, 600, 900, 1200, 1800, 2700, 3350, -450, -900, -3000, 5000}) {
      Check(Gradient(kind, angle), {GetParam()});
    }
  }
}

TEST_P(GradientRoute, MatchesTheClosedFormWithAnyCentre) {
  for (const GradientKind kind : kKinds) {
    // The centre goes from the top right corner at 0 percent, through the middle, to the bottom
    // left at 100.
    for (const uint8_t percent : {0, 25, 50, 100}) Check(Gradient(kind, 0, 100 - percent, percent), {GetParam()});
  }
}

TEST_P(GradientRoute, FollowsTheSymbolTheFillRuleAndThePixelShape) {
  for (const GradientKind kind : kKinds) {
    for (const int turn : {350, 900, 1800}) Check(Gradient(kind, 200), {GetParam(), TurnedView(turn)}, turn);
    // Maps x to 200 - x. The polygons are mirrored but the expectation is not: angle and centre
    // still count from the left of the new bounds.
    Check(Gradient(kind, 200), {GetParam(), Transform(-1, 0, 0, 1, 200, 0)});
    Check(Gradient(kind, 200), {.route = GetParam(), .rule = FillRule::Winding});
    // Rectangular rings on tall pixels have a test of their own further down.
    if (kind != Rectangular) Check(Gradient(kind, 900), {.route = GetParam(), .tall = 2});
  }
}

TEST_P(GradientRoute, HoldsAtHighZoom) {
  // A metafile takes all of the shape, seen or not.
  const bool metafile = GetParam() == Route::Metafile;
  const double zoom = metafile ? 20 : 100;
  // The distance between rectangular rings is rounded up to whole pixels, which adds up over 255 of them.
  const double whole_steps = 2 / zoom;
  for (const GradientKind kind : kKinds) {
    for (const IntPoint at : {IntPoint{183, 19}, {60, 95}}) {
      const GradientData data = Gradient(kind, 300);
      // The translation brings the chosen point of the symbol to (100, 80), the middle of the
      // canvas. For x = 183 at zoom 100 that is 183 * 100 + 100 - 18300 = 100.
      const PolylineList polygons =
          Paint(canvas_, data, {GetParam(), {zoom, 0, 0, zoom, 100 - zoom * at.x, 80 - zoom * at.y}});
      const Expectation expected = ClosedForm(data, polygons, 0, 1).At({100, 80});
      // Only the inside of the shape is in view at these zooms, so paper would be a gap between
      // bands. A metafile may show a few.
      EXPECT_LE(canvas_.Count(kPaper), metafile ? 100 : 0) << ToNumber(kind);
      EXPECT_NEAR(GetRValue(canvas_.At(100, 80)) / 255.0, expected.along, expected.slack + whole_steps)
          << ToNumber(kind);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(All, GradientRoute,
                         testing::Values(Route::DeviceClip, Route::SoftwareClip, Route::Offscreen, Route::ExclusiveOr,
                                         Route::Direct, Route::Metafile, Route::Printer));

TEST(GradientPainting, CoversExactlyWhatASolidFillCovers) {
  for (const GradientKind kind : kKinds) {
    for (const int angle : {0, 450, 900, 2700}) {
      for (const IntRect box : {IntRect{10, 20, 90, 70}, {10, 10, 22, 19}, {5, 5, 2560, 2560}}) {
        const Canvas canvas(100, 100);
        CDrawingContext context(canvas.dc());
        Draw(context.state(), Gradient(kind, angle, 50, 50), {BoxPolygon(box)});
        // The right and bottom edges are not filled: {10, 20, 90, 70} covers 80 * 50 = 4000
        // pixels. The largest box runs off the canvas and is counted only up to 100.
        const int area = (std::min(box.right, 100) - box.left) * (std::min(box.bottom, 100) - box.top);
        EXPECT_EQ(100 * 100 - canvas.Count(kWhite), area) << ToNumber(kind) << " at " << angle << " to " << box.right;
        // Together with the area, the painted first pixel rules out a shape of the right size in
        // the wrong place.
        EXPECT_NE(canvas.At(box.left, box.top), kWhite);
      }
    }
  }
}

TEST(GradientPainting, BandsCastNoShadows) {
  const CTransformShadow shadow(0, Transform::Translation(500, 0), nullptr, StockWhitePen().Clone());
  for (const GradientKind kind : kKinds) {
    Canvas canvas(200, 160);
    canvas.Clear(kPaper);
    CDrawingContext context(canvas.dc());
    context.state().SetCurrentShadow(&shadow);
    Draw(context.state(), Gradient(kind, 300), {kOutline, kHole});
    EXPECT_TRUE(Matches(canvas, Gradient(kind, 300), {kOutline, kHole})) << ToNumber(kind);
    // The state has to point to this very shadow again once the bands are done.
    EXPECT_EQ(&context.state().shadow(), &shadow);
  }
}

// Couples a recording device with a render state. The device is declared first, so it exists when
// the constructor attaches it and is released after the state.
struct Recording {
  explicit Recording(DeviceClass device_class = DeviceClass::Display, Flags<DeviceCaps> caps = {})
      : device(MakeRef<RecordingDevice>(device_class, caps)) {
    state.AttachDevice(device);
  }
  // Lists the heights of the bands in the order of painting. The recorded rectangles are
  // inclusive, hence the 1 added, and earlier calls are dropped so that one Recording can serve
  // several checks.
  std::vector<int> BandHeights(const GradientData& data, int rows) {
    device->calls.clear();
    Draw(state, data, {BoxPolygon({0, 0, 10, rows})});
    std::vector<int> heights;
    for (const DeviceCall& call : device->calls) heights.push_back(call.rect.Height() + 1);
    return heights;
  }

  RefPtr<RecordingDevice> device;
  CRenderState state;
};

// The bounds have one row more than is filled.
TEST(GradientPainting, BandSizeComesFromTheStateTheDataOrTheDevice) {
  Recording display;
  GradientData data = Gradient(Linear, 0, 0, 0);
  EXPECT_EQ(display.BandHeights(data, 99).size(), 25u);
  data.band_size = 3;
  std::vector<int> uneven(32, 3);
  // Bounds of 100 rows need 34 bands of 3. Of the 99 rows filled, 32 bands take 96, and the last
  // two get 2 and 1.
  uneven.insert(uneven.end(), {2, 1});
  EXPECT_EQ(display.BandHeights(data, 99), uneven);
  // The state's override wins over the band size in the data, which is still 3.
  display.state.gradient_band_override = 50;
  EXPECT_EQ(display.BandHeights(data, 99), (std::vector{50, 49}));
  data.centre_y = 50;
  EXPECT_EQ(display.BandHeights(data, 99), (std::vector{34, 33, 32}));
  // With the centre in the middle the ramp runs both ways from it, so the start colour is in the
  // second of three bands.
  EXPECT_EQ(ColourToRGB(display.device->calls[1].fill->GetColour()).red, 0);

  Recording metafile(DeviceClass::Metafile, DeviceCaps::Metafile);
  data.centre_y = 0;
  // On a metafile the override is not a height in rows, nor is the data's band size of 3 used: no
  // override gives 30, while 16 and 17 give 65 and 100.
  for (const auto& [band_override, height] : {std::pair{0, 30}, {16, 65}, {17, 100}}) {
    metafile.state.gradient_band_override = band_override;
    EXPECT_EQ(metafile.BandHeights(data, 3899).front(), height);
  }
}

TEST(GradientPainting, RadialRingsAreEllipsesWhereAPrinterClips) {
  struct ClippingPrinter : RecordingDevice {
    ClippingPrinter() : RecordingDevice(DeviceClass::Printer, DeviceCaps::Ellipses) { draws = DeviceDraws::Pen; }
    Flags<DeviceDraws> SelectFillAndPen(const CFill* fill, const CPen*, AttributeQuery) const override {
      // The device claims to fill solid colours only, so the gradient has to arrive as separate
      // solid rings.
      return draws.With(DeviceDraws::Fill, fill->type() == FillType::Solid);
    }
    bool SetClipRegion(const RegionObject&) override { return true; }
  };
  const auto printer = MakeRef<ClippingPrinter>();
  CRenderState state;
  state.AttachDevice(printer);
  // Half the box is 60 by 80, so its corners are 100 from the centre. Steps of 4 then make 25
  // rings, from 100 and 96 inwards.
  Draw(state, Gradient(Radial, 0, 50, 50), {BoxPolygon({-60, -80, 60, 80})});
  ASSERT_EQ(printer->calls.size(), 25u);
  for (const auto& [ring, radius] : {std::pair{0, 100}, {1, 96}, {24, 3}}) {
    EXPECT_EQ(printer->calls[ring].shapes.front().kind, ShapeKind::Ellipse);
    EXPECT_EQ(printer->calls[ring].shapes.front().rect, (IntRect{-radius, -radius, radius, radius}));
  }
}

// Bands along the device's axes are cut to the shape by the painter itself, unless the device can clip to paths, where
// a clip keeps the output smaller.
TEST(GradientPainting, OnlyBandsAcrossTheAxesOrOnPathClippingDevicesAreClipped) {
  struct ClipCountingDevice : RecordingDevice {
    using RecordingDevice::RecordingDevice;
    // The comparison is true from the first call on, so the device counts clips and reports
    // success.
    bool SetClipRegion(const RegionObject&) override { return ++clips > 0; }
    int clips = 0;
  };
  // The fill's angle and the symbol's turn count together: 900 in either leaves the bands along
  // the axes, 450 in either slants them.
  const struct {
    Flags<DeviceCaps> caps;
    int angle;
    int symbol_turn;
    int clips;
  } cases[] = {
      {{}, 900, 0, 0}, {{}, 0, 900, 0}, {{}, -1800, 0, 0},
      {{}, 450, 0, 1}, {{}, 0, 450, 1}, {DeviceCaps::ClipToPath, 900, 0, 1},
  };
  for (const auto& [caps, angle, symbol_turn, clips] : cases) {
    const auto device = MakeRef<ClipCountingDevice>(DeviceClass::Display, caps);
    CRenderState state;
    state.AttachDevice(device);
    Transform turn;
    RotateTransformAbout(turn, {}, symbol_turn * pi / 1800);
    const ScopedTransform symbol(state, turn);
    EXPECT_TRUE(Draw(state, Gradient(Linear, angle), {BoxPolygon({-50, -40, 60, 30})}));
    EXPECT_EQ(device->clips, clips) << angle << " in " << symbol_turn;
    // Without this, a gradient that was not painted at all would pass as one that needed no clip.
    EXPECT_FALSE(device->calls.empty());
  }
}

// Where the device cannot clip, slanted bands are cut by exclusive-or painting, which a warp would bend out of
// register.
TEST(GradientPainting, WarpedShapesAreCutToBandsDirectly) {
  for (const bool warped : {false, true}) {
    Recording display;
    TransformEntry entry;
    if (warped) {
      InitWarpRecordGrid(entry.warps.emplace_back(), {-100, -100, 100, 100}, 1, 1, WarpMode::Bilinear);
      // Moving a single corner of the grid gives a true warp, which no plain transform could
      // express. The round without a warp is the control that has to show the black pass.
      entry.warps[0].points.back() = {130, 110};
    }
    const ScopedTransform symbol(display.state, entry);
    EXPECT_TRUE(Draw(display.state, Gradient(Linear, 450), {BoxPolygon({-50, -40, 60, 30})}));
    // Between its two passes exclusive-or painting fills the shape black.
    const auto black = std::ranges::count_if(display.device->calls, [](const DeviceCall& call) {
      // The gradient's own bands have a green of 77, so black can only come from that pass.
      return call.fill && ColourToRGB(call.fill->GetColour()) == Rgb{0, 0, 0};
    });
    EXPECT_EQ(black == 0, warped) << black;
    EXPECT_GT(display.device->calls.size(), 20u);
  }
}

TEST(GradientPainting, RectangularRingsAreSquareOnPixelsTwiceAsTallAsWide) {
  struct TallPixels : RecordingDevice {
    TallPixels() {
      DeviceRecord tall = record();
      tall.aspect_x = 10;
      tall.aspect_y = 20;
      set_record(tall);
    }
    Flags<DeviceDraws> SelectFillAndPen(const CFill* fill, const CPen*, AttributeQuery) const override {
      // A null fill is allowed here and counts as not drawn.
      return Flags<DeviceDraws>().With(DeviceDraws::Fill, fill && fill->type() == FillType::Solid);
    }
    bool SetClipRegion(const RegionObject&) override { return true; }
  };
  const auto device = MakeRef<TallPixels>();
  CRenderState state;
  state.AttachDevice(device);
  EXPECT_TRUE(Draw(state, Gradient(Rectangular, 0, 50, 50), {BoxPolygon({0, 0, 100, 100})}));
  // 13 rings 4 pixels wide and 2 high, outermost first.
  ASSERT_EQ(device->calls.size(), 13u);
  const auto ring = [&](size_t call) {
    const PointBuffer& points = device->calls[call].shapes.front().points;
    // The first four points are the ring's outer rectangle; whatever follows them is left out.
    return ComputePointBounds(std::span(points).first(4));
  };
  // Ring 1 is 92 pixels wide and 46 high, which is the same length both ways when a pixel is twice
  // as tall as wide.
  EXPECT_EQ(ring(1), (IntRect{4, 27, 96, 73}));
  EXPECT_EQ(ring(12), (IntRect{48, 49, 52, 51}));
}

TEST(GradientPainting, StopsWhenAskedAndLeavesTheStateAlone) {
  for (const GradientData& data : {Gradient(Linear), Gradient(Linear, 300), Gradient(Radial), Gradient(Rectangular)}) {
    const Canvas canvas(200, 160);
    CDrawingContext context(canvas.dc());
    CRenderState& state = context.state();
    // Refuses to go on from the first question, so the early way out has to do the same cleaning
    // up as a full run: output flags and clip depth must be as before.
    state.continue_callback = [](CRenderState&) { return false; };
    const RenderOutputFlags flags = state.output_flags;
    EXPECT_FALSE(Draw(state, data, {kOutline}));
    // This pixel lies within the outline and would be painted by a completed gradient.
    EXPECT_EQ(canvas.At(20, 140), kWhite);
    EXPECT_EQ(state.output_flags, flags);
    EXPECT_EQ(state.clip_depth(), 0u);
  }
}

TEST(GradientPainting, SurvivesExtremeShapesAndValues) {
  // The first three reach across the whole range of int32_t, so even their widths overflow it. The
  // others have no area or lie off the canvas.
  const PolylineList figures[] = {
      {BoxPolygon({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})},
      {BoxPolygon({INT32_MIN, 3, INT32_MAX, 9}), kHole},
      {{{INT32_MIN, INT32_MAX}, {5, INT32_MIN}, {INT32_MAX, 40}}, kHole},
      {{{7, 7}, {7, 7}, {7, 7}}},
      {BoxPolygon({900, 900, 950, 950}), BoxPolygon({910, 910, 920, 920})},
  };
  const Canvas canvas(64, 64);
  for (const PolylineList& figure : figures) {
    // A kind outside the enumeration's named values still has to draw without failing.
    for (const GradientKind kind : {Linear, Radial, Rectangular, Conical, GradientKind{9}}) {
      // A centre of 255 percent lies far outside the bounds, and the angles go to both ends of
      // their type.
      for (const auto& [angle, centre] : {std::pair{0, 0}, {900, 255}, {INT16_MIN, 50}, {INT16_MAX, 255}}) {
        for (const double mirror : {1, -1}) {
          CDrawingContext context(canvas.dc());
          const ScopedTransform symbol(context.state(), Transform::Scaling(mirror, 1));
          GradientData data = Gradient(kind, angle, centre, centre);
          // The narrowest bands make the largest number of them, so a loop that ran over the whole
          // extent instead of the visible part would take very long here.
          data.band_size = 1;
          EXPECT_TRUE(Draw(context.state(), data, figure));
        }
      }
    }
  }
}

TEST(GradientPainting, ZoomingInCostsLittleMore) {
  const Canvas canvas(1024, 768);
  const auto seconds = [&](const GradientData& data, double zoom) {
    CDrawingContext context(canvas.dc());
    // Zooms about (700, 200), which stays in place: 700 * zoom + 700 * (1 - zoom) = 700.
    context.state().SetDrawingTransform({zoom, 0, 0, zoom, 700 * (1 - zoom), 200 * (1 - zoom)});
    // Keeps the fastest of five rounds, because other work on the machine can only make a round
    // slower. The hour is merely a start that any round beats.
    std::chrono::duration<double> best = std::chrono::hours(1);
    for (int round = 0; round < 5; ++round) {
      const auto start = std::chrono::steady_clock::now();
      Draw(context.state(), data, {BoxPolygon({0, 0, 1024, 768})});
      best = std::min<decltype(best)>(best, std::chrono::steady_clock::now() - start);
    }
    return best.count();
  };
  for (const GradientKind kind : kKinds) {
    for (const int angle : {0, 300}) {
      const double plain = seconds(Gradient(kind, angle), 1);
      const double zoomed = seconds(Gradient(kind, angle), 100);
      EXPECT_LT(zoomed, 10 * plain) << ToNumber(kind);
    }
  }
}

// A partial repaint gives the pixels of the whole picture, also where the wedges of a conical gradient are ended near
// the visible area, and wherever the centre lies.
TEST(GradientPainting, ConicalWedgesKeepTheirPixelsUnderAnyClip) {
  Canvas whole(320, 240);
  Canvas part(320, 240);
  const auto paint = [](Canvas& canvas, const GradientData& data, const Transform& view, const RECT* clip) {
    canvas.Clear(kPaper);
    // The clip is set before the drawing context is made, so the painter can find it from the
    // start.
    if (clip) IntersectClipRect(canvas.dc(), clip->left, clip->top, clip->right, clip->bottom);
    {
      CDrawingContext context(canvas.dc());
      context.state().SetDrawingTransform(view);
      EXPECT_TRUE(Draw(context.state(), data, {BoxPolygon({0, 0, 320, 240})}));
    }
    // Without this the next Clear would reach only the old clip, and pixels outside it could not
    // be read back.
    SelectClipRgn(canvas.dc(), nullptr);
  };
  // Strips along the edges, a narrow band across the middle, a box around it and a single pixel.
  const RECT clips[] = {{0, 0, 320, 30},    {0, 210, 320, 240}, {140, 100, 180, 140}, {0, 119, 320, 121},
                        {300, 0, 320, 240}, {5, 5, 6, 6},       {0, 0, 60, 240}};
  for (const double zoom : {1.0, 9.0, 60.0, 100.0, 1000.0}) {
    // The point that stays in place while zooming. The first is the gradient's centre, which thus
    // remains in view. With the second it drifts away: at zoom 9 it is at (132, 144), at zoom 60
    // its x is -46.5.
    for (const DoublePoint at : {DoublePoint{160, 120}, {163.5, 117}, {150, 127}}) {
      for (const int angle : {0, 300, 1234}) {
        const GradientData data = Gradient(Conical, angle, 50, 50);
        const Transform view{zoom, 0, 0, zoom, at.x * (1 - zoom), at.y * (1 - zoom)};
        paint(whole, data, view, nullptr);
        for (const RECT& clip : clips) {
          paint(part, data, view, &clip);
          int differences = 0;
          for (int y = clip.top; y < clip.bottom; ++y) {
            // Only pixels within the clip are compared, since the rest of `part` is still paper.
            for (int x = clip.left; x < clip.right; ++x) differences += part.At(x, y) != whole.At(x, y);
          }
          EXPECT_EQ(differences, 0) << "zoom " << zoom << " about (" << at.x << ", " << at.y << "), angle " << angle
                                    << ", clip from (" << clip.left << ", " << clip.top << ")";
        }
      }
    }
  }
}

TEST(DirectionWalker, AgreesWithTheArcTangent) {
  // First and last x and the y of a row. The rows pass through the origin, lie on either side of
  // it, or stay to one side, and the last is so far off that products of its coordinates exceed 32
  // bits.
  for (const auto& [first, last, y] : {std::tuple{-999, 999, 0},
                                       {-400, 30, 17},
                                       {-50, 50, -3},
                                       {4990, 5000, 4000},
                                       {-3000, 3000, -900},
                                       {-20, 20, 2'000'000'000}}) {
    DirectionWalker walker(first, last, y);
    // The walker keeps its own place in the row, so Next() has to be called once for each x,
    // without gaps.
    for (int x = first; x <= last; ++x) {
      const double exact = std::atan2(y, x) * kDirectionsPerTurn / (2 * pi);
      // The remainder measures the difference round the circle, so a direction just short of a
      // full turn is close to 0.
      ASSERT_NEAR(std::remainder(walker.Next() - exact, kDirectionsPerTurn), 0, 1.5) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace vrt::test
