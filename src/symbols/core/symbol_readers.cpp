/*
 * Reads single symbols and lists of them from the tagged and the positional form. The object
 * readers handle the record around a symbol and call back into the factories set by
 * SetSymbolFactories, so those must be set before any document is read. The list readers append
 * what they get and pass over references to nothing.
 */
#include "symbols/core/symbol_readers.h"

namespace vrt {
namespace {

constinit SymbolFactories factories;

bool ReadCountedSymbols(SymbolList& list, CRecordStream& stream) {
  uint32_t count = 0;
  if (!stream.ReadNumber(count)) return false;
  for (; count > 0; --count) {
    RefPtr<CSymbol> symbol;
    // A failure ends the list, but the symbols appended before it stay there.
    if (!ReadSymbol(stream, symbol)) return false;
    AppendSymbolRef(list, std::move(symbol));
  }
  return true;
}

}  // namespace

void SetSymbolFactories(const SymbolFactories& new_factories) { factories = new_factories; }

bool CreateSymbolFromTag(CRecordStream& stream, RefPtr<CSymbol>& out, ObjectUse use) {
  return ReadTaggedObject(stream, kTagSymbolObject, use, out, [&](const ObjectHeader& header) {
    // Without a factory the answer is null, the same as for a type that the factory does not make.
    return factories.tagged ? factories.tagged(stream, header) : nullptr;
  });
}

bool ReadSymbol(CRecordStream& stream, RefPtr<CSymbol>& out, ObjectUse use) {
  return ReadPositionalObject(stream, RecordKind::Symbol, use, OnBadBody::Drop, out, [&](uint8_t type) {
    return factories.positional ? factories.positional(stream, type) : nullptr;
  });
}

bool ReadChildSymbols(SymbolList& list, CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagChildSymbols), [&](RecordTag tag) {
    if (tag != kTagSymbolObject) return stream.SkipRecord(tag);
    RefPtr<CSymbol> symbol;
    if (!CreateSymbolFromTag(stream, symbol)) return false;
    AppendSymbolRef(list, std::move(symbol));
    return true;
  });
}

bool ReadSymbolListPositional(SymbolList& list, CRecordStream& stream) {
  if (stream.version() >= kStreamVersion500) return ReadCountedSymbols(list, stream);
  // Early versions wrap the list in a record of its own, where a length of 0 means no list and not
  // even a count follows.
  return stream.ReadRecord(RecordKind::SymbolPart,
                           [&](uint32_t length) { return length == 0 || ReadCountedSymbols(list, stream); });
}

}  // namespace vrt
