// What pages and layers have in common: properties, and attributes that they hand down to their contents.
#pragma once

#include "streams/record_tags.h"
#include "symbols/core/styled_element.h"

namespace vrt {

class CStyleOwner : public StyleOwner<CStyledElement> {
 protected:
  static constexpr RecordTag kTagStyleOwner = 0x80000042;

  // After kTagStyleOwner, and at the head of a positional page or layer.
  bool ReadStyleOwnerTagged(CRecordStream& stream);
  bool ReadStyleOwnerPositional(CRecordStream& stream);
};

}  // namespace vrt
