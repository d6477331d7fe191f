// A Windows metafile as an embedded object. GDI plays it; where it cannot, the picture is turned into symbols.
#pragma once

#include "platform/handles.h"
#include "symbols/embedded/embedded_object.h"

namespace vrt {

class CMetafilePicture final : public CEmbeddedObject {
 public:
  static constexpr uint32_t kObjectType = 1;

  CMetafilePicture() : CEmbeddedObject(kObjectType, 0) {}

  int32_t mapping_mode() const { return mapping_mode_; }
  IntSize extent() const { return extent_; }
  // Only the sound records of what was stored; empty without a metafile.
  std::span<const uint8_t> bits() const { return bits_; }
  // A group that covers the picture's rectangle as the metafile does when it is played there; without a rectangle,
  // the extents from the origin. It is made to be drawn through `state`. Null when there is nothing to convert.
  RefPtr<CSymbol> MetafileToSymbols(const CRenderState& state) const;

  RefPtr<CEmbeddedObject> MakeCopy() const override { return nullptr; }
  EditLocks GetEditLocks() const override;
  IntRect GetBounds(const CRenderState& state) const override;
  bool Draw(CRenderState& state, DrawFlags mask) const override;
  bool ReadTagged(CRiffStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  bool ReadExtents(CRecordStream& stream);
  bool ReadBits(CRecordStream& stream, uint32_t count);

  int32_t mapping_mode_ = 0;
  IntSize extent_;
  IntRect rect_ = kEmptyIntRect;  // in the symbol's coordinates
  std::vector<uint8_t> bits_;
  UniqueMetafile metafile_;
};

void RegisterMetafilePictureClass();

// The converter is the legacy importer's, which lies above this layer.
// `rect` is in the symbol's coordinates, `shown` its size on the device in pixels.
using MetafileConverter = RefPtr<CSymbol>(std::span<const uint8_t> bits, const IntRect& rect, IntSize shown);
void SetMetafileConverter(MetafileConverter* converter);

}  // namespace vrt
