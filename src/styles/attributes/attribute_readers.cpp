/*
 * Turns the type code found in a stream into an attribute object and lets that object read its own
 * body. Four tables, for pens, line ends, fills and shadows, map codes to factories; the Register
 * functions change the last three, while the pen table is constant. The public readers hand their
 * family's table to ReadTagged or ReadPositional, which empty the output, read the code, make the
 * object and call its reader. In the tagged form a code without a class goes on to the family's
 * ReadOldAttribute. A class has to be registered before a drawing that uses it is read, or its
 * code counts as unknown.
 */
#include "styles/attributes/attribute_readers.h"

#include <array>

#include "base/flags.h"
#include "streams/record_stream.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"

namespace vrt {
namespace {

// Type codes that only early drawings of the tagged form hold.
constexpr uint16_t kOldNullCode = 1;  // of pens, fills and shadows alike
constexpr uint16_t kOldFillPenCode = 3;

// The factories of one family, by type code.
template <typename Attribute>
class ClassTable {
 public:
  // The type's number must be below 8, the count of slots, because it is used as an index without
  // a check. A second call for the same type replaces the first.
  constexpr ClassTable& Set(auto type, AttributeFactory<Attribute> factory) {
    factories_[ToNumber(type)] = factory;
    return *this;
  }
  template <typename Class>
  constexpr ClassTable& Add(auto type) {
    // The lambda captures nothing, so it converts to the plain function pointer that the table
    // holds, and a chain of Add calls can run at compile time.
    return Set(type, []() -> std::unique_ptr<Attribute> { return std::make_unique<Class>(); });
  }

  // Codes come straight from the stream, so the range is tested before the slot: code 500 gives
  // null just as an empty slot does.
  std::unique_ptr<Attribute> Make(uint16_t code) const {
    return code < factories_.size() && factories_[code] ? factories_[code]() : nullptr;
  }

 private:
  std::array<AttributeFactory<Attribute>, 8> factories_{};
};

constexpr auto kPenClasses =
    ClassTable<CPen>().Add<CColourPen>(PenType::Colour).Add<CFillPen>(PenType::Fill).Add<CNullPen>(PenType::Null);
// With constinit these tables are filled before any dynamic initialiser runs, so a class
// registered from a static object elsewhere is not wiped out later. They have no lock, so
// registration must not overlap with reading on another thread.
constinit auto line_end_classes = ClassTable<CLineEnd>().Add<CPlainLineEnd>(LineEndType::Plain);
constinit auto fill_classes = ClassTable<CFill>().Add<CSolidFill>(FillType::Solid).Add<CNullFill>(FillType::Null);
constinit auto shadow_classes = ClassTable<CShadow>().Add<CNullShadow>(ShadowType::Null);

// These read the attribute of a code that no class has today; an unknown code is no failure.

bool ReadOldAttribute(CRecordStream& stream, uint16_t code, std::unique_ptr<CPen>& out) {
  // The old null pen has no body, so CNullPen::Read, which takes a word, is not called.
  if (code == kOldNullCode) out = std::make_unique<CNullPen>();
  if (code != kOldFillPenCode) return true;
  out = std::make_unique<CFillPen>();
  return AsFillPen(*out)->ReadOldFillPenBody(stream);
}

bool ReadOldAttribute(CRecordStream&, uint16_t, std::unique_ptr<CLineEnd>&) { return true; }

bool ReadOldAttribute(CRecordStream& stream, uint16_t code, std::unique_ptr<CFill>& out) {
  if (code != kOldNullCode) return true;
  out = std::make_unique<CNullFill>();
  // The qualified call bypasses the override: only the part common to fills is read, not the word
  // that CNullFill::Read takes after it.
  return out->CFill::Read(stream);
}

bool ReadOldAttribute(CRecordStream&, uint16_t code, std::unique_ptr<CShadow>& out) {
  if (code == kOldNullCode) out = std::make_unique<CNullShadow>();
  return true;
}

template <typename Attribute>
bool ReadTagged(CRecordStream& stream, const ClassTable<Attribute>& classes, std::unique_ptr<Attribute>& out) {
  out.reset();
  uint16_t code = 0;
  if (!stream.Read(code)) return false;
  out = classes.Make(code);
  // An object made from the table is kept even if its body fails. For a code that is unknown here
  // too, nothing after the code is consumed.
  return out ? out->Read(stream) : ReadOldAttribute(stream, code, out);
}

template <typename Attribute>
bool ReadPositional(CRecordStream& stream, const ClassTable<Attribute>& classes, std::unique_ptr<Attribute>& out) {
  out.reset();
  return stream.ReadRecord(RecordKind::Attribute, [&] {
    uint8_t code = 0;
    if (!stream.Read(code)) return false;
    out = classes.Make(code);
    // The old codes are not tried in this form: a code without a class ends the callback with
    // success and its body unread.
    return !out || out->ReadPositional(stream);
  });
}

}  // namespace

void RegisterFillClass(FillType type, AttributeFactory<CFill> factory) { fill_classes.Set(type, factory); }
void RegisterLineEndClass(LineEndType type, AttributeFactory<CLineEnd> factory) { line_end_classes.Set(type, factory); }
void RegisterShadowClass(ShadowType type, AttributeFactory<CShadow> factory) { shadow_classes.Set(type, factory); }

bool ReadTaggedPen(CRecordStream& stream, std::unique_ptr<CPen>& out) { return ReadTagged(stream, kPenClasses, out); }

bool ReadTaggedLineEnd(CRecordStream& stream, std::unique_ptr<CLineEnd>& out) {
  return ReadTagged(stream, line_end_classes, out);
}

bool ReadTaggedFill(CRecordStream& stream, std::unique_ptr<CFill>& out) {
  return ReadTagged(stream, fill_classes, out);
}

bool ReadTaggedShadow(CRecordStream& stream, std::unique_ptr<CShadow>& out) {
  return ReadTagged(stream, shadow_classes, out);
}

bool ReadPositionalPen(CRecordStream& stream, std::unique_ptr<CPen>& out) {
  return ReadPositional(stream, kPenClasses, out);
}

bool ReadPositionalLineEnd(CRecordStream& stream, std::unique_ptr<CLineEnd>& out) {
  return ReadPositional(stream, line_end_classes, out);
}

bool ReadPositionalFill(CRecordStream& stream, std::unique_ptr<CFill>& out) {
  return ReadPositional(stream, fill_classes, out);
}

bool ReadPositionalShadow(CRecordStream& stream, std::unique_ptr<CShadow>& out) {
  return ReadPositional(stream, shadow_classes, out);
}

}  // namespace vrt
