// The library's own formatter. It never writes past the given size, and takes every argument by address.
//
//   %[index]#-0width.precision,lc      everything between the % and the conversion c is optional
//
//   d      double, in fixed notation with the user's decimal character; 6 places by default, no zero before the point
//   i      int32; with a precision, a fixed-point number of that many places
//   u x b  uint16, or uint32 with l: decimal (as i), hexadecimal, binary; # adds "0x" or "b"
//   c s    the (double-byte) character, or the text, at the address
//   p      a far address as "segment:offset"; with N the offset alone
//   P R r  two int32 as "(x,y)", four as "[l,t,r,b]"; hexadecimal with #
//
// A comma groups the digits in threes. Arguments are taken in turn, or by [index] from 0.
#pragma once

#include <array>
#include <span>

namespace vrt {

// Writes at most `size` - 1 bytes and a NUL, with no limit for size 0, and answers the number of bytes before the NUL.
// A conversion whose argument is missing writes nothing.
int FormatBoundedV(char* out, int size, const char* format, std::span<const void* const> arguments);

template <class... Values>
int FormatBounded(char* out, int size, const char* format, const Values*... values) {
  return FormatBoundedV(out, size, format, std::array<const void*, sizeof...(Values)>{values...});
}

}  // namespace vrt
