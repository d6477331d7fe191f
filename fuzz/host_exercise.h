// Does with a file all that a host might.
#pragma once

#include "support/byte_builder.h"

namespace vrt::fuzz {

// Loads it, lists, draws and hit-tests its first pages, edits a few symbols, draws again, and frees it.
void ExerciseDrawing(const test::ByteVector& file);

}  // namespace vrt::fuzz
