/*
 * Exercises stories, the linked lists of paragraphs that a context owns, and the frames that show
 * them. Lists are built from and compared with strings in which a bar separates paragraphs, and
 * paragraphs are numbered from 0 at the head. The tests change a list through the engine, then
 * check the links, numbers, style runs and frames that must follow the change. Host styles supply
 * the character widths, 100 for the plain one, so measured values can be predicted.
 */
#include "textengine/story.h"

#include <tuple>
#include <utility>

#include "textengine/engine.h"
#include "textengine/fixed_width_host.h"

namespace vrt::test {
namespace {

using Story = TextEngineTest;

TEST_F(Story, MeasuringFollowsTheRunsAndSparesStoredValues) {
  FixedStyle& wide = host.AddStyle(170);
  wide.format.space_width = 40;
  // The octal escape ends before the c, so the paragraph has six elements: a, b, space, tab, code
  // 23 and c.
  TlParagraph& paragraph = NewList("ab \t\27c");
  paragraph.text[3].value = paragraph.text[4].value = 9;
  TlMeasureParagraph(context, paragraph);
  // Setting the style measures again without another call. The range stops before index 5, so b
  // becomes 170 and the space 40, while c keeps 100. The tab ends at 0, but code 23 keeps its
  // stored 9.
  TlSetParagraphStyle(context, paragraph, 1, 5, &wide);
  std::vector<int32_t> widths;
  for (const TlTextElement& element : paragraph.characters()) widths.push_back(element.value);
  EXPECT_EQ(widths, (std::vector<int32_t>{100, 170, 40, 0, 9, 100}));
}

TEST_F(Story, SelectingTheCurrentStyleKeepsItsWidths) {
  TlParagraph& paragraph = NewList("abab");
  TlMeasureParagraph(context, paragraph);
  const size_t asked = host.widths_asked;
  // Nothing changed since the first pass, so this one must get by on widths already fetched,
  // without asking the host.
  TlMeasureParagraph(context, paragraph);
  EXPECT_EQ(host.widths_asked, asked);
}

TEST_F(Story, OnlyTheHalvesOfOneParagraphJoinWhenIdsMustMatch) {
  FixedStyle& last = host.AddStyle();
  TlParagraph& first = NewList("ab|cd");
  TlSetParagraphStyle(context, first, 1, 2, &last);
  // Position 2 is the end of "ab", so the new half is empty and takes the style of the last
  // character before the cut. The paragraph "cd" moves from number 1 to 2.
  TlParagraph& rest = TlSplitParagraph(context, first, 2);
  EXPECT_EQ(rest.runs, (TlRunList{{0, &last}}));
  EXPECT_EQ(rest.next->number, 2);
  // With matching ids demanded, "cd" can't join the half before it and no paragraph comes back.
  // The two halves came from one paragraph, so they do join.
  EXPECT_EQ(TlJoinWithPrevious(context, *rest.next, true).paragraph, nullptr);
  EXPECT_EQ(TlJoinWithPrevious(context, rest, true).paragraph, &first);
  EXPECT_EQ(TextOf(&first), "ab|cd");
}

TEST_F(Story, StyleRunsOfAListCoverEachPieceOfEveryParagraph) {
  FixedStyle& wide = host.AddStyle(150);
  TlParagraph& list = NewList("abc||de");
  TlSetParagraphStyle(context, list, 1, 2, &wide);
  TlRenumberParagraphs(list);
  // A paragraph's entries close with a null style at its length: 3 for "abc", 2 for "de". The
  // story is the list head even for runs of later paragraphs, so the paragraph number is what
  // tells them apart.
  const std::vector<std::tuple<TlParagraph*, int32_t, int32_t, TlStyle>> expected = {
      {&list, 0, 0, &plain},  {&list, 0, 1, &wide},  {&list, 0, 2, &plain},
      {&list, 0, 3, nullptr}, {&list, 2, 0, &plain}, {&list, 2, 2, nullptr}};  // nothing for the empty paragraph
  std::vector<std::tuple<TlParagraph*, int32_t, int32_t, TlStyle>> listed;
  for (const TlStyleRun& run : TlListStyleRuns(context, &list).value) {
    listed.emplace_back(run.story, run.paragraph_number, run.position, run.style);
  }
  EXPECT_EQ(listed, expected);

  // A second context on the same host doesn't own the list, so the lookup fails just as it does
  // for null.
  TlContext other(host);
  EXPECT_EQ(TlListStyleRuns(other, &list).status, TlStatus::NotAnObject);
  EXPECT_EQ(TlListStyleRuns(context, nullptr).status, TlStatus::NotAnObject);
}

TEST_F(Story, CompactingReleasesOnlyTheUpdateList) {
  NewFrame(1000, 9000, "ab");
  ASSERT_FALSE(context.updates.empty());
  using enum TlCompactTarget;
  // An empty target set, or one naming other targets, frees 0 bytes and leaves the updates queued
  // by the frame's layout.
  EXPECT_EQ(TlCompactContext(context, {}), 0u);
  EXPECT_EQ(TlCompactContext(context, StyleList | TextBlock), 0u);
  EXPECT_FALSE(context.updates.empty());
  EXPECT_GE(TlCompactContext(context, UpdateList), sizeof(TlFrameUpdate));
  EXPECT_TRUE(context.updates.empty());
  EXPECT_EQ(TlCompactContext(context, UpdateList), 0u);
}

TEST_F(Story, FramesFollowTheHeadOfTheirStory) {
  TlTextFrame& frame = NewFrame(1000, 9000, "|a||b|c");
  // The first paragraph is empty, so the head itself is removed and the frame must move to the new
  // one.
  const TlParagraph* head = TlRemoveEmptyParagraphs(context, frame.story);
  EXPECT_EQ(frame.story, head);
  EXPECT_EQ(LinesOf(frame), (std::vector<std::string>{"a", "b", "c"}));

  TlParagraph& second = *frame.story->next;
  // The split point must belong to the story passed in; here it lies in the frame's story instead.
  EXPECT_EQ(TlSplitStory(context, NewList("other"), second), TlStatus::NotFound);
  ASSERT_EQ(TlSplitStory(context, *frame.story, second), TlStatus::Ok);
  EXPECT_EQ(second.number, 0);
  EXPECT_EQ(LinesOf(frame), std::vector<std::string>{"a"});
  EXPECT_EQ(TlFindStoryFrame(context, second), nullptr);

  ASSERT_EQ(TlDeleteObject(context, frame.story), TlStatus::Ok);
  EXPECT_EQ(frame.story, nullptr);
  EXPECT_TRUE(frame.lines.empty());
}

// Each paragraph keeps the head of its story, and searches by number start where the last one ended: after every
// change of the lists both must agree with walks from the ends.
TEST_F(Story, HeadsAndNumbersFollowEveryChangeOfTheLists) {
  TlTextFrame& frame = NewFrame(1000, 9000, "a|b|c|d|e");
  TlParagraph* other = &NewList("x|y");
  // Compares the searches that remember a place in the context with plain walks. With five
  // paragraphs it asks for 5, 3, 1, then the tail, then 1 to 5, so searches run both ways and also
  // past the last paragraph.
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    for (TlParagraph* head : {frame.story, other}) {
      if (!head) continue;
      int32_t count = 0;
      for (TlParagraph* paragraph = head; paragraph; paragraph = paragraph->next, ++count) {
        EXPECT_EQ(&TlStoryHead(*paragraph), head);
        EXPECT_EQ(paragraph->number, count);
      }
      for (int32_t number = count; number >= 0; number -= 2) {
        EXPECT_EQ(TlNthParagraph(context, *head, number), TlNthParagraph(head, number));
      }
      EXPECT_EQ(&TlStoryTail(context, *head), &TlStoryTail(*head));
      for (int32_t number = 1; number <= count; ++number) {
        EXPECT_EQ(TlNthParagraph(context, *head, number), TlNthParagraph(head, number));
      }
    }
    EXPECT_EQ(TlFindStoryFrame(context, TlStoryTail(*frame.story)), &frame);
  };
  check("made");
  TlSplitParagraph(context, *frame.story->next, 0);
  check("split a paragraph");
  TlJoinWithPrevious(context, *frame.story->next->next);
  check("joined two");
  // The second story stops being one of its own, so its pointer is cleared and the check skips it.
  TlJoinStories(*frame.story, *std::exchange(other, nullptr));
  check("joined the stories");
  other = TlNthParagraph(frame.story, 3);
  ASSERT_EQ(TlSplitStory(context, *frame.story, *other), TlStatus::Ok);
  check("split the story");
  TlFreeParagraph(context, *frame.story);
  check("freed the head");
  // Pasting after the b joins d to it and puts c behind y. The check still walks the source as a
  // separate story, so the paste must leave that list whole.
  TlPasteParagraphList(context, {frame.story, 1}, *other);
  check("pasted");
  EXPECT_EQ(TextOf(frame.story), "bd|e|x|y|c");
  // Runs from the start of "bd" to just after x, so the head survives as an empty paragraph before
  // y and c.
  TlSelection selection{TlPositionAt(*frame.story, 0), TlPositionAt(*TlNthParagraph(frame.story, 2), 1), true};
  ASSERT_EQ(TlDeleteSelection(context, selection), TlStatus::Ok);
  check("deleted across paragraphs");
  EXPECT_EQ(TextOf(frame.story), "|y|c");
}

}  // namespace
}  // namespace vrt::test
