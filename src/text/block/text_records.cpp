/*
 * Reads paragraph and character-position records in two stored forms. The tagged form is a group
 * whose members are told apart by their tags, with unknown ones skipped; the positional form has a
 * fixed order, with presence flags in front that say which optional parts follow. Both write
 * straight into the record as they go. Embedded symbols of either form pass through KeepGroup, and
 * a font is taken from a temporary attribute set by copy.
 */
#include "text/block/text_records.h"

#include <algorithm>
#include <tuple>

#include "symbols/core/symbol_readers.h"
#include "text/block/text_record_tags.h"

namespace vrt {
namespace {

// Of the tab stops that a tagged record announces and does not give; a few bytes could otherwise claim 400 KB.
constexpr size_t kMaxMissingTabStops = 256;

// Bits at the head of the positional forms; each announces an optional part behind the fixed
// fields.
enum class ParagraphPresence : uint8_t { ParagraphValue = 1, Symbol = 2 };
enum class PositionPresence : uint8_t { Font = 1 };

bool ReadTaggedParagraphFields(CRecordStream& stream, ParagraphRecord& record, size_t& tab_stop_count) {
  int16_t count = 0;
  // The order is that of the stored bytes. Eight 32-bit and four 16-bit values make up the 40
  // bytes that ReadTagged asks for; the narrow ones are widened into their fields.
  if (!stream.Read(As<int16_t>(record.embedded_value_a), record.embedded_value_b, record.embedded_code,
                   record.left_indent, record.line_spacing, record.right_indent, record.space_after,
                   record.space_before, record.first_line_indent, As<int16_t>(record.alignment),
                   As<int16_t>(record.first_line_count), count)) {
    return false;
  }
  // A negative count is taken as no tab stops, which also keeps the conversion to size_t from
  // giving a huge number.
  tab_stop_count = std::max<int16_t>(count, 0);
  record.tab_stops.clear();
  return true;
}

bool ReadTaggedTabStop(CRecordStream& stream, TabStop& stop) {
  return stream.ReadGroup(EndTagOf(kTagTabStop), [&](RecordTag tag) {
    // The 8 bytes are a 32-bit position and two 16-bit values.
    return tag == kTagTabStopFields
               ? stream.ReadLeaf(8, stop.position, As<int16_t>(stop.kind), As<int16_t>(stop.leader))
               : stream.SkipRecord(tag);
  });
}

// Fills the next stop, if the record has announced one more.
bool ReadNextTabStop(CRecordStream& stream, std::vector<TabStop>& stops, size_t count) {
  TabStop stop;
  // The limit is tested first, so a stop beyond the announced number is skipped without being
  // decoded.
  if (stops.size() >= count || !ReadTaggedTabStop(stream, stop)) return stream.SkipRecord(kTagTabStop);
  stops.push_back(stop);
  return true;
}

// A missing symbol or one of another type changes nothing. A group is copied, so the record does
// not share it with the reader.
void KeepGroup(const RefPtr<CSymbol>& symbol, EmbeddedSymbol& target) {
  if (symbol && symbol->type() == SymbolType::Group) target = EmbeddedSymbol(symbol.get());
}

}  // namespace

bool ReadTaggedEmbeddedSymbol(CRecordStream& stream, EmbeddedSymbol& target) {
  RefPtr<CSymbol> symbol;
  if (!CreateSymbolFromTag(stream, symbol)) return false;
  KeepGroup(symbol, target);
  // Success means that the symbol could be read, not that it was kept; a symbol other than a group
  // must not fail the whole record.
  return true;
}

bool ReadPositionalEmbeddedSymbol(CRecordStream& stream, EmbeddedSymbol& target) {
  RefPtr<CSymbol> symbol;
  if (!ReadSymbol(stream, symbol)) return false;
  KeepGroup(symbol, target);
  return true;
}

bool ParagraphRecord::IsEqual(const ParagraphRecord& other) const {
  const auto compared = [](const ParagraphRecord& r) {
    return std::tie(r.left_indent, r.right_indent, r.alignment, r.space_before, r.space_after, r.line_spacing,
                    r.first_line_indent);
  };
  return compared(*this) == compared(other);
}

bool ParagraphRecord::ReadTagged(CRecordStream& stream) {
  // Starts at the present number, so a stop that comes before the fields is skipped, and a record
  // without fields keeps the stops it had.
  size_t tab_stop_count = tab_stops.size();
  const bool was_read = stream.ReadGroup(EndTagOf(kTagParagraphRecord), [&](RecordTag tag) {
    switch (tag) {
      case kTagParagraphFields:
        return stream.ReadLeafWith(40, [&] { return ReadTaggedParagraphFields(stream, *this, tab_stop_count); });
      case kTagParagraphValue: return stream.ReadLeaf(4, paragraph_value);
      case kTagTabStop: return ReadNextTabStop(stream, tab_stops, tab_stop_count);
      case kTagSymbolObject: return ReadTaggedEmbeddedSymbol(stream, embedded_symbol);
      default: return stream.SkipRecord(tag);
    }
  });
  // Stops that were announced but not given are default ones.
  tab_stops.resize(std::min(tab_stop_count, tab_stops.size() + kMaxMissingTabStops));
  // A symbol without a code would have no character to stand under in the text, so it becomes a
  // floating one.
  if (was_read && embedded_symbol && embedded_code == EmbeddedObjectCode::None) {
    embedded_code = EmbeddedObjectCode::Floating;
  }
  return was_read;
}

bool ParagraphRecord::ReadPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::Text, [&] {
    Flags<ParagraphPresence> present;
    uint16_t tab_stop_count = 0;
    // The chain stops at the first failure, and its order is the stored order: fixed fields,
    // paragraph value, symbol, tab stops.
    return stream.Read(present, As<uint8_t>(alignment), As<uint16_t>(embedded_value_a), As<uint16_t>(first_line_count),
                       tab_stop_count, embedded_value_b, embedded_code, line_spacing, left_indent, right_indent,
                       space_after, space_before, first_line_indent) &&
           (!present.Has(ParagraphPresence::ParagraphValue) || stream.Read(paragraph_value)) &&
           (!present.Has(ParagraphPresence::Symbol) || ReadPositionalEmbeddedSymbol(stream, embedded_symbol)) &&
           stream.ReadArray(tab_stop_count, tab_stops, [&](TabStop& stop) {
             return stream.Read(As<uint16_t>(stop.kind), As<uint16_t>(stop.leader), stop.position);
           });
  });
}

bool CharPositionRecord::IsEqual(const CharPositionRecord& other) const {
  const auto compared = [](const CharPositionRecord& r) {
    return std::tie(r.flags, r.value_a, r.value_b, r.space_width, r.baseline_shift, r.rise_kind);
  };
  return this == &other || (compared(*this) == compared(other) && !font && !other.font);
}

bool CharPositionRecord::ReadTagged(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagCharPositionRecord), [&](RecordTag tag) {
    if (tag == kTagCharPositionFields) {
      // The 19 bytes are one of flags, four 32-bit values and a 16-bit rise kind.
      return stream.ReadLeaf(19, flags, value_a, value_b, space_width, baseline_shift, As<int16_t>(rise_kind));
    }
    if (tag != kTagAttributeBlock) return stream.SkipRecord(tag);
    StyleAttributes attributes;
    if (!ReadAttributeRecords(stream, attributes, AttributeRequest::Font)) return false;
    // SetFont copies the font, so the record does not depend on `attributes`, which ends with this
    // call. An attribute block without a font clears the one held before.
    SetFont(attributes.font.get());
    return true;
  });
}

bool CharPositionRecord::ReadPositional(CRecordStream& stream) {
  uint8_t stored_rise_kind = 0;
  const bool was_read = stream.ReadRecord(RecordKind::Text, [&] {
    Flags<PositionPresence> present;
    if (!stream.Read(present, flags, stored_rise_kind, value_a, value_b, space_width, baseline_shift)) return false;
    if (!present.Has(PositionPresence::Font)) return true;
    StyleAttributes attributes;
    if (!ReadStyleAttributes(stream, attributes, AttributeRequest::Font)) return false;
    SetFont(attributes.font.get());
    return true;
  });
  // The rise kind is stored in one byte and taken over only after the whole record has been read;
  // the other fields may already have changed when a read fails.
  if (was_read) rise_kind = stored_rise_kind;
  return was_read;
}

}  // namespace vrt
