// Symbol patterns and custom line ends. A drawing unit is a pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "render/device/work_allowance.h"
#include "render/gdi/drawing_context.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/motifs/custom_line_end.h"
#include "styles/motifs/pattern_grid.h"
#include "styles/motifs/symbol_pattern_fill.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"
#include "support/test_streams.h"
#include "symbols/core/group_symbol.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt::test {
namespace {

using enum PatternLayout;

// With the null pen the box paints just its fill, so no outline adds pixels to the counts and
// probes below.
RefPtr<CSymbol> Box(const IntRect& rect, const CFill& fill) {
  RefPtr<CSymbol> box = MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(rect));
  box->SetFill(&fill, {});
  box->SetPen(&StockNullPen(), {});
  return box;
}

// Wraps one box in a group. The green default differs from the red and blue set by Pattern, so a
// probe tells a recoloured motif from one that kept its own fill.
RefPtr<CSymbol> MotifOf(const IntRect& rect, const CFill& fill = CSolidFill(ColourFromCOLORREF(kGreen))) {
  return MakeRef<CGroupSymbol>(SymbolList{Box(rect, fill)});
}

// Red on blue.
CSymbolPatternFill Pattern(const RefPtr<CSymbol>& motif, const PatternSettings& settings) {
  CSymbolPatternFill fill;
  fill.SetPatternFillSymbol(motif.get());
  fill.SetColour(ColourFromCOLORREF(kRed));
  fill.SetSecondColour(ColourFromCOLORREF(kBlue));
  fill.settings = settings;
  return fill;
}

constexpr IntRect kArea{20, 20, 220, 220};

// The clip holds for this call alone, so calls with different clips can add up to one picture on
// the same canvas.
void Paint(const Canvas& canvas, const CFill& fill, const IntRect& clip = {0, 0, 255, 255}) {
  CDrawingContext context(canvas.dc());
  const ScopedClip clipped(context.state(), clip);
  EXPECT_TRUE(Box(kArea, fill)->Draw(context.state(), {}));
}

TEST(PatternGrid, CellsLieWhereTheSettingsPutThem) {
  // The cell is 100 x 50, so the first centre is (50, 25). Scale, spacing, stagger and offset are
  // percentages: a spacing of {50, 100} gives steps of 100 + 50 and 50 + 50, and a stagger of 50
  // moves every second row by 50 or every second column by 25. In a grid the offset is a share of
  // the cell; for the single copy it is a share of the area, so {25, -10} moves (200, 200) by
  // (100, -40) to (300, 160).
  const struct {
    PatternSettings settings;
    PointBuffer present;
    IntPoint absent;
  } cases[] = {
      {{.layout = Rows}, {{50, 25}, {150, 25}, {50, 75}, {350, 375}}, {100, 25}},
      {{.layout = Rows, .spacing = {50, 100}}, {{50, 25}, {200, 25}, {50, 125}}, {150, 25}},
      {{.layout = Rows, .scale = {200, 200}}, {{100, 50}, {300, 150}}, {50, 25}},
      {{.layout = Rows, .stagger = 50}, {{50, 25}, {100, 75}, {50, 125}}, {50, 75}},
      {{.layout = Columns, .stagger = 50}, {{50, 25}, {150, 50}, {250, 25}}, {150, 25}},
      {{.layout = Rows, .offset = {30, 0}}, {{-20, 25}, {80, 25}}, {50, 25}},
      {{.layout = Single, .offset = {25, -10}}, {{300, 160}}, {200, 200}},
  };
  constexpr IntRect area{0, 0, 400, 400};
  for (const auto& [settings, present, absent] : cases) {
    PointBuffer centres;
    const PatternGrid grid(settings, {-50, -25, 50, 25}, area, area);
    grid.ForEachCell([&](const Transform& placement) {
      centres.push_back(TransformPoint(placement, {}));
      return true;
    });
    // Exactly one hit is required, as a cell visited twice would be painted twice. A centre may
    // lie outside the area, like (-20, 25), when its cell reaches in.
    for (const IntPoint centre : present)
      EXPECT_EQ(std::ranges::count(centres, centre), 1) << centre.x << ' ' << centre.y;
    EXPECT_EQ(std::ranges::count(centres, absent), 0);
    EXPECT_GE(grid.CountCells(), centres.size());
  }
}

TEST(PatternGrid, AlternationChoosesTheMirroredCopies) {
  // Cells of 100 x 50 over 150 x 60: the signs at (50, 25), (150, 25), (50, 75) and (150, 75), or at the middle.
  const struct {
    PatternSettings settings;
    const char* signs;
  } cases[] = {
      {{.layout = Rows, .alternation = PatternAlternation::Checkerboard, .mirror = PatternMirror::NegateX}, "+--+"},
      {{.layout = Rows, .alternation = PatternAlternation::EveryOtherLine, .mirror = PatternMirror::NegateX}, "++--"},
      {{.layout = Columns, .alternation = PatternAlternation::EveryOtherLine, .mirror = PatternMirror::NegateY},
       "+-+-"},
      {{.layout = Rows, .alternation = PatternAlternation::All, .mirror = PatternMirror::NegateY}, "----"},
      {{.layout = Rows, .alternation = PatternAlternation{4}, .mirror = PatternMirror::NegateX}, "++++"},
      {{.layout = Single, .alternation = PatternAlternation{4}, .mirror = PatternMirror::NegateX}, "-"},
  };
  // The last centre is the middle of the area, which the single copy alone hits; the grids hit the
  // first four. Looping over the centres on the outside fixes the order of the signs, whatever
  // order the grid visits its cells in.
  const PointBuffer centres{{50, 25}, {150, 25}, {50, 75}, {150, 75}, {75, 30}};
  for (const auto& [settings, signs] : cases) {
    std::string seen;
    const PatternGrid grid(settings, {-50, -25, 50, 25}, {0, 0, 150, 60}, {0, 0, 150, 60});
    for (const IntPoint centre : centres) {
      grid.ForEachCell([&](const Transform& placement) {
        // The product is negative when exactly one axis is flipped, so one test serves both
        // NegateX and NegateY.
        if (TransformPoint(placement, {}) == centre) seen += placement.m11 * placement.m22 < 0 ? '-' : '+';
        return true;
      });
    }
    EXPECT_EQ(seen, signs) << ToNumber(settings.alternation);
  }
}

TEST(SymbolPatternFill, TheMotifTakesTheForegroundOnlyWhenAskedAndStaysInsideTheArea) {
  for (const bool recoloured : {true, false}) {
    // The motif is 20 x 20 and a spacing of 100 percent makes the step 40, so copies cover 20 to
    // 40, 60 to 80 and so on up to 180 to 200 on both axes. Hence (30, 30) and (190, 110) lie in
    // copies and (50, 30) in a gap.
    PatternSettings settings{.has_background = recoloured, .layout = Rows, .spacing = {100, 100}};
    if (!recoloured) settings.recolour = {};
    const Canvas canvas;
    Paint(canvas, Pattern(MotifOf({500, 500, 520, 520}), settings));
    EXPECT_EQ(canvas.At(30, 30), recoloured ? kRed : kGreen);
    EXPECT_EQ(canvas.At(190, 110), recoloured ? kRed : kGreen);
    EXPECT_EQ(canvas.At(50, 30), recoloured ? kBlue : kWhite);
    // The next copy would cover 220 to 240, so this pixel stays white only if the fill is held to
    // the area.
    EXPECT_EQ(canvas.At(230, 30), kWhite);
  }
}

TEST(SymbolPatternFill, TwoClippedHalvesEqualTheWhole) {
  for (const PatternPivot pivot : {PatternPivot::EachCell, PatternPivot::WholeGrid}) {
    // For a motif of 24 x 10 the steps are 33.6 and 17. Copies must be placed from the area and
    // not from the clip, or the halves would not meet.
    const CSymbolPatternFill fill = Pattern(
        MotifOf({0, 0, 24, 10}), {.layout = Rows, .spacing = {40, 70}, .stagger = 30, .angle = 300, .pivot = pivot});
    const Canvas whole, halves;
    Paint(whole, fill);
    Paint(halves, fill, {0, 0, 131, 255});
    // The clips overlap in column 130; painting it twice must give the same colours as painting it
    // once.
    Paint(halves, fill, {130, 0, 255, 255});
    EXPECT_GT(whole.Count(kRed), 3000);
    EXPECT_EQ(CountDifferences(whole, halves), 0);
  }
}

// The lengths of the runs of red down the column x = 120.
std::vector<int> RedRuns(const Canvas& canvas) {
  // A run is stored at the first pixel after it that is not red. One reaching row 255 would be
  // dropped, but the swatch ends at 220.
  std::vector<int> runs;
  for (int y = 0, run = 0; y < 256; ++y) {
    const bool red = canvas.At(120, y) == kRed;
    if (red) ++run;
    if (!red && run > 0) runs.push_back(std::exchange(run, 0));
  }
  return runs;
}

TEST(SymbolPatternFill, ASwatchShowsTwoCellsOfAtMostFiveToOneOrTheWholeSingleCopy) {
  // Cells of 10 to 1, 100 apart: 1000 x 100 drawing units in a swatch of 200 x 200 pixels.
  const RefPtr<CSymbol> motif = MotifOf({0, 0, 1000, 100});
  for (const PatternLayout layout : {Rows, Single}) {
    const Canvas canvas;
    CDrawingContext context(canvas.dc());
    IntRect rect{20, 20, 220, 220};
    EXPECT_TRUE(
        Pattern(motif, {.layout = layout, .spacing = {0, 100}}).FillRect(context.state(), rect, &StockNullPen()));
    // Rows: two cells of 5 to 1, 200 wide, fit across; the single copy fills the width.
    const std::vector<int> runs = RedRuns(canvas);
    // The spacing makes the row cell 1000 x 200. Scaled to 200 pixels wide it is 40 high, 20 of
    // them red, so five cells fill the height of 200. The single copy becomes 200 x 20 and gives
    // one run.
    ASSERT_EQ(runs.size(), layout == Single ? 1u : 5u);
    EXPECT_NEAR(runs[0], 20, 1);
    EXPECT_EQ(canvas.At(10, 30), kWhite);
  }
}

TEST(SymbolPatternFill, NestedFinePatternsShareOneAllowance) {
  RefPtr<CSymbol> motif = MotifOf({0, 0, 200, 200});
  // At 5 percent a motif of 200 x 200 becomes 10 x 10, so each box shows 20 x 20 = 400 copies of
  // the level below, and every pass multiplies the work by 400.
  for (int level = 0; level < 6; ++level) {
    motif = MotifOf({0, 0, 200, 200}, Pattern(motif, {.has_background = false, .layout = Rows, .scale = {5, 5}}));
  }
  const Canvas canvas;
  Paint(canvas, Pattern(motif, {.has_background = false, .layout = Single}));  // 400^6 cells, were they all drawn
  EXPECT_GT(canvas.Count(kRed), 0);
}

// The figures at the ends of a hairline from the origin to (1000, 0), with ends 200 units large.
std::vector<IntRect> EndBoxes(CCustomLineEnd line_end, const CPen& pen = CColourPen(0, ColourFromCOLORREF(kRed)),
                              bool shortened = true) {
  line_end.sizing.width_floor = 200;
  const auto device = MakeRef<RecordingDevice>();
  device->draws = DeviceDraws::Fill | DeviceDraws::Pen;
  CRenderState state;
  state.AttachDevice(device);
  // The direction is 1800 at the origin and 0 at (1000, 0), so the first end looks left and the
  // second right. Each device call yields one box, so an end made of two pieces counts twice.
  EXPECT_TRUE(line_end.DrawEnds(state, {1800, 0, {0, 0}, {1000, 0}}, pen, shortened));
  std::vector<IntRect> boxes;
  for (const DeviceCall& call : device->calls) boxes.push_back(GetShapeListBounds(call.shapes));
  return boxes;
}

TEST(CustomLineEnd, BuiltInArrowsPointOutwardAndASymbolIsScaledToTheSameSize) {
  CCustomLineEnd line_end(LineEndKind::TriangleArrow, LineEndKind::TriangleArrow);
  EXPECT_EQ(EndBoxes(line_end), (std::vector<IntRect>{{0, -100, 200, 100}, {800, -100, 1000, 100}}));

  // With the first end off, the one box left is the symbol's. Its 4000 x 2000 shrink to 200 x 100,
  // the longer side taking the size, centred on (1000, 0), where the arrow had its tip.
  line_end.SetFirstLineEnd(LineEndKind::None);
  line_end.second.symbol = Motif(MotifOf({-2000, -1000, 2000, 1000}).get());
  const std::vector<IntRect> boxes = EndBoxes(line_end);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (IntRect{900, -50, 1100, 50}));

  // A factor of zero turns the ends off, and the floor of 200 set by EndBoxes does not bring them
  // back.
  line_end.sizing.size_factor = 0;
  EXPECT_TRUE(EndBoxes(line_end).empty());
}

// No expected value is -1, so missing insets cannot pass for insets of zero.
std::pair<int32_t, int32_t> Lengths(const std::optional<LineEndInsets>& insets) {
  return insets ? std::pair(insets->first, insets->second) : std::pair(-1, -1);
}

TEST(CustomLineEnd, AWideLineIsShortenedToWhereTheArrowIsAsWideAsIt) {
  const auto wide = [](StrokeJoin join) { return CFillPen({.size = {1000, 1000}, .join = join}, 0, nullptr); };
  CRenderState state;
  const CCustomLineEnd line_end(LineEndKind::TriangleArrow, LineEndKind::BarbedArrow);
  EXPECT_EQ(Lengths(line_end.GetInsets(state, {1800, 0, {0, 0}, {1000, 0}}, wide(StrokeJoin::Round))),
            std::pair(985, 2672));
  EXPECT_EQ(Lengths(line_end.GetInsets(state, kNoPathEnds, wide(StrokeJoin::Round))), std::pair(0, 0));
  EXPECT_EQ(Lengths(line_end.GetInsets(state, {1800, 0, {0, 0}, {1000, 0}}, CColourPen(0, {}))), std::pair(0, 0));

  // The annotations' corner insets.
  EXPECT_EQ(Lengths(line_end.GetCustomLineEndInsets(wide(StrokeJoin::Round), state)), std::pair(500, 500));
  EXPECT_EQ(Lengths(line_end.GetCustomLineEndInsets(wide(StrokeJoin::Bevel), state)), std::pair(250, 250));
  // The triangle is as long as it is wide, so its half angle is atan(1/2), about 26.6 degrees, and
  // 500 / 0.447 gives 1118.
  const LineEndInsets mitred = line_end.GetCustomLineEndInsets(wide(StrokeJoin::Miter), state);  // 1000 / (2 sin 26.6)
  EXPECT_NEAR(mitred.first, 1118, 4);
  IntPoint from{0, 0}, to{1000, 0};
  ShortenSegmentEnds(from, to, {100, 50});
  EXPECT_EQ(from, (IntPoint{100, 0}));
  EXPECT_EQ(to, (IntPoint{950, 0}));

  // Only a shortened barbed or open arrow gets a piece that fills the gap to the line.
  for (const LineEndKind kind : {LineEndKind::BarbedArrow, LineEndKind::OpenArrow, LineEndKind::TriangleArrow}) {
    // Comparing with the same end drawn unshortened cancels out the calls for the arrow itself.
    const CCustomLineEnd one_end(kind);
    const size_t pieces = kind == LineEndKind::TriangleArrow ? 0 : 1;
    EXPECT_EQ(EndBoxes(one_end, wide(StrokeJoin::Round)).size(),
              EndBoxes(one_end, wide(StrokeJoin::Round), false).size() + pieces);
  }
}

// Each level's ends are groups of eight references to the line of the level below, which keeps its own ends: 16^n
// ends in a file of a few kilobytes.
std::pair<SymbolList, StreamStatus> ReadNestedEnds(int32_t levels) {
  constexpr uint32_t kOwnLineEnd = ToNumber(DrawMask::KeepLineEnd) << 16;
  const auto line = [](int32_t id) {
    return Shape(LineOutline{{20, 128}, {230, 128}}).With(ThinPen(kBlack)).SharedAs(id);
  };
  Bytes records = TaggedSymbol(line(1));
  for (int32_t level = 1; level <= levels; ++level) {
    const Bytes ends = TaggedSymbol(Group(ModelSymbols(8, Reference(level))));
    ModelSymbol next = line(level + 1);
    next.style.mask = kOwnLineEnd;
    next.style.more = {{.tagged = TaggedRegisteredAttribute(
                            0x180007, Bytes().U32(0x800000c6).Append(ends).U32(0x800000c8).Append(ends))}};
    records.Append(TaggedSymbol(next));
  }
  TaggedStream stream(records.U32(0x80000047));
  SymbolList list;
  // Clearing makes a failed read come back empty even if some records had already been taken in.
  if (!ReadChildSymbols(list, stream)) list.clear();
  return {list, stream.status()};
}

TEST(CustomLineEnd, EndSymbolsWhoseMembersKeepEndsOfTheirOwnAreBoundedByTheFileAndTheWorkAllowance) {
  // Beyond what the objects repeated by reference may add up to, the file does not load.
  const auto [refused, status] = ReadNestedEnds(8);
  EXPECT_TRUE(refused.empty());
  EXPECT_EQ(status, StreamStatus::ReadFailed);

  const SymbolList list = ReadNestedEnds(4).first;
  // The plain line and one for each of four levels; the last nests deepest, with up to 16^4 =
  // 65536 ends.
  ASSERT_EQ(list.size(), 5u);
  const Canvas canvas;
  CDrawingContext context(canvas.dc());
  const auto started = std::chrono::steady_clock::now();
  {
    const ScopedWorkAllowance allowance(std::chrono::milliseconds(50));
    list.back()->Draw(context.state(), {});
    EXPECT_TRUE(allowance.spent());  // the nested ends were drawn until it was
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_TRUE(canvas.InkBox());
}

TEST(SymbolPatternFill, AMotifIsCentredOnTheOriginAlsoWhenItIsTheFillsOwn) {
  CSymbolPatternFill fill;
  // The width is 201, so the middle, 200.5, is no whole unit: the shift is 200 and the odd unit
  // ends up on the right, at 101.
  const RefPtr<CSymbol> motif = MotifOf({100, 200, 301, 400});
  fill.SetPatternFillSymbol(motif.get());
  EXPECT_EQ(fill.motif()->GetSymbolBounds(DrawMask::KeepFill), (IntRect{-100, -100, 101, 100}));
  EXPECT_EQ(motif->GetSymbolBounds(DrawMask::KeepFill), (IntRect{100, 200, 301, 400}));  // the caller's stays
  // The argument is the motif that this call replaces, so the setter must not let go of it too
  // early. Centring it again moves nothing.
  fill.SetPatternFillSymbol(&*fill.motif());
  EXPECT_EQ(fill.motif()->GetSymbolBounds(DrawMask::KeepFill), (IntRect{-100, -100, 101, 100}));
  fill.SetPatternFillSymbol(nullptr);
  EXPECT_FALSE(fill.motif());
}

TEST(Motifs, BothKindsAreEqualOnlyWhenTheirMotifsShareTheMembers) {
  const CSymbolPatternFill fill = Pattern(MotifOf({0, 0, 10, 10}), {.layout = Rows});
  // A clone and a copy share the motif's members and so are equal. The first rectangle in the loop
  // matches the fill's own motif, yet a box built separately makes the fills unequal: identity
  // counts, not shape.
  EXPECT_TRUE(fill.IsEqual(*fill.Clone()));
  EXPECT_TRUE(fill.IsEqual(CSymbolPatternFill(fill)));
  for (const IntRect& other : {IntRect{0, 0, 10, 10}, IntRect{0, 0, 90, 10}}) {
    EXPECT_FALSE(fill.IsEqual(Pattern(MotifOf(other), {.layout = Rows}))) << testing::PrintToString(other);
  }
  const RefPtr<CSymbol> pair =
      MakeRef<CGroupSymbol>(SymbolList{Box({0, 0, 5, 5}, StockBlackFill()), Box({}, StockBlackFill())});
  EXPECT_FALSE(fill.IsEqual(Pattern(pair, {.layout = Rows})));

  CCustomLineEnd line_end, read_apart;
  line_end.first.symbol = Motif(MotifOf({0, 0, 10, 10}).get());
  read_apart.first.symbol = Motif(MotifOf({0, 0, 10, 10}).get());
  EXPECT_FALSE(line_end.IsEqual(read_apart));
  EXPECT_TRUE(line_end.IsEqual(*line_end.Clone()));
}

TEST(Motifs, TaggedBodiesAreReadWholeAndFailWhenCutShort) {
  constexpr uint32_t kEnd = 0x800000c3;
  // The header's second number is the body's length: 18 values of 2 bytes make 36. Each end takes
  // eight values, then comes the floor of 200; the 99 has no counterpart in the expected object.
  // The 40'000 must be read unsigned, since as a signed 16-bit value it would be -25536, while -50
  // and -80 must keep their sign.
  const Bytes ends =
      Bytes().U32(198, 36).U16(3, 110, 120, -50, 30, 900, 2, 0, 8, 40'000, 60, 70, -80, 450, 1, 1, 200, 99).U32(kEnd);
  TaggedStream end_stream(ends);
  const std::unique_ptr<CLineEnd> line_end = CreateCustomLineEnd(end_stream);
  ASSERT_TRUE(line_end);
  CCustomLineEnd expected;
  expected.first = {{LineEndKind{3}, 110, 120, -50, 30, 900, LineEndMirror::Along, false}};
  expected.second = {{LineEndKind{8}, 40'000, 60, 70, -80, 450, LineEndMirror::Across, true}};
  expected.sizing.width_floor = 200;
  EXPECT_TRUE(line_end->IsEqual(expected));
  EXPECT_EQ(end_stream.status(), TaggedStream(ends).status());  // nothing counts as skipped

  const Bytes pattern = Bytes().U32(197, 28).U16(1, 2, 1, 40'000, 80, -10, 20, 30, -40, 50, 450, 0, 2, 1).U32(kEnd);
  TaggedStream pattern_stream(pattern);
  CSymbolPatternFill fill;
  ASSERT_TRUE(fill.Read(pattern_stream));
  EXPECT_EQ(fill.settings, (PatternSettings{PatternRecolour::Pens,
                                            false,
                                            true,
                                            Columns,
                                            {40'000, 80},
                                            {-10, 20},
                                            30,
                                            {-40, 50},
                                            450,
                                            PatternPivot::WholeGrid,
                                            PatternAlternation::Checkerboard,
                                            PatternMirror::NegateY}));

  // Twenty bytes hold the header's 8 and only 12 of the body. Both factories must then return
  // null, not an object filled in halfway.
  TaggedStream short_ends(ends.First(20)), short_pattern(pattern.First(20));
  EXPECT_FALSE(CreateCustomLineEnd(short_ends));
  EXPECT_FALSE(CreateSymbolPatternFill(short_pattern));
}

}  // namespace
}  // namespace vrt::test
