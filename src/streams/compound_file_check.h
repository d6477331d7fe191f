// Structured storage believes the tables of a compound file, and a loop in them can keep it busy for ever. This looks
// them over before it gets the file.
#pragma once

namespace vrt {

class ByteSource;

// Whether the header's counts fit the file, every sector chain in use comes to an end, and the directory is a tree.
// Other damage is left for structured storage to find.
bool IsSafeCompoundFile(ByteSource& file);

}  // namespace vrt
