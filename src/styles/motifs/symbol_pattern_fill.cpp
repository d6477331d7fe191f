/*
 * Loads, compares and copies the pattern fill's data: its settings, two colours and a motif
 * centred on the origin. A fill can be stored in two forms. Read takes tagged records in whatever
 * order they come, while ReadPositional expects one fixed sequence without tags. Both share
 * ReadMeasures and SetOptions and write straight into the members, so a failed read can leave the
 * fill partly changed. CreateSymbolPatternFill drops such a fill and returns null.
 */
#include "styles/motifs/symbol_pattern_fill.h"

#include "styles/colour/colour_io.h"
#include "symbols/core/property_values.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPatternParameters = 197;
constexpr RecordTag kTagPatternColours = 0x800000c4;
// Fourteen values of 16 bits: recolour, options and layout, then the eight measures, then pivot,
// alternation and mirror.
constexpr uint32_t kPatternParametersSize = 28;

// The two forms store these bits in opposite order.
enum class TaggedOption : uint16_t { Background = 0x1, Anchored = 0x2 };
enum class PositionalOption : uint8_t { Anchored = 0x1, Background = 0x2 };

// Scales are unsigned, while spacing, stagger and offset may be negative: the bits 0xFFCE read as
// a scale of 65486 but a spacing of -50.
bool ReadMeasures(CRecordStream& stream, PatternSettings& s) {
  return stream.Read(As<uint16_t>(s.scale.x), As<uint16_t>(s.scale.y), As<int16_t>(s.spacing.x),
                     As<int16_t>(s.spacing.y), As<int16_t>(s.stagger), As<int16_t>(s.offset.x), As<int16_t>(s.offset.y),
                     s.angle);
}

// Both enums use the same enumerator names, so one template serves them. A stored 1 turns on the
// background in the tagged form and anchoring in the positional one.
template <class Option>
void SetOptions(PatternSettings& settings, Flags<Option> options) {
  settings.has_background = options.Has(Option::Background);
  settings.anchored = options.Has(Option::Anchored);
}

bool ReadTaggedSettings(CRecordStream& stream, PatternSettings& s) {
  Flags<TaggedOption> options;
  if (!stream.Read(s.recolour, options, s.layout)) return false;
  SetOptions(s, options);
  return ReadMeasures(stream, s) && stream.Read(s.pivot, s.alternation, s.mirror);
}

bool ReadPositionalSettings(CRecordStream& stream, PatternSettings& s) {
  Flags<PositionalOption> options;
  uint8_t recolour = 0;
  uint8_t mirror = 0;
  // Here the choices take one byte each and all precede the measures. The flags go through plain
  // bytes because their own type is 16 bits wide.
  if (!stream.Read(options, recolour, As<uint8_t>(s.layout), As<uint8_t>(s.pivot), As<uint8_t>(s.alternation),
                   mirror)) {
    return false;
  }
  SetOptions(s, options);
  s.recolour = Flags<PatternRecolour>::FromBits(recolour);
  s.mirror = Flags<PatternMirror>::FromBits(mirror);
  return ReadMeasures(stream, s);
}

}  // namespace

void CSymbolPatternFill::SetPatternFillSymbol(CSymbol* symbol) {
  const IntPoint centre = symbol ? symbol->GetSymbolBounds(DrawMask::KeepFill).Centre() : IntPoint{};
  motif_ = Motif(symbol);
  // Bounds with their centre at (2000, 500) move by (-2000, -500). The move is made on the fill's
  // own motif, not on the caller's symbol.
  if (centre != IntPoint{}) motif_->Move(-centre);
}

bool CSymbolPatternFill::SetColour(const ColourValue& colour) {
  foreground_ = colour;
  return true;
}

bool CSymbolPatternFill::SetSecondColour(const ColourValue& colour) {
  background_ = colour;
  return true;
}

std::unique_ptr<CFill> CSymbolPatternFill::Clone() const { return std::make_unique<CSymbolPatternFill>(*this); }

bool CSymbolPatternFill::IsEqual(const CFill& other) const {
  // The type has to match before the cast below is valid.
  if (other.type() != type() || other.rule() != rule()) return false;
  const auto& pattern = static_cast<const CSymbolPatternFill&>(other);
  return settings == pattern.settings && ColoursEqual(background_, pattern.background_) &&
         ColoursEqual(foreground_, pattern.foreground_) && motif_ == pattern.motif_;
}

bool CSymbolPatternFill::Read(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagRegisteredAttribute), [&](RecordTag tag) {
    switch (tag) {
      case kTagPatternParameters:
        return stream.ReadLeafWith(kPatternParametersSize, [&] { return ReadTaggedSettings(stream, settings); });
      case kTagPatternColours: return ReadColours(stream);
      case kTagSymbolObject: return motif_.ReadTagged(stream);
      // Unknown records are passed over without failing the read, and a part whose record is
      // absent keeps its present value.
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CSymbolPatternFill::ReadColours(CRecordStream& stream) {
  ColourValue* const colours[] = {&foreground_, &background_};
  size_t count = 0;
  return stream.ReadGroup(EndTagOf(kTagPatternColours), [&](RecordTag tag) {
    // The first colour is the foreground and the second the background; further ones are skipped.
    // The count is tested before it is used as an index.
    if (tag != kTagColourValue || count == std::size(colours)) return stream.SkipRecord(tag);
    return ReadPropertyValue(stream, *colours[count++]);
  });
}

bool CSymbolPatternFill::ReadPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    // The fill type was fixed at construction, so the stored one is read just to step past it. The
    // chain stops at the first part that fails.
    return stream.Read(Unused<FillType>()) && ReadPositionalSettings(stream, settings) &&
           ReadColourPositional(foreground_, stream) && ReadColourPositional(background_, stream) &&
           motif_.ReadPositional(stream);
  });
}

std::unique_ptr<CFill> CreateSymbolPatternFill(CRecordStream& stream) {
  auto fill = std::make_unique<CSymbolPatternFill>();
  return fill->Read(stream) ? std::move(fill) : nullptr;
}

}  // namespace vrt
