/*
 * Writes a measured length in the unit that its code selects. The length is converted to page
 * inches or centimetres, multiplied by the drawing's scale, and put into the format for that code.
 * The last code bypasses the table and shows a plain coordinate count.
 */
#include "units/measurement_format.h"

#include <iterator>

#include "base/checked.h"
#include "units/unit_text.h"
#include "units/units_record.h"

namespace vrt {
namespace {

// In these formats "%.2d" takes a double and "%li" an int32_t, unlike in printf.
struct ValueFormat {
  const char* format;
  int32_t sub_ratio = 0;  // with one, the format takes whole units and sub-units
};

// By code, from 1.
constexpr ValueFormat kValueFormats[] = {
    {"%.2d'"},
    {"%li' %.2d\"", 12},
    {"%.2d\""},
    {"%.2d cm"},
    {"%.2d ft"},
    {"%li ft %.2d in", 12},
    {"%.2d in"},
    {"%.2d km"},
    {"%.2d m"},
    {"%.2d mi"},
    {"%.2d mm"},
    {"%.2d yd"},
    {"%li yd %.2d ft", 3},
    {"%.2d"},
    {"%.2d days"},
    {"%.2d hr"},
    {"%li hr %.2d min", 60},
    {"%.2d min"},
    {"%li min %.2d sec", 60},
    {"%.2d mo"},
    {"%.2d sec"},
    {"%.2d wk"},
    {"%li wk %.2d days", 7},
    {"%.2d yr"},
    {"%li yr %.2d mo", 12},
    {"%.2d picas"},
    {"%.2d points"},
};
constexpr int32_t kCoordinatesCode = 28;
static_assert(std::size(kValueFormats) == kCoordinatesCode - 1);

std::optional<std::string> FormatCoordinates(const Measurement& measurement) {
  if (measurement.divisor == 0) return std::nullopt;
  // Two 32-bit factors can exceed 32 bits, so the product is formed in 64.
  const int64_t product = int64_t{measurement.micrometres} * measurement.multiplier;
  const int32_t count = TruncateToInt32(static_cast<double>(product) / measurement.divisor);
  return FormatUnitText("%li", &count);
}

}  // namespace

std::optional<std::string> FormatMeasurement(const Measurement& measurement) {
  if (measurement.code < 1 || measurement.code > kCoordinatesCode) return std::nullopt;
  if (measurement.code == kCoordinatesCode) return FormatCoordinates(measurement);

  const auto [format, sub_ratio] = kValueFormats[measurement.code - 1];
  const UnitsRecord page_unit = LoadUnitDescriptor(measurement.metric ? UnitIndex::Centimetres : UnitIndex::Inches);
  const double value = page_unit.ToUnits(measurement.micrometres) * measurement.multiplier;
  if (sub_ratio == 0) return FormatUnitText(format, &value);
  // Code 2 with 38100 micrometres and a multiplier of 1 gives 1.5 inches on the page, which splits
  // at 12 into 1' and 6".
  const CompoundValue parts = SplitIntoSubUnits(value, sub_ratio);
  return FormatUnitText(format, &parts.whole, &parts.minor);
}

}  // namespace vrt
