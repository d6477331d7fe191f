// The records of a Windows metafile from a drawing. GDI believes the counts and indexes in them, and hands escapes to
// the printer driver, so nothing reaches it, or our own converter, that has not been checked here.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vrt {

// The parameters of one record. Words beyond its end read as 0.
struct MetafileRecord {
  size_t size() const { return bytes.size() / 2; }
  uint16_t Word(size_t index) const { return index < size() ? bytes[2 * index] | bytes[2 * index + 1] << 8 : 0; }
  int16_t operator[](size_t index) const { return static_cast<int16_t>(Word(index)); }
  uint32_t Dword(size_t index) const { return Word(index) | uint32_t{Word(index + 1)} << 16; }
  std::span<const uint8_t> BytesFrom(size_t index) const {
    return index < size() ? bytes.subspan(2 * index) : bytes.first(0);
  }

  uint16_t function = 0;
  std::span<const uint8_t> bytes;
};

// Up to the closing record, or to one that does not fit. False when `bits` has no metafile header.
bool ForEachMetafileRecord(std::span<const uint8_t> bits, const std::function<void(const MetafileRecord&)>& visit);

// The same picture without escapes, unknown records, records that are shorter than their contents, and restores of a
// DC that the picture has not saved. A damaged object still takes its place in the object table, which is made large
// enough for every index. Empty when `bits` is no metafile.
std::vector<uint8_t> KeepSoundRecords(std::span<const uint8_t> bits);

}  // namespace vrt
