// The operations that draw need a render state: see render/state/fill_painting.cpp and styles/pens.
#include "styles/attributes/simple_attributes.h"

#include "streams/record_stream.h"
#include "styles/colour/colour_io.h"

namespace vrt {
namespace {

// A word of 0 adds nothing and any other adds 2; Read takes two bytes in either case.
uint32_t StoredWordSize(uint16_t word) { return word != 0 ? sizeof word : 0; }

}  // namespace

std::unique_ptr<CPen> CColourPen::Clone() const { return std::make_unique<CColourPen>(*this); }

// The other pen's colour is fetched through the virtual getter, so no cast to CColourPen is
// needed.
bool CColourPen::IsEqual(const CPen& other) const {
  return CPen::IsEqual(other) && ColoursEqual(colour_, other.GetColour()) && dash_index() == other.dash_index();
}

bool CColourPen::SetColour(const ColourValue& colour) {
  colour_ = colour;
  return true;
}

// Measures the tagged form: the last term is the 16-bit dash index that Read takes after the
// colour.
uint32_t CColourPen::GetStreamSize() const {
  return CPen::GetStreamSize() + GetColourStreamSize(colour_) + sizeof(uint16_t);
}

bool CColourPen::Read(CRecordStream& stream) {
  uint16_t dashes = 0;
  // If the colour is read but the dash index is not, the pen keeps the new colour with its old
  // index.
  if (!ReadColour(colour_, stream) || !stream.Read(dashes)) return false;
  set_dash_index(dashes);
  return true;
}

// The order is the reverse of the tagged one: an 8-bit dash index, then the colour. The index is
// set only after both reads succeed.
bool CColourPen::ReadPositional(CRecordStream& stream) {
  uint8_t dashes = 0;
  if (!stream.Read(dashes) || !ReadColourPositional(colour_, stream)) return false;
  set_dash_index(dashes);
  return true;
}

std::unique_ptr<CPen> CNullPen::Clone() const { return std::make_unique<CNullPen>(*this); }
uint32_t CNullPen::GetStreamSize() const { return CPen::GetStreamSize() + StoredWordSize(stored_word_); }
// The word is kept for GetStreamSize, the one place here that uses it. ReadPositional is not
// overridden, as only the tagged form has this word.
bool CNullPen::Read(CRecordStream& stream) { return stream.Read(stored_word_); }

std::unique_ptr<CFill> CSolidFill::Clone() const { return std::make_unique<CSolidFill>(*this); }

bool CSolidFill::IsEqual(const CFill& other) const {
  return CFill::IsEqual(other) && ColoursEqual(colour_, other.GetColour());
}

bool CSolidFill::SetColour(const ColourValue& colour) {
  colour_ = colour;
  return true;
}

uint32_t CSolidFill::GetStreamSize() const { return CFill::GetStreamSize() + GetColourStreamSize(colour_); }
// The part common to fills comes before the colour; if it fails, the colour is left untouched.
bool CSolidFill::Read(CRecordStream& stream) { return CFill::Read(stream) && ReadColour(colour_, stream); }

bool CSolidFill::ReadPositional(CRecordStream& stream) {
  return CFill::ReadPositional(stream) && ReadColourPositional(colour_, stream);
}

std::unique_ptr<CFill> CNullFill::Clone() const { return std::make_unique<CNullFill>(*this); }
uint32_t CNullFill::GetStreamSize() const { return CFill::GetStreamSize() + StoredWordSize(stored_word_); }
// Unlike the null pen and the null shadow, this reads a base part before the word.
// ReadOldAttribute calls that base part directly for early drawings, which stops short of the
// word.
bool CNullFill::Read(CRecordStream& stream) { return CFill::Read(stream) && stream.Read(stored_word_); }

std::unique_ptr<CLineEnd> CPlainLineEnd::Clone() const { return std::make_unique<CPlainLineEnd>(*this); }

std::unique_ptr<CShadow> CNullShadow::Clone() const { return std::make_unique<CNullShadow>(*this); }
uint32_t CNullShadow::GetStreamSize() const { return CShadow::GetStreamSize() + StoredWordSize(stored_word_); }
bool CNullShadow::Read(CRecordStream& stream) { return stream.Read(stored_word_); }

}  // namespace vrt
