// The stored layouts of the two records with which a picture element begins.
#pragma once

#include <cstddef>
#include <cstdint>

#include "import/field_reader.h"
#include "import/picture_element.h"

namespace vrt {

// Shorter object records come from older format levels.
inline constexpr size_t kObjectRecordBytes = 83;
inline constexpr size_t kGroupRecordBytes = 36;

// An element's fixed fields, and what it says about the records that follow.
struct StoredObject {
  PictureElement element;
  uint32_t child_count = 0;
  uint16_t point_count = 0;
};

StoredObject ConvertObjectRecord(const FieldReader& record);
StoredObject ConvertGroupRecord(const FieldReader& record);

}  // namespace vrt
