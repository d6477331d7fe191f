// The inputs of the fuzz targets. A drawing file hides its records behind compression and sizes, which few mutations
// survive, so those targets take the bare records and build the file around them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/byte_builder.h"

namespace vrt::fuzz {

using Input = std::span<const uint8_t>;

// A byte that chooses the version, then the records; after a separator, the length index of the zlib encoding.
test::ByteVector CompressedFile(Input input);

// Separated pieces that each begin with a chunk id. One that is only an id opens a list; the others are its chunks.
test::ByteVector RiffFile(Input input);

struct Seed {
  std::string_view target;
  test::ByteVector input;
};

// Takes a drawing file apart into inputs for every target that it has something for. A metafile is taken whole.
std::vector<Seed> SeedsFrom(const test::ByteVector& file);

// A metafile with a record of every kind that the converter reads, which few drawings embed.
Seed RecordedMetafile();

}  // namespace vrt::fuzz
