/*
 * Checks what happens to a story when frames are linked, split, joined, removed or detached, and
 * how size modes combine. Most tests start from a chain of three small frames that share one
 * story, change the chain, and compare the story's text with the lines each frame then shows. The
 * text tells whether characters or paragraph breaks were lost, the lines whether the remaining
 * frames were laid out again.
 */
#include "layout_fixture.h"

namespace vrt::test {
namespace {

TEST(TextFrame, AutomaticSizeModesAddUpAndDropShapes) {
  using enum TlSizeMode;
  // Inside this test Fixed means the size mode, which hides the function that casts a style.
  const struct {
    TlSizeMode from, set, to;
  } cases[] = {{AutoWidth, AutoHeight, AutoSize},
               {AutoSize, Fixed, Fixed},
               {Region, AutoHeight, AutoHeight},
               {AutoSize, Region, Region},
               {AutoHeight, TlSizeMode{2}, AutoHeight},
               {Polygon, AutoWidth, AutoWidth},
               {Region, Polygon, Polygon}};
  for (const auto& test : cases) {
    TlTextFrame frame;
    frame.size_mode = test.from;
    // Every case starts with a region so that its loss can be seen. It must survive if the new
    // mode is shaped or the mode did not change, as when mode 2 is set on AutoHeight.
    frame.region.emplace(10);
    TlSetSizeMode(frame, test.set);
    // test refers to an element of the array, so the pointer difference is the index of the
    // failing case.
    EXPECT_EQ(frame.size_mode, test.to) << &test - cases;
    EXPECT_EQ(frame.region.has_value(), TlIsShaped(test.to) || test.to == test.from) << &test - cases;
  }
  TlTextFrame frame;
  frame.size_mode = AutoSize;
  TlClearSizeModeBits(frame, AutoHeight);
  EXPECT_EQ(frame.size_mode, AutoWidth);
}

// Three frames of two lines each: "aaa bbb " / "ccc|ddd " / "eee".
class FrameChain : public LayoutTest {
 protected:
  static constexpr const char* kText = "aaa bbb ccc|ddd eee";

  // The member initializer of frames has run before this body, so the text flows into a chain that
  // is already linked. A width of 300 holds three characters; the space after a word stays on its
  // line.
  FrameChain() { Fill(*frames[0], kText); }

  std::vector<TlTextFrame*> frames = Chain({{300, 2200}, {300, 2200}, {300, 2200}});
};

TEST_F(FrameChain, RefusesLinksAndRemovalsThatWouldBreakAChain) {
  // Built directly and not through the context, which is why linking to it gives NotAnObject and
  // not BadLink.
  TlTextFrame stranger;
  TlTextFrame& lone = Set("x", 300);
  // The links tried would close a ring, join a frame to itself, give frames[1] a second
  // predecessor, or reach an unknown frame. The split names two frames that aren't neighbours.
  EXPECT_EQ(TlLinkTextFrames(context, frames[2], frames[0]), TlStatus::BadLink);
  EXPECT_EQ(TlLinkTextFrames(context, &lone, &lone), TlStatus::BadLink);
  EXPECT_EQ(TlLinkTextFrames(context, &lone, frames[1]), TlStatus::BadLink);
  EXPECT_EQ(TlLinkTextFrames(context, &lone, &stranger), TlStatus::NotAnObject);
  EXPECT_EQ(TlSplitStoryAtFrame(context, frames[0], frames[2]), TlStatus::BadLink);
  EXPECT_EQ(TlAppendParagraphs(context, &lone, frames[0]->story), TlStatus::BadLink);
  EXPECT_EQ(TlDetachStory(context, &lone, frames[0]->story), TlStatus::BadLink);
  EXPECT_EQ(TlDeleteObject(context, frames[2]), TlStatus::Refused);
  EXPECT_EQ(TlRemoveTextFrame(context, &lone), TlStatus::BadLink);
  EXPECT_EQ(TlTakeFrameWrapRegion(context, &lone).status, TlStatus::BadLink);
  EXPECT_EQ(TlUnlinkTextFrame(context, &lone), TlStatus::Ok);
  EXPECT_EQ(LinesOf(lone), Lines{"x"});
  // lone, which holds text, was refused above, but a single empty frame may be removed.
  EXPECT_EQ(TlRemoveTextFrame(context, &Frame(1, 1)), TlStatus::Ok);
}

TEST_F(FrameChain, SplittingAndJoiningAgainRestoresTheStory) {
  // The cut falls inside the first paragraph, after "aaa bbb ". Joining must merge the halves
  // again, or a '|' would show up before "ccc". Chain positions restart at 0 in the split-off
  // chain, so frames[2] goes from 2 to 1 and back.
  ASSERT_EQ(TlSplitStoryAtFrame(context, frames[0], frames[1]), TlStatus::Ok);
  EXPECT_EQ(TextOf(frames[0]->story), "aaa bbb ");
  EXPECT_FALSE(TlHasOverflow(*frames[0]));
  EXPECT_EQ(TextOf(frames[2]->story), "ccc|ddd eee");
  EXPECT_EQ(frames[2]->chain_position, 1);

  ASSERT_EQ(TlLinkTextFramesJoined(context, frames[0], frames[1]), TlStatus::Ok);
  EXPECT_EQ(TextOf(frames[2]->story), kText);
  EXPECT_EQ(LinesOf(*frames[1]), (Lines{"ccc", "ddd "}));
  EXPECT_EQ(frames[2]->chain_position, 2);
}

TEST_F(FrameChain, AnUncutStoryGoesToOneSideOfASplit) {
  // At height 0 the first frame shows no line, so the whole story moves to the second. Below, a
  // very tall frames[1] shows everything and leaves frames[2] nothing.
  TlSetFrameSize(context, frames[0], 300, 0);
  TlSplitStoryAtFrame(context, frames[0], frames[1]);
  EXPECT_EQ(frames[0]->story, nullptr);
  TlSetFrameSize(context, frames[1], 300, kTall);
  TlSplitStoryAtFrame(context, frames[1], frames[2]);
  EXPECT_EQ(TextOf(frames[1]->story), kText);
  EXPECT_EQ(frames[2]->story, nullptr);
}

TEST_F(FrameChain, AChainLinkedIntoTheMiddleAddsItsTextAtTheEnd) {
  TlTextFrame& added = Set("x", 300, 1000);
  // The new frame takes second place and shows one line, which pushes the rest down the chain. Its
  // own "x" follows "eee" as a new paragraph.
  TlLinkTextFrames(context, frames[0], &added);
  EXPECT_EQ(LinesOf(added), Lines{"ccc"});
  EXPECT_EQ(LinesOf(*frames[1]), (Lines{"ddd ", "eee"}));
  EXPECT_EQ(LinesOf(*frames[2]), Lines{"x"});
}

TEST_F(FrameChain, TheTextStaysWithTheChainWhenAFrameLeaves) {
  TlUnlinkTextFrame(context, frames[1]);
  // The frame that left must be reported as changed too, since it no longer shows any text.
  EXPECT_EQ(context.updates.back().frame, frames[1]);
  EXPECT_EQ(frames[1]->story, nullptr);
  EXPECT_EQ(LinesOf(*frames[2]), (Lines{"ccc", "ddd "}));
  // Removing the head must hand the story on to the frame that remains.
  TlRemoveTextFrame(context, frames[0]);
  EXPECT_EQ(LinesOf(*frames[2]), (Lines{"aaa ", "bbb "}));
  EXPECT_EQ(TextOf(frames[2]->story), kText);
}

TEST_F(FrameChain, ADetachedFrameTakesItsTextAlong) {
  const TlResult<TlTextFrame*> copy = TlDetachTextFrame(context, frames[1]);
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(LinesOf(*copy.value), (Lines{"ccc", "ddd "}));
  // The text left on either side of the gap stays in two paragraphs; "bbb " and "eee" are not
  // merged.
  EXPECT_EQ(TextOf(frames[0]->story), "aaa bbb |eee");
  EXPECT_EQ(LinesOf(*frames[2]), Lines{"eee"});

  for (TlTextFrame* frame : {copy.value, frames[0], frames[2]}) TlDeleteTextFrame(context, frame);
  // The sum of two unsigned counts is zero only if both are, so this shows that no frame or
  // paragraph is left behind.
  EXPECT_EQ(context.frames.size() + context.paragraphs.size(), 0u);
}

TEST_F(FrameChain, ADetachedStoryCanBeShownElsewhere) {
  TlParagraph* story = frames[0]->story;
  // Naming a middle frame empties the whole chain. The third update covers the single line "eee":
  // with its baseline at 1000 it reaches from 200 to 1200, a height of 1000. The paragraphs stay
  // alive for the append below.
  TlDetachStory(context, frames[1], story);
  ASSERT_EQ(context.updates.size(), 3u);
  EXPECT_EQ(context.updates[2].invalid_rect, (TlRect{0, 200, 300, 1000}));
  TlTextFrame& wide = Frame(5000);
  TlAppendParagraphs(context, &wide, story);
  EXPECT_EQ(LinesOf(wide), (Lines{"aaa bbb ccc", "ddd eee"}));
}

}  // namespace
}  // namespace vrt::test
