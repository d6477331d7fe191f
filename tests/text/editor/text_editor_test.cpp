/*
 * Runs the text editor on a block as a user would, with key messages, mouse calls and drags, and
 * checks the stored text, the selection and the marks on the canvas. Typed keys may wait in the
 * editor before they reach the block, so the helpers that return the text or the selection flush
 * them first, while the one for stored text shows what has arrived so far. Mouse points are
 * computed from GDI widths. Caret and highlight are the black pixels on the canvas, so counting
 * those tells what is shown.
 */
#include "text/editor/text_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/handler_registry.h"
#include "base/scope.h"
#include "symbols/outlines/line_geometry.h"
#include "text/block/rich_text_fixture.h"
#include "text/block/text_exchange.h"
#include "text/block/text_frame_placement.h"
#include "textengine/frame_ops.h"

namespace vrt::test {
namespace {

constexpr auto kShift = KeyModifier::Shift;
constexpr auto kDrag = KeyModifier::Drag;

// An editor on a real window, which gives it timers and the mouse; it paints on the actual.
class TextEditor : public RichTextOnCanvas {
 protected:
  // The old editor has to go first: closing it stores its waiting keys in the old block, which
  // must still be there.
  void Open(RefPtr<CTextBlock> edited, std::optional<IntPoint> click = {}) {
    editor.reset();
    block = std::move(edited);
    editor.emplace(window.get(), state, block, click);
  }
  void Type(std::string_view text, Flags<KeyModifier> modifiers = {}) {
    for (const char c : text) editor->HandleKeyMessage(WM_CHAR, c, 1, modifiers);
  }
  void Press(WPARAM key, Flags<KeyModifier> modifiers = {}, int repeat = 1) {
    editor->HandleKeyMessage(WM_KEYDOWN, key, repeat, modifiers);
  }
  // Does not flush, so it can show that keys are still waiting. Paragraph marks turn into bars to
  // keep the expected strings readable.
  std::string StoredText() const {
    std::string text = GetContentString(*block);
    std::ranges::replace(text, char{kTlParagraphMark}, '|');
    return text;
  }
  std::string Text() { return editor->FlushEditorKeys(), StoredText(); }
  // Flushes, since waiting keys would move the caret. Without a selection, value() throws and the
  // test fails.
  SelectionEnds Ends() { return editor->FlushEditorKeys(), editor->GetEditorSelectionEnds().value(); }
  // In the first line, after `text`.
  IntPoint After(std::string_view text) { return {GdiWidth(text, font.height), 2000}; }
  const CCharStyle& StyleAt(int32_t offset) {
    return *AsCharStyle(GetContentAttributedString(*block)->Mid(offset, 1).runs.front().value);
  }

  // Declared before the editor and so destroyed after it, because the editor uses the window to
  // its end.
  const UniqueHandle<HWND, DestroyWindow> window{
      CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr)};
  RefPtr<CTextBlock> block;
  std::optional<CTextEditor> editor;
};

TEST_F(TextEditor, TypedKeysArriveByTimerOrAtAParagraphBreak) {
  Open(MakeRef<CTextBlock>(CTextBlock::Settings{.attributes = Attributes()}));
  ASSERT_TRUE(editor->caret_placed());
  Type("abc");
  EXPECT_EQ(StoredText(), "a");  // the first key carries the style
  // Takes timer messages for this window alone until the waiting keys arrive. The comparison with
  // 0 ends the loop both on a quit message, which gives 0, and on an error, which gives -1.
  for (MSG message; StoredText() == "a" && GetMessageA(&message, window.get(), WM_TIMER, WM_TIMER) > 0;) {
    DispatchMessageA(&message);
  }
  EXPECT_EQ(StoredText(), "abc");
  // The return brings the waiting d with it at once, so no timer has to run.
  Type("d\r");
  EXPECT_EQ(StoredText(), "abcd|");
  // The tab puts nothing in the text, so the four backspaces take f, e, the paragraph mark and d.
  Type("\tef\b\b\b\b");
  EXPECT_EQ(Text(), "abc");
  Type("z");
  editor.reset();
  EXPECT_EQ(StoredText(), "abcz");
}

TEST_F(TextEditor, KeysMoveTheCaret) {
  Open(Block("one two three\rfour"));
  // The rows build on each other: each key starts from the caret of the row before. Shift widens
  // the step here and does not select, so both ends stay equal: Left and Right go by words, Up and
  // Down by paragraphs, Home and End to the ends of the text. A repeat count of 0 still moves
  // once.
  const struct {
    WPARAM key;
    Flags<KeyModifier> modifiers;
    int repeat;
    TextPlace caret;
  } moves[] = {
      {VK_RIGHT, {}, 2, {0, 2}},    {VK_RIGHT, kShift, 1, {0, 4}}, {VK_END, {}, 1, {0, 13}},
      {VK_LEFT, kShift, 1, {0, 8}}, {VK_LEFT, kShift, 1, {0, 4}},  {VK_DOWN, kShift, 1, {1, 0}},
      {VK_DOWN, kShift, 1, {1, 4}}, {VK_HOME, {}, 1, {1, 0}},      {VK_UP, {}, 0, {0, 0}},
      {VK_END, kShift, 1, {1, 4}},  {VK_UP, kShift, 1, {1, 0}},    {VK_HOME, kShift, 1, {0, 0}},
  };
  for (const auto& move : moves) {
    Press(move.key, move.modifiers, move.repeat);
    EXPECT_EQ(Ends(), (SelectionEnds{move.caret, move.caret})) << &move - moves;
  }
  // Up goes to the previous paragraph only from the start of one, where the active end stands.
  ASSERT_TRUE(editor->SetEditorSelectionEnds({{1, 0}, {1, 3}}));
  Press(VK_UP, kShift);
  EXPECT_EQ(Ends(), (SelectionEnds{{1, 0}, {1, 0}}));
  // The same range selected backwards. The second end is the active one, and it now stands at the
  // start of the paragraph.
  ASSERT_TRUE(editor->SetEditorSelectionEnds({{1, 3}, {1, 0}}));
  Press(VK_UP, kShift);
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 0}, {0, 0}}));
}

// Vertical lines run down the frame, so the keys that follow a line are Up and Down.
TEST_F(TextEditor, VerticalTextTurnsTheArrows) {
  const RefPtr<CTextBlock> vertical = Block("abcd");
  // The direction is set on the engine's frame before the editor opens on the block.
  TlSetTextDirection(vertical->host->context(), vertical->engine_frame(), kTlVertical);
  Open(vertical);
  Press(VK_DOWN);
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 1}, {0, 1}}));
  Press(VK_DOWN, {}, 2);
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 3}, {0, 3}}));
  Press(VK_UP);
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 2}, {0, 2}}));
}

TEST_F(TextEditor, KeysOverwriteDeleteAndDrag) {
  Open(Block("one two three"));
  // Insert switches overwriting on, so ON replaces two letters. The second Insert switches it off,
  // and Delete then takes the e that is left of the word.
  Press(VK_INSERT);
  Type("ON");
  Press(VK_INSERT);
  Press(VK_DELETE);
  EXPECT_EQ(Text(), "ON two three");
  Press(VK_END);
  // With Shift, Backspace takes the whole word before the caret and leaves the space in front of
  // it.
  Type("\b", kShift);
  EXPECT_EQ(Text(), "ON two ");
  Press(VK_HOME);
  // The first key selects the O, the second extends the selection to the next word. Typing then
  // replaces the three characters "ON ".
  Press(VK_RIGHT, kDrag);
  Press(VK_RIGHT, kDrag | kShift);
  Type("a t");
  EXPECT_EQ(Text(), "a ttwo ");
  // With Shift, Delete takes the word after the caret, "two", but not the space that follows it.
  Press(VK_DELETE, kShift);
  EXPECT_EQ(Text(), "a t ");
}

TEST_F(TextEditor, TheMouseSelectsAndAllHighlightsAreTakenAwayAgain) {
  Open(Block("one two three"), After("on"));
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 2}, {0, 2}}));
  // Nothing but the caret is on the canvas yet, so this count is its area.
  const int caret = actual.Count(kBlack);
  EXPECT_GT(caret, 20);

  ASSERT_TRUE(editor->OnButtonDown(After("one ")));
  EXPECT_EQ(GetCapture(), window.get());
  EXPECT_TRUE(editor->OnMouseMove(After("one two")));
  EXPECT_TRUE(editor->OnButtonUp(After("one two")));
  EXPECT_EQ(GetCapture(), nullptr);
  const SelectionEnds selected{{0, 4}, {0, 7}};
  EXPECT_EQ(Ends(), selected);
  const int highlight = actual.Count(kBlack);
  // The highlight is as high as the caret and as wide as the word. With a caret of 40 pixels and a
  // word 60 wide that is 2400, give or take 3 * 40 + 70 = 190.
  EXPECT_NEAR(highlight, caret * Pixels(GdiWidth("two", font.height)), 3 * caret + 70);

  EXPECT_TRUE(editor->BeginDragOver(After("o")));
  // These places lie outside the selected "two", so the drop caret adds its full area to the
  // highlight. The repeated place must not wipe it out, and a move must take the old one away.
  for (const char* over : {"one two thr", "one two thr", "one two t"}) {
    EXPECT_TRUE(editor->DragOver(After(over)));
    EXPECT_EQ(actual.Count(kBlack), highlight + caret) << over;
  }
  editor->EndDragOver();
  EXPECT_EQ(Ends(), selected);
  editor.reset();
  EXPECT_EQ(actual.InkBox().has_value(), false);
}

TEST_F(TextEditor, AButtonUpOutsideTheTextEndsTheCaptureAndKeepsTheSelection) {
  Open(Block("one two three"));
  ASSERT_TRUE(editor->OnButtonDown(After("one ")));
  EXPECT_TRUE(editor->OnMouseMove(After("one two")));
  // No place in the text belongs to this point. The selection of the last move stays, and the
  // mouse has to be released all the same.
  EXPECT_TRUE(editor->OnButtonUp({-90000, -90000}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 4}, {0, 7}}));
}

// The importer edits on the shared render state, which is the screen's.
TEST_F(TextEditor, PaintsNothingOnTheSharedRenderState) {
  CRenderState* const shared = GetSharedRenderState();
  SetSharedRenderState(&state);
  // Restores the shared state on the way out even when an assertion leaves the test early.
  const ScopeExit restore([shared] { SetSharedRenderState(shared); });
  // With the fixture's state as the shared one, typing, selecting and closing work as usual while
  // the canvas stays empty.
  Open(Block("one two"), After("one"));
  Type("x\r");
  ASSERT_TRUE(editor->OnButtonDown(After("o")));
  EXPECT_TRUE(editor->OnMouseMove(After("onex")));
  EXPECT_TRUE(editor->OnButtonUp(After("onex")));
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 1}, {0, 4}}));
  editor.reset();
  EXPECT_EQ(StoredText(), "onex| two");
  EXPECT_FALSE(actual.InkBox());
}

TEST_F(TextEditor, FormattingReachesTheSelectionOrWhatIsTypedNext) {
  Open(Block("one two\rthree"));
  FontRecord bold = font;
  bold.weight = FW_BOLD;
  // A height that must not arrive: the call names the weight alone, and the other fields of the
  // record are to be ignored.
  bold.height = 1;
  // The second paragraph has five characters, so a place of 6 is beyond its end and the call is
  // refused.
  EXPECT_FALSE(editor->SetEditorSelectionEnds({{0, 0}, {1, 6}}));
  ASSERT_TRUE(editor->SetEditorSelectionEnds({{0, 4}, {0, 6}}));
  EXPECT_TRUE(editor->ApplyEditorFontRecord(bold, FontField::Weight));
  EXPECT_TRUE(editor->ApplyEditorCharPositionRecord({.baseline_shift = 9}));
  // Paragraph formatting takes in the whole paragraph although two characters are selected, hence
  // an indent of 700 at all seven offsets below.
  EXPECT_TRUE(editor->ApplyEditorParagraphRecord({.left_indent = 700}, ParagraphField::LeftIndent));
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 4}, {0, 6}}));
  for (int32_t offset = 0; offset < 7; ++offset) {
    const bool selected = offset == 4 || offset == 5;
    EXPECT_EQ(StyleAt(offset).font.weight == FW_BOLD, selected);
    EXPECT_EQ(StyleAt(offset).position.baseline_shift, selected ? 9 : 0);
    EXPECT_EQ(StyleAt(offset).font.height, font.height);
    EXPECT_EQ(StyleAt(offset).paragraph.left_indent, 700);
  }
  EXPECT_EQ(editor->GetParagraphRecordAt(0)->left_indent, 700);
  // This call takes 1 and 2 for the two paragraphs and finds nothing at 3, whereas selecting a
  // paragraph already refuses 2.
  EXPECT_EQ(editor->GetParagraphRecordAt(2)->left_indent, 0);
  EXPECT_FALSE(editor->GetParagraphRecordAt(3));
  EXPECT_FALSE(editor->SelectEditorParagraph(2));

  Press(VK_END, kShift);
  Press(VK_INSERT);
  Press(VK_LEFT);
  // With nothing selected, the weight waits for the next text. The caret stands before the last e,
  // so the mark lands at offset 12 in bold. It is inserted even though overwriting is on, and the
  // e moves to 13 unchanged.
  EXPECT_TRUE(editor->ApplyEditorFontRecord(bold, FontField::Weight));
  editor->InsertEditorText("!");
  EXPECT_EQ(Text(), "one two|thre!e");
  EXPECT_EQ(StyleAt(12).font.weight, FW_BOLD);
  EXPECT_NE(StyleAt(13).font.weight, FW_BOLD);

  EXPECT_TRUE(editor->ApplyEditorParagraphRecord({.left_indent = INT32_MAX}, ParagraphField::LeftIndent));
  const std::optional<ParagraphRecord> second = editor->GetParagraphRecordAt(2);
  // The indent is cut to a limit of 250000000 instead of being refused, and the first paragraph
  // keeps its 700.
  EXPECT_EQ(second->left_indent, 250000000);
  EXPECT_EQ(second->embedded_code, EmbeddedObjectCode::Floating);
  EXPECT_EQ(editor->GetParagraphRecordAt(1)->left_indent, 700);
}

TEST_F(TextEditor, PlainTextIsRichOnlyWhileItNeedsToBe) {
  for (const auto& [typed, stays_plain] : {std::pair("x", true), {"x\r", false}}) {
    Open(MakeRef<CTextBlock>(CTextBlock::Settings{.text = "plain", .attributes = {.font = &font}}));
    // An open editor holds the text as rich. Closing turns it back to plain where one paragraph in
    // one style allows it, which a typed return rules out.
    EXPECT_FALSE(block->content.plain);
    Type(typed);
    editor.reset();
    EXPECT_EQ(block->content.plain, stays_plain);
    EXPECT_EQ(StoredText(), stays_plain ? "xplain" : "x|plain");
  }
}

TEST_F(TextEditor, AClickOnAPathFindsTheNearestGlyph) {
  const RefPtr<CTextBlock> text = Block("along");
  ASSERT_TRUE(SetTextBlockPath(*text, MakeRef<CLineGeometry>(IntPoint{0, 9000}, IntPoint{30000, 9000}),
                               {.direction = PathDirection::Backward}, nullptr));
  Open(text);
  const std::vector<Transform> glyphs = text->content.path.glyph_matrices;
  ASSERT_EQ(glyphs.size(), 5u);
  // The point is given in the third glyph's own coordinates and then mapped to the canvas, so the
  // caret goes before character 2. The release lies far beyond the last glyph and goes after
  // character 5.
  ASSERT_TRUE(editor->OnButtonDown(TransformPoint(glyphs[2], {300, 300})));
  ASSERT_TRUE(editor->OnButtonUp(TransformPoint(glyphs[4], {9000, 0})));
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 2}, {0, 5}}));
  // On a path the return adds no paragraph: the l alone replaces "ong", which makes "all".
  Type("\rl");
  EXPECT_EQ(Text(), "all");

  // Before its first drawing an empty text has no glyphs to be near.
  const RefPtr<CTextBlock> empty = Block("");
  ASSERT_TRUE(SetTextBlockPath(*empty, MakeRef<CLineGeometry>(IntPoint{0, 9000}, IntPoint{30000, 9000}), {}, nullptr));
  Open(empty);
  editor->OnButtonDown({15000, 9000});
  editor->OnButtonUp({15000, 9000});
  EXPECT_EQ(Ends(), (SelectionEnds{{0, 0}, {0, 0}}));
}

}  // namespace
}  // namespace vrt::test
