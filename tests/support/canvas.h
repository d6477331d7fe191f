// A white 32-bit bitmap with its DC, to draw into and read back. It uses nothing of the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/handles.h"

namespace vrt::test {

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);

// The largest difference in any one channel.
int ColourDistance(COLORREF a, COLORREF b);

class Canvas {
 public:
  explicit Canvas(int width = 256, int height = 256);

  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  RECT rect() const { return {0, 0, width_, height_}; }

  void Clear(COLORREF colour = kWhite);
  // CLR_INVALID outside the bitmap.
  COLORREF At(int x, int y) const;
  int Count(COLORREF colour) const;
  // The inclusive box of all that is not `paper`.
  std::optional<RECT> InkBox(COLORREF paper = kWhite) const;
  // For looking at; a Unix path will do.
  void SavePng(const std::string& path) const;

 private:
  int width_;
  int height_;
  std::span<uint32_t> pixels_;
  UniqueBitmap bitmap_;
  UniqueDC dc_;
};

// Pixels of either picture that have no match in the other within `slack` pixels and `tolerance` levels.
int CountDifferences(const Canvas& a, const Canvas& b, int slack = 0, int tolerance = 0);

}  // namespace vrt::test
