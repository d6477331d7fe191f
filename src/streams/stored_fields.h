// How values are laid out in a document: little-endian scalars, and the adaptors that CRecordStream::Read takes for
// a field whose stored form is not its form in memory.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vrt {

static_assert(std::endian::native == std::endian::little);

// Stored in sizeof(T) bytes. Use fixed-width types: size_t and long differ between the builds.
template <typename T>
concept StoredScalar = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::same_as<T, bool>;

template <StoredScalar T>
T LoadLittleEndian(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <StoredScalar Stored, typename Field>
struct ConvertedField {
  Field& field;
};

// `field` is stored as a `Stored`: As<int16_t>(x) sign-extends, As<uint8_t>(flag) gives a bool, As<uint8_t>(kind) an
// enumeration (of any value: check it).
template <StoredScalar Stored, typename Field>
ConvertedField<Stored, Field> As(Field& field) {
  return {field};
}

template <typename Field>
struct NumberField {
  Field& field;
};

// `field` is stored as a variable-length number (at most 0x3FFFFFFF); compressed form only.
template <typename Field>
NumberField<Field> AsNumber(Field& field) {
  return {field};
}

// A stored value that nothing keeps: stream.Read(x, Unused<uint32_t>(), y).
template <StoredScalar Stored>
struct Unused {};

}  // namespace vrt
