// The two stored forms of a font record, the fifth of a symbol's attributes.
#pragma once

#include <cstdint>
#include <memory>

#include "render/device/font_record.h"

namespace vrt {

class CRecordStream;

// Reads over `font`, whose underline style stays. A face that begins with '@' loses it and makes the font vertical.
bool ReadTaggedFontRecord(FontRecord& font, CRecordStream& stream);
// Starts from the stock system font. A face is cut to 31 characters.
bool ReadPositionalFontRecord(CRecordStream& stream, std::unique_ptr<FontRecord>& out);

constexpr uint32_t GetFontRecordStreamSize() { return 49; }
// Drawings are never saved.
inline bool WriteFontRecord(const FontRecord&, CRecordStream&) { return false; }

}  // namespace vrt
