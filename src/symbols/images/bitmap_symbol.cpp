/*
 * Draws, measures and reads a symbol that maps a source rectangle of a shared bitmap onto four
 * corners. The corners come from the first points of the outline, which is either built from a
 * destination rectangle or read as a geometry of its own. Measuring runs the same DrawContent as
 * painting, so the bounds follow what is drawn. Both readers fill the same fields, but the tagged
 * form accepts its records in any order while the positional form depends on a fixed sequence.
 */
#include "symbols/images/bitmap_symbol.h"

#include <utility>

#include "geometry/geometry_io.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/attribute_blocks.h"
#include "symbols/outlines/geometry_readers.h"
#include "symbols/outlines/path_geometry.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPlacement = 83;
// The raster operation takes 4 bytes and the two rectangles 16 each: 4 + 16 + 16 = 36.
constexpr uint32_t kPlacementSize = 36;
constexpr EditLocks kBitmapEditLocks = EditLocks::FromBits(0x11F10);

// What follows the placement in the positional form.
enum class StoredPart : uint8_t { Bitmap = 0x1, Outline = 0x2 };

// Runs from the top left down the left side and round to the start again. GetCorners relies on
// this order: for {0, 0, 10, 20} it gets (0,0), (0,20), (10,20) and (10,0), so corners 0 and 2 are
// opposite.
RefPtr<CGeometry> MakeOutline(const IntRect& rect) {
  const auto [left, top, right, bottom] = rect;
  return MakeRef<CPathGeometry>(kPathPlain,
                                PointBuffer{{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}});
}

// A crossed box in place of the picture.
void DrawBitmapFrame(CRenderState& state, const BitmapQuad& corners) {
  const ScopedAttributes plain(state, StockBlackPen(), StockNullFill());
  // Two opposite corners make the box, so a rotated or slanted picture still gets an upright
  // frame.
  const IntRect box{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  DrawRectShape(state, box);
  DrawLineSegment(state, box.TopLeft(), box.BottomRight());
  DrawLineSegment(state, {box.right, box.top}, {box.left, box.bottom});
}

// Runs `read(stream, attributes, request)` for a block of which only the fill is wanted.
template <class ReadBlock>
bool ReadFillBlock(CRecordStream& stream, std::unique_ptr<CFill>& fill, ReadBlock read) {
  StyleAttributes style;
  // The reader works on a StyleAttributes, so the fill is lent to one and taken back afterwards.
  // It is taken back after a failure too, or the symbol would lose the fill it had.
  style.fill = std::move(fill);
  const bool was_read = read(stream, style, AttributeRequest::Fill);
  fill = std::move(style.fill);
  return was_read;
}

}  // namespace

CBitmapSymbol::CBitmapSymbol(RefPtr<CBitmapRef> bitmap, const IntRect& source, const IntRect& destination, DWORD rop)
    : CSymbol(SymbolType::Bitmap), bitmap_(std::move(bitmap)), source_(source), rop_(rop) {
  SetBitmapSymbolOutline(destination);
}

CBitmapSymbol::CBitmapSymbol(const CBitmapSymbol& other)
    : CSymbol(other),
      bitmap_(other.bitmap_),
      source_(other.source_),
      rop_(other.rop_),
      keeps_device_pixels_(other.keeps_device_pixels_),
      fill_(CloneOrNull(other.GetFill())),
      outline_(other.outline_) {}

void CBitmapSymbol::AssignBitmapRef(RefPtr<CBitmapRef> bitmap) {
  bitmap_ = std::move(bitmap);
  SetSymbolDirty();
}

void CBitmapSymbol::SetBitmapSymbolOutline(const IntRect& destination) {
  outline_ = MakeOutline(destination);
  SetSymbolDirty();
}

RefPtr<CSymbol> CBitmapSymbol::MakeCopy() const { return MakeRef<CBitmapSymbol>(*this); }

EditLocks CBitmapSymbol::GetEditLocks() const { return kBitmapEditLocks; }

void CBitmapSymbol::SetFill(const CFill* fill, AttributeMask mask) {
  fill_ = CloneOrNull(fill);
  attribute_mask().Take(DrawMask::KeepFill, mask);
}

std::optional<BitmapQuad> CBitmapSymbol::GetCorners() const {
  const CPathGeometry* path = AsPathGeometry(outline_.get());
  // The closing fifth point of MakeOutline is ignored, and a path of three points gives no
  // corners.
  if (!path || path->GetPathPointCount() < std::tuple_size_v<BitmapQuad>) return std::nullopt;
  const PointSpan points = path->points();
  return BitmapQuad{points[0], points[1], points[2], points[3]};
}

// True means that drawing may go on, so a symbol with nothing to show also returns true. The frame
// is tested before the bitmap, so a symbol without a bitmap still gets its crossed box. The raster
// operation counts only in the transformed case.
bool CBitmapSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  const std::optional<BitmapQuad> corners = GetCorners();
  if (!corners) return true;
  if (mask.Has(DrawMask::BitmapFrames)) {
    DrawBitmapFrame(state, *corners);
    return true;
  }
  if (!bitmap_) return true;
  if (keeps_device_pixels_) return DrawBitmapInDevicePixels(state, *corners, bitmap_->holder(), source_);
  return DrawBitmapTransformed(state, *corners, rop_, bitmap_->holder(), source_);
}

IntRect CBitmapSymbol::ComputeBounds(CRenderState& state, BoundsMode, DrawFlags) {
  // Leaves early because DrawContent would draw nothing here, and output_bounds could then still
  // hold the box of something else.
  if (!bitmap_ || !GetCorners()) return kEmptyIntRect;
  const ScopedOutputFlags measuring(state, RenderOutput::Bounds, RenderOutput::Device);
  // The empty mask measures the picture itself, even when the caller's mask asks for frames.
  DrawContent(state, {});
  return state.output_bounds;
}

bool CBitmapSymbol::ReadTagged(CRecordStream& stream) {
  return ReadTaggedObjectBody(stream, *this, kTagSymbolObject, kClassTag, [&] {
    // After a record that cannot be read, the rest of the body is skipped like any unknown record.
    RecordTag last = kClassTag;
    // `last` is set before its record is read. When the placement fails, for example, it holds 83
    // and SkipRecord goes by that tag; when the group fails before its first record, it still
    // holds kClassTag.
    return stream.ReadGroup(EndTagOf(kClassTag), [&](RecordTag tag) { return ReadBodyRecord(stream, last = tag); }) ||
           stream.SkipRecord(last);
  });
}

bool CBitmapSymbol::ReadBodyRecord(CRecordStream& stream, RecordTag tag) {
  switch (tag) {
    case kTagSymbolCommon: return ReadSymbolTagged(stream);
    case kTagPlacement: return ReadPlacementLeaf(stream);
    case kTagAttributeBlock: return ReadFillBlock(stream, fill_, ReadAttributeRecords);
    case kTagBitmapRefObject: return ReadBitmapRef(stream, ReadTaggedBitmapRef);
    default: return stream.SkipRecord(tag);
  }
}

bool CBitmapSymbol::ReadBitmapRef(CRecordStream& stream, bool (*read)(CRecordStream&, RefPtr<CBitmapRef>&)) {
  RefPtr<CBitmapRef> bitmap;
  // The local keeps a failed read from touching the present bitmap. A successful read of a
  // reference to nothing does replace it with null.
  if (!read(stream, bitmap)) return false;
  AssignBitmapRef(std::move(bitmap));
  return true;
}

bool CBitmapSymbol::ReadPlacementLeaf(CRecordStream& stream) {
  return stream.ReadLeafWith(kPlacementSize, [&] {
    IntRect destination;
    // The fields must be read in stored order: raster operation, source, destination.
    if (!stream.Read(As<uint32_t>(rop_), source_, destination)) return false;
    outline_ = MakeOutline(destination);
    return true;
  });
}

// The parts byte tells which records follow, the bitmap always before the outline: 0x3 announces
// both, 0x2 an outline alone. No raster operation is read in this form, so rop_ keeps the value it
// had.
bool CBitmapSymbol::ReadPositional(CRecordStream& stream, uint32_t) {
  Flags<StoredPart> parts;
  IntRect destination;
  if (!ReadSymbolHeader(stream) || !ReadFillBlock(stream, fill_, ReadStyleAttributes) ||
      !stream.ReadRecord(RecordKind::ObjectData, [&] { return stream.Read(parts, source_, destination); })) {
    return false;
  }
  if (parts.Has(StoredPart::Bitmap) && !ReadBitmapRef(stream, ReadPositionalBitmapRef)) return false;
  // A stored outline takes precedence, and the destination rectangle serves only when there is
  // none.
  if (parts.Has(StoredPart::Outline)) return ReadGeometry(stream, outline_);
  outline_ = MakeOutline(destination);
  return true;
}

}  // namespace vrt
