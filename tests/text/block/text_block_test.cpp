/*
 * Exercises a text block in its two forms: plain, which is one look drawn about an anchor, and
 * rich, which the text engine lays out in a frame as runs that point at character styles. The
 * block tests build one form, then convert, edit, restyle, clone or link it, and compare pixels
 * with GDI or inspect the story, the frame and the style list. A rich block's setters put changed
 * copies of styles into that list, and the old ones stay there until pruning, which several tests
 * depend on. The remaining tests cover the attributed strings that carry text in and out, and the
 * paragraph and position records read from two stored forms.
 */
#include "text/block/text_block.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/drawing_model.h"
#include "support/test_streams.h"
#include "symbols/text/stored_text.h"
#include "text/block/linked_text.h"
#include "text/block/rich_text_fixture.h"
#include "text/block/text_attributes.h"
#include "text/block/text_exchange.h"
#include "text/block/text_frame_placement.h"
#include "textengine/engine.h"

namespace vrt::test {
namespace {

class TextBlockTest : public RichTextOnCanvas {
 protected:
  // Gives neither a geometry nor paragraph and position attributes, so the block starts in the
  // plain form and stays there until something such as BuildTextLayout makes it rich. Block() in
  // the base fixture is the rich counterpart.
  RefPtr<CTextBlock> Plain(std::string_view text, IntPoint anchor) {
    const auto block = MakeRef<CTextBlock>(CTextBlock::Settings{
        .text = text, .attributes = {.font = &font, .fill = &StockBlackFill(), .pen = &StockNullPen()}});
    block->content.anchor = anchor;
    block->content.origin_mode = TextOriginMode::AtAnchor;
    return block;
  }
  IntRect Bounds(CTextBlock& block) { return block.GetTextBlockBounds(state, BoundsMode::Mode1, {}); }
  static IntRect Frame(const CTextBlock& block) { return GetFrameRect(*block.content.frame_binding); }

  const CSolidFill red{ColourFromCOLORREF(kRed)};
};

TEST_F(TextBlockTest, PlainTextIsGdiTextPlacedAboutItsAnchor) {
  // The identity transform replaces the fixture's scaling, so one drawing unit is one pixel and
  // the font is 40 pixels high. Without rounding between units and pixels the pictures can be
  // compared exactly.
  state.SetDrawingTransform({});
  font.height = 40;
  const GdiFont gdi(expected.dc(), "Arial", 40);
  const std::string text = "Anchor";
  std::vector<int> advances;
  for (const char& c : text) advances.push_back(gdi.Extent({&c, 1}).width);
  const auto [width, height] = gdi.Extent(text);
  const TEXTMETRICA metrics = gdi.Metrics();
  // The cell height less the ascent is the descent, so this is the descent less the internal
  // leading.
  const int drop = metrics.tmHeight - metrics.tmAscent - metrics.tmInternalLeading;
  // Each offset leads from the anchor to the top left of the character cell. Alignment 0 moves the
  // text back by half its width, 2 and 4 by all of it and 5 not at all. Only the last row uses
  // origin mode 0, which sets the height by the font's metrics and so lowers the cell by drop.
  const struct {
    int alignment, kind, origin_mode;
    IntPoint offset;
  } cases[] = {
      {5, 2, 1, {0, 0}}, {0, 1, 1, {-width / 2, -height / 2}}, {2, 3, 1, {-width, -height}}, {4, 5, 0, {-width, drop}}};
  for (const auto& [alignment, kind, origin_mode, offset] : cases) {
    SCOPED_TRACE(alignment);
    const auto block = Plain(text, {200, 200});
    SetContentAlignment(*block, TextAlignment{alignment});
    SetContentLayoutKind(*block, TextLayoutKind{kind});
    block->content.origin_mode = TextOriginMode{origin_mode};
    EXPECT_TRUE(block->DrawTextBlock(state, {}));
    gdi.Draw(IntPoint{200, 200} + offset, text, advances.data());
    ExpectSamePicture();
  }
}

TEST_F(TextBlockTest, CollectingOutlinesPaintsNoBackground) {
  const auto block = Plain("oo", {1000, 1000});
  SetContentBackgroundFill(*block, &red);
  ShapeList shapes;
  EXPECT_TRUE(block->CollectTextBlockShapes(state, shapes, OutlineFormat::Beziers));
  // Each "o" has an outer and an inner contour, so two letters give four shapes, and the red
  // background adds none.
  EXPECT_EQ(shapes.size(), 4u);
  EXPECT_FALSE(actual.InkBox());
  block->DrawTextBlock(state, {});
  EXPECT_NEAR(BoxOf(actual, kRed).Width(), Pixels(GdiWidth("oo", font.height)), 2);
}

TEST_F(TextBlockTest, TurningRichKeepsTextAndAlignment) {
  // The literal is split because a hex escape takes every hex digit that follows, so "\x12b" would
  // be read as one character.
  const auto centred = Plain(
      "a wide line\x12"
      "b",
      {20000, 5000});
  SetContentAlignment(*centred, TextAlignment::Centre);
  centred->BuildTextLayout();
  EXPECT_EQ(GetContentString(*centred),
            "a wide line\x12"
            "b");
  // The paragraph mark makes a second line, and the frame is one font height taller than the six
  // of a single line.
  EXPECT_EQ(Frame(*centred).Height(), 7 * font.height);
  // The slack is 300 units, or three pixels.
  EXPECT_NEAR(Bounds(*centred).Centre().x, 20000, 300);

  // A block built without settings has no font, yet it must accept text, give it back, and accept
  // an empty string afterwards. Its anchor stays at the origin.
  const auto empty = MakeRef<CTextBlock>();
  EXPECT_TRUE(ReplaceBlockText(*empty, "without a font"));
  EXPECT_EQ(GetContentString(*empty), "without a font");
  EXPECT_EQ(empty->content.anchor, IntPoint{});
  EXPECT_TRUE(ReplaceBlockText(*empty, ""));
  EXPECT_EQ(GetContentString(*empty), "");

  const std::string long_text(450, 'x');
  const auto long_block = Plain(long_text, {1, 1});
  long_block->BuildTextLayout();
  EXPECT_EQ(GetContentString(*long_block), long_text);
}

TEST_F(TextBlockTest, OnlyOneSimpleLineTurnsPlainAgain) {
  for (const auto& [text, plain] : {std::pair("simple", true),
                                    {"a\tb", false},
                                    {"a\x12"
                                     "b",
                                     false}}) {
    const auto block = Plain(text, {1000, 1000});
    block->BuildTextLayout();
    block->MakeTextBlockPlain();
    EXPECT_EQ(block->content.plain, plain) << text;
    EXPECT_EQ(GetContentString(*block), text);
  }

  // Back to plain text in the look of its one style.
  const auto recoloured = Plain("simple", {1000, 1000});
  recoloured->BuildTextLayout();
  // On a rich block this adds a recoloured copy of the style and leaves the old one listed. With
  // two styles listed the block refuses to turn plain, although its only run uses one of them;
  // once PruneCharStyles has dropped the unused one, the same call succeeds.
  SetContentFill(*recoloured, &red);
  recoloured->MakeTextBlockPlain();
  EXPECT_FALSE(recoloured->content.plain);
  recoloured->PruneCharStyles();
  recoloured->MakeTextBlockPlain();
  ASSERT_TRUE(recoloured->content.plain);
  // Turning plain gives up the host and the style list, so the look of the last style has to be
  // found in the content's own fill and font.
  EXPECT_FALSE(recoloured->host);
  EXPECT_TRUE(recoloured->content.char_styles.empty());
  EXPECT_TRUE(recoloured->content.fill->IsEqual(red));
  EXPECT_EQ(*recoloured->content.font, font);
  EXPECT_EQ(recoloured->content.text, "simple");
}

// Plain text places its character cell about the anchor and then drops it by the font's metrics; rich text sets its
// first baseline one font height below the top of a frame of six font heights and shifts it by the frame's vertical
// alignment. The two meet only at the top, the one placement in which a rich block may turn plain again.
TEST_F(TextBlockTest, PlainAndRichTextMeetOnlyAtTheTop) {
  const TEXTMETRICA metrics = GdiMetrics(font.height);
  const int32_t size = font.height, frame = 6 * size, y = 20000;
  // The cell height less the internal leading is the em height. Where that equals the font height,
  // both baselines of the Top case lie at y + size, which is why the two forms agree there.
  const int32_t cell = metrics.tmHeight, dropped_baseline = metrics.tmHeight - metrics.tmInternalLeading;
  // The divisions truncate, so their order is part of the expected value. An ascent of 3600 in a
  // cell of 4500 would give 800, then 4000 / 7 = 571. At size 4000 points is 4, so centring would
  // be (24000 - 8000 + 4 * 571) / 2 = 9142 and the centred rich baseline 20000 - 12000 + 4000 +
  // 9142 = 21142.
  const int32_t points = (size + 500) / 1000, reduced_ascent = metrics.tmAscent * 1000 / metrics.tmHeight * 5 / 7;
  const int32_t centring = (frame - 2 * size + points * reduced_ascent) / 2;
  const struct {
    TextLayoutKind kind;
    int32_t plain_baseline, rich_baseline;
  } cases[] = {
      {TextLayoutKind::Top, y + dropped_baseline, y + size},
      {TextLayoutKind::Centre, y - cell / 2 + dropped_baseline, y - frame / 2 + size + centring},
      {TextLayoutKind::Bottom, y - cell + dropped_baseline, y},
  };
  for (const auto& [kind, plain_baseline, rich_baseline] : cases) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto block = Plain("HHH", {10000, y});
    // Plain() sets AtAnchor, which would leave out the drop by the font's metrics that the plain
    // baselines above include.
    block->content.origin_mode = TextOriginMode::FromMetrics;
    SetContentLayoutKind(*block, kind);
    block->DrawTextBlock(state, {});
    const std::optional<RECT> plain_ink = actual.InkBox();
    actual.Clear();
    block->BuildTextLayout();
    EXPECT_EQ(Baseline(*block), rich_baseline);
    block->DrawTextBlock(state, {});
    const std::optional<RECT> rich_ink = actual.InkBox();
    actual.Clear();
    ASSERT_TRUE(plain_ink && rich_ink);
    // The capitals stand on the row above the baseline.
    EXPECT_NEAR(plain_ink->bottom + 1, Pixels(plain_baseline), 1);
    EXPECT_NEAR(rich_ink->bottom + 1, Pixels(rich_baseline), 1);
    EXPECT_EQ(plain_ink->top == rich_ink->top, kind == TextLayoutKind::Top);
  }
}

TEST_F(TextBlockTest, AFrameIsPlacedAroundItsAnchorAndGrowsByTenLines) {
  const auto block = Block("one", nullptr);
  block->content.frame_width = 50000;
  SetTextBlockFrameSize(*block, {100, 200}, TextAlignment::EndVariant, TextLayoutKind::Bottom);
  // The end alignment puts the right edge on the anchor and Bottom puts the lower edge there. With
  // no height given, the frame is six font heights tall.
  EXPECT_EQ(Frame(*block), (IntRect{100 - 50000, 200 - 6 * font.height, 100, 200}));
  SetTextBlockFrameSize(*block, {100, 200}, TextAlignment::Centre, TextLayoutKind::Centre, 9000);
  // Half of 50000 and half of 9000 lie on each side of the anchor: 100 - 25000 = -24900 and 200 -
  // 4500 = -4300.
  EXPECT_EQ(Frame(*block), (IntRect{-24900, -4300, 25100, 4700}));
  SetContentLayoutKind(*block, TextLayoutKind::SpreadUnlessLast);
  // The stored kind keeps the distinction, while the getter answers with the plain Spread.
  EXPECT_EQ(block->content.layout_kind, TextLayoutKind::SpreadUnlessLast);
  EXPECT_EQ(block->content.GetContentLayoutKind(), TextLayoutKind::Spread);

  // Twenty lines of about 1.15 font heights each need two steps.
  SetTextBlockFrameSize(*block, {}, TextAlignment::Start, TextLayoutKind::Top);
  ReplaceBlockText(*block, "a" + std::string(19, '\n') + "b");
  // The text needs about 23 font heights, so the frame goes from 6 to 16, which is still too low,
  // and then to 26.
  EXPECT_EQ(Frame(*block).Height(), 26 * font.height);
}

TEST_F(TextBlockTest, PendingRunsBecomeOneStory) {
  const auto block = MakeRef<CTextBlock>(CTextBlock::Settings{.attributes = Attributes()});
  block->AppendPendingTextRun("x\r\ny", &red, nullptr);
  // A run of this length is left out whole: in the expected text the "y" before it is followed
  // directly by the "a" after it.
  block->AppendPendingTextRun(std::string(32768, 'z'), &red, nullptr);
  block->AppendPendingTextRun("a\n\nb", nullptr, &red);
  block->FlushPendingTextRuns();
  const AttributedString story = GetContentAttributedString(*block).value();
  EXPECT_EQ(story.text,
            "x\x12\nya\n\x12"
            "b");
  ASSERT_EQ(story.runs.size(), 2u);
  // "x", the mark, the line feed and "y" take positions 0 to 3, so the third run's style begins at
  // 4.
  EXPECT_EQ(story.runs[1].position, 4);
  EXPECT_TRUE(AsCharStyle(story.runs[1].value)->background_fill->IsEqual(red));
}

TEST_F(TextBlockTest, RestylingACopyLeavesItsSourceAlone) {
  const auto source = Block("a\r\rb");
  const auto copy = source->CloneTextBlock();
  SetContentFill(*copy, &red);
  // The name and height differ from the fixture's font on purpose. Only the italic field is asked
  // for, so neither may reach the copy.
  FontRecord italic = Font("Other", 1);
  italic.style = FontStyle::Italic;
  ApplyContentFontRecord(*copy, italic, FontField::Italic, ApplyTo::Story);
  // The source has to be compared before font is made italic below, because from then on font is
  // the expected value for the copy.
  EXPECT_EQ(FirstStyle(*source).font, font);
  EXPECT_TRUE(FirstStyle(*source).fill->IsEqual(StockBlackFill()));
  font.style = FontStyle::Italic;
  EXPECT_EQ(FirstStyle(*copy).font, font);

  // The empty paragraph still has the first style.
  copy->PruneCharStyles();
  EXPECT_EQ(copy->content.char_styles.size(), 3u);

  const auto recoloured = Block("black");
  SetContentFill(*recoloured, &red);
  const auto second_copy = recoloured->CloneTextBlock();
  // The recoloured block still lists its first, black style beside the red one. New text must take
  // the style that the old text was using, not the first in the list.
  SetContentString(*second_copy, "still red");
  EXPECT_TRUE(FirstStyle(*second_copy).fill->IsEqual(red));
}

TEST_F(TextBlockTest, ACloneSharesTheStylesAndPruningKeepsOnlyThoseInUse) {
  const auto block = Block("text");
  CCharStyle* used = &FirstStyle(*block);
  // Lists a style that no run uses. Together with the one added after the clone it gives pruning
  // two styles to drop and one to keep.
  block->NewCharStyle(Attributes());
  const uint32_t references = used->ref_count();
  const auto clone = block->CloneTextBlock();
  // The clone has an engine host and frame of its own, but its runs point at the very same style
  // objects, which shows as a higher reference count. A style may therefore be shared between
  // blocks when it is changed in place.
  EXPECT_NE(clone->host, block->host);
  EXPECT_NE(clone->engine_frame(), block->engine_frame());
  EXPECT_GT(used->ref_count(), references);
  EXPECT_EQ(&FirstStyle(*clone), used);

  block->NewCharStyle(Attributes());
  ASSERT_EQ(block->content.char_styles.size(), 3u);
  block->PruneCharStyles();
  ASSERT_EQ(block->content.char_styles.size(), 1u);
  EXPECT_EQ(block->content.char_styles.front().get(), used);
  // The frame points at a style as well, so after pruning its default must be one that is still
  // listed.
  EXPECT_EQ(block->engine_frame()->default_style, used);
}

TEST_F(TextBlockTest, RecordsAreTakenOnlyWhereTheyFit) {
  const auto in_shape = Block("text");
  const auto placed = Block("text", nullptr);
  SetContentAlignment(*in_shape, TextAlignment::Justified);
  SetContentAlignment(*placed, TextAlignment::Justified);
  EXPECT_EQ(FirstStyle(*in_shape).paragraph.alignment, TextAlignment::Justified);
  EXPECT_TRUE(in_shape->content.IsTextInShape());
  // A block without a geometry does not take justified alignment and reports the default instead.
  EXPECT_EQ(placed->content.GetContentAlignment(), TextAlignment::Default);

  paragraph.right_indent = INT32_MAX;
  ApplyContentParagraphRecord(*placed, paragraph, ParagraphField::RightIndent, ApplyTo::StoryAndGrowFrame);
  // The largest 32-bit value is cut down to the limit for indents.
  EXPECT_EQ(FirstStyle(*placed).paragraph.right_indent, 250000000);

  // A position font may be as high as the frame but no higher: 40000 is taken and 40001 is not.
  // The rounds run in this order so that the second also shows the font from the first being
  // removed, from the style and from the content.
  for (const int32_t excess : {0, 1}) {
    position.font = Font("Arial", kWholeCanvas.Height() + excess);
    ApplyContentCharPositionRecord(*in_shape, position, PositionField::Font, ApplyTo::Story);
    EXPECT_EQ(FirstStyle(*in_shape).position.font.has_value(), excess == 0);
    EXPECT_EQ(in_shape->content.char_position->font.has_value(), excess == 0);
  }
}

TEST_F(TextBlockTest, EachLookSetterGivesTheStoryChangedCopiesOfItsStyles) {
  const auto block = MakeRef<CTextBlock>(CTextBlock::Settings{.attributes = Attributes()});
  // The two runs differ only in fill, which is enough to give the story two styles.
  block->AppendPendingTextRun("ab", &StockBlackFill(), nullptr);
  block->AppendPendingTextRun("cd", &red, nullptr);
  block->FlushPendingTextRuns();
  const auto used_styles = [&] {
    std::vector<CCharStyle*> styles;
    for (const TlRunEntry& run : block->story()->runs) styles.push_back(AsCharStyle(run.value));
    return styles;
  };
  const std::vector<CCharStyle*> before = used_styles();
  ASSERT_EQ(before.size(), 2u);

  const CColourPen pen(0, ColourFromCOLORREF(kRed));
  const CSolidFill green(ColourFromCOLORREF(kGreen));
  const struct {
    const char* name;
    std::function<void()> set;
    std::function<bool(const CCharStyle&)> has_it;
  } setters[] = {
      {"pen", [&] { SetContentPen(*block, &pen); },
       [&](const CCharStyle& style) { return style.pen && style.pen->IsEqual(pen); }},
      {"fill", [&] { SetContentFill(*block, &green); },
       [&](const CCharStyle& style) { return style.fill && style.fill->IsEqual(green); }},
      {"shadow", [&] { SetContentShadow(*block, &StockNullShadow()); },
       [&](const CCharStyle& style) { return style.shadow && style.shadow->IsEqual(StockNullShadow()); }},
  };
  size_t listed = block->content.char_styles.size();
  for (const auto& [name, set, has_it] : setters) {
    SCOPED_TRACE(name);
    const std::vector<CCharStyle*> old = used_styles();
    set();
    // The assignment inside the check carries the new total into the next round: every setter
    // lists one changed copy for each of the two styles in use and removes nothing.
    EXPECT_EQ(block->content.char_styles.size(), listed += 2);
    const std::vector<CCharStyle*> now = used_styles();
    ASSERT_EQ(now.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_NE(now[i], old[i]);
      EXPECT_TRUE(has_it(*now[i]));
      // Compares with the styles from before the first setter, which stay alive because they are
      // still listed. A setter that changed a style in place would show up here.
      EXPECT_FALSE(has_it(*before[i]));
    }
  }
  EXPECT_TRUE(block->content.pen->IsEqual(pen));
  EXPECT_TRUE(block->content.shadow->IsEqual(StockNullShadow()));
  // Each setter copies the latest styles, so the pen from the first round must have survived the
  // fill and shadow rounds.
  EXPECT_TRUE(used_styles()[0]->pen->IsEqual(pen));

  // The background changes the listed styles in place.
  for (const CFill* background : {static_cast<const CFill*>(&red), static_cast<const CFill*>(nullptr)}) {
    SetContentBackgroundFill(*block, background);
    EXPECT_EQ(block->content.char_styles.size(), listed);
    EXPECT_EQ(block->content.background_fill != nullptr, background != nullptr);
    for (const RefPtr<CCharStyle>& style : block->content.char_styles) {
      EXPECT_EQ(style->background_fill != nullptr, background != nullptr);
    }
  }
}

TEST_F(TextBlockTest, ANewDirectionOnlyPlacesTheFrameAgain) {
  const auto block = Block("one", nullptr);
  SetTextBlockFrameSize(*block, {1000, 1000}, TextAlignment::Start, TextLayoutKind::Top);
  const IntRect placed = Frame(*block);
  block->content.anchor = {3000, 3000};
  EXPECT_TRUE(SetTextBlockDirection(*block, kTlHorizontal));
  // The direction is horizontal already, so the call succeeds without placing the frame, and the
  // moved anchor has no effect yet.
  EXPECT_EQ(Frame(*block), placed);
  EXPECT_TRUE(SetTextBlockDirection(*block, kTlVertical));
  // A different direction places the frame about the new anchor: 3000 - 1000 moves each edge by
  // 2000 and the size stays the same.
  EXPECT_EQ(Frame(*block), (IntRect{placed.left + 2000, placed.top + 2000, placed.right + 2000, placed.bottom + 2000}));
  EXPECT_EQ(GetFrameDirection(*block->content.frame_binding, *block->host), kTlHorizontal);
}

TEST_F(TextBlockTest, ChainMembersAreFoundByTheirFramesAndShowTheFirstOnesLook) {
  const auto first = Block("one two", MakeRef<CRectGeometry>(IntRect{0, 0, 10000, 10000}));
  const auto second = Block("", MakeRef<CRectGeometry>(IntRect{5000, 5000, 20000, 20000}));
  second->content.fill = red.Clone();
  const auto chain = MakeRef<CLinkedTextList>();
  chain->AddLinkedBlock(*first);
  // With a single member the chain finds no block even inside that member's frame, whereas
  // FindLinkedFrameAt falls back on the frame of the block it was given.
  EXPECT_EQ(chain->FindLinkedBlockAt({10, 10}), nullptr);
  EXPECT_EQ(FindLinkedFrameAt(*first, {10, 10}), &first->content.frame_binding->record);
  EXPECT_EQ(GetLinkedFill(*second), second->content.fill.get());

  // Moving the text into the first block's host comes before joining the chain. From then on the
  // second block answers with the first one's fill, although it still has its own.
  ASSERT_TRUE(MoveBlockIntoChainHost(*first, *second));
  chain->AddLinkedBlock(*second);
  EXPECT_EQ(GetContentString(*first), "one two");
  EXPECT_EQ(GetLinkedFill(*second), first->content.fill.get());
  const struct {
    IntPoint point;
    CTextBlock* block;
    // The frames overlap between 5000 and 10000, and edges count as inside. At (10000, 10000) the
    // block search answers with the first member that matches and the record search with the last.
    // Outside both frames, FindLinkedFrameAt returns the record of the block it was asked through.
    CTextBlock* frame;
  } cases[] = {{{0, 0}, first.get(), first.get()},
               {{10000, 10000}, first.get(), second.get()},
               {{20000, 20000}, second.get(), second.get()},
               {{20001, 0}, nullptr, nullptr}};
  for (const auto& [point, block, frame] : cases) {
    SCOPED_TRACE(testing::PrintToString(point));
    EXPECT_EQ(chain->FindLinkedBlockAt(point), block);
    TextFrameRecord* record = frame ? &frame->content.frame_binding->record : nullptr;
    EXPECT_EQ(chain->FindLinkedFrameRecordAt(point), record);
    EXPECT_EQ(FindLinkedFrameAt(*second, point), record ? record : &second->content.frame_binding->record);
  }
}

TEST_F(TextBlockTest, OnlyFloatingSymbolsCountInTheEmbeddedExtent) {
  const auto block = Block("x");
  EXPECT_FALSE(block->content.GetEmbeddedSymbolExtent());
  const struct {
    IntSize box;
    int32_t gap;
    bool floating;
  } symbols[] = {{{3000, 1000}, 500, true}, {{1000, 2000}, 0, true}, {{9000, 9000}, 0, false}};
  for (const auto& [box, gap, floating] : symbols) {
    ParagraphRecord record;
    record.embedded_symbol = EmbeddedSymbol(RedBox(box.width, box.height).get());
    record.embedded_value_b = gap;
    CCharStyle& style = *block->NewCharStyle(Attributes());
    SetStyleEmbeddedObject(style, record);
    // Overrides what SetStyleEmbeddedObject has just set, so the largest symbol is there but must
    // not count.
    if (!floating) style.embedded = EmbeddedObject::Inline;
  }
  EXPECT_TRUE(block->content.HasEmbeddedObjectStyle());
  // Width and height are maxima taken separately, with the gap subtracted from the width: 3000 -
  // 500 = 2500 from the first symbol, 2000 from the second. No run uses these styles; being listed
  // is enough.
  EXPECT_EQ(block->content.GetEmbeddedSymbolExtent(), (IntSize{2500, 2000}));
}

TEST(AttributedString, RunsStayInsideTheirText) {
  TlHostStyle a, b;
  AttributedString two{"ab", {{5, &a}, {6, &b}}};
  two.TrimRuns();
  // Both runs start beyond the two characters. The first is kept even so, and only the later one
  // goes. Asking for a run past the last gives INT32_MAX and null, not a failure.
  EXPECT_EQ(two.runs, (TlRunList{{5, &a}}));
  EXPECT_EQ(two.GetRunPositionAt(1), INT32_MAX);
  EXPECT_EQ(two.GetRunValueAt(1), nullptr);
  two.AssignText("");
  EXPECT_TRUE(two.runs.empty());

  AttributedString joined;
  joined.Append({"xy", {{1, &a}}});
  EXPECT_EQ(joined.runs, (TlRunList{{1, &a}}));
  joined.Append({"zw", {{0, &a}, {1, &b}}});
  // The appended runs move along by the two characters already there. The one at 0 would start at
  // 2 with the style already in force, so it is merged, and the other lands on 1 + 2 = 3.
  EXPECT_EQ(joined.runs, (TlRunList{{1, &a}, {3, &b}}));
  EXPECT_EQ(joined.Right(10).text, "xyzw");
  // The cut falls inside a run, which therefore starts again at 0, and the count of 9 is limited
  // to the two characters left.
  EXPECT_EQ(joined.Mid(2, 9).runs, (TlRunList{{0, &a}, {1, &b}}));
}

TEST_F(TextBlockTest, ExportedParagraphsAreJoinedByAMarkAndARichBlockWithoutFrameKeepsItsText) {
  CCharStyle style(Attributes());
  TlParagraph second;
  // An empty entry closes a paragraph's text and is not exported.
  second.text = {{'c', {}, 3}, {}};
  second.runs = {{0, &style}};
  TlParagraph first;
  first.text = {{'a', {}, 1}, {'b', {}, 2}, {}};
  first.runs = {{0, &style}};
  first.next = &second;
  const AttributedStringEx exported = ExportParagraphsEx(&first);
  EXPECT_EQ(exported.text,
            "ab\x12"
            "c");
  // The paragraph mark has no entry behind it, so its value is 0, which keeps one value for each
  // byte.
  EXPECT_EQ(exported.values, (std::vector<int32_t>{1, 2, 0, 3}));

  const auto block = Block("old");
  // The engine frame is released while its binding still exists, because the release needs both
  // the host and the binding.
  ReleaseEngineFrame(*block->host, *block->content.frame_binding);
  block->content.frame_binding.reset();
  EXPECT_TRUE(SetContentString(*block, "kept"));
  EXPECT_EQ(block->content.text, "kept");
}

TEST_F(TextBlockTest, KerningIsExportedAsPartOfTheAdvanceBeforeIt) {
  TlParagraph kerned;
  kerned.text = {{kTlField, {}, 900}, {'A', {}, 70}, {kTlField, {}, 500}, {kTlHiddenMark, {}, 0}, {0x4081, {}, 80}, {}};
  CCharStyle style(Attributes());
  kerned.runs = {{0, &style}};
  const AttributedStringEx exported = ExportParagraphsEx(&kerned);
  EXPECT_EQ(exported.text, "A\x81\x40");
  // The 500 counts as half the font height and is added to the advance of "A", giving 70 + 2000.
  // The 900 has no character before it and is dropped, as is the hidden mark. A double-byte code
  // is written low byte first, and its advance goes with the second byte.
  EXPECT_EQ(exported.values, (std::vector<int32_t>{70 + font.height / 2, 0, 80}));
}

TEST(AttributedString, EveryByteKeepsItsStyleAndValue) {
  TlHostStyle a, b;
  const AttributedStringEx whole{{"aa-bb-a", {{0, &a}, {3, &b}, {6, &a}}}, {1, 2, 3, 4, 5, 6, 7}};
  // Cuts at 3 and 6 fall on run starts, while most others split a run, which Append has to join
  // again without leaving a duplicate entry.
  for (size_t cut = 0; cut <= 7; ++cut) {
    AttributedStringEx joined = whole.Left(cut);
    joined.Append(whole.Right(7 - cut));
    EXPECT_EQ(std::tie(joined.text, joined.runs, joined.values), std::tie(whole.text, whole.runs, whole.values)) << cut;
  }
  EXPECT_TRUE(whole.Mid(7, 1).runs.empty());
  AttributedStringEx rest = whole;
  RemoveBytes(rest, '-');
  // The removed bytes are at 2 and 5, so the run at 3 moves to 2 and the one at 6 to 4, and the
  // values 3 and 6 go with their bytes.
  EXPECT_EQ(rest.runs, (TlRunList{{0, &a}, {2, &b}, {4, &a}}));
  EXPECT_EQ(rest.values, (std::vector<int32_t>{1, 2, 4, 5, 7}));
}

TEST(ParagraphRecord, BothFormsGiveTheSameFields) {
  const ModelSymbol group = Group({Box({0, 0, 9, 9}, kRed)});
  Bytes tagged = Bytes().Leaf(0x82, Bytes().I16(1).I32(2, 0, 3, 4, 5, 6, 7, 8).I16(2, 9, 2));
  // Three tab stops are written, but the last number of the leaf above announces two, so the third
  // must not appear in the record.
  for (const int position : {100, 200, 300})
    tagged.Group(0x80000082, Bytes().Leaf(0x83, Bytes().I32(position).I16(1, '.')));
  TaggedStream tagged_stream(tagged.Leaf(0x8b, Bytes().U32(77)).Append(TaggedSymbol(group)).U32(0x80000081));
  Bytes positional =
      Bytes().U8(3, 2).U16(1, 9, 2).I32(2, 15, 4, 3, 5, 6, 7, 8, 77).Append(PositionalSymbol(group, 0x500));
  PositionalStream positional_stream(Bytes().Record(positional.U16(1, '.').I32(100).U16(1, '.').I32(200)));

  ParagraphRecord records[2];
  ASSERT_TRUE(records[0].ReadTagged(tagged_stream));
  ASSERT_TRUE(records[1].ReadPositional(positional_stream));
  for (const ParagraphRecord& r : records) {
    EXPECT_EQ((std::vector{r.embedded_value_a, r.embedded_value_b, r.left_indent, r.line_spacing, r.right_indent,
                           r.space_after, r.space_before, r.first_line_indent, r.first_line_count, r.paragraph_value}),
              (std::vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 77}));
    EXPECT_EQ(r.tab_stops, (std::vector<TabStop>{{100, 1, '.'}, {200, 1, '.'}}));
    EXPECT_EQ(r.embedded_code, EmbeddedObjectCode::Floating);
    // A copied record gets its own clone of the symbol.
    EXPECT_NE(ParagraphRecord(r).embedded_symbol.get(), r.embedded_symbol.get());
  }

  // The filler puts -1 where the tab count is read, which must give no tab stops. A lone box and a
  // reference are not kept as the embedded symbol, since that takes a group, but the read still
  // succeeds.
  Bytes odd = Bytes().Leaf(0x82, Bytes().Fill(38).I16(-1)).Append(TaggedSymbol(Box({}, kRed)));
  TaggedStream odd_stream(odd.Append(TaggedSymbol(Reference(5))).U32(0x80000081));
  ParagraphRecord record;
  EXPECT_TRUE(record.ReadTagged(odd_stream));
  EXPECT_TRUE(record.tab_stops.empty());
  EXPECT_FALSE(record.embedded_symbol);
}

TEST(CharPositionRecord, BothFormsGiveTheSameFieldsAndAFontEqualsOnlyItself) {
  const Bytes font = TaggedAttributes(TextLook(2000, 0));
  // The six bytes beyond the fields are skipped, so the font after them is found.
  TaggedStream tagged_stream(
      Bytes().Leaf(0x85, Bytes().U8(5).I32(1, 2, 3, 4).I16(2).Fill(6)).Append(font).U32(0x80000087));
  const Bytes fields = Bytes().U8(1, 5, 2).I32(1, 2, 3, 4).Append(PositionalAttributes(TextLook(2000, 0), 0x500));
  PositionalStream positional_stream(Bytes().Record(fields));

  CharPositionRecord records[2];
  ASSERT_TRUE(records[0].ReadTagged(tagged_stream));
  ASSERT_TRUE(records[1].ReadPositional(positional_stream));
  for (const CharPositionRecord& r : records) {
    EXPECT_EQ(r.flags, CharPositionFlag::Superscript | CharPositionFlag::SmallCapitals);
    EXPECT_EQ((std::vector{r.value_a, r.value_b, r.space_width, r.baseline_shift, r.rise_kind}),
              (std::vector{1, 2, 3, 4, 2}));
    ASSERT_TRUE(r.font);
    EXPECT_EQ(r.font->height, 2000);
    EXPECT_TRUE(r.IsEqual(r));
  }
  // The fonts have equal contents but are separate objects, and that alone makes the records
  // differ. Once both are removed, the records compare equal.
  EXPECT_FALSE(records[0].IsEqual(records[1]));
  records[0].SetFont(nullptr);
  records[1].SetFont(nullptr);
  EXPECT_TRUE(records[0].IsEqual(records[1]));

  // The rise kind is kept only from a whole record.
  CharPositionRecord cut;
  PositionalStream cut_stream(Bytes().Record(Bytes().U8(1, 0, 4).I32(1, 2, 3, 4)));
  EXPECT_FALSE(cut.ReadPositional(cut_stream));
  // The data ends where the font should follow. The baseline shift is already stored by then, but
  // the rise kind of 4 that was read is not.
  EXPECT_EQ(cut.rise_kind, 0);
  EXPECT_EQ(cut.baseline_shift, 4);
}

}  // namespace
}  // namespace vrt::test
