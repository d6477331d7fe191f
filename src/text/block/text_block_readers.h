// Makes text blocks from their stored forms.
#pragma once

#include "streams/record_stream.h"
#include "text/block/text_block.h"

namespace vrt {

// One text-block record, with its object id: after kTagTextBlockObject, and in the compressed form. A reference that
// names no text block succeeds with null.
[[nodiscard]] bool ReadTaggedTextBlock(CRecordStream& stream, RefPtr<CTextBlock>& out);
[[nodiscard]] bool ReadPositionalTextBlock(CRecordStream& stream, RefPtr<CTextBlock>& out);

}  // namespace vrt
