// What the two ways of drawing rich text, in lines and on a path, share with the selection's highlight.
#pragma once

#include <optional>

#include "base/scope.h"
#include "render/state/render_state.h"
#include "text/fonts/string_output.h"
#include "textengine/types.h"

namespace vrt {

class CCharStyle;
class TextHost;
struct TextFrameBinding;

// Pushes the transform of the symbol that shows `frame` on the host's render state, unless the host works in that
// symbol's coordinates already.
class ScopedFrameTransform : Pinned {
 public:
  // Plain output stands under no symbol's transform, except while it is being collected.
  enum class When { UnlessPlainOutput, Always };

  ScopedFrameTransform(TextHost& host, const TlTextFrame* frame, When when = When::UnlessPlainOutput);

 private:
  std::optional<ScopedTransform> pushed_;
};

// Characters of one style, with an advance at the last byte of each.
struct RunText {
  std::string_view bytes;
  TextAdvances advances;
  const CCharStyle& style;
  FontRecord run_font;   // in the size that the style's position flags give
  FontRecord full_font;  // for the capitals among small ones
  IntPoint top_left;     // in the run font
  int32_t baseline;
  const TlTextFrame* frame;
};

// Draws the text with its underline in the host's render state, or hands it to the host's shape collector. Answers
// the bounds of the characters drawn; none when the last output failed.
std::optional<IntRect> OutputRunText(TextHost& host, const RunText& text);

// Empty bounds add nothing.
void AccumulateDrawnBounds(TextFrameBinding& binding, const IntRect& bounds);

}  // namespace vrt
