// Text without styles, to and from a stream, a string or a block of the host's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "textengine/status.h"
#include "textengine/stream.h"
#include "textengine/types.h"

namespace vrt {

// Writes each paragraph and a CR LF after it. Control codes other than tab and line feed are left out.
TlStatus TlWritePlainText(const TlParagraph* list, const TlStreamWriter& write);

// A new list of at least one paragraph. kTlParagraphMark separates paragraphs; codes without a class and repeated
// hyphens are dropped.
TlParagraph& TlReadPlainText(TlContext& context, const TlStreamReader& read, TlStyle style = nullptr);
// The same from a string, up to its first zero byte.
TlParagraph& TlImportStringText(TlContext& context, std::string_view text);
// The same behind the last paragraph of `story`; BadArgument when that is null.
TlStatus TlAppendParagraphsText(TlContext& context, TlParagraph* story, const TlStreamReader& read, TlStyle style);

// A block of memory that belongs to the host.
class TlHostMemoryInterface {
 public:
  virtual ~TlHostMemoryInterface() = default;
  virtual TlStatus Resize(size_t size) = 0;
  virtual std::span<uint8_t> Lock() = 0;  // empty when there is no block
  virtual void Unlock() = 0;
};

// Fills the block with the text, CR LF between paragraphs, and a zero byte.
TlStatus TlExportPlainText(const TlParagraph* list, TlHostMemoryInterface& memory);

}  // namespace vrt
