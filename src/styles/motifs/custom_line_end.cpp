/*
 * Compares, copies and loads line ends whose two ends may be drawn with symbols. Read takes tagged
 * records until the closing tag, in whatever order they come, while ReadPositional takes one
 * record in a fixed order whose flags tell which symbols follow. Both fill the same two ends and
 * the shared sizing, which IsEqual compares.
 */
#include "styles/motifs/custom_line_end.h"

#include "streams/record_stream.h"
#include "styles/ends/shaped_line_end.h"

namespace vrt {
namespace {

constexpr RecordTag kTagEndParameters = 198;
constexpr RecordTag kTagFirstEndSymbol = 0x800000c6;
constexpr RecordTag kTagSecondEndSymbol = 0x800000c8;
constexpr uint32_t kEndParametersSize = 36;

// The kind does not count beside a symbol.
bool EndsEqual(const EndSpec& a, const EndSpec& b) {
  // The copy lets the kind be levelled without touching either argument. If just one end has a
  // symbol, the symbol comparison still tells them apart.
  LineEndSettings settings = a;
  if (a.symbol) settings.kind = b.kind;
  return settings == b && a.symbol == b.symbol;
}

bool ReadTaggedEndSymbol(CRecordStream& stream, EndSpec& end) {
  RecordTag tag = 0;
  return stream.ReadRecordTag(tag) && tag == kTagSymbolObject && end.symbol.ReadTagged(stream);
}

}  // namespace

CCustomLineEnd::CCustomLineEnd(const CShapedLineEnd& shaped)
    : CLineEnd(LineEndType::Custom), first{shaped.first}, second{shaped.second}, sizing(shaped.sizing) {}

void CCustomLineEnd::SetFirstLineEnd(LineEndKind kind) {
  // A symbol takes precedence over the kind, so the new kind would not show while one remained.
  first.symbol = {};
  first.kind = kind;
}

void CCustomLineEnd::SetSecondLineEnd(LineEndKind kind) {
  second.symbol = {};
  second.kind = kind;
}

std::unique_ptr<CLineEnd> CCustomLineEnd::Clone() const { return std::make_unique<CCustomLineEnd>(*this); }

bool CCustomLineEnd::IsEqual(const CLineEnd& other) const {
  const CCustomLineEnd* custom = AsCustomLineEnd(other);
  return custom && sizing == custom->sizing && EndsEqual(first, custom->first) && EndsEqual(second, custom->second);
}

bool CCustomLineEnd::Read(CRecordStream& stream) {
  const auto read_parameters = [&] {
    // The width floor is stored in 16 bits; the 16 bits after it are consumed and dropped.
    return ReadTaggedEnd(stream, first) && ReadTaggedEnd(stream, second) &&
           stream.Read(As<uint16_t>(sizing.width_floor), Unused<uint16_t>());
  };
  return stream.ReadGroup(EndTagOf(kTagRegisteredAttribute), [&](RecordTag tag) {
    switch (tag) {
      case kTagEndParameters: return stream.ReadLeafWith(kEndParametersSize, read_parameters);
      case kTagFirstEndSymbol: return ReadTaggedEndSymbol(stream, first);
      case kTagSecondEndSymbol: return ReadTaggedEndSymbol(stream, second);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CCustomLineEnd::ReadPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    if (!stream.Read(Unused<LineEndType>())) return false;
    const auto flags = ReadPositionalEnds(stream, first, second, sizing);
    // The stream is consumed from left to right, so the first symbol has to be read before the
    // second.
    return flags && (!flags->Has(StoredEndFlag::FirstSymbol) || first.symbol.ReadPositional(stream)) &&
           (!flags->Has(StoredEndFlag::SecondSymbol) || second.symbol.ReadPositional(stream));
  });
}

std::unique_ptr<CLineEnd> CreateCustomLineEnd(CRecordStream& stream) {
  auto line_end = std::make_unique<CCustomLineEnd>();
  return line_end->Read(stream) ? std::move(line_end) : nullptr;
}

}  // namespace vrt
