// The stored form of a unit: a short text of fields between "~", in which [] stands for one raw byte.
//
//   A41~name~numerator~denominator~abbreviation~sub-ratio~sub-abbreviation~[places + 1]~[flags]    a derived unit
//   B41~index~[places + 1]                                                                         a built-in one
//   name~numerator~abbreviation~sub-ratio~sub-abbreviation~[flags]                                 read only
//   index                                                                                          read only
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "units/units_record.h"

namespace vrt {

class CRecordStream;

// None only for an empty text; missing fields are empty or 0.
std::optional<UnitsRecord> ParseUnitsRecord(std::string_view text);
std::string WriteUnitsRecord(const UnitsRecord& units);

// A leaf of the tagged form, from its tag on, and a counted text of the compressed form. A failure leaves `units`
// alone.
[[nodiscard]] bool ReadUnitsRecordA(CRecordStream& stream, UnitsRecord& units);
[[nodiscard]] bool ReadUnitsRecordB(CRecordStream& stream, UnitsRecord& units);

// These fail on the library's own streams, which write nothing.
bool WriteUnitsRecordTagged(CRecordStream& stream, const UnitsRecord& units);
bool WriteUnitsRecordToStream(CRecordStream& stream, const UnitsRecord& units);

}  // namespace vrt
