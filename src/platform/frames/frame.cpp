/*
 * Keeps images in memory as rows of pixels, each row padded to four bytes, with an optional colour
 * map. FrameOpen makes the zeroed storage, and the FramePointer functions hand out the rest of a
 * row from a given pixel on, which the functions that read, write, sample and convert pixels then
 * work through. Those runs point into the frame's own bytes and so must not outlive it.
 * Coordinates outside the image give an empty run, not an error.
 */
#include "platform/frames/frame.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/checked.h"
#include "platform/frames/dib_rows.h"
#include "platform/frames/frame_type_convert.h"

namespace vrt {

// `bytes` holds `byte_width` times the height and is not resized after FrameOpen, which keeps the
// handed-out runs valid.
struct Frame {
  FrameDataType type;
  IntSize size;
  int32_t resolution;
  uint32_t byte_width;
  std::vector<uint8_t> bytes;
  std::optional<FrameColourMap> map;
};

namespace {

// FrameOpen does not consult this; a caller that wants the default has to pass it.
int32_t default_frame_resolution = 0;

FrameTypeInfo TypeInfoOf(const Frame& frame) { return FrameSetTypeInfo(frame.type, FrameGetColorMap(frame)); }

template <typename Byte>
FrameRun<Byte> RunAt(const Frame& frame, std::span<Byte> bytes, int32_t x, int32_t y) {
  // This test must precede the arithmetic below, which turns x and y into unsigned offsets.
  if (x < 0 || x >= frame.size.width || y < 0 || y >= frame.size.height) return {};
  const uint64_t bit = uint64_t{FrameTypeBits(frame.type)} * x;
  const std::span<Byte> row = bytes.subspan(size_t{frame.byte_width} * y, frame.byte_width);
  // The bytes run to the end of the row, padding included, while the count covers real pixels. At
  // one bit a pixel, x = 13 gives byte 1 and a first pixel of 5 within it.
  return {row.subspan(static_cast<size_t>(bit / 8)), static_cast<size_t>(frame.size.width - x),
          static_cast<size_t>(bit % 8)};
}

}  // namespace

void FrameCloser::operator()(Frame* frame) const { std::default_delete<Frame>()(frame); }

void FrameSettings(const char*, int32_t, int32_t default_resolution) { default_frame_resolution = default_resolution; }

int32_t FrameDefaultResolution() { return default_frame_resolution; }

UniqueFrame FrameOpen(FrameDataType type, int32_t width, int32_t height, int32_t resolution) {
  // At 24 bits a pixel, a width of 5 needs 15 bytes and gets 16. A negative width gives 0 and so
  // ends in a null frame below, as does a size that CheckedSize cannot give.
  const uint64_t byte_width = DibRowBytes(width, static_cast<uint16_t>(FrameTypeBits(type)));
  const size_t byte_count = CheckedSize(byte_width, height).value_or(0);
  if (byte_count == 0) return nullptr;
  Frame frame{type, {width, height}, resolution, static_cast<uint32_t>(byte_width), std::vector<uint8_t>(byte_count),
              {}};
  return UniqueFrame(std::make_unique<Frame>(std::move(frame)).release());
}

FrameDataType FrameType(const Frame& frame) { return frame.type; }
// In whole bytes, so a type of one bit a pixel has depth 0; FrameSample depends on that.
int32_t FrameDepth(const Frame& frame) { return static_cast<int32_t>(FrameTypeBits(frame.type) / 8); }
int32_t FrameXSize(const Frame& frame) { return frame.size.width; }
int32_t FrameYSize(const Frame& frame) { return frame.size.height; }
uint32_t FrameByteWidth(const Frame& frame) { return frame.byte_width; }
int32_t FrameResolution(const Frame& frame) { return frame.resolution; }

// Points into the frame, so it is valid no longer than the frame, and FrameSetColorMap changes
// what it shows.
const FrameColourMap* FrameGetColorMap(const Frame& frame) { return frame.map ? &*frame.map : nullptr; }

void FrameSetColorMap(Frame& frame, const FrameColourMap* map) { frame.map = map ? std::optional(*map) : std::nullopt; }

FramePixels FramePointer(Frame& frame, int32_t x, int32_t y) { return RunAt(frame, std::span(frame.bytes), x, y); }

ConstFramePixels FramePointer(const Frame& frame, int32_t x, int32_t y) {
  return RunAt(frame, std::span(frame.bytes), x, y);
}

std::span<uint8_t> FramePointerRaw(Frame& frame, int32_t x, int32_t y) { return FramePointer(frame, x, y).bytes; }

std::span<const uint8_t> FramePointerRaw(const Frame& frame, int32_t x, int32_t y) {
  return FramePointer(frame, x, y).bytes;
}

// Copies raw bytes without converting them, so the result makes sense when both frames have the
// same type. A row that either frame lacks copies nothing.
void FrameCopyLine(const Frame& source, Frame& destination, int32_t row) {
  if (&source != &destination) CopyCommonBytes(FramePointerRaw(source, 0, row), FramePointerRaw(destination, 0, row));
}

void FrameGetRGB(const Frame& frame, ConstFramePixels pixels, std::span<FrameRgb> out) {
  const FrameTypeInfo info = TypeInfoOf(frame);
  const size_t count = std::min(out.size(), pixels.count);
  for (size_t i = 0; i < count; ++i) out[i] = ReadFramePixel(info, pixels.bytes, pixels.first + i);
}

// The frame supplies the type and the colour map; what is written is the run in `pixels`, cut to
// its own length.
void FrameSetRGB(const Frame& frame, FrameRgb rgb, FramePixels pixels, size_t count) {
  const FrameTypeInfo info = TypeInfoOf(frame);
  count = std::min(count, pixels.count);
  if (count == 0) return;
  WriteFramePixel(info, pixels.bytes, pixels.first, rgb);
  if (frame.type == FrameDataType::Mapped) {  // One search serves the whole run.
    // The index found for the first pixel is copied to a temporary, because `fill` takes its value
    // by reference and writes over that very byte.
    std::ranges::fill(pixels.bytes.first(count), uint8_t{pixels.bytes[0]});
    return;
  }
  for (size_t i = 1; i < count; ++i) WriteFramePixel(info, pixels.bytes, pixels.first + i, rgb);
}

void FrameSample(const Frame& frame, ConstFramePixels pixels, std::span<uint8_t> out, size_t count, double scale) {
  if (!pixels) return;
  const auto depth = static_cast<size_t>(FrameDepth(frame));
  const int32_t last = SaturateToInt32(pixels.count - 1);
  // Cuts the count to the whole pixels that fit: 100 bytes at depth 3 hold 33. Depth 0 writes one
  // byte a pixel, hence the minimum of 1.
  count = std::min(count, out.size() / std::max<size_t>(depth, 1));
  for (size_t i = 0; i < count; ++i) {
    // Samples at the centre of each output pixel: a scale of 2 takes pixels 1, 3, 5, and a scale
    // of 0.5 takes 0, 0, 1, 1. The clamp keeps a large scale within the run.
    const size_t x = std::clamp(TruncateToInt32((static_cast<double>(i) + 0.5) * scale), 0, last);
    if (depth == 0) out[i] = GetPixelIndex(pixels.bytes.data(), pixels.first + x, 1) ? 255 : 0;
    for (size_t byte = 0; byte < depth; ++byte) out[i * depth + byte] = pixels.bytes[x * depth + byte];
  }
}

UniqueFrame FrameConvert(const Frame& frame, FrameDataType type) {
  UniqueFrame result = FrameOpen(type, frame.size.width, frame.size.height, frame.resolution);
  if (!result) return nullptr;
  // The map has to be in place before the converter is set up, since the type info of the result
  // includes it. A mapped source passes on its own map, and other types get the fixed one.
  if (type == FrameDataType::Mapped) result->map = frame.type == type ? frame.map : FrameCreateFixedColorMap();

  const auto width = static_cast<size_t>(frame.size.width);
  CFrameTypeConvert converter;
  // When the type stays the same, both sides get the source's info.
  converter.Init(TypeInfoOf(frame), TypeInfoOf(frame.type == type ? frame : *result), width);
  for (int32_t y = 0; y < frame.size.height; ++y) {
    converter.ConvertData(FramePointerRaw(frame, 0, y), FramePointerRaw(*result, 0, y), width);
  }
  return result;
}

}  // namespace vrt
