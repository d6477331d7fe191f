#include "base/bounded_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/number_text.h"
#include "platform/windows.h"

namespace vrt {
namespace {

constexpr int kSignificantDigits = 18;
constexpr int kDefaultPlaces = 6;

class Output {
 public:
  Output(char* buffer, int size) : buffer_(buffer), room_(size == 0 ? INT32_MAX - 1 : std::max(size, 1) - 1) {}

  bool full() const { return room_ == 0; }

  void Repeat(char c, int64_t count) {
    for (; count > 0 && !full(); --count, --room_) buffer_[length_++] = c;
  }
  void Put(char c) { Repeat(c, 1); }
  void Put(std::string_view bytes) {
    for (const char c : bytes) Put(c);
  }

  // Writes the character at `text` and answers the next. A double-byte character that does not fit ends the output.
  const char* PutCharacter(const char* text) {
    const char* next = CharNextA(text);
    if (next - text > room_) room_ = 0;
    Put({text, next});
    return next;
  }

  int Finish() {
    buffer_[length_] = '\0';
    return length_;
  }

 private:
  char* buffer_;
  int room_;
  int length_ = 0;
};

struct Field {
  std::optional<size_t> index;
  bool alternate = false;
  bool left = false;
  char pad = ' ';
  int32_t width = 0;
  int32_t precision = 0;
  bool grouped = false;
  bool is_near = false;
  bool is_long = false;
};

bool Take(const char*& text, char c) {
  if (*text != c) return false;
  ++text;
  return true;
}

int32_t TakeNumber(const char*& text) {
  int32_t value = 0;
  if (*text >= '0' && *text <= '9') text = StrToInt(text, &value);
  return value;
}

// Reads from after the % up to the conversion character.
Field TakeField(const char*& text) {
  Field field;
  if (Take(text, '[')) {
    field.index = TakeNumber(text);
    if (*text) ++text;
  }
  field.alternate = Take(text, '#');
  field.left = Take(text, '-');
  if (*text == '0' || *text == ' ') field.pad = *text++;
  field.width = TakeNumber(text);
  if (Take(text, '.')) field.precision = TakeNumber(text);
  field.grouped = Take(text, ',');
  field.is_near = Take(text, 'N');
  field.is_long = !field.is_near && Take(text, 'l');
  return field;
}

// A number as its significant digits and the place of the point among them.
struct Digits {
  char text[32];
  int count = 0;
  int64_t point = 0;  // how many digits stand before the point; negative when zeros follow it first
  bool negative = false;

  char operator[](int64_t place) const { return place >= 0 && place < count ? text[place] : '0'; }
};

Digits IntegerDigits(uint32_t value, int base) {
  Digits digits;
  digits.point = digits.count = std::to_chars(digits.text, std::end(digits.text), value, base).ptr - digits.text;
  for (char& c : std::span(digits.text, digits.count)) c = c >= 'a' ? c - 'a' + 'A' : c;
  return digits;
}

// Rounds at the last place, halves away from zero. What is not finite comes out as zero.
Digits RoundedDigits(double value, int32_t places) {
  Digits digits{.negative = value < 0};
  if (value == 0 || !std::isfinite(value)) return digits;

  char text[32] = {};  // "d.ddde+xx"
  std::to_chars(text, std::end(text), std::abs(value), std::chars_format::scientific, kSignificantDigits - 1);
  digits.text[0] = text[0];
  std::copy_n(text + 2, kSignificantDigits - 1, digits.text + 1);
  digits.count = kSignificantDigits;
  digits.point = std::atoi(std::strchr(text, 'e') + 1) + 1;

  const int64_t kept = digits.point + places;
  if (digits[kept] < '5') return digits;
  digits.count = kept;
  while (digits[digits.count - 1] == '9') --digits.count;
  if (digits.count > 0) {
    ++digits.text[digits.count - 1];
  } else {
    digits.text[digits.count++] = '1';
    ++digits.point;
  }
  return digits;
}

// Writes `whole` digits before the point and `places` after it, justified in the field.
void PutDigits(Output& out, const Field& field, const Digits& digits, int64_t whole, int32_t places, char point) {
  const int64_t separators = field.grouped && whole > 0 ? (whole - 1) / 3 : 0;
  const int64_t fill = field.width - (digits.negative + whole + separators + (places > 0) + places);
  if (!field.left && field.pad == ' ') out.Repeat(' ', fill);
  if (digits.negative) out.Put('-');
  if (!field.left && field.pad == '0') out.Repeat('0', fill);
  for (int64_t left = whole; left > 0; --left) {
    out.Put(digits[digits.point - left]);
    if (field.grouped && left > 1 && left % 3 == 1) out.Put(',');
  }
  if (places > 0) out.Put(point);
  for (int32_t place = 0; place < places && !out.full(); ++place) out.Put(digits[digits.point + place]);
  if (field.left) out.Repeat(' ', fill);
}

void PutDouble(Output& out, const Field& field, double value) {
  const int32_t places = field.precision ? field.precision : kDefaultPlaces;
  const Digits digits = RoundedDigits(value, places);
  PutDigits(out, field, digits, std::max<int64_t>(digits.point, 0), places, GetLocaleDecimalChar());
}

void PutDecimal(Output& out, const Field& field, int64_t value) {
  Digits digits = IntegerDigits(std::abs(value), 10);
  digits.negative = value < 0;
  digits.point -= field.precision;
  PutDigits(out, field, digits, std::max<int64_t>(digits.point, 1), field.precision, CachedDecimalChar());
}

void PutHexadecimal(Output& out, const Field& field, uint32_t value) {
  if (field.alternate) out.Put("0x");
  const Digits digits = IntegerDigits(value, 16);
  PutDigits(out, field, digits, digits.count, 0, '\0');
}

void PutBinary(Output& out, const Field& field, uint32_t value) {
  const int bits = field.is_long ? 32 : 16;
  const Digits digits = IntegerDigits(value, 2);
  out.Repeat(field.pad, field.width - bits - field.alternate);
  if (!field.left) out.Repeat('0', bits - digits.count);
  out.Put(std::string_view(digits.text, digits.count));
  if (field.alternate) out.Put('b');
  if (field.left) out.Repeat(' ', bits - digits.count);
}

void PutText(Output& out, const Field& field, const char* argument) {
  std::string_view text = argument ? argument : "(NULL)";
  if (field.precision > 0) text = text.substr(0, field.precision);
  const int64_t fill = field.width - static_cast<int64_t>(text.size());
  if (!field.left) out.Repeat(' ', fill);
  out.Put(text);
  if (field.left) out.Repeat(' ', fill);
}

template <class Value>
Value Load(const void* address, size_t offset = 0) {
  Value value;
  std::memcpy(&value, static_cast<const char*>(address) + offset, sizeof value);
  return value;
}

uint32_t LoadWord(const Field& field, const void* address, size_t offset = 0) {
  return field.is_long ? Load<uint32_t>(address, offset) : Load<uint16_t>(address, offset);
}

void PutFarAddress(Output& out, const Field& field, const void* address) {
  constexpr Field kWord{.pad = '0', .width = 4};
  constexpr size_t kSegmentOffset = 4;
  if (!field.is_near) {
    PutHexadecimal(out, kWord, LoadWord(field, address, kSegmentOffset));
    out.Put(':');
  }
  PutHexadecimal(out, kWord, LoadWord(field, address));
}

void PutTuple(Output& out, Field field, const void* address, int count, char open, char close) {
  field.precision = 0;
  for (int i = 0; i < count; ++i) {
    out.Put(i == 0 ? open : ',');
    const auto value = Load<int32_t>(address, i * sizeof(int32_t));
    field.alternate ? PutHexadecimal(out, field, value) : PutDecimal(out, field, value);
  }
  out.Put(close);
}

bool IsConversion(char c) { return std::string_view("diuxbcspPRr").find(c) != std::string_view::npos; }

void PutConversion(Output& out, const Field& field, char conversion, const void* argument) {
  if (conversion == 's') return PutText(out, field, static_cast<const char*>(argument));
  if (!argument) return;
  switch (conversion) {
    case 'd': return PutDouble(out, field, Load<double>(argument));
    case 'i': return PutDecimal(out, field, Load<int32_t>(argument));
    case 'u': return PutDecimal(out, field, LoadWord(field, argument));
    case 'x': return PutHexadecimal(out, field, LoadWord(field, argument));
    case 'b': return PutBinary(out, field, LoadWord(field, argument));
    case 'c': out.PutCharacter(static_cast<const char*>(argument)); return;
    case 'p': return PutFarAddress(out, field, argument);
    case 'P': return PutTuple(out, field, argument, 2, '(', ')');
    default: return PutTuple(out, field, argument, 4, '[', ']');
  }
}

}  // namespace

int FormatBoundedV(char* buffer, int size, const char* format, std::span<const void* const> arguments) {
  Output out(buffer, size);
  for (size_t position = 0; *format;) {
    if (!Take(format, '%')) {
      format = out.PutCharacter(format);
    } else if (Take(format, '%')) {
      out.Put('%');
    } else {
      const Field field = TakeField(format);
      const size_t index = field.index.value_or(position);
      ++position;
      if (!IsConversion(*format)) {
        out.Put('%');
        format = out.PutCharacter(format);
      } else if (const char conversion = *format++; index < arguments.size()) {
        PutConversion(out, field, conversion, arguments[index]);
      }
    }
  }
  return out.Finish();
}

}  // namespace vrt
