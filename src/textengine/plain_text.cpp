/*
 * Converts between paragraphs and plain bytes, where codes of two bytes have their lead byte in
 * the low half. Reading builds a chain of paragraphs code by code and leaves them unmeasured;
 * writing goes through AppendParagraphText, either paragraph by paragraph to a stream or as one
 * block of host memory. Styles are not written: the caller's style applies to all text read.
 */
#include "textengine/plain_text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/story.h"

namespace vrt {
namespace {

constexpr size_t kParagraphEndSize = 2;

// Codes below the space are left out, apart from tabs and line feeds. The low byte goes first, so
// 0xA082 becomes 0x82 0xA0, which ReadCode puts together again.
void AppendParagraphText(const TlParagraph& paragraph, bool with_end, std::vector<uint8_t>& bytes) {
  for (const TlTextElement& element : paragraph.characters()) {
    const TlCode code = element.code;
    if (code < kTlSpace && code != kTlTab && code != kTlLineFeed) continue;
    bytes.push_back(static_cast<uint8_t>(code));
    if (code >= kTlFirstDoubleByte) bytes.push_back(static_cast<uint8_t>(code >> 8));
  }
  if (with_end) bytes.insert(bytes.end(), {'\r', '\n'});
}

std::optional<TlCode> ReadCode(TlHost& host, const TlStreamReader& read, bool double_byte) {
  uint8_t first = 0, second = 0;
  if (read({&first, 1}) != 1) return std::nullopt;
  // A lead byte at the very end of the stream is dropped, as its second byte is missing.
  if (double_byte && host.IsDbcsLeadByte(first) && read({&second, 1}) != 1) return std::nullopt;
  return static_cast<TlCode>(first | second << 8);
}

// Fills an empty paragraph; true when another one follows it.
bool TlReadParagraphText(TlHost& host, TlParagraph& paragraph, const TlStreamReader& read) {
  const TlStyle style = TlGetParagraphEndStyle(paragraph);
  // Without a style the host cannot be asked, so each byte is read as a character.
  const bool double_byte = style && host.IsStyleDbcs(style);
  TlCode stored = kTlEndOfText;
  while (const std::optional<TlCode> code = ReadCode(host, read, double_byte)) {
    // Text that ends with a paragraph mark therefore leaves an empty last paragraph.
    if (*code == kTlParagraphMark) return true;
    if (*code < kTlFirstDoubleByte && TlGetCharFlags(*code).empty()) continue;
    // A row of hyphens shrinks to one, even where skipped codes stood between them: "a--b" is read
    // as "a-b".
    if (*code == kTlHyphen && stored == kTlHyphen) continue;
    stored = *code;
    paragraph.text.insert(paragraph.text.end() - 1, TlTextElement{.code = stored});
  }
  return false;
}

}  // namespace

// The last paragraph gets a line end too. When a write falls short, the paragraphs before it have
// already gone out.
TlStatus TlWritePlainText(const TlParagraph* list, const TlStreamWriter& write) {
  std::vector<uint8_t> bytes;
  for (; list; list = list->next) {
    bytes.clear();
    AppendParagraphText(*list, true, bytes);
    if (write(bytes) != bytes.size()) return TlStatus::StreamFailed;
  }
  return TlStatus::Ok;
}

// Returns a paragraph even when the stream is empty.
TlParagraph& TlReadPlainText(TlContext& context, const TlStreamReader& read, TlStyle style) {
  TlParagraph& first = TlNewParagraph(context, style, nullptr, 0);
  for (TlParagraph* last = &first; TlReadParagraphText(context.host, *last, read);) {
    last = &TlNewParagraph(context, style, last, last->number + 1);
  }
  return first;
}

TlParagraph& TlImportStringText(TlContext& context, std::string_view text) {
  // Only the part before the first zero byte is read.
  text = text.substr(0, text.find('\0'));
  return TlReadPlainText(context, TlMemoryReader({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
}

TlStatus TlAppendParagraphsText(TlContext& context, TlParagraph* story, const TlStreamReader& read, TlStyle style) {
  // Checked first, so that nothing is read from the stream without a story to receive it.
  if (!story) return TlStatus::BadArgument;
  TlJoinStories(*story, TlReadPlainText(context, read, style));
  return TlStatus::Ok;
}

TlStatus TlExportPlainText(const TlParagraph* list, TlHostMemoryInterface& memory) {
  std::vector<uint8_t> bytes;
  // Starts at 1 for the closing zero. A single paragraph "ab" counts 1 + 2 + 2 = 5, though its
  // bytes are only 3, since no line end follows the last paragraph.
  size_t size = 1;
  for (; list; list = list->next) {
    size += list->characters().size() + kParagraphEndSize;
    AppendParagraphText(*list, list->next != nullptr, bytes);
  }
  bytes.push_back(0);

  // Double-byte characters can make the text longer than its count of characters.
  if (const TlStatus status = memory.Resize(std::max(size, bytes.size())); status != TlStatus::Ok) return status;
  const std::span<uint8_t> block = memory.Lock();
  // A block that is too small receives nothing, but it is still unlocked before the failure is
  // returned.
  const bool fits = block.size() >= bytes.size();
  if (fits) std::ranges::copy(bytes, block.begin());
  memory.Unlock();
  return fits ? TlStatus::Ok : TlStatus::NoMemory;
}

}  // namespace vrt
