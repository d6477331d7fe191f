/*
 * Checks the glyph runs that drawing hands to the host, and the conversions between points,
 * characters and caret positions. The fixture turns the recorded runs into short strings and
 * empties the record, so each comparison covers only what was drawn since the last one. Characters
 * are 100 wide and baselines lie at 1000, 2200, 3400 and so on, so expected values can be worked
 * out by hand.
 */
#include "textengine/frame_drawing.h"

#include <tuple>

#include "layout_fixture.h"

namespace vrt::test {
namespace {

class FrameDrawing : public LayoutTest {
 protected:
  // Each run as "x,y:text".
  Lines TakeRuns() {
    Lines runs;
    // The exchange leaves the record empty for the next drawing. Whoever needs more than origin
    // and text must read host.drawn before this call.
    for (const auto& run : std::exchange(host.drawn, {})) {
      runs.push_back(std::to_string(run.origin.x) + "," + std::to_string(run.origin.y) + ":");
      for (const TlGlyphRunElement& element : run.elements) runs.back() += static_cast<char>(element.code);
    }
    return runs;
  }
  Lines Draw(TlTextFrame& frame) {
    TlDrawFrame(context, &frame, nullptr);
    return TakeRuns();
  }
};

TEST_F(FrameDrawing, RunsEndAtStylesLinesAndTwoHundredGlyphs) {
  TlTextFrame& frame = Set("abcd efghijkl m-nopq", 600);
  // Only 'c' becomes 150 wide, so the run after it starts at 200 + 150 = 350. On the next line
  // five letters and the added hyphen fill the width of 600.
  Restyle(frame, 2, 3, &host.AddStyle(150));
  EXPECT_EQ(Draw(frame),
            (Lines{"0,1000:ab", "200,1000:c", "350,1000:d ", "0,2200:efghi-", "0,3400:jkl m-", "0,4600:nopq"}));
  const std::string full(200, 'a');
  // The 402 letters split into 200, 200 and 2, with the second run starting at 200 * 100 = 20000.
  // The empty last paragraph yields no run.
  EXPECT_EQ(Draw(Set(full + full + "bb|", 100'000)), (Lines{"0,1000:" + full, "20000,1000:" + full, "40000,1000:bb"}));
}

TEST_F(FrameDrawing, DrawsOnlyTheLinesAskedFor) {
  TlTextFrame& frame = Set("a|b|c", 600);
  const std::pair<TlLineRange, Lines> ranges[] = {{{2, 3}, {"0,2200:b", "0,3400:c"}},
                                                  {{1, 1}, {"0,1000:a"}},
                                                  {{3, 9}, {"0,3400:c"}},
                                                  {{-5, 1}, {"0,1000:a"}},
                                                  {{3, 2}, {}},
                                                  {{4, 5}, {}}};
  for (const auto& [range, drawn] : ranges) {
    TlDrawFrameLineRange(context, &frame, range, nullptr);
    EXPECT_EQ(TakeRuns(), drawn) << range.first << ".." << range.last;
  }
  // The rectangle covers y from 1300 to 1400, which lies in the second line's band from 1200 to
  // 2400.
  TlDrawFrameInRect(context, &frame, {0, 1300, 10, 100}, nullptr);
  EXPECT_EQ(TakeRuns(), Lines{"0,2200:b"});
}

TEST_F(FrameDrawing, VerticalRunsAdvanceDownwards) {
  TlTextFrame& frame = Set("abc", 5000, 5000);
  TlSetVerticalAlignment(context, &frame, TlVerticalAlignment::Bottom);
  TlSetTextDirection(context, &frame, kTlVertical);
  Restyle(frame, 2, 3, &host.AddStyle());
  // Draw would empty the record before the advance below could be read, so the frame is drawn
  // directly.
  TlDrawFrame(context, &frame, nullptr);
  EXPECT_EQ(host.drawn[0].elements[0].y_advance, 100);
  EXPECT_EQ(TakeRuns(), (Lines{"0,0:ab", "0,200:c"}));
  // The distance is squared: the nearest caret is at 100 down the line, and 3 * 3 + 4 * 4 = 25.
  EXPECT_EQ(TlLinePointDistance(context, *frame.first_line(), {3, 96}).distance, 25);
}

TEST_F(FrameDrawing, LeadersFillTheirTab) {
  using enum TlLeaderAlignment;
  // The tab starts at 30 + 100 = 130 and ends at 490, so the numbers between the 0 and the last
  // 100 add up to 360. Grid puts the dots at 200 and 300, StaggeredGrid at 250 and 350. AtStart
  // keeps a full 100 before them, AtEnd after them, and Stretched divides 360 into three equal
  // parts of 120.
  const std::pair<TlLeaderAlignment, Numbers> cases[] = {{Grid, {100, 0, 70, 100, 100, 90, 100}},
                                                         {StaggeredGrid, {100, 0, 120, 100, 100, 40, 100}},
                                                         {AtStart, {100, 0, 100, 100, 100, 60, 100}},
                                                         {AtEnd, {100, 0, 60, 100, 100, 100, 100}},
                                                         {Stretched, {100, 0, 120, 120, 120, 100}}};
  plain.format.left_indent = 30;
  for (const auto& [alignment, expected] : cases) {
    plain.tabs = {{490, TlTabKind::Start, '.', alignment, true}};
    TlDrawFrame(context, &Set("a\tb", 1000), nullptr);
    Numbers advances;
    // The record grows through the loop, so back() is the newest run, while the first entry read
    // after the loop is still the Grid case.
    for (const TlGlyphRunElement& element : host.drawn.back().elements) advances.push_back(element.x_advance);
    EXPECT_EQ(advances, expected);
  }
  EXPECT_EQ(TakeRuns()[0], "30,1000:a  .. b");
  // Over a gap this wide no leader characters may be produced; just the tab remains between the
  // letters.
  plain.tabs[0].position = kTall;
  EXPECT_EQ(Draw(Set("a\tb", 2 * kTall)), Lines{"30,1000:a b"});
}

TEST_F(FrameDrawing, InitialsAndGroupsStandOffTheLine) {
  host.initials = true;
  // The host's answer moves the initial down by 1200, from 1000 to 2200, and its advance of 300
  // sets where "ab" begins.
  EXPECT_EQ(Draw(Set("Xab", 1000)), (Lines{"0,2200:X", "300,1000:ab"}));
  host.initials = false;

  FixedStyle& ruby = host.AddStyle(40);
  plain.kind = ruby.kind = kTlIdeographicStyleKind;
  host.group_style = &ruby;
  TlTextFrame& frame = Set("axyBc", 1000);
  Restyle(frame, 1, 3, &ruby);
  // "Bc" starts at 100, directly after 'a', so the group takes no room in the line and is drawn
  // 1000 above it.
  EXPECT_EQ(Draw(frame), (Lines{"0,1000:a", "130,0:xy", "100,1000:Bc"}));
  EXPECT_EQ(frame.first_line()->top, -300);
  EXPECT_EQ(CaretX(frame, 2), 150);
}

TEST_F(FrameDrawing, TheHostMayDrawAnotherFrameInTheMiddleOfARun) {
  TlTextFrame &outer = Set("abcdefg", 500), &inner = Set("xyz", 500);
  // The hook runs before the outer run is recorded, so "xyz" comes first. The outer run must still
  // arrive whole, although the same context drew another frame in between.
  host.while_drawing = [&] { TlDrawFrame(context, &inner, nullptr); };
  EXPECT_EQ(Draw(outer), (Lines{"0,1000:xyz", "0,1000:abcd-", "0,2200:efg"}));
}

TEST_F(FrameDrawing, PointsHitTheNearestCaret) {
  const TlTextFrame& frame = Set("ab cdefgh||", 400);
  const std::vector lines = TlGetFrameLines(context, &frame).value.lines;
  const struct {
    size_t line;
    // Half a character rounds up: 49 hits index 0 and 50 hits index 1. A point far to the right
    // stops before a trailing space, but after an added hyphen: "cde-" gives index 6 at 400.
    // Indices count within the paragraph, so the empty one gives 0.
    int32_t x, index, position;
  } cases[] = {{0, 49, 0, 0}, {0, 50, 1, 100}, {0, 999, 2, 200}, {1, 999, 6, 400}, {2, 999, 9, 300}, {3, 999, 0, 0}};
  for (const auto& test : cases) {
    const TlLine& line = *lines.at(test.line).line;
    const TlLineHit hit = TlLinePointDistance(context, line, {test.x, 0});
    EXPECT_EQ(hit.index, test.index);
    EXPECT_EQ(hit.position, test.position);
    EXPECT_EQ(TlCharOffsetInLine(context, line, hit.index), hit.position);
  }
  EXPECT_EQ(TlLastCharOfLine(*lines[3].line), kTlEndOfText);
}

TEST_F(FrameDrawing, AFieldCodePlacesItsRunAndCodeZeroPutsItBack) {
  plain.format.baseline_shift = 30;
  const TlLine& line = *Set("ab", 1000).first_line();
  ASSERT_EQ(TlSelectStyle(context, &plain), TlStatus::Ok);
  const struct {
    TlCode code;
    int32_t size, width_factor, baseline;
  } cases[] = {{0xF700, 500, 500, 1000 - 30 + 159},  // lowered by trunc(-160 + 0.5) per thousand units of size
               {0xFA00, 700, 700, 1000 - 30 - 160},
               {0xFB00, 700, 700, 1000 - 30},
               {0xF701, 1000, 1000, 1000 - 30},  // not a field code
               {0, 1000, 1000, 1000 - 30}};
  for (const auto& test : cases) {
    // The ones match no expected value, so a field that the call leaves unset is noticed.
    TlRunStyle run_style{.size = 1, .width_factor = 1, .baseline = 1};
    TlSetFieldRunStyle(context, line, test.code, run_style);
    EXPECT_EQ(run_style.field_code, test.code);
    EXPECT_EQ(std::tuple(run_style.size, run_style.width_factor, run_style.baseline),
              std::tuple(test.size, test.width_factor, test.baseline))
        << test.code;
    EXPECT_EQ(run_style.x, line.x);
  }
}

TEST_F(FrameDrawing, AWalkShowsTheHostTheCharactersThatStartInARange) {
  TlTextFrame& frame = Set("ab cdefgh", 1000);
  Restyle(frame, 4, 5, &host.AddStyle(150));
  const TlLine& line = *frame.first_line();
  // A character counts by where it starts: 'b' starts at 100, before the range, and 'd' at 550,
  // its exclusive end. The wide 'c' at 400 moves what follows it to 550.
  TlWalkLineChars(context, line, 150, 550, nullptr);
  EXPECT_EQ(host.walked, (std::vector<Numbers>{{2, 200, 100}, {3, 300, 100}, {4, 400, 150}}));
  host.walked.clear();
  TlWalkLineChars(context, line, 900, 100, nullptr);
  EXPECT_TRUE(host.walked.empty());
}

}  // namespace
}  // namespace vrt::test
