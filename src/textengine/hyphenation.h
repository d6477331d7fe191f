// The places where a word may be hyphenated.
#pragma once

#include <cstdint>
#include <vector>

#include "textengine/paragraph.h"

namespace vrt {

inline constexpr TlElementFlags kTlForcedBreakMarks =
    TlElementFlags(TlElementFlag::SoftBreak) | TlElementFlag::DictionaryBreak;

struct TlHyphenPoint {
  int32_t index = 0;     // the line would end before this character
  TlElementFlags marks;  // for the character before it
};

// The points, in order, of the first word in [start, end): its soft hyphens if it has any, else those that the host
// names. None unless hyphenation is on in the current style.
std::vector<TlHyphenPoint> TlFindHyphenPoints(TlContext& context, const TlParagraph& paragraph, int32_t start,
                                              int32_t end);

}  // namespace vrt
