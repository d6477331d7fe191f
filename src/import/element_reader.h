// Reads one object of a legacy drawing, with its sub-records and all the objects that it holds.
#pragma once

#include <memory>

#include "import/picture_element.h"

namespace vrt {

class LegacyRecordReader;

// Skips to the next object or group record. Null at the end of the input, and for an element that is malformed or
// nested too deeply; `depth` counts the elements that hold this one.
std::unique_ptr<PictureElement> ReadPictureElement(LegacyRecordReader& reader, int depth = 0);

}  // namespace vrt
