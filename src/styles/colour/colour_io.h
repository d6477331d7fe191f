// The two forms in which drawings store a colour.
#pragma once

#include <cstdint>

#include "styles/colour/colour.h"

namespace vrt {

class CRecordStream;

// Bytes of the colour's components in a fixed-size colour record.
uint32_t GetColourPayloadSize(const ColourValue& colour);

// Bytes of the tagged form.
uint32_t GetColourStreamSize(const ColourValue& colour);

// The readers answer false on a short read and keep what was read until then. The colour is never palette-relative
// afterwards.
bool ReadColour(ColourValue& colour, CRecordStream& stream);
bool ReadColourPositional(ColourValue& colour, CRecordStream& stream);

// Drawings are never saved: the writers write nothing and fail.
bool WriteColour(const ColourValue& colour, CRecordStream& stream);
bool WriteColourPositional(const ColourValue& colour, CRecordStream& stream);

}  // namespace vrt
