// Legacy text and dimension labels, as a host sees them.
#include <gtest/gtest.h>

#include "api/test_drawings.h"
#include "support/host_drawing.h"
#include "support/legacy_writer.h"

namespace vrt::test {
namespace {

using Object = LegacyObject;

constexpr int kFreeWidth = 0x10;

// The buffer starts as an empty string, so a call that fails without writing gives "" and not
// stray bytes. Text of 200 characters or more comes back as its first 199.
std::string TextOf(const HostDrawing& drawing, HVRTSYMBOL symbol) {
  char text[200] = "";
  GetSymbolText(drawing, symbol, text, sizeof text);
  return text;
}

TEST(LegacyText, EveryRouteKeepsTheWordsAndDrawsThemNearTheirElement) {
  for (const auto& [route, object, has_red] : LegacyTextRoutes()) {
    SCOPED_TRACE(route);
    const HostDrawing drawing(LegacyFileOf(object));
    const Symbols symbols = drawing.Walk();
    ASSERT_EQ(symbols.size(), 1u);
    const std::string text = TextOf(drawing, symbols[0]);
    EXPECT_TRUE(text.starts_with("alpha") && text.find("omega") != text.npos) << text;

    const Canvas canvas(300, 220);
    ASSERT_TRUE(drawing.Draw(canvas));
    // A canvas without ink gives a zero rectangle, whose left edge 0 falls outside 15 to 23, so a
    // route that draws nothing fails here.
    const RECT ink = canvas.InkBox().value_or(RECT{});
    EXPECT_NEAR(ink.left, 19, 4);
    EXPECT_GT(ink.right, 45);
    EXPECT_LT(ink.bottom, 170);
    EXPECT_EQ(canvas.Count(kRed) > 0, has_red);
  }
}

TEST(TextExports, ReplaceTheCharactersAndTheBoundsFollow) {
  const HostDrawing drawing(LegacyFileOf(Object::Text({50, 50, 650, 450}, "alpha omega", 40)));
  const HVRTSYMBOL symbol = drawing.Walk().at(0);
  EXPECT_EQ(GetSymbolTextLength(drawing, symbol), 11);
  // Four bytes hold three characters and the terminator: a short buffer cuts the text, and the
  // call still succeeds.
  char start[4] = "";
  EXPECT_TRUE(GetSymbolText(drawing, symbol, start, sizeof start));
  EXPECT_STREQ(start, "alp");
  const RECT before = drawing.Bounds(symbol);
  Canvas canvas(300, 220);
  ASSERT_TRUE(drawing.Draw(canvas));
  const RECT ink = canvas.InkBox().value_or(RECT{});

  EXPECT_FALSE(SetSymbolText(drawing, symbol, nullptr));
  ASSERT_TRUE(SetSymbolText(drawing, symbol, "a"));
  EXPECT_EQ(TextOf(drawing, symbol), "a");
  EXPECT_LT(drawing.Bounds(symbol).right, before.right);
  canvas.Clear();
  ASSERT_TRUE(drawing.Draw(canvas));
  EXPECT_LT(canvas.InkBox().value_or(RECT{}).right, ink.right);

  // Empty text is still text: its length is 0, and the read succeeds and overwrites the "alp" left
  // in the buffer.
  ASSERT_TRUE(SetSymbolText(drawing, symbol, ""));
  EXPECT_EQ(GetSymbolTextLength(drawing, symbol), 0);
  EXPECT_TRUE(GetSymbolText(drawing, symbol, start, sizeof start));
  EXPECT_STREQ(start, "");
}

TEST(LegacyText, ACodeThatOverrunsItsStreamEndsTheText) {
  // Both put 3000 ahead of just the four bytes of "lost", once inside a code that LegacyCode
  // builds and once after a bare code byte. The run before the damage must survive.
  const Bytes overlong_run = LegacyCode(4, Bytes().Fill(12).U16(3000).Raw("lost"));
  const Bytes beyond_the_end = Bytes().U8(4).U16(3000).Raw("lost");
  for (const Bytes& damage : {overlong_run, beyond_the_end}) {
    const LegacyLine line{{0, 0, 600, 60}, Bytes().Append(LegacyRun("kept")).Append(damage)};
    const HostDrawing drawing(LegacyFileOf(Object::TextBlock({50, 50, 650, 450}, {line}, 40, kFreeWidth)));
    ASSERT_EQ(drawing.Walk().size(), 1u);
    EXPECT_EQ(TextOf(drawing, drawing.Walk()[0]), "kept");
  }
}

TEST(LegacyDimension, TheLabelLiesAlongTheMiddleOfItsLineAndReadsUpright) {
  std::vector<COLORREF> pictures[4];
  // All four lines are 508 long and share the middle (354, 300): two level, two upright, each pair
  // in opposite directions. Bounds come in units a hundred times finer, hence 35400 and 30000
  // below.
  const LegacyPoint ends[4][2] = {
      {{100, 300}, {608, 300}}, {{608, 300}, {100, 300}}, {{354, 46}, {354, 554}}, {{354, 554}, {354, 46}}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const HostDrawing drawing(LegacyFileOf(DimensionLine(ends[i][0], ends[i][1])));
    const Symbols symbols = drawing.Walk();
    ASSERT_EQ(symbols.size(), 2u);
    const Symbols parts = drawing.Children(symbols[1]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(TextOf(drawing, parts[1]).starts_with("2")) << TextOf(drawing, parts[1]);

    const RECT box = drawing.Bounds(symbols[1]);
    EXPECT_NEAR((box.left + box.right) / 2, 35400, 500);
    EXPECT_NEAR((box.top + box.bottom) / 2, 30000, 500);
    EXPECT_EQ(box.right - box.left > box.bottom - box.top, i < 2);
    const Canvas canvas(260, 220);
    ASSERT_TRUE(drawing.Draw(canvas));
    // This window of 28 by 26 pixels lies over the label. A label turned upside down for one
    // direction would make the pair's pictures differ.
    for (int y = 100; y < 126; ++y) {
      for (int x = 120; x < 148; ++x) pictures[i].push_back(canvas.At(x, y));
    }
  }
  EXPECT_TRUE(pictures[0] == pictures[1]);
  EXPECT_TRUE(pictures[2] == pictures[3]);
}

TEST(LegacyDimension, NoLabelForAShortLineOrAnUnknownUnit) {
  // The first line is 10 long; the second is 500 long, so there the unit 99 must suppress the
  // label. The one symbol left is the line.
  for (const Object& line : {DimensionLine({100, 300}, {110, 300}), DimensionLine({100, 300}, {600, 300}, 99)}) {
    EXPECT_EQ(HostDrawing(LegacyFileOf(line)).Walk().size(), 1u);
  }
}

}  // namespace
}  // namespace vrt::test
