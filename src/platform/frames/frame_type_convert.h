// Converts rows of pixels from one frame type to another. The library exports the destructors and the assignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/frames/frame_pixels.h"

namespace vrt {

class CFrameTypeConvert {
 public:
  CFrameTypeConvert() = default;
  CFrameTypeConvert(const CFrameTypeConvert&) = default;
  CFrameTypeConvert& operator=(const CFrameTypeConvert& other);
  virtual ~CFrameTypeConvert();

  // Prepares for rows of up to `count` pixels; false for an unknown type. The colour maps must outlive the converter.
  bool Init(FrameTypeInfo source, FrameTypeInfo target, size_t count);

  // Converts `count` pixels without dithering, or as many as were prepared for and both buffers hold.
  void ConvertData(std::span<const uint8_t> source, std::span<uint8_t> destination, size_t count) const;

 private:
  FrameTypeInfo source_;
  FrameTypeInfo target_;
  size_t max_count_ = 0;
};

}  // namespace vrt
