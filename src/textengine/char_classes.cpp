/*
 * Answers questions about one character code at a time, and keeps no state that changes.
 * Single-byte codes are looked up in a table of flags built at compile time; double-byte codes
 * carry no flags there and are matched against short Shift-JIS lists instead. The line-breaking
 * tests put both sources together. Case comes in two forms: the system's functions, which work on
 * the low byte, and a toggle that relies on the table alone. The last two functions turn control
 * codes into edit commands or into something that can be drawn.
 */
#include "textengine/char_classes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "platform/windows.h"

namespace vrt {
namespace {

using enum TlCharFlag;

// One set of flags for each single-byte code. Marks add up, so a code may be in several classes:
// '!' is Ascii, Punctuation and MayNotStartLine.
class TlCharClassTable {
 public:
  constexpr TlCharClassTable() {
    Mark(Ascii, {{7, 7}, {9, 11}, {13, 13}, {18, 126}});
    Mark(Break, {{7, 7}, {9, 11}, {13, 13}, {19, 23}, {25, 25}, {27, 32}});
    MarkEach(Punctuation, "!\"',-.:;?");
    Mark(Digit, {{'0', '9'}});
    // 192 to 255 also takes in the multiplication sign (215) and the division sign (247), so both
    // count as letters, and below as upper and lower case. TlToggleCase has to leave them out by
    // itself.
    Mark(Letter, {{'A', 'Z'}, {'a', 'z'}, {192, 255}});
    MarkEach(Grave, "`");
    Mark(Symbol, {{35, 38}, {40, 43}, {47, 47}, {60, 62}, {64, 64}, {91, 95}, {123, 191}});
    Mark(Lower, {{'a', 'z'}, {224, 255}});
    Mark(Upper, {{'A', 'Z'}, {192, 223}});
    MarkEach(MayNotEndLine, "$([{");
    MarkEach(MayNotStartLine, "!%),.:;?]}");
    MarkEach(Bracket, "()[]{}");
    // A field counts as part of a word, so TlIsWordChar does not end a word at one.
    classes_[kTlField].Set(JoinsWords);
    classes_[kTlHiddenMark].Set(HiddenMark);
  }

  // The bounds check lets callers index with any code; a double-byte one gets an empty set.
  constexpr TlCharFlags operator[](TlCode code) const {
    return code < classes_.size() ? classes_[code] : TlCharFlags{};
  }

 private:
  struct Range {
    size_t first, last;
  };

  constexpr void Mark(TlCharFlag flag, std::initializer_list<Range> ranges) {
    for (const Range& range : ranges) {
      // Both ends are included. The counter is wider than a byte, so a range that ends at 255 does
      // end.
      for (size_t code = range.first; code <= range.last; ++code) classes_[code].Set(flag);
    }
  }

  constexpr void MarkEach(TlCharFlag flag, std::string_view characters) {
    // Where char is signed, a character above 127 would become a huge index without the cast.
    for (const char character : characters) classes_[static_cast<uint8_t>(character)].Set(flag);
  }

  std::array<TlCharFlags, kTlFirstDoubleByte> classes_{};
};

constexpr TlCharClassTable kClasses;

constexpr TlCode kCaseDistance = 'a' - 'A';
constexpr TlCode kMultiplicationSign = 215;
constexpr TlCode kDivisionSign = 247;
constexpr TlCode kHalfwidthFullStop = 161;
constexpr TlCode kHalfwidthComma = 164;

// `list` is written as Shift-JIS tables are, lead byte first.
bool IsAmong(TlCode code, std::initializer_list<TlCode> list) {
  // Paragraphs store the lead byte low, so the bytes are swapped before the search: a stored
  // 0x6981 is looked up as 0x8169. A single-byte 0x41 becomes 0x4100, which no list holds.
  return std::ranges::find(list, static_cast<TlCode>(code << 8 | code >> 8)) != list.end();
}

// Converts in place in a small string. The result is one byte, made unsigned so that codes above
// 127 do not turn negative.
TlCode Convert(TlCode code, decltype(&CharLowerA) conversion) {
  char text[] = {static_cast<char>(code), 0, 0};  // a lead byte makes the system look one byte further
  conversion(text);
  return static_cast<uint8_t>(text[0]);
}

}  // namespace

TlCharFlags TlGetCharFlags(TlCode code) { return kClasses[code]; }

bool TlIsWordChar(TlCode code) {
  // Double-byte codes have to be let in by the comparison, as the table gives them no flags.
  return code >= kTlFirstDoubleByte || kClasses[code].HasAny(JoinsWords | Letter | Digit);
}

bool TlIsGraphicChar(TlCode code) {
  return code >= kTlFirstDoubleByte ||
         kClasses[code].HasAny(HiddenMark | Symbol | Grave | Letter | Digit | Punctuation);
}

bool TlMayNotEndLine(TlCode code) { return kClasses[code].Has(MayNotEndLine) || TlDbMayNotEndLine(code); }

bool TlMayNotStartLine(TlCode code) { return kClasses[code].Has(MayNotStartLine) || TlDbMayNotStartLine(code); }

bool TlDbMayNotEndLine(TlCode code) { return TlIsDbOpenBracket(code) || TlIsDbOpenQuote(code); }

bool TlDbMayNotStartLine(TlCode code) {
  return TlIsDbCloseBracket(code) || TlIsDbCloseQuote(code) || TlIsIdeographicStop(code);
}

bool TlIsDbOpenBracket(TlCode code) {
  return IsAmong(code, {0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173, 0x8175, 0x8177, 0x8179});
}

bool TlIsDbCloseBracket(TlCode code) {
  return IsAmong(code, {0x816A, 0x816C, 0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A});
}

bool TlIsDbOpenQuote(TlCode code) { return IsAmong(code, {0x8165, 0x8167}); }

bool TlIsDbCloseQuote(TlCode code) { return IsAmong(code, {0x8166, 0x8168}); }

bool TlIsDbQuote(TlCode code) { return TlIsDbOpenQuote(code) || TlIsDbCloseQuote(code); }

bool TlIsIdeographicStop(TlCode code) { return IsAmong(code, {0x8141, 0x8142}); }

bool TlIsHalfwidthStop(TlCode code) { return code == kHalfwidthFullStop || code == kHalfwidthComma; }

// Takes in the brackets, but neither the quotes nor the ideographic stops, which have tests of
// their own.
bool TlIsDbPunctuation(TlCode code) {
  return TlIsDbOpenBracket(code) || TlIsDbCloseBracket(code) ||
         IsAmong(code, {0x8146, 0x8147, 0x815B, 0x815C, 0x815D, 0x8160, 0x8163, 0x8164, 0x817C, 0x8181, 0x8183, 0x8184,
                        0x8185, 0x8186});
}

// TlMayNotStartLine does not consult this list; a caller that wants small kana kept off the start
// of a line has to ask here too.
bool TlIsSmallKana(TlCode code) {
  return IsAmong(code, {0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340,
                        0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396});
}

bool TlIsAlphaChar(TlCode code) { return IsCharAlphaA(static_cast<char>(code)); }

bool TlIsLowerChar(TlCode code) { return IsCharLowerA(static_cast<char>(code)); }

bool TlIsUpperChar(TlCode code) { return IsCharUpperA(static_cast<char>(code)); }

TlCode TlToLowerChar(TlCode code) { return Convert(code, CharLowerA); }

TlCode TlToUpperChar(TlCode code) { return Convert(code, CharUpperA); }

TlCode TlToggleCase(TlCode code) {
  // The two signs lie 32 apart, as a letter and its other case do: 215 + 32 = 247. Without this
  // line one would turn into the other.
  if (code == kMultiplicationSign || code == kDivisionSign) return code;
  if (kClasses[code].Has(Lower)) return code - kCaseDistance;
  if (kClasses[code].Has(Upper)) return code + kCaseDistance;
  return code;
}

// Enter and carriage return become the new-paragraph command and backspace a deletion. The codes
// listed before the default pass unchanged; any other below the space becomes a full stop.
TlCode TlGetControlCharGlyph(TlCode code) {
  constexpr TlCode kEnterKey = 3;
  switch (code) {
    case kEnterKey:
    case kTlCarriageReturn: return kTlNewParagraph;
    case '\b': return kTlDeleteBefore;
    case kTlTab:
    case kTlLineFeed:
    case kTlInlineObject:
    case kTlHiddenMark:
    case kTlParagraphMark:
    case kTlSoftHyphen: return code;
    default: return code < kTlSpace ? '.' : code;
  }
}

TlCode TlGetDrawCode(TlCode code) {
  // These are ranges, so they depend on the order of the code constants: a new code placed inside
  // one of them is drawn as a space.
  const bool blank = (code >= kTlMove && code <= kTlFrameBreak) || (code >= kTlEndLineCentred && code <= kTlFill) ||
                     (code >= kTlFigureSpace && code <= kTlEmSpace);
  if (blank) return kTlSpace;
  return code == kTlHardHyphen ? kTlHyphen : code;
}

}  // namespace vrt
