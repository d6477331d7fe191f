/*
 * Sets short texts in a style whose letters are 100 wide, so that line breaks, positions and
 * widths can be checked by counting characters. Tests that need other settings change the shared
 * style `plain` or a switch of `host` before they call Set, since the lines it returns are read at
 * once through LinesOf, Each or CaretX. The later tests on measuring, slanting, kerning and
 * respacing call those functions directly.
 */
#include <array>
#include <random>

#include "layout_fixture.h"
#include "textengine/line_alignment.h"
#include "textengine/line_geometry.h"
#include "textengine/measuring.h"

namespace vrt::test {
namespace {

using LineComposer = LayoutTest;

TEST_F(LineComposer, BreaksLinesLikeAGreedyWrapper) {
  std::mt19937 random(3);
  for (int round = 0; round < 60; ++round) {
    // Nine columns is also the longest word, so no word has to be split, a case the simple model
    // does not cover; 700 columns give lines of hundreds of characters.
    const size_t columns = round % 10 == 0 ? 700 : 9 + random() % 30;
    std::string text;
    Lines expected{""};
    for (int i = 0; i < 300; ++i) {
      const std::string word(1 + random() % 9, static_cast<char>('a' + i % 26));
      // Spaces already on the line count but those after the new word do not: at 9 columns "aaaa "
      // still takes "bbbb", as 5 + 4 = 9, and the spaces that follow hang past the edge.
      if (expected.back().size() + word.size() > columns) expected.emplace_back();
      const std::string spaced = word + std::string(1 + random() % 2, ' ');
      expected.back() += spaced;
      text += spaced;
    }
    ASSERT_EQ(LinesOf(Set(text, static_cast<int32_t>(columns * 100))), expected);
  }
}

TEST_F(LineComposer, EndsLinesAtBreakCodesHyphensAndInsideLongWords) {
  // Eight characters fit. A final break code leaves an empty line behind it, an empty paragraph
  // still gets a line, a word too long for the line is cut after seven letters, and text after \v
  // gets no line here.
  const std::pair<const char*, Lines> cases[] = {
      {"ab\ncd\n", {"ab\n", "cd\n", ""}},
      {"a well-known", {"a well-", "known"}},
      {"abcdefghijklmnopq r", {"abcdefg", "hijklmn", "opq r"}},
      {"a||b", {"a", "", "b"}},
      {"ab\vcd", {"ab\v"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(LinesOf(Set(text, 800)), lines);
  EXPECT_EQ(LinesOf(Set("abc", 50)), (Lines{"a", "b", "c", ""}));
}

// The first line has 1000 - 100 - 30 - 50 = 820 to fill, the second 850. Centring leaves the
// first-line indent out: 100 + (850 - 700) / 2 = 175. Alignment 3 keeps the last line at its
// natural 500, while 19 stretches it to 850.
TEST_F(LineComposer, AlignsBetweenTheIndents) {
  plain.format.left_indent = 100;
  plain.format.right_indent = 50;
  plain.format.first_line_indent = 30;
  plain.format.first_line_count = 1;
  const struct {
    uint16_t alignment;
    Numbers x, width;
  } cases[] = {
      {1, {130, 100}, {700, 500}}, {0, {175, 275}, {700, 500}},  {2, {250, 450}, {700, 500}},
      {3, {130, 100}, {820, 500}}, {19, {130, 100}, {820, 850}},
  };
  for (const auto& test : cases) {
    plain.format.alignment = test.alignment;
    const TlTextFrame& frame = Set("aa b cc dd ee", 1000);
    EXPECT_EQ(Each(frame, &TlLine::x), test.x) << test.alignment;
    EXPECT_EQ(Each(frame, &TlLine::used_width), test.width) << test.alignment;
  }
}

TEST_F(LineComposer, JustifiesWithInnerSpacesOrElseLetters) {
  plain.format.alignment = 3;
  // The visible text "aa b cc" is 700 wide, so its two inner spaces share the missing 300 and grow
  // to 250 each: b starts at 200 + 250 = 450. Trailing spaces keep their 100 and hang beyond the
  // margin.
  const TlTextFrame& spaces = Set("aa b cc  ddd", 1000);
  EXPECT_EQ(CaretX(spaces, 3), 450);
  EXPECT_EQ(CaretX(spaces, 7), 1000);
  EXPECT_EQ(CaretX(spaces, 8), 1100);
  // With no inner space, the missing 600 goes into the three gaps between the letters of "abcd".
  EXPECT_EQ(Each(Set("abcd efghijk", 1000), &TlLine::letter_spacing), (Numbers{200, 0}));
  EXPECT_EQ(LinesOf(Set("abc-", 1000)), Lines{"abc-"});

  plain.format.min_space_width = 50;
  plain.format.max_space_width = 150;
  // At natural width three words need 1100. The spaces may shrink to 50, so 900 + 2 * 50 fits, and
  // they end at 70 each to fill 1040 exactly.
  const TlTextFrame& squeezed = Set("aaa bbb ccc ddd", 1040);
  EXPECT_EQ(LinesOf(squeezed), (Lines{"aaa bbb ccc ", "ddd"}));
  EXPECT_EQ(CaretX(squeezed, 11), 1040);
}

TEST_F(LineComposer, LineEndCodesFillsAndHangingMarksMoveTheText) {
  // The literals are cut after each code because b, c and d are hexadecimal digits and would
  // otherwise join the escape.
  const TlTextFrame& frame =
      Set("aa\x13"
          "bb\x15"
          "c c\x16"
          "d\x19"
          "d",
          1000);
  EXPECT_EQ(Each(frame, &TlLine::x), (Numbers{400, 800, 0, 0}));
  EXPECT_EQ(Each(frame, &TlLine::used_width), (Numbers{200, 200, 1000, 1000}));
  plain.format.alignment = 0x101;
  EXPECT_EQ(Set("\"a", 1000).first_line()->x, -100);
  plain.format.alignment = 0x202;
  EXPECT_EQ(Set("a.", 1000).first_line()->x, 850);
}

TEST_F(LineComposer, TabsPutTheirTextAtTheStop) {
  const std::pair<TlTabKind, int32_t> cases[] = {
      {TlTabKind::Start, 1000}, {TlTabKind::End, 500}, {TlTabKind::Centre, 750}, {TlTabKind::Decimal, 700}};
  for (const auto& [kind, x] : cases) {
    // "123.5" is 500 wide and starts at the stop, ends there, is centred on it (1000 - 250) or has
    // the 300 before its point end there (1000 - 300).
    plain.tabs = {{1000, kind}, {3000}};
    const TlTextFrame& frame = Set("a \t123.5\tb", 5000);
    EXPECT_EQ(CaretX(frame, 3), x);
    EXPECT_EQ(CaretX(frame, 9), 3000);
  }
  EXPECT_EQ(LinesOf(Set("a\tb\tc", 2000)), (Lines{"a\tb", "\tc"}));
  plain.tabs.clear();
  EXPECT_EQ(Set("ab\tc", 5000).first_line()->used_width, 300);
}

TEST_F(LineComposer, HyphenatesWithinTheLimitsOfTheRules) {
  EXPECT_EQ(LinesOf(Set("aaa bcdefg", 800)), (Lines{"aaa ", "bcdefg"}));
  host.hyphenates = true;
  // The hyphen needs room too: "aaa bcd" plus a hyphen is exactly eight characters. Two letters
  // must stay on each side of the break, not counting full stops, so "bcd.." is left whole. A word
  // with its own hyphen is not divided, \x1b decides the place of the break, and after two
  // hyphenated lines the next must end without one.
  const std::pair<const char*, Lines> cases[] = {
      {"aaa bcdefg", {"aaa bcd", "efg"}},
      {"aaaaa bcdefg", {"aaaaa ", "bcdefg"}},
      {"aaa bcde.", {"aaa bc", "de."}},
      {"aaa bcd..", {"aaa ", "bcd.."}},
      {"aaa bcdefg-h", {"aaa ", "bcdefg-h"}},
      {"aaa bc\x1b"
       "defg",
       {"aaa bc", "defg"}},
      {"aaa bbbbbb cccccc dddddd", {"aaa bbb", "bbb ccc", "ccc ", "dddddd"}},
      // Past the limit of hyphenated lines a word longer than the line is still split.
      {"aaa bbbbbb cccccccccccccccccccc", {"aaa bbb", "bbb ccc", "ccccccc", "ccccccc", "ccc"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(LinesOf(Set(text, 800)), lines);
}

TEST_F(LineComposer, KeepsTheJapaneseRulesBetweenIdeographs) {
  const std::string a = "\x82\xA0", stop = "\x81\x42", open = "\x81\x75";
  // Three ideographs of 200 fill the line. `stop` must not begin a line and `open` must not end
  // one, so the break moves back by one character.
  plain.double_byte = true;
  plain.kind = kTlIdeographicStyleKind;
  EXPECT_EQ(LinesOf(Set(a + a + a + a, 600)), (Lines{a + a + a, a}));
  EXPECT_EQ(LinesOf(Set(a + a + a + stop, 600)), (Lines{a + a, a + stop}));
  EXPECT_EQ(LinesOf(Set(a + a + open + a, 600)), (Lines{a + a, open + a}));
}

TEST_F(LineComposer, LaterLinesKeepClearOfInitialsAndAnchors) {
  EXPECT_EQ(Each(Set("1. \aaaa bbb ccc|ddd", 700), &TlLine::x), (Numbers{0, 300, 300, 0}));
  host.initials = true;
  // The initial takes 300 beside the first two lines, leaving 400 each; the third has the full 700
  // again.
  const TlTextFrame& frame = Set("Xaaa bbb ccc ddd", 700);
  EXPECT_EQ(LinesOf(frame), (Lines{"Xaaa ", "bbb ", "ccc ddd"}));
  EXPECT_EQ(Each(frame, &TlLine::x), (Numbers{300, 300, 0}));
  EXPECT_EQ(CaretX(frame, 0), 0);
}

TEST_F(LineComposer, TheBoxCoversEveryStyleOfTheLineAndNoOther) {
  FixedStyle &other = host.AddStyle(), &large = LargeStyle();
  TlTextFrame& frame = Set(std::string(300, 'a') + " bb", 30'100);
  // The large style first goes to the second line, which must not change this box. On the last
  // letter it widens the line to 30,100, which still fits, and the box then reaches from 1600
  // above the baseline at 1000 to 400 below it.
  for (int32_t i = 0; i < 300; i += 2) TlSetParagraphStyle(context, *frame.story, i, i + 1, &other);
  Restyle(frame, 301, 303, &large);
  EXPECT_EQ(frame.first_line()->box, (TlRect{0, 200, 30'000, 1000}));
  Restyle(frame, 299, 300, &large);
  EXPECT_EQ(frame.first_line()->box, (TlRect{0, -600, 30'100, 2000}));
  EXPECT_EQ(TlLineTallestStyle(*frame.first_line()), &large);
}

TEST_F(LineComposer, AnUnboundedLineSurvivesNegativeIndents) {
  plain.format.first_line_indent = -100'000;
  plain.format.first_line_count = 1;
  TlTextFrame& frame = Frame(0, 0);
  TlSetSizeMode(frame, TlSizeMode::AutoSize);
  EXPECT_EQ(LinesOf(Fill(frame, "aa bb")), Lines{"aa bb"});
}

TEST_F(LineComposer, MeasuresSpecialSpacesAndFields) {
  plain.format.tracking = 7;
  TlSelectStyle(context, &plain);
  const std::pair<TlCode, int32_t> advances[] = {{0, 0}, {26, 107}, {28, 107}, {29, 174}, {31, 1007}, {0xA082, 207}};
  for (const auto& [code, advance] : advances) EXPECT_EQ(TlCharAdvance(context, code), advance) << code;
  // Whole thousands are taken before multiplying: 11,999 gives 11 * 250 = 2750. The extreme
  // product is held at INT32_MIN instead of wrapping round.
  EXPECT_EQ(TlFieldWidth(12'000, 250), 3000);
  EXPECT_EQ(TlFieldWidth(11'999, 250), 2750);
  EXPECT_EQ(TlFieldWidth(INT32_MAX, INT32_MIN), INT32_MIN);
}

TEST_F(LineComposer, SlantsTheExtentsOfItalicStylesAlongTheirLines) {
  // An angle of 45 degrees slants by the whole font size.
  const struct {
    TlTextDirection direction;
    int16_t angle;
    std::array<int32_t, 4> left_ascent_right_descent;
  } cases[] = {
      {kTlHorizontal, 0, {0, -800, 100, 200}},         {kTlHorizontal, 4500, {0, -800, 1100, 200}},
      {kTlHorizontal, -4500, {-1000, -800, 100, 200}}, {kTlVertical, 0, {0, -800, 100, 200}},
      {kTlVertical, 4500, {0, -1800, 100, 200}},       {kTlVertical, -4500, {0, -800, 100, -800}},
  };
  for (const auto& test : cases) {
    plain.format.italic_angle = test.angle;
    TlSetDirection(context, test.direction);
    ASSERT_EQ(TlSelectStyle(context, &plain), TlStatus::Ok);
    const TlCurrentStyle& current = context.current;
    EXPECT_EQ((std::array{current.left_extent, current.ascent, current.right_extent, current.descent}),
              test.left_ascent_right_descent)
        << test.angle << (test.direction.vertical() ? " vertical" : "");
  }
}

TEST_F(LineComposer, KernsAndPlacesFieldsAsTheHostSays) {
  TlSelectStyle(context, &plain);
  EXPECT_EQ(TlPairKern(context, 'A', 'V'), 0);
  host.kerning = 7;
  EXPECT_EQ(TlPairKern(context, 'A', 'V'), 7);
  EXPECT_EQ(TlPairKernScaled(context, 'A', 'V', 2.5), 17);  // truncated before it is rounded
  host.kerning = -7;
  EXPECT_EQ(TlPairKernScaled(context, 'A', 'V', 2.5), -17);

  const struct {
    TlCode code;
    int32_t rise;
    uint16_t scale;
  } fields[] = {{0xF700, -160, 5000}, {0xFB00, 0, 7000},  {0xFF00, 270, 6500},
                {0xF780, 0, 10000},   {0xF000, 0, 10000}, {'a', 0, 10000}};
  for (const auto& field : fields) {
    const TlFieldPlacement placement = TlGetFieldPlacement(context, nullptr, field.code);
    EXPECT_EQ((std::array{placement.rise, int32_t{placement.width_scale}, int32_t{placement.height_scale}}),
              (std::array{field.rise, int32_t{field.scale}, int32_t{field.scale}}))
        << std::hex << field.code;
  }
}

TEST_F(LineComposer, RespacingALineSharesTheWidthAmongItsInnerSpaces) {
  TlParagraph& paragraph = *Set("ab cd ef  ", 5000).story;
  const TlTextRange line{0, 10};
  const auto spaces = [&] {
    Numbers values;
    for (const TlTextElement& element : paragraph.characters()) {
      if (element.code == kTlSpace) values.push_back(element.value);
    }
    return values;
  };
  // The letters take 600, so 401 is left for two inner spaces: each gets 200 and the odd unit is
  // dropped. Asking for 1000 then changes nothing, hence false.
  EXPECT_TRUE(TlSpreadSpaces(context, paragraph, line, 1001));
  EXPECT_EQ(spaces(), (Numbers{200, 200, 100, 100}));
  EXPECT_FALSE(TlSpreadSpaces(context, paragraph, line, 1000));
  EXPECT_TRUE(TlSpreadSpaces(context, paragraph, {0, 5}, 500));
  EXPECT_EQ(spaces(), (Numbers{100, 200, 100, 100}));

  TlParagraph& word = *Set("abc  ", 5000).story;
  EXPECT_FALSE(TlSpreadSpaces(context, word, {0, 5}, 2000));
  EXPECT_EQ(word.text[3].value, 100);
}

}  // namespace
}  // namespace vrt::test
