// The binding to ATM32T, the client library of the Adobe Type Manager, which serves Type 1 faces where it is installed.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace vrt {

// What a call answers in place of its entry. Failures of the Type Manager itself are positive.
inline constexpr int32_t kAtmEntryMissing = -5;
inline constexpr int32_t kAtmNotLoaded = -6;

// False when the library is absent or not running. It is sought where Windows seeks libraries, but only in folders
// named from a root and never in the current directory; it is never freed.
bool LoadATMBinding();
bool IsAtmLoaded();

bool IsAtmFont(const LOGFONTA& font);

// Both are in 16.16 fixed point.
struct AtmPoint {
  int32_t x, y;
};
struct AtmMatrix {
  int32_t m11, m12, m21, m22, dx, dy;
};

// Each answers non-zero to go on.
struct AtmPathCallbacks {
  BOOL(WINAPI* move_to)(const AtmPoint* point, void* context);
  BOOL(WINAPI* line_to)(const AtmPoint* point, void* context);
  BOOL(WINAPI* curve_to)(const AtmPoint* control1, const AtmPoint* control2, const AtmPoint* end, void* context);
  BOOL(WINAPI* close_path)(void* context);
};

// Walks a glyph of the font selected in `dc`. Only the low byte of `character` counts.
int32_t AtmGetOutline(HDC dc, uint32_t character, const AtmMatrix& matrix, const AtmPathCallbacks& path, void* context);

// Works without the binding.
int32_t AtmClient(uint32_t value);

}  // namespace vrt
