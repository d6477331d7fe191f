// The image of a record that no class understands: its tags, ids, data and objects in their stored order.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "symbols/outlines/geometry.h"

namespace vrt {

// The numbers are those of the compressed form.
enum class ParameterKind : uint32_t {
  BeginTag = 0,
  EndTag = 1,
  ObjectId = 2,
  BackReference = 3,  // a ParameterReference from the tagged form, a number from the compressed one
  LeafTag = 4,
  LeafData = 5,  // a ParameterBlock
  Geometry = 6,
  Symbol = 7,
  NestedList = 8,
  Word = 9,
  FixedBlock = 10,  // a ParameterBlock
};

struct Parameter;

// A copy shares the geometries and symbols, and has its own blocks and nested lists.
struct CParameterList {
  uint32_t list_value = 0;  // the tag that opened the record, or the first word of a positional list
  std::vector<Parameter> items;
};

using ParameterBlock = std::vector<uint8_t>;
// Only tells objects apart: it keeps none alive, and must not be followed.
using ParameterReference = const void*;

struct Parameter {
  ParameterKind kind;
  std::variant<uint32_t, ParameterReference, ParameterBlock, RefPtr<CGeometry>, RefPtr<CSymbol>, CParameterList> value;
};

// These append the record that the tag `list.list_value` has opened, and keep what they read before a failure.
// `owner` is entered under the record's object id, and may be null.
[[nodiscard]] bool ReadParameterListTagged(CParameterList& list, CRecordStream& stream, CSharedObject* owner);
// Also knows the irregular records of embedded objects and 3D scenes.
[[nodiscard]] bool ReadParameterListExtended(CParameterList& list, CRecordStream& stream, CSharedObject* owner);

// The compressed form; it replaces the list.
[[nodiscard]] bool ReadParameterList(CParameterList& list, CRecordStream& stream);

}  // namespace vrt
