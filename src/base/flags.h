// A set of named bits.
//
//   enum class DrawMask : uint32_t { Shadow = 0x8, Hidden = 0x4000 };
//   void EnableFlags(DrawMask);  // declared only; lets `DrawMask::Shadow | DrawMask::Hidden` make a set
//   if (mask.Has(DrawMask::Hidden)) ...
#pragma once

#include <type_traits>

namespace vrt {

template <class Enum>
class Flags {
 public:
  using Bits = std::underlying_type_t<Enum>;

  constexpr Flags() = default;
  constexpr Flags(Enum flag) : bits_(static_cast<Bits>(flag)) {}

  // A word from a file or a host. Bits without a name are kept.
  static constexpr Flags FromBits(Bits bits) { return static_cast<Enum>(bits); }
  constexpr Bits bits() const { return bits_; }

  constexpr bool Has(Flags all) const { return (bits_ & all.bits_) == all.bits_; }
  constexpr bool HasAny(Flags some) const { return (bits_ & some.bits_) != 0; }
  constexpr bool empty() const { return bits_ == 0; }

  [[nodiscard]] constexpr Flags Without(Flags other) const { return FromBits(static_cast<Bits>(bits_ & ~other.bits_)); }
  [[nodiscard]] constexpr Flags With(Flags other, bool on = true) const { return on ? *this | other : Without(other); }
  constexpr void Set(Flags other, bool on = true) { *this = With(other, on); }
  constexpr void Clear(Flags other) { *this = Without(other); }

  friend constexpr Flags operator|(Flags a, Flags b) { return FromBits(static_cast<Bits>(a.bits_ | b.bits_)); }
  friend constexpr Flags operator&(Flags a, Flags b) { return FromBits(static_cast<Bits>(a.bits_ & b.bits_)); }
  friend constexpr Flags operator^(Flags a, Flags b) { return FromBits(static_cast<Bits>(a.bits_ ^ b.bits_)); }
  constexpr Flags& operator|=(Flags other) { return *this = *this | other; }
  friend constexpr bool operator==(Flags, Flags) = default;

 private:
  Bits bits_ = 0;
};

template <class Enum>
concept FlagEnum = requires(Enum flag) {
  EnableFlags(flag);
};

template <FlagEnum Enum>
constexpr Flags<Enum> operator|(Enum a, Enum b) {
  return Flags<Enum>(a) | b;
}

// The number behind an enumerator.
template <class Enum>
constexpr std::underlying_type_t<Enum> ToNumber(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

}  // namespace vrt
