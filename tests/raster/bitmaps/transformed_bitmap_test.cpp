/*
 * Checks how a bitmap is drawn into, and picked from, a quad whose corners run from top left over
 * bottom left and bottom right to top right. Some tests draw on a canvas and map its pixels back
 * to the image to see which source pixel they should show. Others call Record, whose device notes
 * the blits, to see which route was taken: one blit for the whole, or runs line by line.
 * TraceLinePoints, which gives the columns where an edge meets a row, is compared with a walk
 * along that edge.
 */
#include "raster/bitmaps/transformed_bitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "geometry/transform.h"
#include "raster/bitmaps/quad_scanner.h"
#include "render/gdi/drawing_context.h"
#include "render/state/render_scopes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "support/numbered_images.h"
#include "support/recording_device.h"

namespace vrt::test {
namespace {

constexpr Flags<DeviceCaps> kDisplayCaps = DeviceCaps::BitBlt | DeviceCaps::Display;

// The device class stays the same for all callers, so a difference in route comes from `caps`, the
// quad or the bitmap.
std::vector<DeviceCall> Record(Flags<DeviceCaps> caps, const BitmapQuad& quad, const BitmapHolder& bitmap) {
  const auto device = MakeRef<RecordingDevice>(DeviceClass::Printer, caps);
  CRenderState state;
  state.AttachDevice(device);
  EXPECT_TRUE(DrawBitmapTransformed(state, quad, SRCCOPY, bitmap));
  return device->calls;
}

// Walks from the origin to `end`, one step along the longer axis at a time, and notes the first
// and last column of a row. `end.y` must not be negative. For {3, 1} the error starts at 2 - 3 =
// -1 and the walk is (0, 0), (1, 0), (2, 1), (3, 1), so row 0 has columns 0 to 1 and row 1 has 2
// to 3.
std::map<int, TracedPoints> StepAlongLine(IntPoint end) {
  const bool steep = end.y >= std::abs(end.x);
  const IntPoint across{end.x < 0 ? -1 : 1, 0}, down{0, 1};
  const int major = 2 * std::max(end.y, std::abs(end.x)), minor = 2 * std::min(end.y, std::abs(end.x));
  std::map<int, TracedPoints> rows;
  IntPoint at;
  for (int i = 0, error = minor - major / 2; i <= major / 2; ++i, error += minor) {
    // try_emplace leaves a row that exists as it is, so later steps move `last` alone. Going left,
    // `first` is therefore the larger column.
    rows.try_emplace(at.y, TracedPoints{at.x, at.x}).first->second.last = at.x;
    at += steep ? down : across;
    if (error < 0) continue;
    at += steep ? across : down;
    error -= major;
  }
  return rows;
}

TEST(TraceLinePoints, EqualsAWalkAlongTheLine) {
  for (int dy = 1; dy < 24; ++dy) {
    for (int dx = -40; dx <= 40; ++dx) {
      for (const auto& [y, points] : StepAlongLine({dx, dy})) {
        ASSERT_TRUE(TraceLinePoints({0, 0}, {dx, dy}, y) == points) << dx << ',' << dy << " row " << y;
      }
    }
  }
  // The ends are 2^32 - 1 apart on both axes, too far for a 32-bit difference. On this diagonal
  // the column equals the row.
  EXPECT_EQ(TraceLinePoints({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, INT32_MAX - 1).first, INT32_MAX - 1);
}

// Within `slack` source pixels of an edge of the image or of its hole either answer is right.
void ExpectInverseSampling(const Canvas& canvas, const BitmapQuad& quad, IntSize size, const IntRect& hole, int slack) {
  // The corners stand for the centres of the outermost pixels, so 40 columns have 39 steps between
  // them.
  const DoublePoint x_axis = ToDoublePoint(quad[3] - quad[0]) * (1.0 / (size.width - 1));
  const DoublePoint y_axis = ToDoublePoint(quad[1] - quad[0]) * (1.0 / (size.height - 1));
  const Transform inverse = InvertTransform({x_axis.x, x_axis.y, y_axis.x, y_axis.y, 1.0 * quad[0].x, 1.0 * quad[0].y});
  const IntRect image{0, 0, size.width - 1, size.height - 1};
  for (int i = 0; i < canvas.width() * canvas.height(); ++i) {
    const IntPoint at{i % canvas.width(), i / canvas.width()};
    const IntPoint source = TransformPoint(inverse, at);
    const auto inside = [&](const IntRect& rect, int by) { return InflateIntRect(rect, by, by).Contains(source); };
    const COLORREF shown = canvas.At(at.x, at.y);
    // Green is the background, so nothing was drawn here and the point has to lie outside the
    // image or in the hole. A negative amount narrows the rectangle, which leaves the doubtful
    // border to either answer.
    if (shown == kGreen) {
      ASSERT_TRUE(!inside(image, -slack) || inside(hole, slack)) << at.x << ',' << at.y;
    } else {
      ASSERT_TRUE(inside(image, slack) && !inside(hole, -slack)) << at.x << ',' << at.y;
      // Within the slack the point may lie at -1, for which the image has no pixel.
      ASSERT_LE(ColourDistance(shown, NumberedColour(std::max(source.x, 0), std::max(source.y, 0))), slack)
          << at.x << ',' << at.y;
    }
  }
}

TEST(TransformedBitmap, AMaskedImageMatchesInverseSamplingByBandsAndByRuns) {
  const IntRect hole{10, 8, 24, 20};
  const BitmapHolder bitmap = Held(NumberedMaskedDib(40, 30, hole));
  const BitmapQuad quads[] = {
      {{{90, 10}, {20, 100}, {140, 195}, {210, 105}}},       // rotated
      {{{200, 20}, {200, 150}, {30, 150}, {30, 20}}},        // mirrored
      {{{20, 200}, {140, 200}, {140, 40}, {20, 40}}},        // a quarter turn
      {{{20, 20}, {100, 140}, {250, 150}, {170, 30}}},       // sheared
      {{{100, -300}, {-300, 100}, {200, 600}, {600, 200}}},  // enlarged beyond the canvas
      {{{20, 20}, {20, 140}, {180, 140}, {180, 20}}},        // upright
  };
  for (const bool display : {true, false}) {
    for (const BitmapQuad& quad : quads) {
      SCOPED_TRACE(testing::Message() << "quad " << &quad - quads << (display ? " in bands" : " in runs"));
      Canvas canvas;
      canvas.Clear(kGreen);
      CDrawingContext context(canvas.dc());
      DeviceRecord record = context.gdi_device()->record();
      // Taking the display capability away makes the same canvas be drawn in runs, so one
      // expectation covers both routes.
      record.caps.Set(DeviceCaps::Display, display);
      context.gdi_device()->set_record(record);
      ASSERT_TRUE(DrawBitmapTransformed(context.state(), quad, SRCCOPY, bitmap));
      ExpectInverseSampling(canvas, quad, bitmap->size(), hole, 1);
    }
  }
}

TEST(TransformedBitmap, ARunLengthImageShowsTheSamePixelsAsItsExpansion) {
  const std::array palette{ColourFromCOLORREF(kBlack), ColourFromCOLORREF(kRed), ColourFromCOLORREF(kGreen),
                           ColourFromCOLORREF(kBlue)};
  // The bottom line is red, the top one green, blue, green and red.
  const std::vector<uint8_t> runs{4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 1, 1, 0, 1};
  const CDib coded({{4, 2}, 8, BI_RLE8, static_cast<uint32_t>(runs.size())}, runs, palette);
  // The bottom row comes first, as in the runs, and rows of 4 bytes need no padding.
  const std::vector<uint8_t> plain_bits{1, 1, 1, 1, 2, 3, 2, 1};
  const CDib plain({{4, 2}, 8}, plain_bits, palette);
  const BitmapQuad turned{{{10, 40}, {30, 40}, {30, 0}, {10, 0}}};
  for (const bool masked : {false, true}) {
    const auto with_mask = [&](const CDib& dib) {
      CMaskedDib image(dib);
      image.ResetDibMask(false);
      // The arguments are row and column: clearing the bit at row 0, column 1 hides the one blue
      // pixel.
      image.mask().SetMaskBit(0, 1, !masked);
      return Held(std::move(image));
    };
    Canvas expected(48, 48), drawn(48, 48);
    CDrawingContext expected_context(expected.dc()), drawn_context(drawn.dc());
    ASSERT_TRUE(DrawBitmapTransformed(expected_context.state(), turned, SRCCOPY, with_mask(plain)));
    ASSERT_TRUE(DrawBitmapTransformed(drawn_context.state(), turned, SRCCOPY, with_mask(coded)));
    // Two drawings that both ignored the mask would agree as well, so its effect is checked by
    // itself.
    EXPECT_EQ(expected.Count(kBlue) > 0, !masked);
    EXPECT_EQ(CountDifferences(expected, drawn), 0) << masked;
  }
}

TEST(TransformedBitmap, ChoosesItsRouteByShapeAndDevice) {
  const BitmapQuad upright{{{0, 0}, {0, 10}, {20, 10}, {20, 0}}};
  const BitmapHolder masked = Held(NumberedMaskedDib(21, 11, {5, 0, 9, 10}));
  for (const Flags<DeviceCaps> caps : {kDisplayCaps, DeviceCaps::BitBlt | DeviceCaps::TransformedBlits}) {
    // An upright quad stays a single blit, mask included, if the device is a display or transforms
    // blits itself.
    const std::vector<DeviceCall> calls = Record(caps, upright, masked);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect, (IntRect{0, 0, 20, 10}));
  }
  const std::vector<DeviceCall> runs = Record(DeviceCaps::BitBlt, upright, masked);
  ASSERT_EQ(runs.size(), 20u);
  EXPECT_EQ(runs[0].rect, (IntRect{0, 0, 5, 1}));
  EXPECT_EQ(runs[1].rect, (IntRect{10, 0, 20, 1}));
  // The source counts from the start of the run and not from column 10 of the image.
  EXPECT_EQ(runs[1].source, (IntRect{0, 0, 10, 0}));

  // Enlarged 7, 8 and 16 times, the 10 lines between the first and last row are sampled at every 2nd, 2nd and 4th.
  const BitmapHolder plain = Held(NumberedDib(11, 11));
  // The quad is mirrored, so it does not take the upright route. A side of 30 enlarges 3 times and
  // gives a call for each of its 30 lines; 70 / 2, 80 / 2 and 160 / 4 give the other counts.
  for (const auto& [side, lines] : {std::pair{30, 30u}, {70, 35u}, {80, 40u}, {160, 40u}}) {
    EXPECT_EQ(Record(DeviceCaps::BitBlt, {{{side, 0}, {side, side}, {0, side}, {0, 0}}}, plain).size(), lines);
  }
}

TEST(TransformedBitmap, ADeviceThatTransformsIsGivenTheMatrixOfTheMappedCorners) {
  class TransformingDevice : public RecordingDevice {
   public:
    TransformingDevice() : RecordingDevice(DeviceClass::Printer, DeviceCaps::BitBlt | DeviceCaps::TransformedBlits) {}
    bool StretchBitmapObject(const IntRect& rect, DWORD rop, const BitmapHolder& bitmap,
                             const IntRect& source) override {
      // The matrix is copied during the call, because the device's pointer to it is null again
      // once the drawing is done.
      matrix = drawing.stroke_matrix ? std::optional(*drawing.stroke_matrix) : std::nullopt;
      return RecordingDevice::StretchBitmapObject(rect, rop, bitmap, source);
    }
    std::optional<Transform> matrix;
  };
  const auto device = MakeRef<TransformingDevice>();
  CRenderState state;
  state.AttachDevice(device);
  {
    const ScopedTransform scaled(state, Transform::Scaling(2, 3));
    ASSERT_TRUE(DrawBitmapTransformed(state, {{{0, 0}, {0, 10}, {20, 10}, {20, 0}}}, SRCCOPY, Held(NumberedDib(8, 8)),
                                      IntRect{1, 2, 5, 6}));
  }
  // The scaling makes sides of 20 and 10 into 40 and 30, and the matrix takes the unit square to
  // the corners so mapped.
  EXPECT_EQ(device->matrix, (Transform{40, 0, 0, 30, 0, 0}));
  ASSERT_EQ(device->calls.size(), 1u);
  EXPECT_EQ(device->calls[0].rect, (IntRect{0, 0, 40, 30}));
  // The source counts in pixels of the bitmap, so the scaling does not touch it.
  EXPECT_EQ(device->calls[0].source, (IntRect{1, 2, 5, 6}));
  EXPECT_EQ(device->drawing.stroke_matrix, nullptr);
}

TEST(TransformedBitmap, DegenerateInputDrawsLittleAndDoesNotFail) {
  const BitmapHolder image = Held(NumberedDib(8, 8));
  const BitmapQuad diamond{{{20, 0}, {0, 20}, {20, 40}, {40, 20}}};
  EXPECT_TRUE(Record(kDisplayCaps, diamond, {}).empty());
  EXPECT_TRUE(Record(kDisplayCaps, diamond, Held(NumberedMaskedDib(8, 8, {0, 0, 7, 7}))).empty());
  EXPECT_TRUE(Record(kDisplayCaps, {{{0, 5}, {3, 5}, {9, 5}, {6, 5}}}, image).empty());
  EXPECT_EQ(Record(kDisplayCaps, diamond, Held(NumberedDib(1, 1))).size(), 1u);
  // The outline crosses line 10 and those below it twice.
  EXPECT_EQ(Record(DeviceCaps::BitBlt, {{{0, 0}, {0, 20}, {10, 10}, {20, 20}}}, image).size(), 10u);
  // Also when only lines 0, 8, 16 and so on are sampled, and it crosses only lines 18 and 19 twice.
  const std::vector<DeviceCall> sampled =
      Record(DeviceCaps::BitBlt, {{{0, 0}, {40, 40}, {0, 18}, {40, 20}}}, Held(NumberedDib(2, 2)));
  EXPECT_EQ(sampled.size(), 3u);
  for (const DeviceCall& call : sampled) EXPECT_LE(call.rect.top, 16);

  // A metafile has no edge to clip to, and a thin image is hardly enlarged in one direction.
  EXPECT_LE(Record(DeviceCaps::BitBlt, {{{30000, -30000}, {30000, 30000}, {-30000, 30000}, {-30000, -30000}}},
                   Held(NumberedDib(20000, 2)))
                .size(),
            3000u);

  std::mt19937 random(1);
  const Canvas canvas(32, 32);
  CDrawingContext context(canvas.dc());
  // Differences between the extremes overflow 32 bits, 70000 exceeds 16 bits, and 9 and 31 fall on
  // the canvas.
  const int32_t values[] = {INT32_MIN, INT32_MIN + 1, -70000, -1, 0, 9, 31, 70000, INT32_MAX};
  const auto any = [&] { return values[random() % std::size(values)]; };
  for (int i = 0; i < 2000; ++i) {
    // Calls inside braces run from left to right, so the fixed seed gives the same quads with any
    // conforming compiler.
    const BitmapQuad quad{{{any(), any()}, {any(), any()}, {any(), any()}, {any(), any()}}};
    const IntRect source{any(), any(), any(), any()};
    ASSERT_TRUE(DrawBitmapTransformed(context.state(), quad, SRCCOPY, image, source));
    // The colour is ignored; the call just has to get through these numbers.
    PickTransformedBitmapPixel(context.state(), quad, image, {any(), any()}, source);
  }
}

TEST(TransformedBitmap, IsMeasuredAndPickedInItsOwnSpace) {
  CRenderState state;
  state.output_flags = RenderOutput::Bounds;
  const ScopedTransform doubled(state, Transform::Scaling(2, 2));
  const BitmapHolder bitmap = Held(NumberedMaskedDib(11, 11, {0, 0, 2, 2}));
  const BitmapQuad turned{{{0, 50}, {50, 50}, {50, 0}, {0, 0}}}, upright{{{0, 0}, {0, 55}, {55, 55}, {55, 0}}};
  DrawBitmapTransformed(state, turned, SRCCOPY, bitmap);
  EXPECT_EQ(state.output_bounds, (IntRect{0, 0, 100, 100}));

  const auto pick = [&](const BitmapQuad& quad, IntPoint at) {
    // Nothing picked reads as white, which covers the hole as well as points outside the quad.
    return ColourToCOLORREF(PickTransformedBitmapPixel(state, quad, bitmap, at).value_or(StockWhiteColour));
  };
  // The point is in device units, where the doubled quad spans 0 to 100. Image columns run upwards
  // here and rows to the right, so (70, 20) is column (100 - 20) / 10 = 8 and row 70 / 10 = 7.
  EXPECT_EQ(pick(turned, {70, 20}), NumberedColour(8, 7));
  EXPECT_EQ(pick(turned, {10, 90}), kWhite);
  EXPECT_EQ(pick(turned, {101, 20}), kWhite);
  // An upright quad splits 110 into 11 columns of 10 and leaves out its right edge: 109 falls in
  // column 10, and 110 is outside. The turned one above has 10 steps between the centres of its
  // end pixels instead.
  EXPECT_EQ(pick(upright, {109, 39}), NumberedColour(10, 3));
  EXPECT_EQ(pick(upright, {110, 39}), kWhite);
}

}  // namespace
}  // namespace vrt::test
