/*
 * Pins the text engine's character classes, ASCII against the C library and the rest against short
 * tables.
 */
#include "textengine/char_classes.h"

#include <gtest/gtest.h>

#include <cctype>

namespace vrt {
namespace {

TEST(CharClasses, AsciiAgreesWithTheCLibrary) {
  for (TlCode code = ' '; code < 127; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(TlIsWordChar(code), std::isalnum(code) != 0);
    EXPECT_EQ(TlIsGraphicChar(code), std::isgraph(code) != 0);
    EXPECT_EQ(TlIsBreakChar(code), code == ' ');
    EXPECT_EQ(TlToggleCase(code), std::islower(code) ? std::toupper(code) : std::tolower(code));
  }
}

TEST(CharClasses, LatinLettersToggleAndSignsDoNot) {
  // Upper and lower case lie 32 apart, as in 233 - 32 = 201. The signs 215 and 247 are also 32
  // apart but must stay.
  const std::pair<TlCode, TlCode> cases[] = {{233, 201}, {201, 233}, {215, 215},      {247, 247},
                                             {223, 255}, {255, 223}, {0x6182, 0x6182}};
  for (const auto& [code, toggled] : cases) EXPECT_EQ(TlToggleCase(code), toggled);
}

TEST(CharClasses, LineRulesTakeDoubleByteCodesAsTheyAreStored) {
  // The first byte in memory is the low one: the bytes 81 75 make 0x7581.
  constexpr TlCode kOpeningCorner = 0x7581, kFullStop = 0x4281, kHiraganaA = 0xA082;
  EXPECT_TRUE(TlMayNotEndLine(kOpeningCorner) && TlMayNotEndLine('('));
  EXPECT_TRUE(TlMayNotStartLine(kFullStop) && TlMayNotStartLine(')') && TlMayNotStartLine('.'));
  EXPECT_FALSE(TlMayNotStartLine(kOpeningCorner) || TlMayNotEndLine(kFullStop) || TlMayNotStartLine('('));
  EXPECT_FALSE(TlMayNotStartLine(kHiraganaA) || TlMayNotEndLine(kHiraganaA));
}

TEST(CharClasses, TypedControlCodesNeverBecomeCaretMoves) {
  std::string mapped;
  for (TlCode code = 0; code < 15; ++code) mapped += static_cast<char>(TlGetControlCharGlyph(code));
  // Codes 3 and 13 both become 5, and 8 becomes 6; 9, 10 and 14 stay, and the others turn into
  // full stops.
  EXPECT_EQ(mapped, "...\5....\6\t\n..\5\16");
}

}  // namespace
}  // namespace vrt
