// Showing the host each word of a text, and replacing those that it wants changed.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "textengine/position.h"
#include "textengine/status.h"

namespace vrt {

struct TlWordAnswer {
  std::optional<std::vector<TlCode>> replacement;  // none keeps the word
  bool stop = false;
};
// A word is a run of two or more letters. The callback must not change the text itself.
using TlWordCallback = std::function<TlWordAnswer(std::span<const TlCode> word)>;

// Both lay the story out afterwards, and give WalkStopped when the callback ended the walk.
TlStatus TlWalkParagraphWords(TlContext& context, TlParagraph* list, const TlWordCallback& callback);
// The selection's later end follows the replacements. NotFound for a selection that is not valid.
TlStatus TlWalkSelectionWords(TlContext& context, TlSelection& selection, const TlWordCallback& callback);

}  // namespace vrt
