/*
 * Reads the style attributes of a positional symbol as a run of kind bytes, each followed by that
 * attribute's body. ReadStyleAttributes chooses how the run is bounded, ReadAttributes loops over
 * it, and ReadAttribute sends each kind to its reader and its slot in StyleAttributes. Pattern
 * fills and custom line ends are made by factories that must be installed through
 * SetMotifFactories before such a stream is read.
 */
#include <optional>

#include "render/state/font_readers.h"
#include "streams/record_stream.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/fill_pen.h"
#include "symbols/core/attribute_blocks.h"

namespace vrt {
namespace {

// These values are stored in the stream. They must stay below 128, because the top bit of the byte
// is kLastAttribute: a PatternFill that ends the block is stored as 101 + 128 = 229.
enum class StyleAttributeKind : uint8_t {
  Pen = 0,
  LineEnd = 1,
  Fill = 2,
  Shadow = 3,
  Font = 4,
  PatternFill = 101,
  CustomLineEnd = 102,
  PenPatternFill = 103,  // the fill of the pen that came before
};

// Set in the kind byte of a block's last attribute.
constexpr uint8_t kLastAttribute = 0x80;

constinit MotifFactories factories;

template <class Attribute>
bool ReadMotifAttribute(CRecordStream& stream, std::unique_ptr<Attribute>& out, std::unique_ptr<Attribute> (*make)()) {
  // Without a factory the read fails, since the body carries no length here by which it could be
  // passed over.
  out = make ? make() : nullptr;
  return out && out->ReadPositional(stream);
}

bool ReadPatternFill(CRecordStream& stream, std::unique_ptr<CFill>& out) {
  return ReadMotifAttribute(stream, out, factories.pattern_fill);
}

bool ReadCustomLineEnd(CRecordStream& stream, std::unique_ptr<CLineEnd>& out) {
  return ReadMotifAttribute(stream, out, factories.custom_line_end);
}

bool ReadPenPatternFill(CRecordStream& stream, CPen* pen) {
  std::unique_ptr<CFill> fill;
  // The fill is read before the pen is looked at, so the stream moves past it even when there is
  // no fill pen to take it; the fill is then dropped.
  if (!ReadPatternFill(stream, fill)) return false;
  if (CFillPen* fill_pen = pen ? AsFillPen(*pen) : nullptr) fill_pen->SetPenFill(std::move(fill));
  return true;
}

// Stores only what was read whole.
template <class Attribute>
bool ReadInto(CRecordStream& stream, std::unique_ptr<Attribute>& out,
              bool (*read)(CRecordStream&, std::unique_ptr<Attribute>&)) {
  // A failed read leaves the attribute already in `out` untouched, while a later one of the same
  // slot replaces it.
  std::unique_ptr<Attribute> attribute;
  if (!read(stream, attribute)) return false;
  out = std::move(attribute);
  return true;
}

bool ReadAttribute(CRecordStream& stream, StyleAttributeKind kind, StyleAttributes& out,
                   Flags<AttributeRequest> request) {
  using enum AttributeRequest;
  using Kind = StyleAttributeKind;
  switch (kind) {
    case Kind::Pen: return !request.Has(Pen) || ReadInto(stream, out.pen, ReadPositionalPen);
    case Kind::LineEnd: return !request.Has(LineEnd) || ReadInto(stream, out.line_end, ReadPositionalLineEnd);
    case Kind::Fill: return !request.Has(Fill) || ReadInto(stream, out.fill, ReadPositionalFill);
    case Kind::Shadow: return !request.Has(Shadow) || ReadInto(stream, out.shadow, ReadPositionalShadow);
    case Kind::Font: return !request.Has(Font) || ReadInto(stream, out.font, ReadPositionalFontRecord);
    // Shares the slot and the request bit with Fill, so the later of the two wins.
    case Kind::PatternFill: return !request.Has(Fill) || ReadInto(stream, out.fill, ReadPatternFill);
    case Kind::CustomLineEnd: return !request.Has(LineEnd) || ReadInto(stream, out.line_end, ReadCustomLineEnd);
    // Changes the pen already in `out`, so the pen has to come earlier in the block.
    case Kind::PenPatternFill: return !request.Has(Pen) || ReadPenPatternFill(stream, out.pen.get());
  }
  return true;
}

// Reads up to the attribute that is marked as the last, or until the stream has reached `end`.
bool ReadAttributes(CRecordStream& stream, StyleAttributes& out, Flags<AttributeRequest> request, uint64_t end) {
  // `byte` starts without the mark, so only an `end` already reached gives an empty run. With kind
  // bytes 0x00 and 0x82, a pen is read, then 0x82 gives kind 2, a fill, and its top bit ends the
  // loop.
  for (uint8_t byte = 0; !(byte & kLastAttribute) && stream.Tell() < end;) {
    if (!stream.Read(byte)) return false;
    if (!ReadAttribute(stream, static_cast<StyleAttributeKind>(byte & ~kLastAttribute), out, request)) return false;
  }
  return true;
}

}  // namespace

void SetMotifFactories(const MotifFactories& new_factories) { factories = new_factories; }

bool ReadStyleAttributes(CRecordStream& stream, StyleAttributes& out, Flags<AttributeRequest> request) {
  // There is no enclosing length in this form, so only the last-attribute mark ends the run.
  if (stream.version() >= kStreamVersion500) return ReadAttributes(stream, out, request, UINT64_MAX);
  return stream.ReadRecord(RecordKind::AttributeBlock, [&](uint32_t length) {
    // The end is counted from the start of the record's contents: length 40 at position 100 gives
    // 140.
    return ReadAttributes(stream, out, request, stream.Tell() + length);
  });
}

bool ReadField(CRecordStream& stream, AttributeMask& mask) {
  uint32_t word = 0;
  // The mask changes only once the whole word has been read.
  if (!stream.Read(word)) return false;
  mask = AttributeMask::FromWord(word);
  return true;
}

}  // namespace vrt
