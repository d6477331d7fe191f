// The host's byte streams, for engine records and for plain text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace vrt {

// Each returns the number of bytes that it moved.
using TlStreamReader = std::function<size_t(std::span<uint8_t>)>;
using TlStreamWriter = std::function<size_t(std::span<const uint8_t>)>;

// Reads `bytes`, which must outlive the reader, from their start. Copies of the reader each keep their own place.
TlStreamReader TlMemoryReader(std::span<const uint8_t> bytes);

}  // namespace vrt
