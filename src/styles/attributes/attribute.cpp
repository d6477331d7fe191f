/*
 * Supplies the neutral behaviour of the attribute families, so that a concrete attribute overrides
 * only what it adds: no body, white colours, and drawing that does nothing yet reports success.
 * Only CFill has a body here, its rule, which comes before whatever a derived fill stores.
 */
#include "styles/attributes/attribute.h"

#include "streams/record_stream.h"

namespace vrt {

// The two bytes are the type code, which Read does not consume.
uint32_t CAttribute::GetStreamSize() const { return sizeof(uint16_t); }
bool CAttribute::Read(CRecordStream&) { return true; }
bool CAttribute::ReadPositional(CRecordStream&) { return true; }

const ColourValue& CColouredAttribute::GetColour() const { return StockWhiteColour; }
const ColourValue& CColouredAttribute::GetSecondColour() const { return StockWhiteColour; }
bool CColouredAttribute::SetColour(const ColourValue&) { return false; }
bool CColouredAttribute::SetSecondColour(const ColourValue&) { return false; }

bool CPen::IsEqual(const CPen& other) const { return type_ == other.type_; }
bool CPen::Stroke(CRenderState&, ShapeList&) const { return true; }

bool CFill::IsEqual(const CFill& other) const { return type_ == other.type_ && rule_ == other.rule_; }
bool CFill::Paint(CRenderState&, ShapeList&) const { return true; }
std::optional<HatchBrush> CFill::GetHatchBrush() const { return std::nullopt; }
std::optional<PatternBrush> CFill::GetPatternBrush() const { return std::nullopt; }
// Two bytes of type code and two of rule make 4; the positional form stores the rule in a single
// byte.
uint32_t CFill::GetStreamSize() const { return CAttribute::GetStreamSize() + sizeof(uint16_t); }
bool CFill::Read(CRecordStream& stream) { return stream.Read(As<uint16_t>(rule_)); }
bool CFill::ReadPositional(CRecordStream& stream) { return stream.Read(As<uint8_t>(rule_)); }

bool CLineEnd::IsEqual(const CLineEnd& other) const { return type_ == other.type_; }
std::optional<LineEndInsets> CLineEnd::GetInsets(CRenderState&, const PathEnds&, const CPen&) const {
  // Zero insets, not an empty answer: the path keeps its full length.
  return LineEndInsets{};
}
bool CLineEnd::DrawEnds(CRenderState&, const PathEnds&, const CPen&, bool) const { return true; }

bool CShadow::IsEqual(const CShadow& other) const { return type_ == other.type_; }
bool CShadow::Paint(CRenderState&, ShapeList&) const { return true; }

}  // namespace vrt
