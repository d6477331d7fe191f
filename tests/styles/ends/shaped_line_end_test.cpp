/*
 * Checks the shapes drawn at the ends of a line: where their points fall, what colour and size
 * they take from the pen, and how they are read from both stored forms. The geometry tests build
 * an end with UnitEnd and pass it to Record, which returns the calls a recording device received.
 * The colour test instead draws real line segments on a canvas and probes single pixels.
 */
#include "styles/ends/shaped_line_end.h"

#include <gtest/gtest.h>

#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"
#include "support/test_streams.h"

namespace vrt::test {
namespace {

using enum LineEndKind;

const CColourPen kRedPen(0, ColourFromCOLORREF(kRed));

// With a hairline, one unit of a shape is then one unit of the drawing.
CShapedLineEnd UnitEnd(const LineEndSettings& first, const LineEndSettings& second) {
  CShapedLineEnd line_end;
  line_end.first = first;
  line_end.second = second;
  line_end.sizing.width_floor = 200;
  return line_end;
}

// The ends of a path that runs from the origin to the right, unless others are given.
std::vector<DeviceCall> Record(const CShapedLineEnd& line_end, const PathEnds& ends = {1800, 0, {0, 0}, {1000, 0}}) {
  const auto device = MakeRef<RecordingDevice>();
  device->draws = DeviceDraws::Fill | DeviceDraws::Pen;
  CRenderState state;
  state.AttachDevice(device);
  EXPECT_TRUE(line_end.DrawEnds(state, ends, kRedPen, true));
  return device->calls;
}

TEST(ShapedLineEnd, PlacesEachEndByItsSettings) {
  // An unscaled shape is 200 long and 200 wide. Offsets are percentages of the scaled size and
  // positive ones along the line point outwards: at 200 percent length the arrow is 400 long, and
  // -50 percent moves its tip 200 inwards. An angle of 900 lays the bar along the line. Mirroring
  // Along turns the open arrow about its shifted tip, so that it opens away from the line.
  const struct {
    LineEndSettings settings;
    PointBuffer first;
    PointBuffer second;
  } cases[] = {
      {{TriangleArrow}, {{200, -100}, {0, 0}, {200, 100}}, {{800, -100}, {1000, 0}, {800, 100}}},
      {{.kind = TriangleArrow, .length_percent = 200, .width_percent = 50, .offset_along = -50},
       {{600, -50}, {200, 0}, {600, 50}},
       {{400, -50}, {800, 0}, {400, 50}}},
      {{.kind = Bar, .offset_across = 50}, {{0, -200}, {0, 0}}, {{1000, -200}, {1000, 0}}},
      {{.kind = Bar, .offset_along = 50, .angle = 900}, {{-200, 0}, {0, 0}}, {{1000, 0}, {1200, 0}}},
      {{.kind = Slash, .mirror = LineEndMirror::Across}, {{100, 100}, {-100, -100}}, {{900, 100}, {1100, -100}}},
      {{.kind = OpenArrow, .offset_along = 10, .mirror = LineEndMirror::Along},
       {{-220, -100}, {-20, 0}, {-220, 100}},
       {{1220, -100}, {1020, 0}, {1220, 100}}},
  };
  for (const auto& [settings, first, second] : cases) {
    const std::vector<DeviceCall> calls = Record(UnitEnd(settings, settings));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].shapes.front().points, first);
    EXPECT_EQ(calls[1].shapes.front().points, second);
  }
}

TEST(ShapedLineEnd, DrawsNothingWithoutAShapeADirectionOrASize) {
  EXPECT_TRUE(Record(CShapedLineEnd(None, LineEndKind{15})).empty());
  CShapedLineEnd line_end(Bar, BarbedArrowWithBar);
  // A direction of -1 means that the end has none, so the bar at the first end is skipped. Both
  // calls come from the second end, whose arrow and bar are drawn separately.
  EXPECT_EQ(Record(line_end, {-1, 0, {}, {}}).size(), 2u);
  line_end.sizing.size_factor = 0;
  EXPECT_TRUE(Record(line_end).empty());
}

TEST(ShapedLineEnd, TakesItsColoursFromTheLine) {
  const Canvas canvas(300, 100);
  CDrawingContext context(canvas.dc());
  CRenderState& state = context.state();
  state.output_flags.Set(RenderOutput::LineEnds);
  state.SetDrawingTransform(Transform::Scaling(0.1, 0.1));
  state.SetCurrentPen(&kRedPen);
  const auto draw = [&](int32_t y, const CShapedLineEnd& line_end) {
    const ScopedLineEnd ends(state, line_end);
    // At a tenth of a pixel per unit the line runs from column 50 to column 250, and each end is
    // 20 pixels across and centred on its end point.
    DrawLineSegment(state, {500, y}, {2500, y});
  };
  draw(200, UnitEnd({FilledCircle}, {HollowCircle}));
  draw(600, UnitEnd({.kind = FilledSquare, .uses_line_pen = false}, {FilledTriangle}));
  EXPECT_EQ(canvas.At(50, 15), kRed);
  // Column 41 and row 11 lie 9 pixels from the centre both ways, outside a circle of radius 10 but
  // inside the square that is probed at the same place further down.
  EXPECT_EQ(canvas.At(41, 11), kWhite);
  EXPECT_EQ(canvas.At(250, 15), kWhite);
  EXPECT_EQ(canvas.At(250, 10), kRed);
  // An end that does not use the line's pen is drawn in black, not in the red of the line.
  EXPECT_EQ(canvas.At(41, 51), kBlack);
  // The triangle is wide at the bottom and narrow at the top, so of two points equally far from
  // the line only the lower one is painted.
  EXPECT_EQ(canvas.At(243, 68), kRed);
  EXPECT_EQ(canvas.At(243, 52), kWhite);
}

TEST(ShapedLineEnd, IsSizedByThePen) {
  const auto wide = [](int32_t height) { return CFillPen({.size = {5, height}}, 0, nullptr); };
  CShapedLineEnd line_end;
  EXPECT_EQ(line_end.GetShapedEndWidth(kRedPen), 396.75);
  EXPECT_EQ(line_end.GetShapedEndWidth(StockNullPen()), 0);
  EXPECT_EQ(line_end.GetShapedEndWidth(wide(100)), 396.75);
  // The minimum width only lifts thin pens; a pen already wider than it passes its own height
  // through unchanged.
  EXPECT_EQ(line_end.GetShapedEndWidth(wide(2'000'000)), 2'000'000);
  line_end.sizing.width_floor = 3175;
  EXPECT_EQ(line_end.GetShapedEndWidth(wide(100)), 100);
}

TEST(ShapedLineEnd, ReadsBothForms) {
  const CShapedLineEnd expected = UnitEnd({OpenArrow, 110, 120, -50, 30, -900, LineEndMirror::Along, false},
                                          {Slash, 40'000, 60, 70, -80, 450, LineEndMirror::Across, true});
  // The length 40,000 does not fit a signed 16-bit number, while offsets and angles are negative,
  // so the fields differ in sign. The 256 stands for true although its low byte is zero, which a
  // reader looking at one byte would miss.
  const Bytes tagged = Bytes().U16(2, 3, 110, 120, -50, 30, -900, 2, 0, 8, 40'000, 60, 70, -80, 450, 1, 256, 200, 4);
  TaggedStream tagged_stream(tagged);
  PositionalStream positional(
      Bytes().U8(2, 2, 3, 8, 2, 1).U16(110, 120, -50, 30, -900, 40'000, 60, 70, -80, 450, 200, 4));
  std::unique_ptr<CLineEnd> read[2];
  ASSERT_TRUE(ReadTaggedLineEnd(tagged_stream, read[0]));
  ASSERT_TRUE(ReadPositionalLineEnd(positional, read[1]));
  for (const auto& line_end : read) {
    EXPECT_TRUE(line_end->Clone()->IsEqual(expected));
    EXPECT_EQ(AsShapedLineEnd(*line_end)->sizing, expected.sizing);
    // The size is that of the tagged form, even for an end that was read from the positional one.
    EXPECT_EQ(line_end->GetStreamSize(), tagged.size());
  }

  TaggedStream cut_short(tagged.First(tagged.size() - 1));
  EXPECT_FALSE(ReadTaggedLineEnd(cut_short, read[0]));
  // A failed read does not keep the end read before; it leaves a default one in its place.
  EXPECT_TRUE(read[0]->IsEqual(CShapedLineEnd()));
}

}  // namespace
}  // namespace vrt::test
