// The stored blocks that hold an element's pen, line end, fill, shadow and font.
#pragma once

#include <cstdint>
#include <memory>

#include "base/handler_registry.h"
#include "symbols/core/saved_attributes.h"
#include "symbols/core/styled_element.h"

namespace vrt {

// The attributes that a reader asks for.
enum class AttributeRequest : uint32_t { Pen = 0x1, LineEnd = 0x2, Fill = 0x4, Shadow = 0x8, Font = 0x10, All = 0x1F };
void EnableFlags(AttributeRequest);

// The tagged form, after kTagAttributeBlock. Attributes that were not asked for are skipped.
[[nodiscard]] bool ReadAttributeRecords(CRecordStream& stream, StyleAttributes& out,
                                        Flags<AttributeRequest> request = AttributeRequest::All);
// Fails on the library's own streams, which write nothing.
bool WriteAttributeRecords(CRecordStream& stream, const BorrowedAttributes& attributes);

// The positional form, which cannot skip: the block must hold nothing that was not asked for.
[[nodiscard]] bool ReadStyleAttributes(CRecordStream& stream, StyleAttributes& out,
                                       Flags<AttributeRequest> request = AttributeRequest::All);

// The fill and the line end that hold symbols lie above this layer. In the tagged form a handler code names a reader
// of this type in the handler registry, which answers null when the read fails.
template <class Attribute>
using RegisteredAttributeReader = std::unique_ptr<Attribute>(CRecordStream& stream);

// For the positional form, start-up supplies their empty objects.
struct MotifFactories {
  std::unique_ptr<CFill> (*pattern_fill)() = nullptr;
  std::unique_ptr<CLineEnd> (*custom_line_end)() = nullptr;
};
void SetMotifFactories(const MotifFactories& factories);

// The stored word, as a field of CRecordStream::Read.
bool ReadField(CRecordStream& stream, AttributeMask& mask);

}  // namespace vrt
