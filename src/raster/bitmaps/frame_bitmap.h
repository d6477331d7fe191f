// A bitmap object over an image frame: the form in which drawings store photographs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/frames/frame.h"
#include "raster/bitmaps/bitmap_object.h"

namespace vrt {

class CFrameBitmap final : public CBitmapObject {
 public:
  // Each constructor leaves the bitmap empty when its frame cannot be made.
  CFrameBitmap() = default;
  explicit CFrameBitmap(UniqueFrame frame);
  CFrameBitmap(FrameDataType data_type, IntSize size, int32_t resolution);
  CFrameBitmap(const CFrameBitmap& other, FrameDataType data_type);
  explicit CFrameBitmap(const CDib& dib);
  CFrameBitmap(const CFrameBitmap& other);
  CFrameBitmap& operator=(const CFrameBitmap& other);

  // Null when the bitmap is empty.
  const Frame* frame() const { return frame_.get(); }
  Frame* frame() { return frame_.get(); }
  int32_t resolution() const { return frame_ ? FrameResolution(*frame_) : 0; }  // Dots per inch.
  // Of a row as the drawing stored it, which may be more or less than the frame's.
  uint32_t byte_width() const { return byte_width_; }
  uint32_t image_size() const { return image_size_; }

  // Null empties the bitmap.
  void AttachFrameToBitmap(UniqueFrame frame);
  void ResetFrameBitmap() { AttachFrameToBitmap(nullptr); }
  // Replaces the frame by a new one, with the fixed colour map when it is mapped.
  bool OpenFrameBitmap(FrameDataType data_type, IntSize size, int32_t resolution);

  // The part of `rect` that lies in the image, or the whole; null when that is nothing.
  std::unique_ptr<CDib> FrameBitmapToDib(const std::optional<IntRect>& rect = std::nullopt) const;

  // The frame's own accessors; without a frame they answer nothing and change nothing.
  FramePixels GetFramePixelForWrite(IntPoint point);
  ConstFramePixels GetFramePixelForRead(IntPoint point) const;
  std::span<uint8_t> GetFrameRawPixelForWrite(IntPoint point) { return GetFramePixelForWrite(point).bytes; }
  std::span<const uint8_t> GetFrameRawPixelForRead(IntPoint point) const { return GetFramePixelForRead(point).bytes; }
  const FrameColourMap* GetFrameBitmapColourMap() const;
  void SetFrameBitmapColourMap(const FrameColourMap* map);
  std::optional<FrameColourMap> CreateFixedColourMap() const;

  // The first `count` pixels of a row in another type.
  void ConvertFrameRow(int32_t row, size_t count, FrameDataType target, std::span<uint8_t> destination) const;
  // Both fill this bitmap from `start_row` down as far as `source` reaches: with its bytes, or with it at half size.
  void CopyFrameRows(const CFrameBitmap& source, int32_t start_row);
  void HalveFrameInto(const CFrameBitmap& source, int32_t start_row);

  BitmapTypeCode type() const override { return BitmapTypeCode::Frame; }
  std::unique_ptr<CBitmapObject> Clone() const override;
  std::unique_ptr<CBitmapObject> MoveToClone() override;
  void Assign(const CBitmapObject& other) override;
  // An empty bitmap equals none.
  bool IsEqual(const CBitmapObject& other) const override;

  uint8_t GetPlanes() const override { return 1; }
  uint8_t GetBitsPerPixel() const override;

  ColourValue GetPixel(IntPoint point) const override;
  void SetPixel(IntPoint point, const ColourValue& colour) override;
  void FillRect(const IntRect& rect, const ColourValue& colour) override;
  void InvertRect(const IntRect&) override {}  // Frames are never inverted.

  std::unique_ptr<CGdiBitmap> ToGdiBitmap() const override;  // Always null.
  std::unique_ptr<CDib> ToDib() const override;
  std::unique_ptr<CMaskedDib> ToMaskedDib() const override;
  std::unique_ptr<CFrameBitmap> ToFrameBitmap() const override;

  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream, StoredBitmapType stored_type) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  struct StoredHeader;
  bool ReadBitmapRows(CRecordStream& stream, const StoredHeader& header, const std::optional<FrameColourMap>& map);

  UniqueFrame frame_;
  uint32_t byte_width_ = 0;
  uint32_t image_size_ = 0;
};

// The writer of the colour map in the tagged form; it fails on the library's own streams, which write nothing.
bool WriteFrameColourMap(const FrameColourMap* map, CRecordStream& stream);

}  // namespace vrt
