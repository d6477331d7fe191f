// The records of a metafile, to see which GDI calls were made.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/windows.h"

namespace vrt::test {

struct MetafileRecord {
  WORD function;
  std::vector<int16_t> words;
};

inline std::vector<MetafileRecord> ReadRecords(HMETAFILE metafile) {
  std::vector<int16_t> words(GetMetaFileBitsEx(metafile, 0, nullptr) / 2);
  GetMetaFileBitsEx(metafile, words.size() * 2, words.data());
  std::vector<MetafileRecord> records;
  // Each record begins with its length in words, as 32 bits, and its function.
  for (size_t at = sizeof(METAHEADER) / 2, length = 0; at + 3 <= words.size(); at += length) {
    length = MAKELONG(words[at], words[at + 1]);
    records.push_back({static_cast<WORD>(words[at + 2]), {words.begin() + at + 3, words.begin() + at + length}});
  }
  return records;
}

}  // namespace vrt::test
