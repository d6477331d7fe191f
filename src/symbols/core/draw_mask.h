// The two words that decide how an element's style combines with its container's.
#pragma once

#include <cstdint>

#include "base/flags.h"

namespace vrt {

// What a container hands down to everything that it draws or measures.
enum class DrawMask : uint32_t {
  PenColours = 0x1,  // the element's pen takes the colours of the current one
  PlainPen = 0x2,    // a fill pen becomes a colour pen
  KeepPen = 0x3,     // the current pen stays
  KeepLineEnd = 0x4,
  KeepShadow = 0x8,
  FillColours = 0x10,  // the element's fill takes the colours of the current one
  PlainFill = 0x20,    // the fill becomes a solid one
  KeepFill = 0x30,     // the current fill stays
  KeepFont = 0x40,
  KeepAttributes = 0x7F,

  TextFrames = 0x80,  // an outline in place of the content
  BlackText = 0x100,
  Reserved = 0x200,       // handed down, but of no effect
  DraftReserved = 0x400,  // handed down by a draft, but of no effect
  SkipMarkedLayers = 0x800,
  BitmapFrames = 0x1000,
  ObjectFrames = 0x2000,
  Hidden = 0x4000,    // hidden elements are drawn too
  TopFirst = 0x8000,  // lists are walked from their end

  // Fills of that kind become solid fills of their first colour.
  SolidBitmapFills = 0x10000,
  SolidGradientFills = 0x20000,
  SolidHatchFills = 0x40000,
  SolidPatternFills = 0x80000,
};
void EnableFlags(DrawMask);
using DrawFlags = Flags<DrawMask>;

// An element's answer to the attribute bits of the draw mask. An own bit ignores what the container asks; a force bit
// asks it of the element's contents.
class AttributeMask {
 public:
  constexpr AttributeMask() = default;
  constexpr AttributeMask(DrawFlags own, DrawFlags forced)
      : word_(own.bits() << kOwnShift | forced.bits() << kForceShift) {}
  static constexpr AttributeMask FromWord(uint32_t word) {
    AttributeMask mask;
    mask.word_ = word;
    return mask;
  }

  constexpr uint32_t word() const { return word_; }
  constexpr DrawFlags own() const { return DrawFlags::FromBits(word_ >> kOwnShift) & DrawMask::KeepAttributes; }
  constexpr DrawFlags forced() const { return DrawFlags::FromBits(word_ >> kForceShift) & DrawMask::KeepAttributes; }

  // Takes the own and force bits of `attributes` from `source`.
  constexpr void Take(DrawFlags attributes, AttributeMask source) {
    TakeBits(AttributeMask(attributes, attributes), source);
  }
  // Takes only the own bits.
  constexpr void TakeOwn(DrawFlags attributes, AttributeMask source) {
    TakeBits(AttributeMask(attributes, {}), source);
  }

  friend constexpr bool operator==(AttributeMask, AttributeMask) = default;

 private:
  static constexpr int kOwnShift = 16;
  static constexpr int kForceShift = 24;

  constexpr void TakeBits(AttributeMask taken, AttributeMask source) {
    word_ = (word_ & ~taken.word_) | (source.word_ & taken.word_);
  }

  uint32_t word_ = 0;
};

}  // namespace vrt
