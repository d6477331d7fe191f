// Reads a parameter list from the compressed form, where each item is stored as its kind and its value.
#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/geometry_readers.h"
#include "symbols/outlines/parameter_list.h"

namespace vrt {
namespace {

// The kind goes into the item first and then picks the alternative of the value to emplace, so
// that the stream reads straight into its storage. A number that matches no case leaves the switch
// and fails the read.
bool ReadParameter(CRecordStream& stream, Parameter& item) {
  if (!stream.Read(AsNumber(item.kind))) return false;
  switch (item.kind) {
    case ParameterKind::BeginTag:
    case ParameterKind::EndTag:
    case ParameterKind::ObjectId:
    case ParameterKind::BackReference:
    case ParameterKind::LeafTag:
    case ParameterKind::Word: return stream.Read(item.value.emplace<uint32_t>());
    case ParameterKind::LeafData:
    case ParameterKind::FixedBlock: return stream.ReadCountedArray(item.value.emplace<ParameterBlock>());
    case ParameterKind::Geometry: return ReadGeometry(stream, item.value.emplace<RefPtr<CGeometry>>());
    case ParameterKind::Symbol: {
      RefPtr<CSymbol>& symbol = item.value.emplace<RefPtr<CSymbol>>();
      // A null symbol fails the list even when its read reported success, so a Symbol item in a
      // list that was read holds an object.
      return ReadSymbol(stream, symbol) && symbol;
    }
    case ParameterKind::NestedList:
      return stream.ReadNested([&] { return ReadParameterList(item.value.emplace<CParameterList>(), stream); });
  }
  return false;
}

}  // namespace

bool ReadParameterList(CParameterList& list, CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    uint32_t element_count = 0;  // kinds and values are counted apart
    // The stored count takes in a kind and a value for each item, hence the halving: a count of 6
    // makes three items. An odd count is rounded down.
    return stream.Read(list.list_value, AsNumber(element_count)) &&
           stream.ReadArray(element_count / 2, list.items,
                            [&](Parameter& item) { return ReadParameter(stream, item); });
  });
}

}  // namespace vrt
