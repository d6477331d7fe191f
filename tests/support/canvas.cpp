/*
 * Gives tests a GDI bitmap whose pixels can be read directly, and ways to measure, compare and
 * save it. The constructor ties a DC to a DIB section, and pixels_ looks straight into the
 * bitmap's memory, so what is drawn through the DC shows up in At, Count and InkBox. Callers deal
 * in COLORREF, and red and blue are exchanged where pixels_ is touched; the comparisons and
 * SavePng go through At.
 */
#include "support/canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace vrt::test {
namespace {

// A DIB pixel is a COLORREF with red and blue exchanged, and the other way round.
uint32_t SwapRedAndBlue(uint32_t colour) { return RGB(GetBValue(colour), GetGValue(colour), GetRValue(colour)); }

bool HasMatch(const Canvas& canvas, int x, int y, COLORREF colour, int slack, int tolerance) {
  for (int dy = -slack; dy <= slack; ++dy) {
    for (int dx = -slack; dx <= slack; ++dx) {
      const COLORREF there = canvas.At(x + dx, y + dy);
      // CLR_INVALID has all bits set and its channels would pass for white, so it is ruled out
      // first.
      if (there != CLR_INVALID && ColourDistance(there, colour) <= tolerance) return true;
    }
  }
  return false;
}

std::string BigEndian(uint32_t value) { return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)}; }

std::string PngChunk(const char* type, const std::string& data) {
  const std::string body = type + data;
  // A PNG chunk's length counts the data alone, while its checksum covers the type as well.
  return BigEndian(data.size()) + body + BigEndian(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
}

}  // namespace

int ColourDistance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

Canvas::Canvas(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  // The negative height puts the top row first, and 32-bit pixels need no padding, so a pixel is
  // at y * width_ + x.
  const BITMAPINFO info{{sizeof(BITMAPINFOHEADER), width, -height, 1, 32}};
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  pixels_ = {static_cast<uint32_t*>(bits), static_cast<size_t>(width) * height};
  // A bitmap cannot be deleted while it is selected into a DC; dc_ is declared after bitmap_ and
  // so is destroyed before it.
  SelectObject(dc(), bitmap_.get());
  Clear();
}

void Canvas::Clear(COLORREF colour) { std::ranges::fill(pixels_, SwapRedAndBlue(colour)); }

// Wine draws into a DIB section at once, so there is nothing to flush.
COLORREF Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  return SwapRedAndBlue(pixels_[y * width_ + x]);
}

int Canvas::Count(COLORREF colour) const { return std::ranges::count(pixels_, colour, SwapRedAndBlue); }

std::optional<RECT> Canvas::InkBox(COLORREF paper) const {
  const uint32_t blank = SwapRedAndBlue(paper);
  // The top byte of a pixel is no part of its colour.
  const auto inked = [&](uint32_t pixel) { return (pixel & 0xFFFFFF) != blank; };
  std::optional<RECT> box;
  for (LONG y = 0; y < height_; ++y) {
    const std::span<const uint32_t> row = pixels_.subspan(static_cast<size_t>(y) * width_, width_);
    const auto first = std::ranges::find_if(row, inked);
    if (first == row.end()) continue;
    const auto last = std::ranges::find_if(row.rbegin(), row.rend(), inked);
    // Counted back from the end: with the last ink at column 9, rend() - last is 10.
    const auto left = static_cast<LONG>(first - row.begin()), right = static_cast<LONG>(row.rend() - last - 1);
    box = box ? RECT{std::min(box->left, left), box->top, std::max(box->right, right), y} : RECT{left, y, right, y};
  }
  return box;
}

void Canvas::SavePng(const std::string& path) const {
  std::string rows;
  for (int y = 0; y < height_; ++y) {
    rows += '\0';  // no filter
    for (int x = 0; x < width_; ++x) {
      const COLORREF colour = At(x, y);
      rows += {char(GetRValue(colour)), char(GetGValue(colour)), char(GetBValue(colour))};
    }
  }
  // compressBound gives the room needed at worst; compress then puts the true size into `size`.
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  packed.resize(size);
  const std::string eight_bit_rgb{8, 2, 0, 0, 0};
  std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n"
                                        << PngChunk("IHDR", BigEndian(width_) + BigEndian(height_) + eight_bit_rgb)
                                        << PngChunk("IDAT", packed) << PngChunk("IEND", "");
}

int CountDifferences(const Canvas& a, const Canvas& b, int slack, int tolerance) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const COLORREF in_a = a.At(x, y), in_b = b.At(x, y);
      if (in_a == in_b) continue;
      // Looking both ways catches ink that only one picture has. With a slack of 1, an upright
      // line one pixel wide that moved by one pixel counts nothing; with 0 it counts two pixels
      // per row.
      count += !HasMatch(b, x, y, in_a, slack, tolerance) || !HasMatch(a, x, y, in_b, slack, tolerance);
    }
  }
  return count;
}

}  // namespace vrt::test
