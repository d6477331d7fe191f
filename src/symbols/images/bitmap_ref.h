// A bitmap that several symbols can show; drawings store it once and refer to it by its object id.
#pragma once

#include <utility>

#include "base/shared_object.h"
#include "raster/bitmaps/bitmap_holder.h"
#include "streams/record_tags.h"

namespace vrt {

inline constexpr RecordTag kTagBitmapRefObject = 0xc0000060;

class CBitmapRef final : public CSharedObject {
 public:
  explicit CBitmapRef(BitmapHolder bitmap = {}) : holder_(std::move(bitmap)) {}
  // Holds a clone.
  explicit CBitmapRef(const CBitmapObject& bitmap) : holder_(bitmap.Clone()) {}

  const BitmapHolder& holder() const { return holder_; }

  RefPtr<CSharedObject> Clone() const override { return MakeRef<CBitmapRef>(*this); }

  // From the object id to the end of the record.
  bool ReadTagged(CRecordStream& stream);
  // After the object id.
  bool ReadPositional(CRecordStream& stream) { return ReadBitmapObjectRef(holder_, stream); }

 private:
  BitmapHolder holder_;
};

// A whole record: after kTagBitmapRefObject, and in the compressed form. A reference to nothing gives null, and a
// failure leaves `out` alone.
[[nodiscard]] bool ReadTaggedBitmapRef(CRecordStream& stream, RefPtr<CBitmapRef>& out);
[[nodiscard]] bool ReadPositionalBitmapRef(CRecordStream& stream, RefPtr<CBitmapRef>& out);

}  // namespace vrt
