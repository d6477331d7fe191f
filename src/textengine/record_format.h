// The fixed numbers of the engine's records. All integers in a record are big-endian.
//
//   header     u32 magic, i16 kind, u16 version, u16 object size, u16 index, u16 0, u32 flags, u32 next, u32 previous,
//              u32 0; kind 0 ends a sequence of records, and a line record is a header alone
//   paragraph  header, body, characters {u16 code, u16 flags, and u32 value for a value character},
//              runs {i32 position, u32 style id}
//   frame      header, body, and for a region-shaped frame the region's head and one span for each of its slots
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrt {

inline constexpr uint32_t kTlRecordMagic = 0xEEDADAEE;
inline constexpr uint16_t kTlRecordVersion = 1;

// What a header gives as its object's size. Readers do not use it.
inline constexpr uint16_t kTlParagraphObjectSize = 76;
inline constexpr uint16_t kTlFrameObjectSize = 136;

inline constexpr size_t kTlRunRecordSize = 8;
inline constexpr size_t kTlCharRecordSize = 4;
inline constexpr size_t kTlValueCharRecordSize = 8;  // with the value of a fixed advance or a field

}  // namespace vrt
