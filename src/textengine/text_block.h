// A story's text as bytes with style runs, the form in which the host fills and reads it.
#pragma once

#include <string>

#include "textengine/run_list.h"
#include "textengine/types.h"

namespace vrt {

// A double-byte character is two bytes, lead byte first; kTlParagraphMark ends a paragraph, and kTlSoftHyphen marks the
// character before it. The first run holds from the first byte on, whatever its position.
struct TlTextBlock {
  std::string text;
  TlRunList runs;  // positions count bytes
};

// Every paragraph is closed by a paragraph mark, the last one too.
TlTextBlock TlGetStoryText(const TlParagraph* list);
// A new list of at least one paragraph; `style` is for a paragraph that no byte gives one.
TlParagraph& TlBlockToParagraphs(TlContext& context, const TlTextBlock& block, TlStyle style);
// Refills the story, whose first paragraph stays its head; empty paragraphs at the end are dropped. No layout is done.
void TlReplaceTextFromBlock(TlContext& context, TlParagraph& story, const TlTextBlock& block);

}  // namespace vrt
