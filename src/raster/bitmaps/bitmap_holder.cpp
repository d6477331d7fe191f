/*
 * Keeps operations on a possibly empty BitmapHolder to the held image and creates the kind of
 * object that a stored type calls for. Both readers empty the holder first, then make an object
 * through MakeEmptyBitmap and let it read its own body.
 */
#include "raster/bitmaps/bitmap_holder.h"

#include "raster/bitmaps/frame_bitmap.h"
#include "raster/bitmaps/masked_dib.h"
#include "streams/record_stream.h"

namespace vrt {
namespace {

IntRect ReachOf(const BitmapHolder& holder) {
  return holder ? IntRect{0, 0, holder->width(), holder->height()} : kEmptyIntRect;
}

BitmapHolder MakeEmptyBitmap(StoredBitmapType type) {
  switch (type) {
    case StoredBitmapType::Dib:
    case StoredBitmapType::OldDib:
    // One class covers three layouts, so the tagged reader also passes the type on to the object.
    case StoredBitmapType::ExtendedOldDib: return BitmapHolder(std::make_unique<CDib>());
    case StoredBitmapType::Frame: return BitmapHolder(std::make_unique<CFrameBitmap>());
    case StoredBitmapType::MaskedDib: return BitmapHolder(std::make_unique<CMaskedDib>());
    default: return {};
  }
}

}  // namespace

bool ClipToHeldBitmap(const BitmapHolder& holder, IntRect& rect) {
  rect = IntersectIntRect(rect, ReachOf(holder));
  return !rect.IsEmpty();
}

bool IsPointInHeldBitmap(const BitmapHolder& holder, IntPoint point) { return ReachOf(holder).Contains(point); }

void FillHeldBitmapRect(BitmapHolder& holder, IntRect rect, const ColourValue& colour) {
  // The test fails for an empty holder too, so the object is reached only if there is one.
  if (ClipToHeldBitmap(holder, rect)) holder->FillRect(rect, colour);
}

bool InvertHeldBitmapRect(BitmapHolder& holder, IntRect rect) {
  if (!ClipToHeldBitmap(holder, rect)) return false;
  holder->InvertRect(rect);
  return true;
}

uint32_t GetHeldBitmapStreamSize(const BitmapHolder& holder) {
  return sizeof(StoredBitmapType) + (holder ? holder->GetStreamSize() : 0);
}

bool ReadHeldBitmap(BitmapHolder& holder, CRecordStream& stream) {
  holder.Clear();
  StoredBitmapType type{};
  if (!stream.Read(type)) return false;
  holder = MakeEmptyBitmap(type);
  // No object is made for None or an unknown type, so both fail here. When the body fails, the
  // holder keeps its object, which is then empty.
  return holder && holder->Read(stream, type);
}

bool WriteHeldBitmap(const BitmapHolder&, CRecordStream&) { return false; }

bool ReadBitmapObjectRef(BitmapHolder& holder, CRecordStream& stream) {
  holder.Clear();
  return stream.ReadRecord(RecordKind::Attribute, [&] {
    StoredBitmapType type{};
    if (!stream.Read(As<uint8_t>(type)) || type == StoredBitmapType::OldDib) return false;
    // Unlike in the tagged form, None succeeds here and leaves the holder empty.
    if (type == StoredBitmapType::None) return true;
    holder = MakeEmptyBitmap(type);
    return holder && holder->ReadPositional(stream);
  });
}

}  // namespace vrt
