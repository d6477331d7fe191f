// Where the host's values meet the library's: handles, Windows structures, text buffers, and exceptions.
#pragma once

#include <string_view>
#include <type_traits>

#include "geometry/rect.h"
#include "platform/windows.h"
#include "symbols/core/symbol.h"
#include "vrtkelp.h"

namespace vrt {

// The result of a count, number or length that cannot be given.
inline constexpr int kNoAnswer = -1;

// The body of every export that can allocate. Whatever is thrown inside becomes `failure`: the host may be C.
template <class Body, class Result = std::invoke_result_t<Body&>>
Result Guarded(Body body, std::type_identity_t<Result> failure = {}) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

inline CSymbol* SymbolOf(HVRTSYMBOL handle) { return reinterpret_cast<CSymbol*>(handle); }
inline HVRTSYMBOL HandleOf(CSymbol* symbol) { return reinterpret_cast<HVRTSYMBOL>(symbol); }

constexpr IntPoint FromHost(const POINT& point) { return {point.x, point.y}; }
constexpr IntRect FromHost(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
constexpr RECT ToHost(const IntRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Hosts number pages and layers from 1.
constexpr int32_t IndexOf(int number) { return number - 1; }
constexpr int NumberOf(int32_t index) { return index + 1; }

// As much of `text` as fits with its NUL.
inline void CopyToHost(std::string_view text, char* buffer, int size) {
  if (size > 0) buffer[text.copy(buffer, static_cast<size_t>(size) - 1)] = '\0';
}

}  // namespace vrt
