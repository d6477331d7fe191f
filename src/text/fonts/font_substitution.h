// Which installed face stands for one that is missing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/windows.h"

namespace vrt {

// What replaces a missing single-byte face.
struct DefaultFontFace {
  std::string face = "Arial";
  uint8_t charset = ANSI_CHARSET;
};

const DefaultFontFace& GetDefaultFontFace();
// An empty name brings the built-in face back and keeps the character set.
void SetDefaultFontFace(std::string_view face);

// Whether the screen realises this font under its own face name.
bool IsFontFaceAvailable(const LOGFONTA& font);

// The installed face of the font selected into `dc`. GDI names a face that the system substitutes for another by the
// name it was asked for, which the catalogue does not list: then the family that GDI realised, where the catalogue
// lists that. Empty when GDI names none.
std::string GetSelectedInstalledFace(HDC dc);

// A face of the character set, 0 standing for the system font's: a TrueType face of that pitch and family (a nibble of
// 0 takes any), else any TrueType face, else any face. Empty when there is none.
std::string FindSubstituteFace(uint8_t pitch_and_family, uint8_t charset);

// Makes `font` describe what GDI realises for it on the window. A font with a pitch or family but no face is given a
// substitute face first. When it cannot be realised, answers like FindFaceForLogFont.
bool RealizeLogFont(HWND window, LOGFONTA& font);
// Fills in the first TrueType face that has exactly the font's character set, pitch and family; false without one.
bool FindFaceForLogFont(HWND window, LOGFONTA& font);

}  // namespace vrt
