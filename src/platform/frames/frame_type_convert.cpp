/*
 * Converts a row either by copying its bytes or by taking each pixel through RGB. Init must
 * succeed first: it fixes both types and the pixel limit that ConvertData obeys.
 */
#include "platform/frames/frame_type_convert.h"

#include <algorithm>

namespace vrt {
namespace {

// Part of a pixel does not count: 10 bytes hold 3 Rgb pixels. Mono is capped so that the product
// cannot overflow.
size_t PixelsIn(size_t bytes, FrameDataType type) {
  return type == FrameDataType::Mono ? std::min(bytes, SIZE_MAX / 8) * 8 : bytes / (FrameTypeBits(type) / 8);
}

}  // namespace

// A copy borrows the same colour maps, which must outlive it too.
CFrameTypeConvert& CFrameTypeConvert::operator=(const CFrameTypeConvert&) = default;

CFrameTypeConvert::~CFrameTypeConvert() = default;

bool CFrameTypeConvert::Init(FrameTypeInfo source, FrameTypeInfo target, size_t count) {
  const bool known = FrameTypeBits(source.type) != 0 && FrameTypeBits(target.type) != 0;
  source_ = source;
  target_ = target;
  max_count_ = known ? count : 0;
  return known;
}

void CFrameTypeConvert::ConvertData(std::span<const uint8_t> source, std::span<uint8_t> destination,
                                    size_t count) const {
  // Also keeps unknown types, for which PixelsIn would divide by zero, from getting further.
  if (max_count_ == 0) return;
  count =
      std::min({count, max_count_, PixelsIn(source.size(), source_.type), PixelsIn(destination.size(), target_.type)});

  // Copying keeps what a trip through RGB would lose: black ink, and which of two equal entries was meant.
  const size_t depth = FrameTypeBits(source_.type) / 8;
  // Compares addresses, so equal maps in two objects still go through colours.
  const bool same_map = source_.type != FrameDataType::Mapped || source_.map == target_.map;
  // Mono has a depth of 0 here and is always done pixel by pixel.
  if (source_.type == target_.type && same_map && depth != 0) {
    std::ranges::copy(source.first(count * depth), destination.begin());
    return;
  }
  for (size_t i = 0; i < count; ++i) WriteFramePixel(target_, destination, i, ReadFramePixel(source_, source, i));
}

}  // namespace vrt
