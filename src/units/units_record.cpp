/*
 * Converts between drawing units and a unit of measure, and builds the texts that show the
 * results. All conversions go through UnitsPerMicrometre, which follows a derived unit to its
 * base. Compound values are split after the conversion and joined before the way back. The
 * editor's steps and tolerances are small amounts of the unit converted back into drawing units.
 */
#include "units/units_record.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "geometry/angles.h"
#include "units/unit_text.h"

namespace vrt {
namespace {

constexpr int kConversionPlaces = 4;

// The number that ends a list label.
enum class UnitListKind : int32_t { Angle = 0, Length = 1, Derived = 2, Scaled = 3 };

UnitListKind ListKindOf(UnitFlags flags) {
  if (!flags.Has(UnitFlag::Linear)) return UnitListKind::Angle;
  if (!flags.Has(UnitFlag::Derived)) return UnitListKind::Length;
  return flags.Has(UnitFlag::Scaled) ? UnitListKind::Scaled : UnitListKind::Derived;
}

std::string FormatRounded(double value, int32_t places) {
  if (places == 0) {
    const int32_t whole = RoundToInt32(value);
    return FormatUnitText("%li", &whole);
  }
  const double rounded = RoundToPlaces(value, places);
  // The format is itself formatted first: 3 places give "%.3d", which then takes the rounded
  // double.
  return FormatUnitText(FormatUnitText("%%.%id", &places).c_str(), &rounded);
}

}  // namespace

double RoundToPlaces(double value, int places) {
  const double scale = std::pow(10.0, std::max(places, 0));
  // Adding a half with the sign of the value before truncating rounds halves outward: -1.25 to one
  // place becomes -12.5, then -13, then -1.3.
  const double whole = std::trunc(value * scale + (value > 0 ? 0.5 : -0.5));
  if (!std::isfinite(whole)) return value;
  return whole == 0 ? 0 : whole / scale;  // never a negative zero
}

CompoundValue SplitIntoSubUnits(double value, int32_t sub_ratio) {
  // Both parts keep the sign: -1.5 with a ratio of 12 gives -1 and -6.
  return {TruncateToInt32(value), (value - std::trunc(value)) * sub_ratio};
}

UnitsRecord MakeCustomUnit(UnitsRecord unit, UnitIndex base) {
  unit.flags = WithBaseUnit(unit.flags | UnitFlag::Derived, base);
  return unit;
}

double UnitsRecord::UnitsPerMicrometre() const {
  const double ratio = numerator / denominator;
  // The base may be one of the derived rows 13 to 15, but those rest on plain feet or yards, so
  // the recursion ends.
  return IsDerived() ? ratio * LoadUnitDescriptor(base()).UnitsPerMicrometre() : ratio;
}

double UnitsRecord::ToUnits(int32_t micrometres) const {
  return RoundToPlaces(micrometres * UnitsPerMicrometre(), kConversionPlaces);
}

CompoundValue UnitsRecord::SplitCompoundValue(int32_t micrometres) const {
  return SplitIntoSubUnits(ToUnits(micrometres), sub_ratio);
}

int32_t UnitsRecord::FromUnits(double value) const {
  return RoundToInt32(std::clamp<double>(value, INT32_MIN, INT32_MAX) / UnitsPerMicrometre());
}

int32_t UnitsRecord::FromCompoundUnits(double whole, double minor) const {
  // A record read from a file can have the Compound flag with a sub-ratio of 0, hence the second
  // test.
  return FromUnits(IsCompound() && sub_ratio != 0 ? whole + minor / sub_ratio : whole);
}

std::string UnitsRecord::FormatWithPlaces(double value) const { return FormatRounded(value, places); }

std::string UnitsRecord::FormatNumberWithUnits(int32_t micrometres, FractionMode mode) const {
  if (IsCompound()) {
    const CompoundValue value = SplitCompoundValue(micrometres);
    const std::string minor = FormatRounded(value.minor, mode == FractionMode::Whole ? 0 : places);
    return FormatUnitText("%li %s %s %s", &value.whole, abbreviation.c_str(), minor.c_str(), sub_abbreviation.c_str());
  }
  const std::string number = FormatWithPlaces(ToUnits(micrometres));
  return Is(UnitIndex::Degrees) ? number : FormatUnitText("%s %s", number.c_str(), abbreviation.c_str());
}

std::string UnitsRecord::GetUnitListLabel() const {
  const std::string abbreviations = IsCompound() ? abbreviation + "," + sub_abbreviation : abbreviation;
  const int32_t kind = ToNumber(ListKindOf(flags));
  return FormatUnitText("%s (%s),%i", name.c_str(), abbreviations.c_str(), &kind);
}

std::string_view GetNameOfUnitListLabel(std::string_view label) {
  // The last bracket counts, because a name may contain one: "miles (scaled) (mi),3" gives "miles
  // (scaled)". The space before the bracket is dropped as well.
  const size_t bracket = label.rfind('(');
  return label.substr(0, bracket == std::string_view::npos || bracket == 0 ? 0 : bracket - 1);
}

int32_t GetKindOfUnitListLabel(std::string_view label) {
  // Compound abbreviations contain a comma too, as in "feet, inches (ft,in),3", so the kind
  // follows the last one.
  const size_t comma = label.rfind(',');
  return comma == std::string_view::npos ? 0 : ParseIntegerText(label.substr(comma + 1));
}

int32_t UnitsRecord::GetNudgeStep() const {
  if (IsCompound()) return FromCompoundUnits(0, 1);
  if (flags.Has(UnitFlag::Linear)) return FromUnits(Is(UnitIndex::Points) ? 0.5 : 0.1);
  // For radians, 0.02 comes to 11 tenths of a degree.
  return FromUnits(Is(UnitIndex::Degrees) ? 1 : 0.02);
}

int32_t UnitsRecord::GetSnapTolerance() const {
  if (IsCompound()) return FromCompoundUnits(0, 1) - 1;
  // One drawing unit less than a hundredth of the unit, so 253 micrometres for inches.
  return Is(UnitIndex::Degrees) ? 0 : FromUnits(0.01) - 1;
}

int32_t UnitsRecord::WrapAngleTenths(int32_t angle) const {
  // The remainder of a negative angle is negative, so a full turn is added before the second one:
  // -10 becomes 3590.
  const int32_t wrapped = (angle % kFullTurn + kFullTurn) % kFullTurn;
  // Radians have a tolerance of 5, so 3596 goes to 0 while 3595 stays.
  return wrapped > int64_t{kFullTurn} - GetSnapTolerance() ? 0 : wrapped;
}

int32_t UnitsRecord::GetRulerDivisions() const {
  if (IsCompound()) return sub_ratio;
  // A derived unit that is not compound takes the divisions of its base, so miles get those of
  // yards.
  switch (base()) {
    case UnitIndex::Inches: return 16;
    case UnitIndex::Feet: return 12;
    case UnitIndex::Yards: return 18;
    default: return 10;
  }
}

}  // namespace vrt
