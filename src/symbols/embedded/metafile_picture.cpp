/*
 * Reads a metafile, keeps it as filtered bytes and as a GDI handle made from those same bytes, and
 * draws it. Both readers share ReadExtents, which discards any earlier picture, and ReadBits,
 * which sets both forms together. Draw then plays the handle where the device can, and otherwise
 * measures the rectangle or converts the bytes to symbols, as the output flags ask. The converter
 * is global and has to be set beforehand, or the conversion yields nothing.
 */
#include "symbols/embedded/metafile_picture.h"

#include <cstdlib>

#include "base/checked.h"
#include "geometry/geometry_io.h"
#include "render/device/work_allowance.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/embedded/metafile_records.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPicture = 0x800000a0;
constexpr RecordTag kTagPictureExtents = 160;
constexpr RecordTag kTagPictureBits = 161;
constexpr RecordTag kTagPictureRect = 163;
constexpr uint32_t kExtentsSize = 8;
constexpr uint32_t kRectSize = 16;

constinit MetafileConverter* converter = nullptr;

}  // namespace

void SetMetafileConverter(MetafileConverter* new_converter) { converter = new_converter; }

void RegisterMetafilePictureClass() {
  for (const HandlerCategory category : {HandlerCategory::TaggedFactory, HandlerCategory::EmbeddedObjectFactory}) {
    SetHandler(HandlerId<EmbeddedObjectFactory>{MakeHandlerCode(CMetafilePicture::kObjectType, category)},
               [](CRecordStream&) -> RefPtr<CEmbeddedObject> { return MakeRef<CMetafilePicture>(); });
  }
}

RefPtr<CSymbol> CMetafilePicture::MetafileToSymbols(const CRenderState& state) const {
  if (!metafile_ || !converter) return nullptr;
  // Extents are in hundredths of a millimetre.
  constexpr int64_t kDrawingUnitsPerExtentUnit = kDrawingUnitsPerInch / 2540;
  const auto length = [](int32_t extent) {
    // Extents can be negative, so their magnitude is used; an inch has 2540 of these units.
    return SaturateToInt32(std::abs(int64_t{extent}) * kDrawingUnitsPerExtentUnit);
  };
  const IntRect rect = rect_ != kEmptyIntRect ? rect_ : IntRect{0, 0, length(extent_.width), length(extent_.height)};
  const IntRect shown = state.MapSymbolRectToDevice(rect);
  return converter(bits_, rect, {shown.Width(), shown.Height()});
}

EditLocks CMetafilePicture::GetEditLocks() const {
  constexpr auto kAllButMoveAndScale = EditLocks::FromBits(0x1F1C);
  return kAllButMoveAndScale;
}

IntRect CMetafilePicture::GetBounds(const CRenderState& state) const {
  return rect_ == kEmptyIntRect ? rect_ : state.MapSymbolRectToDrawing(rect_);
}

bool CMetafilePicture::Draw(CRenderState& state, DrawFlags mask) const {
  if (!metafile_) return true;
  if (state.device() && state.device()->record().caps.Has(DeviceCaps::PlaysMetafiles)) {
    return PlayMetafileInRect(state, metafile_.get(), rect_, 0);
  }
  if (state.output_flags.Has(RenderOutput::Bounds)) {
    const ScopedAttributes stock(state, StockBlackPen(), StockBlackFill());
    // Device output is off within this block, so the rectangle adds to the bounds without being
    // painted. Both scopes end with the block, and the test after it sees the caller's flags
    // again.
    const ScopedOutputFlags only_measured(state, {}, RenderOutput::Device);
    DrawRectShape(state, rect_);
  }
  if (!state.output_flags.Has(RenderOutput::Device)) return true;
  // Work is charged by the size of the filtered bytes before converting; when the allowance is
  // spent, the picture is left out and drawing still succeeds.
  if (!ScopedWorkAllowance::SpendOnMetafile(bits_.size(), IntRect{0, 0, 0, 0})) return true;
  if (const RefPtr<CSymbol> symbols = MetafileToSymbols(state)) symbols->Draw(state, mask);
  return true;
}

bool CMetafilePicture::ReadExtents(CRecordStream& stream) {
  // Clears the picture as well as reading the extents, so in either form the extents have to come
  // before the bits.
  metafile_.reset();
  bits_.clear();
  return stream.Read(As<int16_t>(mapping_mode_), As<int16_t>(extent_.width), As<int16_t>(extent_.height));
}

bool CMetafilePicture::ReadBits(CRecordStream& stream, uint32_t count) {
  std::vector<uint8_t> stored;
  if (!stream.ReadArray(count, stored)) return false;
  // GDI gets only the filtered bytes. Data without a metafile header leaves both bits_ and
  // metafile_ empty, and the read fails.
  bits_ = KeepSoundRecords(stored);
  metafile_.reset(bits_.empty() ? nullptr : SetMetaFileBitsEx(bits_.size(), bits_.data()));
  return metafile_ != nullptr;
}

bool CMetafilePicture::ReadTagged(CRiffStream& stream) {
  RecordTag opening = 0;
  if (!ReadObjectId(stream) || !stream.ReadRecordTag(opening)) return false;
  // An object that opens with another tag is accepted without a picture, and Draw then does
  // nothing.
  if (opening != kTagPicture) return true;
  return stream.ReadGroup(EndTagOf(kTagPicture), [&](RecordTag tag) {
    switch (tag) {
      case kTagPictureExtents:
        // Three 16-bit values are read and a fourth is skipped, which makes up the 8 bytes.
        return stream.ReadLeafWith(kExtentsSize, [&] { return ReadExtents(stream) && stream.Skip(sizeof(int16_t)); });
      case kTagPictureBits: return stream.ReadLeafWith(0, [&](uint32_t length) { return ReadBits(stream, length); });
      case kTagPictureRect: return stream.ReadLeaf(kRectSize, rect_);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CMetafilePicture::ReadPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    uint32_t count = 0;
    if (!ReadExtents(stream) || !stream.Read(rect_, AsNumber(count))) return false;
    const bool made = ReadBits(stream, count);
    if (!made) stream.SetStreamStatus(StreamStatus::OutOfMemory);
    return made;
  });
}

}  // namespace vrt
