// Image frames: rectangles of pixels in memory, top row first, each row padded to four bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/frames/frame_pixels.h"

namespace vrt {

struct Frame;

struct FrameCloser {
  void operator()(Frame* frame) const;
};
using UniqueFrame = std::unique_ptr<Frame, FrameCloser>;

// The pixels of a row from one of them to the row's end; false when there are none.
template <typename Byte>
struct FrameRun {
  std::span<Byte> bytes;  // With the row's padding.
  size_t count = 0;
  size_t first = 0;  // Where the run starts in its first byte; 0 unless the pixels are single bits.

  explicit operator bool() const { return count != 0; }
  operator FrameRun<const uint8_t>() const { return {bytes, count, first}; }
};
using FramePixels = FrameRun<uint8_t>;
using ConstFramePixels = FrameRun<const uint8_t>;

// Frames are never swapped out, so only the last value has an effect: the dots per inch of a frame that is made from
// a DIB without a resolution.
void FrameSettings(const char* swap_directory, int32_t cache_kilobytes, int32_t default_resolution);
int32_t FrameDefaultResolution();

// A frame of zero bytes without a colour map. Null for an unknown type, a side below 1, or more than 2 GB.
UniqueFrame FrameOpen(FrameDataType type, int32_t width, int32_t height, int32_t resolution);

FrameDataType FrameType(const Frame& frame);
int32_t FrameDepth(const Frame& frame);  // Bytes a pixel; 0 for one bit.
int32_t FrameXSize(const Frame& frame);
int32_t FrameYSize(const Frame& frame);
uint32_t FrameByteWidth(const Frame& frame);
int32_t FrameResolution(const Frame& frame);  // Dots per inch.

const FrameColourMap* FrameGetColorMap(const Frame& frame);
// Takes a copy; null removes the map.
void FrameSetColorMap(Frame& frame, const FrameColourMap* map);

// The row from (x, y) on, as pixels or as plain bytes; empty outside the frame.
FramePixels FramePointer(Frame& frame, int32_t x, int32_t y);
ConstFramePixels FramePointer(const Frame& frame, int32_t x, int32_t y);
std::span<uint8_t> FramePointerRaw(Frame& frame, int32_t x, int32_t y);
std::span<const uint8_t> FramePointerRaw(const Frame& frame, int32_t x, int32_t y);

// Copies as much of the row as both frames have.
void FrameCopyLine(const Frame& source, Frame& destination, int32_t row);

// These two stop at the end of the row.
void FrameGetRGB(const Frame& frame, ConstFramePixels pixels, std::span<FrameRgb> out);
void FrameSetRGB(const Frame& frame, FrameRgb rgb, FramePixels pixels, size_t count);

// Resamples a row to `count` pixels (fewer when `out` is full), each the nearest to its centre; `scale` is source
// pixels per result pixel. The last pixel stands for those beyond the row. Single bits become bytes of 0 or 255.
void FrameSample(const Frame& frame, ConstFramePixels pixels, std::span<uint8_t> out, size_t count, double scale);

// A copy in another type, or null. A mapped copy keeps the map of a mapped frame and otherwise gets the fixed one.
UniqueFrame FrameConvert(const Frame& frame, FrameDataType type);

}  // namespace vrt
