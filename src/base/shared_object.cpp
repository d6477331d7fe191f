#include "base/shared_object.h"

namespace vrt {

void CSharedObject::ReleaseReference(const CSharedObject* object) {
  if (!object) return;
  if (object->ref_count_ > 1) {
    --object->ref_count_;
    return;
  }
  object->ref_count_ = 0;
  delete object;
}

}  // namespace vrt
