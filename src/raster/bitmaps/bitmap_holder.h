// The owner of one bitmap object, or of none. Copying a holder clones the object; moving it hands the object over.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "raster/bitmaps/bitmap_object.h"

namespace vrt {

class BitmapHolder {
 public:
  BitmapHolder() = default;
  explicit BitmapHolder(std::unique_ptr<CBitmapObject> bitmap) : bitmap_(std::move(bitmap)) {}
  BitmapHolder(const BitmapHolder& other) : bitmap_(other ? other->Clone() : nullptr) {}
  BitmapHolder(BitmapHolder&&) = default;
  BitmapHolder& operator=(const BitmapHolder& other) { return *this = BitmapHolder(other); }
  BitmapHolder& operator=(BitmapHolder&&) = default;

  explicit operator bool() const { return bitmap_ != nullptr; }
  const CBitmapObject* get() const { return bitmap_.get(); }
  CBitmapObject* get() { return bitmap_.get(); }
  const CBitmapObject* operator->() const { return get(); }
  CBitmapObject* operator->() { return get(); }
  const CBitmapObject& operator*() const { return *bitmap_; }
  CBitmapObject& operator*() { return *bitmap_; }

  void Clear() { bitmap_.reset(); }

 private:
  std::unique_ptr<CBitmapObject> bitmap_;
};

// For these two the image reaches from (0, 0) to (width, height), one pixel more each way than it has.
bool ClipToHeldBitmap(const BitmapHolder& holder, IntRect& rect);
bool IsPointInHeldBitmap(const BitmapHolder& holder, IntPoint point);

void FillHeldBitmapRect(BitmapHolder& holder, IntRect rect, const ColourValue& colour);
// False without an object or an overlap.
bool InvertHeldBitmapRect(BitmapHolder& holder, IntRect rect);

// The tagged form: a 16-bit StoredBitmapType and the object's body.
uint32_t GetHeldBitmapStreamSize(const BitmapHolder& holder);
bool ReadHeldBitmap(BitmapHolder& holder, CRecordStream& stream);
bool WriteHeldBitmap(const BitmapHolder& holder, CRecordStream& stream);  // Fails: drawings are never saved.

// The positional form: a record that holds an 8-bit StoredBitmapType, which may be None, and the object's body.
bool ReadBitmapObjectRef(BitmapHolder& holder, CRecordStream& stream);

}  // namespace vrt
