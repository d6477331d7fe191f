/*
 * Converts unit records to and from their "~"-separated text and moves that text through record
 * streams. ParseUnitsRecord chooses a parser by the first field, and each parser takes fields from
 * the front of a shrinking view, so its calls must follow the stored order. WriteUnitsRecord
 * produces the short form for built-in units and the full form for derived ones. The two stream
 * formats differ only in how they frame the same text.
 */
#include "units/units_io.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "base/number_text.h"
#include "streams/record_stream.h"
#include "units/unit_text.h"

namespace vrt {
namespace {

constexpr RecordTag kTagUnits = 0xb0;
constexpr char kSeparator = '~';
constexpr char kFullForm[] = "A41";
constexpr char kBuiltInForm[] = "B41";

// Empty, and nothing is taken, when no separator is left.
std::string_view TakeField(std::string_view& rest) {
  const size_t end = rest.find(kSeparator);
  if (end == std::string_view::npos) return {};
  // From "A41~mile~1" this returns "A41" and leaves "mile~1". The last field has no separator
  // after it, so callers read it from what is left.
  return std::exchange(rest, rest.substr(end + 1)).substr(0, end);
}

uint8_t FirstByte(std::string_view field) { return field.empty() ? 0 : static_cast<uint8_t>(field.front()); }

// The byte holds the places plus one: a byte of 3 means 2 places.
uint8_t ParsePlaces(std::string_view field) { return static_cast<uint8_t>(FirstByte(field) - 1); }

// Never 0, so that no conversion divides by it.
double ParseRatioTerm(std::string_view field) {
  const double term = ParseNumberText(field);
  return std::abs(term) <= DBL_EPSILON ? 1 : term;
}

UnitsRecord ParseIndex(std::string_view field) {
  // Text without a number reads as 0, which is inches, and LoadUnitDescriptor also turns an index
  // out of range into inches.
  return LoadUnitDescriptor(static_cast<UnitIndex>(ParseIntegerText(field)));
}

void TakeAbbreviations(std::string_view& rest, UnitsRecord& units) {
  units.abbreviation = TakeField(rest);
  units.sub_ratio = ParseIntegerText(TakeField(rest));
  units.sub_abbreviation = TakeField(rest);
}

UnitsRecord ParseFullForm(std::string_view rest) {
  UnitsRecord units;
  units.name = TakeField(rest);
  units.numerator = ParseRatioTerm(TakeField(rest));
  units.denominator = ParseRatioTerm(TakeField(rest));
  TakeAbbreviations(rest, units);
  units.places = ParsePlaces(TakeField(rest));
  // Read from the remainder and not with TakeField, which would find no separator and return
  // nothing.
  units.flags = UnitFlags::FromBits(FirstByte(rest));
  return units;
}

UnitsRecord ParseBuiltInForm(std::string_view rest) {
  UnitsRecord units = ParseIndex(TakeField(rest));
  units.places = ParsePlaces(rest);
  return units;
}

UnitsRecord ParseHeadlessForm(std::string_view name, std::string_view rest) {
  UnitsRecord units{.name = std::string(name), .numerator = ParseRatioTerm(TakeField(rest)), .denominator = 1};
  TakeAbbreviations(rest, units);
  // This form stores no places, so the record keeps its default of 2.
  units.flags = UnitFlags::FromBits(FirstByte(rest)).Without(UnitFlag::Scaled);
  return units;
}

// With a point, whatever the user's decimal character is.
std::string FormatRatioTerm(double term) {
  std::string text = FormatUnitText("%.16d", &term);
  // Keeps the stored text independent of the user's decimal character, so that it reads the same
  // under another setting.
  std::ranges::replace(text, CachedDecimalChar(), '.');
  return text;
}

bool ParseInto(UnitsRecord& units, std::string_view text) {
  std::optional<UnitsRecord> parsed = ParseUnitsRecord(text);
  // Assigned only after parsing succeeded, which is how a failed read leaves the caller's record
  // as it was.
  if (parsed) units = std::move(*parsed);
  return parsed.has_value();
}

bool WriteText(CRecordStream& stream, std::string_view text) {
  return stream.Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace

std::optional<UnitsRecord> ParseUnitsRecord(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.find(kSeparator) == std::string_view::npos) return ParseIndex(text);
  const std::string_view head = TakeField(text);
  if (head == kFullForm) return ParseFullForm(text);
  if (head == kBuiltInForm) return ParseBuiltInForm(text);
  return ParseHeadlessForm(head, text);
}

std::string WriteUnitsRecord(const UnitsRecord& units) {
  // Without the added one, 0 places would be a null byte and end the string early.
  const char places[] = {static_cast<char>(units.places + 1), '\0'};
  if (!units.IsDerived()) {
    const int32_t index = ToNumber(units.base());
    // Only the index and the places are stored; name, ratio and flags come from the built-in table
    // when it is read. Degrees with 1 place become "B41~11~" and a byte of 2.
    return FormatUnitText("%s~%i~%s", kBuiltInForm, &index, places);
  }
  // This byte cannot be null either, since a derived unit has at least the Derived bit set.
  const char flags[] = {static_cast<char>(units.flags.bits()), '\0'};
  return FormatUnitText("%s~%s~%s~%s~%s~%i~%s~%s~%s", kFullForm, units.name.c_str(),
                        FormatRatioTerm(units.numerator).c_str(), FormatRatioTerm(units.denominator).c_str(),
                        units.abbreviation.c_str(), &units.sub_ratio, units.sub_abbreviation.c_str(), places, flags);
}

bool ReadUnitsRecordA(CRecordStream& stream, UnitsRecord& units) {
  RecordTag tag = 0;
  std::string text;
  return stream.ReadRecordTag(tag) && tag == kTagUnits && stream.ReadTextLeaf(text) && ParseInto(units, text);
}

bool ReadUnitsRecordB(CRecordStream& stream, UnitsRecord& units) {
  std::string text;
  return stream.ReadCountedText(text) && ParseInto(units, text);
}

bool WriteUnitsRecordTagged(CRecordStream& stream, const UnitsRecord& units) {
  const std::string text = WriteUnitsRecord(units);
  // The size counts the bytes of the text alone, and no terminator is written.
  return stream.WriteWord(kTagUnits) && stream.WriteWord(static_cast<uint32_t>(text.size())) && WriteText(stream, text);
}

bool WriteUnitsRecordToStream(CRecordStream& stream, const UnitsRecord& units) {
  const std::string text = WriteUnitsRecord(units);
  return stream.WriteNumber(static_cast<uint32_t>(text.size())) && WriteText(stream, text);
}

}  // namespace vrt
