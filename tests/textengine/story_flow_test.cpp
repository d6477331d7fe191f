/*
 * Checks how text flows through frames and chains of frames, which areas are reported for
 * redrawing, and that layout copes with extreme input. A test typically builds its frames with Set
 * or Chain, changes text, style or shape, and then compares the resulting lines or the entries of
 * context.updates, clearing those first where earlier layouts would count too. In the text given
 * to the helpers, | starts a new paragraph. Unless a test changes the plain style, a character is
 * 100 wide, the first baseline lies at 1000 and lines are 1200 apart.
 */
#include <chrono>
#include <random>
#include <tuple>

#include "layout_fixture.h"
#include "textengine/frame_drawing.h"
#include "textengine/story.h"

namespace vrt::test {
namespace {

using StoryFlow = LayoutTest;

TlSpanRegion Rectangle(const TlRect& rect, int32_t band = 100) {
  TlSpanRegion region(band);
  TlSetSpanRegionFromRect(region, rect);
  return region;
}

auto LayoutOf(const TlTextFrame& frame) {
  std::vector<std::tuple<int32_t, int32_t, int32_t, TlLineLayout>> lines;
  // The paragraph goes in by number, not by address, so that two chains holding copies of one
  // story can compare equal.
  for (const TlLine& line : frame.lines) lines.emplace_back(line.paragraph->number, line.first, line.end, line);
  return lines;
}

TEST_F(StoryFlow, BaselinesFollowLineHeightsAndParagraphSpacing) {
  plain.space_before = 1500;
  plain.space_after = 100;
  for (const bool shaped : {false, true}) {
    TlTextFrame& frame = Set("aaa bbb c ddd|eee", 500, 20'000);
    const TlSpanRegion region = Rectangle({0, 0, 500, 20'000});
    if (shaped) TlSetFrameWrapRegion(context, &frame, &region);
    // The first paragraph gets no space before it at the top of the frame. The step to the second
    // is 1600 and not 1200 + 1500 + 100: the numbers fit a space before that counts only where it
    // exceeds a line, 1200 + 300 + 100.
    EXPECT_EQ(Each(frame, &TlLine::baseline), (Numbers{1000, 2200, 3400, 5000}));
    FixedStyle& tall = host.AddStyle();
    tall.format.line_height = 2000;
    tall.space_after = 100;
    TlSetParagraphStyle(context, *frame.story->next, 1, 2, &tall);
    Restyle(frame, 8, 9, &tall);
    // One tall character makes its whole line tall, so the c moves the second baseline to 1000 +
    // 2000. The last step becomes 2000 + 300 + 100 = 2400.
    EXPECT_EQ(Each(frame, &TlLine::baseline), (Numbers{1000, 3000, 4200, 6600})) << shaped;
  }
}

TEST_F(StoryFlow, TextGoesOnThroughTheChainAndThenOverflows) {
  // A first line needs a height of 1000, so the frame of 999 stays empty and the text passes over
  // it. The first frame holds exactly two lines, 1000 + 1200.
  const auto frames = Chain({{300, 2200}, {300, 999}, {300, 5000}, {300, 1000}});
  Fill(*frames[0], "aaa bbb ccc\vddd eee|fff");
  EXPECT_EQ(LinesOf(*frames[0]), (Lines{"aaa ", "bbb "}));
  EXPECT_EQ(LinesOf(*frames[1]), Lines{});
  // The \v ends the frame and not just the line: there is height left for more, yet ddd goes on in
  // the next frame.
  EXPECT_EQ(LinesOf(*frames[2]), Lines{"ccc\v"});
  EXPECT_EQ(LinesOf(*frames[3]), Lines{"ddd "});
  EXPECT_TRUE(TlHasOverflow(*frames[3]));
  EXPECT_EQ(context.updates.size(), 3u);

  FixedStyle& tall = host.AddStyle();
  // This is one too many: 1000 + 1201 exceeds 2200, so bbb has to leave the first frame.
  tall.format.line_height = 1201;
  Restyle(*frames[0], 5, 6, &tall);
  EXPECT_EQ(LinesOf(*frames[0]), Lines{"aaa "});
  TlReplaceStoryText(context, frames[0], Block("a", &plain));
  EXPECT_FALSE(TlHasOverflow(*frames[0]));
  EXPECT_EQ(frames[3]->first_line(), nullptr);
}

TEST_F(StoryFlow, LayoutAfterEditsEqualsFreshLayout) {
  std::mt19937 random(4);
  const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
  FixedStyle* styles[] = {&plain, &LargeStyle(), &host.AddStyle(70)};
  TlSpanRegion ring = Rectangle({0, 0, 2500, 9000});
  TlSubtractSpanRegions(ring, Rectangle({1000, 2000, 400, 3000}), ring);
  // Both chains must be set up alike, or a difference in layout would say nothing about the edits.
  // The widths vary within a chain so that lines break anew as text moves from frame to frame.
  const auto new_chain = [&] {
    const auto frames = Chain({{1500, 6000}, {900, 1500}, {2500, 9000}, {2000, 8000}});
    frames[0]->vertical_alignment = TlVerticalAlignment::Bottom;
    frames[3]->vertical_alignment = TlVerticalAlignment::Spread;
    TlSetFrameWrapRegion(context, frames[2], &ring);
    return frames;
  };
  const auto edited = new_chain(), fresh = new_chain();
  Fill(*edited[0], "one|two|three");
  const char* words[] = {"a ", "word ", "well-known ", "\n", "several more words ", "unbrokenunbrokenunbroken"};

  for (int round = 0; round < 1500; ++round) {
    TlParagraph* story = edited[0]->story;
    TlParagraph& paragraph = *TlNthParagraph(story, below(TlStoryTail(*story).number + 1));
    const int32_t at = below(paragraph.length() + 1);
    // Above 300 characters only deleting and joining are drawn, which keeps the story from growing
    // without end.
    const int action = TlGetParagraphsLength(story) > 300 ? below(2) : below(6);
    // The end may lie beyond the paragraph's last character, which the call has to accept.
    if (action == 0) TlDeleteParagraphText(context, paragraph, at, at + below(30));
    if (action == 1) TlJoinWithPrevious(context, paragraph);
    if (action == 2 && below(2)) TlSplitParagraph(context, paragraph, at);
    if (action == 3) TlSetParagraphStyle(context, paragraph, at, at + below(9), styles[below(3)]);
    if (action >= 4) {
      TlParagraph& inserted = TlBlockToParagraphs(context, Block(words[below(6)], &plain), nullptr);
      TlInsertParagraphText(context, paragraph, inserted, at);
      // Inserting leaves the inserted paragraphs with the caller, who has to free them.
      TlFreeParagraph(context, inserted);
    }
    // About a third of the edits are not followed by a reflow, so the next one has to catch up
    // with several at once.
    if (below(3) == 0) continue;
    TlReflowFromFrame(context, edited[0], story);

    TlDeleteStory(context, fresh[0]);
    TlAppendParagraphs(context, fresh[0], TlCopyParagraphs(context, story));
    for (size_t i = 0; i < fresh.size(); ++i) {
      ASSERT_EQ(LinesOf(*edited[i]), LinesOf(*fresh[i])) << round;
      ASSERT_TRUE(LayoutOf(*edited[i]) == LayoutOf(*fresh[i])) << round;
    }
  }
}

TEST_F(StoryFlow, AnEditRedrawsOnlyItsOwnLines) {
  TlTextFrame& frame = Set("aaa|bbb|ccc", 1000);
  TlDeleteParagraphText(context, *frame.story->next, 1, 2);
  context.updates.clear();
  TlReflowFromFrame(context, nullptr, frame.story->next);
  ASSERT_EQ(context.updates.size(), 1u);
  // The changed line has its baseline at 2200 and its top 800 above that. The area is still 300
  // wide although two characters remain, since the place of the old third one needs repainting.
  EXPECT_EQ(context.updates[0].redraw_rect, (TlRect{0, 1400, 300, 1000}));
  EXPECT_EQ(context.updates[0].text_bounds, (TlRect{0, 200, 300, 3400}));
  TlLayoutFrame(context, &frame);
  EXPECT_TRUE(context.updates.empty());
}

TEST_F(StoryFlow, AnEditRedrawsTheLinesWhoseCharactersChanged) {
  // Each edit leaves a line where it was and as long as it was, but with other characters.
  for (const bool deleting : {true, false}) {
    TlTextFrame& frame = Set(deleting ? "aaa bbb ccc ddd" : "aaa ccc ddd", 400);
    const TlRect second = TlLineBox(*frame.first_line()->next);
    if (deleting) {
      TlDeleteParagraphText(context, *frame.story, 4, 8);
    } else {
      TlParagraph& inserted = TlBlockToParagraphs(context, Block("bbb ", &plain), nullptr);
      TlInsertParagraphText(context, *frame.story, inserted, 4);
      TlFreeParagraph(context, inserted);
    }
    context.updates.clear();
    TlReflowFromFrame(context, nullptr, frame.story);
    ASSERT_EQ(LinesOf(frame)[1], deleting ? "ccc " : "bbb ");
    ASSERT_EQ(TlLineBox(*frame.first_line()->next), second);
    ASSERT_EQ(context.updates.size(), 1u);
    const TlRect repainted = TlUnionRects(context.updates[0].redraw_rect, context.updates[0].invalid_rect);
    // If the union adds nothing, the line lies wholly inside the repainted area.
    EXPECT_EQ(TlUnionRects(repainted, second), repainted) << deleting;
  }

  TlTextFrame& frame = Set("aaa bbb ccc", 400);
  const TlRect first = TlLineBox(*frame.first_line());
  ASSERT_EQ(TlReplaceStoryText(context, &frame, Block("xxx bbb ccc", &plain)), TlStatus::Ok);
  ASSERT_EQ(context.updates.size(), 1u);
  EXPECT_EQ(TlUnionRects(context.updates[0].redraw_rect, first), context.updates[0].redraw_rect);
}

TEST_F(StoryFlow, SuspendedLayoutWaitsUntilItIsResumed) {
  TlTextFrame& frame = Set("aaa bbb", 1000, 5000);
  TlSuspendLayout(context);
  plain.char_width = 200;
  TlNotifyStyleChanged(context, &plain, TlStyleChange::Measure);
  Fill(frame, "c");
  EXPECT_EQ(LinesOf(frame), Lines{"aaa bbb"});
  TlResumeLayout(context);
  // At 200 a character the width of 1000 holds five, so the first paragraph breaks. The wider
  // characters and the added text are both caught up with in a single update.
  EXPECT_EQ(LinesOf(frame), (Lines{"aaa ", "bbb", "c"}));
  EXPECT_EQ(context.updates.size(), 1u);
}

TEST_F(StoryFlow, AFrameFollowsItsTextAndRealignsIt) {
  plain.format.alignment = 0;
  TlTextFrame& frame = Set("aaaa bb|c", 500, 0);
  TlSetAutoHeight(context, &frame);
  EXPECT_EQ(frame.height, 3400);
  TlSetAutoWidth(context, &frame);
  // With a width that follows the text, aaaa bb stays on one line and sets 700. The c is then
  // centred at (700 - 100) / 2 = 300.
  EXPECT_EQ(TlGetFrameExtent(context, &frame).value, (TlRect{0, 0, 700, 2200}));
  EXPECT_EQ(Each(frame, &TlLine::x), (Numbers{0, 300}));

  TlClearAutoHeight(context, &frame);
  TlSetVerticalAlignment(context, &frame, TlVerticalAlignment::Centre);
  TlSetFrameSize(context, &frame, 5, 10);
  EXPECT_EQ(TlGetFrameExtent(context, &frame).value, (TlRect{0, 0, 0, 10}));
}

TEST_F(StoryFlow, VerticalLinesRunDownFromTheRight) {
  plain.format.alignment = 2;
  TlTextFrame& frame = Set("aaaa bb|c", 9000, 500);
  EXPECT_EQ(TlSetTextDirection(context, &frame, {1, 1}), TlStatus::BadArgument);
  ASSERT_EQ(TlSetTextDirection(context, &frame, kTlVertical), TlStatus::Ok);
  // Lines now stand side by side, the first 1000 in from the right edge at 9000 and each next one
  // 1200 further left. The height of 500 limits their length.
  EXPECT_EQ(Each(frame, &TlLine::x), (Numbers{8000, 6800, 5600}));
  // Lines are set against the bottom: 500 - 400 for aaaa, whose trailing space does not count,
  // then 500 - 200 and 500 - 100.
  EXPECT_EQ(Each(frame, &TlLine::baseline), (Numbers{100, 300, 400}));
  EXPECT_EQ(frame.first_line()->box, (TlRect{7800, 100, 1000, 400}));
  TlSetAutoHeight(context, &frame);
  EXPECT_EQ(frame.height, 700);
  EXPECT_EQ(Each(frame, &TlLine::baseline), (Numbers{0, 600}));
}

TEST_F(StoryFlow, VerticalAlignmentShiftsOrSpreadsTheLines) {
  using enum TlVerticalAlignment;
  plain.space_before = 1200;
  // The three lines need 3400, so Bottom in 5400 shifts them by 2000. Spread puts a free 2400
  // wholly between the paragraphs; of 36,000 the gap inside the first paragraph gets 2400, and of
  // 72,000 both gaps get 36,000. A single frame is also the last of its chain, so SpreadUnlessLast
  // moves nothing.
  const struct {
    TlVerticalAlignment alignment;
    int32_t height;
    Numbers shifts;
  } cases[] = {
      {Bottom, 5400, {2000, 2000, 2000}},  {Bottom, 3400, {0, 0, 0}},           {Centre, 5400, {785, 785, 785}},
      {Spread, 5800, {0, 0, 2400}},        {Spread, 39'400, {0, 2400, 36'000}}, {Spread, 75'400, {0, 36'000, 72'000}},
      {SpreadUnlessLast, 5800, {0, 0, 0}},
  };
  TlTextFrame& frame = Set("aaa bbb|c", 300);
  for (const auto& test : cases) {
    TlSetVerticalAlignment(context, &frame, test.alignment);
    TlSetFrameSize(context, &frame, 300, test.height);
    EXPECT_EQ(Each(frame, &TlLine::vertical_shift), test.shifts) << &test - cases;
  }
}

TEST_F(StoryFlow, OnlyTheLastFrameOfAChainStaysAtTheTopWhenSpreadUnlessLast) {
  const auto frames = Chain({{300, 4000}, {300, 4000}, {300, 4000}});
  for (TlTextFrame* frame : frames) frame->vertical_alignment = TlVerticalAlignment::SpreadUnlessLast;
  Fill(*frames[0], "aaa bbb ccc ddd eee fff ggg hhh iii");
  // Three lines a frame leave 600 free, which the two line gaps share.
  EXPECT_EQ(Each(*frames[0], &TlLine::vertical_shift), (Numbers{0, 300, 600}));
  EXPECT_EQ(Each(*frames[1], &TlLine::vertical_shift), (Numbers{0, 300, 600}));
  // The last frame is as full as the others and has the same 600 free, but its lines stay put.
  EXPECT_EQ(Each(*frames[2], &TlLine::vertical_shift), (Numbers{0, 0, 0}));
}

TEST_F(StoryFlow, LinesFillBothSidesOfAHole) {
  TlSpanRegion region = Rectangle({0, 0, 1000, 4000});
  TlSubtractSpanRegions(region, Rectangle({300, 1500, 300, 500}), region);
  TlTextFrame& frame = Set("aaa bbb ccc ddd eee fff ggg", 0, 0);
  TlSetFrameWrapRegion(context, &frame, &region);
  // The second line would reach from 1400 to 2400 and so meets the hole, which lies between 1500
  // and 2000. Its text is split over both sides on one baseline, ccc at 0 and ddd at 600. The ggg
  // would need a baseline at 4600, below the region.
  EXPECT_EQ(LinesOf(frame), (Lines{"aaa bbb ", "ccc ", "ddd ", "eee fff "}));
  EXPECT_EQ(Each(frame, &TlLine::x), (Numbers{0, 0, 600, 0}));
  EXPECT_EQ(Each(frame, &TlLine::baseline), (Numbers{1000, 2200, 2200, 3400}));
}

TEST_F(StoryFlow, APolygonShapesItsFrameUnlessItCannotBeFilled) {
  const auto outline = [](int32_t bottom, FixedPointType last) {
    return FixedPath{{0, 0, FixedPointType::ContourStart}, {1300, 0}, {1300, bottom}, {0, bottom}, {0, 0, last}};
  };
  // Bands of a polygon are 1053 high, and so is the narrowest room that they offer. The third line would reach into
  // the band at 3159, below the outline.
  TlTextFrame& shaped = Set("aaa bbb ccc ddd eee fff ggg", 0, 0);
  shaped.polygon = outline(3000, FixedPointType::End);
  shaped.size_mode = TlSizeMode::Polygon;
  TlLayoutFrame(context, &shaped);
  EXPECT_EQ(LinesOf(shaped), (Lines{"aaa bbb ccc ", "ddd eee fff "}));
  EXPECT_EQ(Each(shaped, &TlLine::baseline), (Numbers{1000, 2200}));
  EXPECT_TRUE(TlHasOverflow(shaped));

  // An outline that is not closed cannot be filled: the frame becomes a plain one of its size, 0 x 0.
  shaped.polygon = outline(3000, FixedPointType::Line);
  // The path now ends at (0, 3000) and not at its start, which leaves the contour open.
  shaped.polygon.push_back({0, 3000, FixedPointType::End});
  TlLayoutFrame(context, &shaped);
  EXPECT_EQ(shaped.size_mode, TlSizeMode::Fixed);
  EXPECT_TRUE(shaped.polygon.empty());
  EXPECT_TRUE(shaped.lines.empty());
}

TEST_F(StoryFlow, ACloneHasTheFramesShapeButNoText) {
  TlTextFrame& model = Set("aaa", 700, 2000);
  const TlSpanRegion region = Rectangle({0, 0, 500, 3000});
  TlSetFrameWrapRegion(context, &model, &region);
  int host_id = 0;
  const TlResult<TlTextFrame*> clone = TlCloneFrameShape(context, &model, &host_id);
  ASSERT_TRUE(clone.ok());
  TlTextFrame& copy = *clone.value;
  EXPECT_EQ(copy.host_id, &host_id);
  EXPECT_EQ(std::pair(copy.width, copy.height), std::pair(700, 2000));
  EXPECT_EQ(copy.size_mode, TlSizeMode::Region);
  ASSERT_TRUE(copy.region);
  EXPECT_TRUE(TlEqualSpanRegions(*copy.region, region));
  EXPECT_EQ(copy.region_span_count, model.region_span_count);
  EXPECT_EQ(copy.story, nullptr);
  Fill(copy, "aaa bbb ccc");
  // The copied region decides, not the size of 700 x 2000: at 500 wide, aaa bbb takes two lines,
  // and a third baseline at 3400 would pass 3000.
  EXPECT_EQ(LinesOf(copy), (Lines{"aaa ", "bbb "}));

  // Only a region shape is copied; a polygon frame's clone keeps the mode and is filled as a rectangle.
  model.size_mode = TlSizeMode::Polygon;
  TlTextFrame& unshaped = *TlCloneFrameShape(context, &model, nullptr).value;
  EXPECT_EQ(unshaped.size_mode, TlSizeMode::Polygon);
  EXPECT_FALSE(unshaped.region);
  Fill(unshaped, "aaa bb");
  EXPECT_EQ(LinesOf(unshaped), Lines{"aaa bb"});
  TlTextFrame stranger;
  EXPECT_EQ(TlCloneFrameShape(context, &stranger, nullptr).status, TlStatus::NotAnObject);
}

TEST_F(StoryFlow, ANewHeightAlignsTheLinesWithoutFlowingThemAgain) {
  TlTextFrame& frame = Set("aaa bbb|c", 300, 2200);
  TlSetVerticalAlignment(context, &frame, TlVerticalAlignment::Bottom);
  const TlRect old_top = TlLineBox(*frame.first_line());
  ASSERT_EQ(TlSetFrameHeight(context, &frame, 3000), TlStatus::Ok);
  EXPECT_EQ(LinesOf(frame), (Lines{"aaa ", "bbb"}));
  // The third line would need 3400, so two lines remain and move down by 3000 - 2200.
  EXPECT_EQ(Each(frame, &TlLine::vertical_shift), (Numbers{800, 800}));
  ASSERT_EQ(context.updates.size(), 1u);
  const TlFrameUpdate& update = context.updates[0];
  EXPECT_EQ(update.height, 3000);
  EXPECT_TRUE(update.overflow);
  // The area has to cover both where the lines were and where they are now, hence the box saved
  // before the change.
  EXPECT_EQ(update.redraw_rect, TlUnionRects(old_top, TlLineBox(*frame.last_line())));
  EXPECT_EQ(update.text_bounds.y, old_top.y + 800);
  EXPECT_EQ(TlSetFrameHeight(context, nullptr, 1), TlStatus::NotAnObject);
}

TEST_F(StoryFlow, TheHostCanKeepLinesTogether) {
  // Without a rule three of the four lines fit and ddd goes on alone. Two lines at the end take
  // ccc along. Three at the start cannot be had with only bbb and ccc in the first frame, so the
  // whole paragraph moves.
  const std::pair<TlKeepSettings, Lines> cases[] = {{{}, {"ddd"}},
                                                    {{.min_lines_at_end = 2}, {"ccc ", "ddd"}},
                                                    {{.min_lines_at_start = 3}, {"bbb ", "ccc ", "ddd"}},
                                                    {{.keep_together = true}, {"bbb ", "ccc ", "ddd"}}};
  for (const auto& [keep, lines] : cases) {
    host.keep = keep;
    const auto frames = Chain({{300, 3400}, {300, kTall}});
    Fill(*frames[0], "a|bbb ccc ddd");
    EXPECT_EQ(LinesOf(*frames[1]), lines);
    EXPECT_EQ(frames[0]->lines.size(), 4 - lines.size());
  }
}

TEST_F(StoryFlow, IndentsThatLeaveNoRoomEndTheFrameOrCostOnlyTheirLines) {
  plain.format.first_line_indent = 600;
  plain.format.first_line_count = 2;
  // The indent of 600 is wider than the frame but holds for two lines only; these stay empty and
  // the text starts on the third.
  EXPECT_EQ(LinesOf(Set("abc", 500)), (Lines{"", "", "abc"}));
  plain.format.right_indent = 500;
  // Lines without height never use up the frame, and the right indent takes its full width, so
  // layout has to stop for lack of width alone.
  plain.format.line_height = 0;
  const TlTextFrame& frame = Set("abc", 500);
  EXPECT_EQ(LinesOf(frame), Lines{});
  EXPECT_TRUE(TlHasOverflow(frame));
}

TEST_F(StoryFlow, ExtremeFormatsEndAndLoseNoText) {
  std::mt19937 random(5);
  // Ordinary values stand beside the ends of the int32_t range, where a plain sum, difference or
  // negation would overflow. Those listed twice are drawn more often.
  const int32_t values[] = {0, 0, 1, -1, 100, 1000, 1000, 5000, -700, INT32_MAX, INT32_MIN, INT32_MIN + 1};
  const auto any = [&] { return values[random() % std::size(values)]; };
  const TlSizeMode modes[] = {TlSizeMode::Fixed,     TlSizeMode::Region,   TlSizeMode::Polygon, TlSizeMode::AutoHeight,
                              TlSizeMode::AutoWidth, TlSizeMode::AutoSize, TlSizeMode{77}};
  FixedStyle& other = host.AddStyle();
  for (int round = 0; round < 1500; ++round) {
    for (FixedStyle* style : {&plain, &other}) {
      style->format = {nullptr, any(), any(), static_cast<uint16_t>(random() & 0x313),
                       any(),   any(), any(), static_cast<int16_t>(any()),
                       any(),   any(), any()};
      std::tie(style->char_width, style->space_before, style->space_after) = std::tuple(any(), any(), any());
      style->tabs = {{any(), static_cast<TlTabKind>(random() % 4), round % 50 ? kTlSpace : TlCode{'.'}}};
      style->kind = random() % 4 ? 0 : kTlIdeographicStyleKind;
    }
    host.hyphenates = random() % 2;
    host.initials = random() % 4 == 0;
    host.group_style = random() % 2 ? &other : nullptr;
    TlTextFrame& frame = Frame(0, 0);
    std::tie(frame.width, frame.height) = std::pair(any(), any());
    frame.size_mode = modes[random() % std::size(modes)];
    frame.vertical_alignment = static_cast<TlVerticalAlignment>(random() % 6);
    if (random() % 4 == 0) frame.direction = kTlVertical;
    if (frame.size_mode == TlSizeMode::Region) {
      // The band height is held to at least 1. The spans go in raw, so they may be unsorted,
      // reversed or outside the bounds.
      frame.region.emplace(std::max(any(), 1));
      frame.region->origin = {any(), any()};
      frame.region->bounds = {any(), any(), any(), any()};
      for (int i = 0; i < 20; ++i) frame.region->spans.push_back({any(), any(), any()});
    }
    std::string text;
    // The modulus is the length of the literal and has to change with it.
    for (int i = 0; i < 40; ++i) text += "abcdef  -.\t\n\a\x10\x13\x16\x17\x18\x19\x1b\x1f|"[random() % 22];
    Restyle(Fill(frame, text), 3, 6, &other);

    for (const TlLine& line : frame.lines) {
      const TlLine* before = line.previous;
      // A line starts where the one before it ended, or at 0 in a new paragraph, so no text is
      // lost or repeated between lines.
      ASSERT_EQ(line.first, before && before->paragraph == line.paragraph ? before->end : 0);
      const int32_t index = TlLinePointDistance(context, line, {any(), any()}).index;
      ASSERT_TRUE(index >= line.first && index <= line.end);
    }
    TlDrawFrame(context, &frame, nullptr);
    host.drawn.clear();
    TlDeleteObject(context, &frame);
  }
}

TEST_F(StoryFlow, TenTimesTheTextTakesAboutTenTimesAsLong) {
  const auto seconds = [&](const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    std::chrono::duration<double> best = std::chrono::hours(1);
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto start = std::chrono::steady_clock::now();
      TlTextFrame& frame = Set(text, 3000);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start));
      // With overflow only part of the text would have been laid out, and the time would mean
      // nothing.
      EXPECT_FALSE(TlHasOverflow(frame));
      TlDeleteObject(context, &frame);
    }
    return best.count();
  };
  for (const char* piece : {"some words ", "paragraph|", "unbrokenrun", "a-b-c-d-e-"}) {
    // Ten times the text takes about 10 times as long if the cost grows in step with it, and about
    // 100 times if it grows with the square. The limit of 40 lies between the two, and the extra
    // 0.1 seconds absorbs noise in very short timings.
    EXPECT_LT(seconds(piece, 10'000), 40 * seconds(piece, 1000) + 0.1) << piece;
  }
}

}  // namespace
}  // namespace vrt::test
