/*
 * Keeps the contents of records without interpreting them as shapes: one symbol as a parameter
 * list, the other as raw bytes.
 */
#include "symbols/shapes/data_symbols.h"

#include "streams/record_stream.h"

namespace vrt {

RefPtr<CSymbol> CParameterListSymbol::MakeCopy() const { return MakeRef<CParameterListSymbol>(*this); }

bool CParameterListSymbol::ReadTagged(CRecordStream& stream) {
  // The symbol passes itself as the owner, so that references to the record's id can lead to it.
  return ReadParameterListTagged(parameters_, stream, this);
}

bool CParameterListSymbol::ReadPositional(CRecordStream& stream, uint32_t) {
  return ReadParameterList(parameters_, stream);
}

RefPtr<CSymbol> CPlaceholderSymbol::MakeCopy() const { return MakeRef<CPlaceholderSymbol>(*this); }

bool CPlaceholderSymbol::ReadPositional(CRecordStream& stream, uint32_t byte_count) {
  return stream.ReadArray(byte_count, bytes_);
}

}  // namespace vrt
