// The line composer: fits the characters of a paragraph into one line of a given room.
#pragma once

#include <cstdint>
#include <optional>

#include "textengine/line_geometry.h"
#include "textengine/rect.h"
#include "textengine/types.h"

namespace vrt {

// What a line needs to know of the paragraph's earlier lines. The default is for its first line.
struct TlLineStartState {
  int32_t first = 0;  // character
  int32_t number = 0;
  int32_t hyphenated_lines = 0;     // directly before this one
  std::optional<TlRect> initial;    // the box of an initial letter that lines still stand beside
  std::optional<int32_t> anchor_x;  // where an anchor has set the left margin
  const TlTextFrame* previous_frame = nullptr;
  int32_t previous_baseline = kTlUnsetBaseline;
};

struct TlComposedLine {
  // Puts the line on another baseline.
  void MoveTo(int32_t baseline);

  TlBreakKind kind = TlBreakKind::Word;
  TlLineGeometry geometry;
  TlLineStartState next;  // the line ends before `next.first`
  bool stalled = false;   // it holds nothing, and no later line of this width would hold anything
};

// Composes a line for the context's current frame. The paragraph must have a style and be measured. Where the indents
// leave no width the line stays empty; otherwise it takes at least one character or ends the paragraph.
TlComposedLine TlComposeLine(TlContext& context, TlParagraph& paragraph, const TlLineStartState& start,
                             const TlLineGeometry& room);

}  // namespace vrt
