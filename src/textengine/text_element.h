// One character of a paragraph, and the codes that mean more to the engine than a glyph.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace vrt {

// Below 256 a byte of the style's character set; a double-byte character has its lead byte in the low 8 bits.
using TlCode = uint16_t;

inline constexpr TlCode kTlEndOfText = 0;

// Edit commands; they are carried out, not stored.
inline constexpr TlCode kTlCaretLeft = 1;
inline constexpr TlCode kTlCaretRight = 2;
inline constexpr TlCode kTlCaretUp = 3;
inline constexpr TlCode kTlCaretDown = 4;
inline constexpr TlCode kTlNewParagraph = 5;
inline constexpr TlCode kTlDeleteBefore = 6;
inline constexpr TlCode kTlDeleteAfter = 12;
inline constexpr TlCode kTlSoftHyphen = 27;  // marks the character before it

inline constexpr TlCode kTlAnchor = 7;
inline constexpr TlCode kTlMove = 8;  // in glyph runs: advances without drawing
inline constexpr TlCode kTlTab = 9;
inline constexpr TlCode kTlLineFeed = 10;
inline constexpr TlCode kTlFrameBreak = 11;
inline constexpr TlCode kTlCarriageReturn = 13;
inline constexpr TlCode kTlInlineObject = 14;
inline constexpr TlCode kTlFloatingObject = 15;
inline constexpr TlCode kTlHiddenMark = 16;
inline constexpr TlCode kTlParagraphMark = 18;  // ends a paragraph in text exchanged with the host
inline constexpr TlCode kTlEndLineCentred = 19;
inline constexpr TlCode kTlEndLineLeft = 20;
inline constexpr TlCode kTlEndLineRight = 21;
inline constexpr TlCode kTlEndLineJustified = 22;
inline constexpr TlCode kTlFixedAdvance = 23;  // its value is a distance
inline constexpr TlCode kTlField = 24;         // its value is a distance per thousand units of font size
inline constexpr TlCode kTlFill = 25;
inline constexpr TlCode kTlHardHyphen = 26;
inline constexpr TlCode kTlFigureSpace = 28;
inline constexpr TlCode kTlThinSpace = 29;
inline constexpr TlCode kTlEnSpace = 30;
inline constexpr TlCode kTlEmSpace = 31;
inline constexpr TlCode kTlSpace = 32;
inline constexpr TlCode kTlHyphen = 45;
inline constexpr TlCode kTlFirstDoubleByte = 256;

enum class TlElementFlag : uint16_t {
  SoftBreak = 1,        // the line was hyphenated after it, at a soft hyphen; with the next flag, at a forced break
  DictionaryBreak = 2,  // the same at a point that the host named
  SoftHyphen = 4,       // the word may be hyphenated after it
  Adjusted = 16,        // its value is not its natural advance
  Initial = 32,         // drawn as an initial letter
  EndsLine = 64,
};
void EnableFlags(TlElementFlag);
using TlElementFlags = Flags<TlElementFlag>;

// What the composer has noted about an element's value; measuring it again clears these.
inline constexpr TlElementFlags kTlComposerFlags =
    TlElementFlag::SoftBreak | TlElementFlag::DictionaryBreak | TlElementFlag::Adjusted | TlElementFlag::Initial;

struct TlTextElement {
  TlCode code = kTlEndOfText;
  TlElementFlags flags;
  int32_t value = 0;  // the advance
};

}  // namespace vrt
