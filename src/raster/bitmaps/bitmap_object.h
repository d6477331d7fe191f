// The base of every image that the engine draws or fills with. Pixel (0, 0) is the top-left one, whatever the order
// of the rows in storage.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/rect.h"
#include "styles/colour/colour.h"

namespace vrt {

class CDib;
class CFrameBitmap;
class CGdiBitmap;
class CMaskedDib;
class CRecordStream;

// The class of an object.
enum class BitmapTypeCode : uint8_t { Gdi = 1, Dib = 2, Frame = 3, MaskedDib = 6 };

// The layout of a bitmap in a drawing.
enum class StoredBitmapType : uint16_t { None = 0, Dib = 2, Frame = 3, OldDib = 4, ExtendedOldDib = 5, MaskedDib = 6 };

class CBitmapObject {
 public:
  virtual ~CBitmapObject() = default;

  virtual BitmapTypeCode type() const = 0;
  int32_t width() const { return size_.width; }
  int32_t height() const { return size_.height; }
  IntSize size() const { return size_; }
  // Every pixel; an empty rectangle when there is none.
  IntRect PixelBounds() const { return {0, 0, width() - 1, height() - 1}; }

  virtual std::unique_ptr<CBitmapObject> Clone() const = 0;
  // A clone that takes this object's pixels away with it.
  virtual std::unique_ptr<CBitmapObject> MoveToClone() = 0;
  // Becomes a copy of an object of the same class; any other changes nothing.
  virtual void Assign(const CBitmapObject& other) = 0;
  virtual bool IsEqual(const CBitmapObject& other) const = 0;

  virtual uint8_t GetPlanes() const = 0;
  virtual uint8_t GetBitsPerPixel() const = 0;  // Of one plane.
  virtual bool IsMonochrome() const { return GetPlanes() == 1 && GetBitsPerPixel() == 1; }
  virtual bool IsTransparent() const { return false; }

  // Any point or rectangle is safe. Pixels outside the image read as white.
  virtual ColourValue GetPixel(IntPoint point) const = 0;
  // True when the pixel is transparent.
  virtual bool TestMaskAt(IntPoint) const { return false; }
  virtual void SetPixel(IntPoint point, const ColourValue& colour) = 0;
  virtual void FillRect(const IntRect& rect, const ColourValue& colour) = 0;
  virtual void InvertRect(const IntRect& rect) = 0;

  // New objects; null where the conversion cannot be made.
  virtual std::unique_ptr<CGdiBitmap> ToGdiBitmap() const = 0;
  virtual std::unique_ptr<CDib> ToDib() const = 0;
  virtual std::unique_ptr<CMaskedDib> ToMaskedDib() const = 0;
  virtual std::unique_ptr<CFrameBitmap> ToFrameBitmap() const = 0;

  // Bytes of the tagged form.
  virtual uint32_t GetStreamSize() const { return 0; }
  // The tagged and the positional body. A failure leaves the object empty.
  virtual bool Read(CRecordStream&, StoredBitmapType) { return false; }
  virtual bool ReadPositional(CRecordStream&) { return false; }
  // Drawings are never saved.
  bool Write(CRecordStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

 protected:
  explicit CBitmapObject(IntSize size = {}) : size_(size) {}
  CBitmapObject(const CBitmapObject&) = default;
  CBitmapObject& operator=(const CBitmapObject&) = default;

  void set_size(IntSize size) { size_ = size; }

 private:
  IntSize size_;
};

}  // namespace vrt
