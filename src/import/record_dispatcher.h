// The record loop of a legacy import: hands each record to the handler of its opcode.
#pragma once

#include <cstdint>
#include <span>

#include "base/handler_registry.h"
#include "base/shared_object.h"

namespace vrt {

class CDrawingDocument;
class CSymbol;
struct CLegacyImporter;

// Makes a symbol, in drawing units, of the data of an embedded object; may answer null.
inline constexpr HandlerId<RefPtr<CSymbol>(std::span<const uint8_t> data, CDrawingDocument& document,
                                           double unit_factor)>
    LegacyEmbeddedObjectHandlerId{0x27};

// Reads the open input of a bound importer to its end. False when the input fails or holds a second version header; a
// record that fails clears the importer's OK flag, and the rest is skipped.
[[nodiscard]] bool ReadLegacyRecords(CLegacyImporter& importer);

}  // namespace vrt
