// What story flow and the line composer tell each other about one line. All of it is in line coordinates.
#pragma once

#include <cstdint>

#include "base/flags.h"
#include "textengine/line.h"
#include "textengine/rect.h"
#include "textengine/types.h"

namespace vrt {

// The available width of a line that may grow as long as it likes.
inline constexpr int32_t kTlUnboundedWidth = 0x7fffef8b;

enum class TlBreakKind : uint8_t {
  ParagraphEnd = 0,
  FrameBreak = 1,   // the text goes on in the next frame
  Hyphenation = 2,  // inside a word
  Word = 3,
  LineFeed = 4,
  AfterHyphen = 5,
};

// The reach of a style, or of all the styles of a line, around the baseline.
struct TlLineMetrics {
  int32_t left_extent = 0;
  int32_t ascent = 0;  // negative
  int32_t descent = 0;
  int32_t line_height = 0;
  TlStyle tallest_style = nullptr;
};

struct TlLineGeometry {
  // The room. The composer moves x to where the aligned text starts.
  int32_t x = 0;
  int32_t baseline = kTlUnsetBaseline;
  int32_t available_width = 0;
  bool aligned_later = false;  // the frame's size follows the text, so the line is set flush left for now
  TlLineMetrics metrics;       // of the first style; the composer adds the others

  // The composer's results.
  TlAlignment alignment = TlAlignment::Left;
  int32_t used_width = 0;
  int32_t letter_spacing = 0;
  TlRect box;
};

// The bits of a style's alignment word; its low four bits are the TlAlignment.
enum class TlParagraphModeBit : uint16_t {
  StartsAtMargin = 0x1,  // set in the codes of Left and Justify
  JustifiesLastLine = 0x10,
  HangsLeading = 0x100,
  HangsTrailing = 0x200,
};
void EnableFlags(TlParagraphModeBit);
inline constexpr uint16_t kTlAlignmentBits = 0xF;

// A style's alignment word, taken apart.
struct TlParagraphMode {
  TlParagraphMode() = default;
  explicit TlParagraphMode(uint16_t word) : alignment(static_cast<TlAlignment>(word & kTlAlignmentBits)) {
    const auto bits = Flags<TlParagraphModeBit>::FromBits(word);
    starts_at_margin = bits.Has(TlParagraphModeBit::StartsAtMargin);
    justifies_last_line = bits.Has(TlParagraphModeBit::JustifiesLastLine);
    hangs_leading = bits.Has(TlParagraphModeBit::HangsLeading);
    hangs_trailing = bits.Has(TlParagraphModeBit::HangsTrailing);
  }

  TlAlignment alignment = TlAlignment::Left;
  bool starts_at_margin = true;  // left or justified: only then are there a first-line indent and an initial letter
  bool justifies_last_line = false;
  bool hangs_leading = false;
  bool hangs_trailing = false;
};

}  // namespace vrt
