// Reads the records that hold the content of a legacy text block.
#pragma once

#include <optional>

#include "import/legacy_text_data.h"

namespace vrt {

class LegacyRecordReader;

// From the pending text-block record on: its entries, their streams, the extension and the objects in the text. None
// when they do not agree. `depth` is that of the text element.
std::optional<TextBlockData> ReadTextBlockData(LegacyRecordReader& reader, int depth);

}  // namespace vrt
