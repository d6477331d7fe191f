// The hatch fill as a value, and its stored forms. Its painting is in hatch_painting.cpp.
#include "styles/fills/hatch_fill.h"

#include <algorithm>

#include "streams/record_stream.h"
#include "styles/colour/colour_io.h"

namespace vrt {
namespace {

// Bit 0x2 has opposite meanings in the two forms: set, it turns following the symbol off here and
// on in the positional form.
enum class TaggedOption : uint16_t { Opaque = 0x1, IgnoresSymbol = 0x2 };
enum class PositionalOption : uint8_t { Opaque = 0x1, FollowsSymbol = 0x2 };

}  // namespace

// Copies the entries; the options keep their defaults.
CHatchFill::CHatchFill(std::span<const HatchEntry> entries, const ColourValue& line_colour,
                       const ColourValue& background_colour)
    : CFill(FillType::Hatch),
      entries_(entries.begin(), entries.end()),
      line_colour_(line_colour),
      background_colour_(background_colour) {}

HatchKind CHatchFill::GetHatchFillKind() const {
  // If no two neighbours differ, all kinds are equal. Cross, Cross, Vertical has a differing pair
  // and so counts as Custom.
  const bool mixed = std::ranges::adjacent_find(entries_, std::not_equal_to(), &HatchEntry::kind) != entries_.end();
  // The test for no entries comes first, since front() needs one.
  return entries_.empty() || mixed ? HatchKind::Custom : entries_.front().kind;
}

bool CHatchFill::SetHatchFillKind(HatchKind kind) {
  if (kind == HatchKind::Custom) return false;
  entries_ = {{.kind = kind}};
  return true;
}

void CHatchFill::SetHatchEntries(std::span<const HatchEntry> entries) {
  // A new vector is built before the old one goes, so the span may come from this fill's own
  // GetHatchEntries.
  entries_ = std::vector<HatchEntry>(entries.begin(), entries.end());
}

std::unique_ptr<CFill> CHatchFill::Clone() const { return std::make_unique<CHatchFill>(*this); }

bool CHatchFill::IsEqual(const CFill& other) const {
  if (!CFill::IsEqual(other)) return false;
  const CHatchFill& hatch = *AsHatchFill(other);
  return ColoursEqual(line_colour_, hatch.line_colour_) && ColoursEqual(background_colour_, hatch.background_colour_) &&
         options_ == hatch.options_ && entries_ == hatch.entries_;
}

std::optional<HatchBrush> CHatchFill::GetHatchBrush() const {
  // Mixed or absent entries give the number of Custom, 6, which is beyond GDI's six styles.
  return HatchBrush{ToNumber(GetHatchFillKind()), options_.opaque, line_colour_, background_colour_};
}

bool CHatchFill::SetColour(const ColourValue& colour) {
  line_colour_ = colour;
  return true;
}

bool CHatchFill::SetSecondColour(const ColourValue& colour) {
  background_colour_ = colour;
  return true;
}

uint32_t CHatchFill::GetStreamSize() const {
  // The count, the flags and the two scales take 2 bytes each, the default width 4.
  constexpr uint32_t kScalarBytes = 12;
  // Four 16-bit fields, 2 bytes of angle and 4 of spacing. Two entries thus add 28 bytes to the 12
  // above.
  constexpr uint32_t kEntryBytes = 14;
  return CFill::GetStreamSize() + kScalarBytes + kEntryBytes * static_cast<uint32_t>(entries_.size()) +
         GetColourStreamSize(line_colour_) + GetColourStreamSize(background_colour_);
}

// Entries and colours are read in place, so a failure may leave them changed; the options are
// gathered apart and assigned once all has been read.
bool CHatchFill::Read(CRecordStream& stream) {
  const auto read_entry = [&](HatchEntry& entry) {
    return stream.Read(As<uint16_t>(entry.kind), entry.angle, entry.spacing, As<uint16_t>(entry.width),
                       As<uint16_t>(entry.offset), As<uint16_t>(entry.dash_index));
  };
  uint16_t count = 0;
  Flags<TaggedOption> flags;
  HatchOptions options;
  if (!CFill::Read(stream) || !stream.Read(count) || !stream.ReadArray(count, entries_, read_entry) ||
      !ReadColour(line_colour_, stream) || !ReadColour(background_colour_, stream) ||
      !stream.Read(flags, As<uint16_t>(options.spacing_scale), As<uint16_t>(options.width_scale),
                   options.default_width)) {
    return false;
  }
  options.opaque = flags.Has(TaggedOption::Opaque);
  options.follows_symbol = !flags.Has(TaggedOption::IgnoresSymbol);
  options_ = options;
  return true;
}

bool CHatchFill::ReadPositional(CRecordStream& stream) {
  Flags<PositionalOption> flags;
  // The scales are stored in 16 bits but held in 32, so they are read here and widened below.
  uint16_t spacing_scale = 0;
  uint16_t width_scale = 0;
  uint32_t count = 0;
  if (!CFill::ReadPositional(stream) || !stream.Read(flags, spacing_scale, width_scale, options_.default_width) ||
      !ReadColourPositional(line_colour_, stream) || !ReadColourPositional(background_colour_, stream) ||
      !stream.ReadNumber(count)) {
    return false;
  }
  options_.opaque = flags.Has(PositionalOption::Opaque);
  options_.follows_symbol = flags.Has(PositionalOption::FollowsSymbol);
  options_.spacing_scale = spacing_scale;
  options_.width_scale = width_scale;
  // The entries come last, so the options and colours are already replaced if this fails. The kind
  // and the dash index take one byte each here, and the order of fields differs from the tagged
  // form.
  return stream.ReadArray(count, entries_, [&](HatchEntry& entry) {
    return stream.Read(As<uint8_t>(entry.kind), As<uint8_t>(entry.dash_index), As<uint16_t>(entry.width),
                       As<uint16_t>(entry.offset), entry.angle, entry.spacing);
  });
}

}  // namespace vrt
