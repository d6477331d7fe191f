// The table of the built-in units.
#include <iterator>
#include <numbers>

#include "units/units_record.h"

namespace vrt {
namespace {

// One row of the table. For a plain unit the quotient is units per drawing unit: 450 tenths of a
// degree times 1/10 is 45 degrees. For a derived unit it is units per `base` unit: minutes have
// 6/1 on centimetres, so 20 mm on the page, or 2 cm, show as 12 minutes.
struct UnitDescriptor {
  const char* name;
  const char* abbreviation;
  double numerator;
  double denominator;
  UnitIndex base;
  UnitFlags flags;
  uint8_t places;
  const char* sub_abbreviation = "";
  int32_t sub_ratio = 0;  // makes the unit compound
};

// Having no flag at all is what marks an angle, since ListKindOf tests for the missing Linear
// flag.
constexpr UnitFlags kAngle;
constexpr UnitFlags kLength = UnitFlag::Linear;
// Derived makes the conversion multiply by the ratio of the base unit. As Scaled is included,
// every derived row here ends its list label with kind 3.
constexpr UnitFlags kDerived = kLength | UnitFlag::Derived | UnitFlag::Scaled;

using enum UnitIndex;

// Files name a unit by its place here. Scaled distances and spans of time count per length on the page.
constexpr UnitDescriptor kUnits[] = {
    {"inches", "in", 1, 25400, Inches, kLength, 2},
    {"centimeters", "cm", 2.54, 25400, Centimetres, kLength, 2},
    {"millimeters", "mm", 25.4, 25400, Millimetres, kLength, 1},
    {"points", "p", 72, 25400, Points, kLength, 2},
    {"picas", "P", 6, 25400, Picas, kLength, 2},
    {"picas, points", "P", 6, 25400, PicasAndPoints, kLength, 0, "p", 12},
    {"cicero", "c", 1, 4511.04, Cicero, kLength, 2},
    {"didot", "d", 1, 375.92, Didot, kLength, 2},
    {"feet", "ft", 1, 304800, Feet, kLength, 3},
    {"yards", "yd", 1, 914400, Yards, kLength, 3},
    {"meters", "m", 0.0254, 25400, Metres, kLength, 3},
    {"degrees", "deg", 1, 10, Degrees, kAngle, 1},
    {"radians", "rad", 2 * std::numbers::pi, 3600, Radians, kAngle, 2},
    {"feet, inches", "ft", 1, 1, Feet, kDerived, 2, "in", 12},
    {"yards, feet", "yd", 1, 1, Yards, kDerived, 2, "ft", 3},
    {"miles", "mi", 1, 1760, Yards, kDerived, 3},
    {"miles (scaled)", "mi", 1, 1, Inches, kDerived, 2},
    {"kilometers", "km", 1, 1000, Metres, kDerived, 2},
    {"kilometers (scaled)", "km", 1, 1, Centimetres, kDerived, 2},
    {"seconds", "sec", 1, 1, Millimetres, kDerived, 2},
    {"minutes", "min", 6, 1, Centimetres, kDerived, 2},
    {"minutes, seconds", "min", 6, 1, Centimetres, kDerived, 2, "sec", 60},
    {"hours", "hr", 3.6, 1, Metres, kDerived, 2},
    {"hours, minutes", "hr", 3.6, 1, Metres, kDerived, 2, "min", 60},
    {"days", "dy", 86.4, 1, Metres, kDerived, 2},
    {"days, hours", "dy", 86.4, 1, Metres, kDerived, 2, "hr", 24},
    {"weeks", "wk", 604.8, 1, Metres, kDerived, 2},
    {"weeks, days", "wk", 604.8, 1, Metres, kDerived, 2, "dy", 7},
    {"month", "mo", 1, 1, Centimetres, kDerived, 2},
    {"year", "yr", 12, 1, Centimetres, kDerived, 2},
    {"year, month", "yr", 12, 1, Centimetres, kDerived, 2, "mo", 12},
    {"decade", "dec", 120, 1, Centimetres, kDerived, 2},
    {"decade, year", "dec", 120, 1, Centimetres, kDerived, 2, "yr", 10},
    {"century", "cent", 1200, 1, Centimetres, kDerived, 2},
    {"century, decade", "cent", 1200, 1, Centimetres, kDerived, 2, "dec", 10},
};
// This checks the number of rows, not their order. The first 13 rows must also stay in the order
// of UnitIndex, and new rows belong at the end, or stored indexes would name other units.
static_assert(std::size(kUnits) == kBuiltInUnitCount);

}  // namespace

// The index may come straight from a parsed text, so it is checked before it selects a row.
// Compound is not listed in the table but follows from a sub-ratio other than 0. Row 13, "feet,
// inches", gets the base bits 0x08 and the flags 0xF0, together 0xF8.
UnitsRecord LoadUnitDescriptor(UnitIndex index) {
  const bool known = ToNumber(index) >= 0 && ToNumber(index) < kBuiltInUnitCount;
  const UnitDescriptor& unit = kUnits[ToNumber(known ? index : Inches)];
  return {.name = unit.name,
          .numerator = unit.numerator,
          .denominator = unit.denominator,
          .abbreviation = unit.abbreviation,
          .sub_ratio = unit.sub_ratio,
          .sub_abbreviation = unit.sub_abbreviation,
          .places = unit.places,
          .flags = WithBaseUnit(unit.flags, unit.base).With(UnitFlag::Compound, unit.sub_ratio != 0)};
}

}  // namespace vrt
