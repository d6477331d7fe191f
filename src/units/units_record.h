// A unit of measure: how drawing units convert into it, and how a measurement in it is shown.
// Drawing units are micrometres, or tenths of a degree for a unit of angle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/flags.h"

namespace vrt {

// The built-in units that are known by name; there are kBuiltInUnitCount in all. Only the first 16 can be a base.
enum class UnitIndex : int32_t {
  Inches = 0,
  Centimetres = 1,
  Millimetres = 2,
  Points = 3,
  Picas = 4,
  PicasAndPoints = 5,
  Cicero = 6,
  Didot = 7,
  Feet = 8,
  Yards = 9,
  Metres = 10,
  Degrees = 11,
  Radians = 12,
};
inline constexpr int32_t kBuiltInUnitCount = 35;

enum class UnitFlag : uint8_t {
  BaseBits = 0x0F,  // a UnitIndex; the unit's own, unless it is derived
  Compound = 0x10,  // shown as whole units and sub-units
  Linear = 0x20,    // not an angle
  Derived = 0x40,   // the ratio counts units per base unit
  Scaled = 0x80,    // only tells in the list label
};
void EnableFlags(UnitFlag);
using UnitFlags = Flags<UnitFlag>;

constexpr UnitFlags WithBaseUnit(UnitFlags flags, UnitIndex base) {
  const auto base_bits = UnitFlags::FromBits(static_cast<uint8_t>(base)) & UnitFlag::BaseBits;
  return flags.Without(UnitFlag::BaseBits) | base_bits;
}

struct CompoundValue {
  int32_t whole = 0;  // truncated toward zero
  double minor = 0;   // the rest, in sub-units
};
CompoundValue SplitIntoSubUnits(double value, int32_t sub_ratio);

// How the sub-units of a compound unit are shown.
enum class FractionMode { Whole, WithPlaces };

struct UnitsRecord {
  UnitIndex base() const { return static_cast<UnitIndex>((flags & UnitFlag::BaseBits).bits()); }
  bool IsCompound() const { return flags.Has(UnitFlag::Compound); }
  bool IsDerived() const { return flags.Has(UnitFlag::Derived); }
  // Whether this is that very unit, and not one derived from it.
  bool Is(UnitIndex unit) const { return !IsDerived() && base() == unit; }

  // --- Conversions. Whole numbers stop at the ends of the 32-bit range. ---

  double UnitsPerMicrometre() const;
  // Rounded to four places.
  double ToUnits(int32_t micrometres) const;
  CompoundValue SplitCompoundValue(int32_t micrometres) const;
  int32_t FromUnits(double value) const;
  int32_t FromCompoundUnits(double whole, double minor) const;

  // --- Text ---

  std::string FormatWithPlaces(double value) const;
  // Sub-units that round up to a whole unit are not carried: "4 ft 12 in".
  std::string FormatNumberWithUnits(int32_t micrometres, FractionMode mode) const;
  // "name (abbreviation),kind", for a list to choose from.
  std::string GetUnitListLabel() const;

  // --- For an editor; lengths and angles in drawing units ---

  int32_t GetNudgeStep() const;
  int32_t GetSnapTolerance() const;
  // Into 0..3599, and to 0 from within the snap tolerance of a full turn.
  int32_t WrapAngleTenths(int32_t angle) const;
  int32_t GetRulerDivisions() const;

  friend bool operator==(const UnitsRecord&, const UnitsRecord&) = default;

  std::string name{};
  // Their quotient is the units per drawing unit or, for a derived unit, per base unit.
  double numerator = 0;
  double denominator = 0;
  std::string abbreviation{};
  int32_t sub_ratio = 0;  // sub-units per unit
  std::string sub_abbreviation{};
  uint8_t places = 2;
  UnitFlags flags{};
};

// An index that names no built-in unit gives inches.
UnitsRecord LoadUnitDescriptor(UnitIndex index);
// `unit`, made a unit that is derived from `base`.
UnitsRecord MakeCustomUnit(UnitsRecord unit, UnitIndex base);

// These take a list label apart again.
std::string_view GetNameOfUnitListLabel(std::string_view label);
int32_t GetKindOfUnitListLabel(std::string_view label);

// Halves go away from zero.
double RoundToPlaces(double value, int places);

}  // namespace vrt
