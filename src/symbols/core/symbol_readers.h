// Makes symbols, and lists of them, from their stored forms.
#pragma once

#include <cstdint>

#include "symbols/core/attribute_blocks.h"
#include "symbols/core/object_records.h"
#include "symbols/core/symbol_list.h"

namespace vrt {

// The symbol classes lie above this layer; start-up tells it how to make their empty objects. Null means none.
struct SymbolFactories {
  RefPtr<CSymbol> (*tagged)(CRecordStream& stream, const ObjectHeader& header) = nullptr;
  RefPtr<CSymbol> (*positional)(CRecordStream& stream, uint8_t record_type) = nullptr;
};
void SetSymbolFactories(const SymbolFactories& factories);

// One symbol record: after kTagSymbolObject, and in the compressed form. Either may succeed without a symbol.
[[nodiscard]] bool CreateSymbolFromTag(CRecordStream& stream, RefPtr<CSymbol>& out, ObjectUse use = ObjectUse::Part);
[[nodiscard]] bool ReadSymbol(CRecordStream& stream, RefPtr<CSymbol>& out, ObjectUse use = ObjectUse::Part);

// These append to the list: after kTagChildSymbols, and in the compressed form.
inline constexpr RecordTag kTagChildSymbols = 0x80000046;
[[nodiscard]] bool ReadChildSymbols(SymbolList& list, CRecordStream& stream);
[[nodiscard]] bool ReadSymbolListPositional(SymbolList& list, CRecordStream& stream);

// The usual ReadTagged of a symbol class: hands each record inside its part to `read_record(tag)`.
template <class ReadRecord>
bool ReadTaggedSymbolBody(CRecordStream& stream, CSymbol& symbol, RecordTag class_tag, ReadRecord read_record) {
  return ReadTaggedObjectBody(stream, symbol, kTagSymbolObject, class_tag,
                              [&] { return stream.ReadGroup(EndTagOf(class_tag), read_record); });
}

}  // namespace vrt
