// Character classes: words, breaks, case, the Japanese line-breaking rules, and what stands for a control code.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "textengine/text_element.h"

namespace vrt {

enum class TlCharFlag : uint16_t {
  Ascii = 0x0001,
  Break = 0x0002,
  Punctuation = 0x0004,
  Digit = 0x0008,
  Letter = 0x0010,
  Grave = 0x0020,
  Symbol = 0x0040,
  Lower = 0x0080,
  Upper = 0x0100,
  MayNotEndLine = 0x0400,
  MayNotStartLine = 0x0800,
  Bracket = 0x1000,
  JoinsWords = 0x2000,
  HiddenMark = 0x4000,
};
void EnableFlags(TlCharFlag);
using TlCharFlags = Flags<TlCharFlag>;

// The classes of a single-byte code; a double-byte code has none.
TlCharFlags TlGetCharFlags(TlCode code);

inline bool TlIsBreakChar(TlCode code) { return TlGetCharFlags(code).Has(TlCharFlag::Break); }
inline bool TlIsPunctuationChar(TlCode code) { return TlGetCharFlags(code).Has(TlCharFlag::Punctuation); }
inline bool TlIsBracketChar(TlCode code) { return TlGetCharFlags(code).Has(TlCharFlag::Bracket); }
inline bool TlIsAsciiNonBracket(TlCode code) { return code < 128 && !TlIsBracketChar(code); }
inline bool TlIsValueChar(TlCode code) { return code == kTlFixedAdvance || code == kTlField; }
inline bool TlIsSlashChar(TlCode code) { return code == '/'; }
inline bool TlIsEditingCode(TlCode code) { return code < kTlCaretLeft || code > kTlCaretDown; }
inline uint8_t TlIdentityChar(uint8_t byte) { return byte; }
// A letter, a digit, a field or a double-byte character.
bool TlIsWordChar(TlCode code);
// A letter, digit, punctuation mark, symbol, grave accent, hidden mark or double-byte character.
bool TlIsGraphicChar(TlCode code);

// Shift-JIS. All take codes as paragraphs store them, lead byte low.
bool TlMayNotEndLine(TlCode code);
bool TlMayNotStartLine(TlCode code);
bool TlDbMayNotEndLine(TlCode code);
bool TlDbMayNotStartLine(TlCode code);
bool TlIsDbOpenBracket(TlCode code);
bool TlIsDbCloseBracket(TlCode code);
bool TlIsDbOpenQuote(TlCode code);
bool TlIsDbCloseQuote(TlCode code);
bool TlIsDbQuote(TlCode code);
bool TlIsIdeographicStop(TlCode code);
bool TlIsHalfwidthStop(TlCode code);
bool TlIsDbPunctuation(TlCode code);
bool TlIsSmallKana(TlCode code);

// The system's tests and conversions, on the low byte of the code.
bool TlIsAlphaChar(TlCode code);
bool TlIsLowerChar(TlCode code);
bool TlIsUpperChar(TlCode code);
TlCode TlToLowerChar(TlCode code);
TlCode TlToUpperChar(TlCode code);

// The other case in Latin-1, whatever the system's code page.
TlCode TlToggleCase(TlCode code);

// The code or edit command that a typed or imported character stands for.
TlCode TlGetControlCharGlyph(TlCode code);
// The character that is drawn for a code.
TlCode TlGetDrawCode(TlCode code);

}  // namespace vrt
