// The composer's second step: chooses among the places where a scanned line could end.
#pragma once

#include "textengine/line_scanner.h"

namespace vrt {

// Splits the word that crosses the limit where that is allowed or must be, and ends the scanner's line at the best
// place. Unless the text is at its end, the line gets at least one character.
void TlChooseLineEnd(TlLineScanner& scanner, bool justified, bool may_hyphenate);

}  // namespace vrt
