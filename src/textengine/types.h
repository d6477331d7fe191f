// The host's values as the text engine holds them, and the names of the engine's records.
#pragma once

#include <cstdint>
#include <limits>

namespace vrt {

struct TlContext;
struct TlLine;
struct TlParagraph;
struct TlTextFrame;

// Base of the host's character styles. The engine compares and hands back style pointers, and never owns one.
struct TlHostStyle {};
using TlStyle = TlHostStyle*;

using TlHostId = void*;          // the host's name for a text frame
using TlHostData = const void*;  // what the host wants back with a frame's highlight and glyph runs
using TlFontData = const void*;  // the host's font of a style

// Offsets that stand for the two ends of any paragraph.
inline constexpr int32_t kTlParagraphStart = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kTlParagraphEnd = std::numeric_limits<int32_t>::max();

// The coordinate of something that is not laid out, and the baseline of a line that opens its frame.
inline constexpr int32_t kTlNoCoordinate = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kTlUnsetBaseline = kTlNoCoordinate + 1;

}  // namespace vrt
