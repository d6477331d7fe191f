/*
 * Gives a symbol one optional outline, which answers for its drawing, bounds and edit locks.
 * Without an outline the symbol draws nothing, reports success and has empty bounds. The clipped
 * variant adds a rectangle that limits both drawing and bounds. Both classes share
 * ReadShapeRecord() for the tagged form and ReadShapeBody() for the compressed one, and the
 * variant only adds its rectangle to each.
 */
#include "symbols/shapes/shape_symbol.h"

#include <utility>

#include "geometry/geometry_io.h"
#include "render/state/render_scopes.h"
#include "symbols/core/property_values.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/geometry_readers.h"

namespace vrt {
namespace {

enum class ShapeFlag : uint8_t { HasGeometry = 0x1 };

}  // namespace

void CShapeSymbol::SetSymbolGeometry(RefPtr<CGeometry> geometry) {
  geometry_ = std::move(geometry);
  // A new outline makes the earlier bounds stale, so the symbol is marked after the change.
  SetSymbolDirty();
}

RefPtr<CSymbol> CShapeSymbol::MakeCopy() const { return MakeRef<CShapeSymbol>(*this); }

EditLocks CShapeSymbol::GetEditLocks() const { return geometry_ ? geometry_->GetEditLocks() : EditLocks(); }

// The symbol counts as one part itself, so an outline of 3 parts answers 4.
uint32_t CShapeSymbol::CountParts() const { return geometry_ ? 1 + geometry_->CountParts() : 1; }

void CShapeSymbol::SetLineEnd(const CLineEnd* line_end, AttributeMask mask) {
  // A closed outline has no ends to decorate: the style stays as it is and only the mask is taken.
  // A symbol without an outline is treated as an open one here.
  if (geometry_ && geometry_->IsGeometryClosed()) {
    attribute_mask().Take(DrawMask::KeepLineEnd, mask);
  } else {
    StyleOwner::SetLineEnd(line_end, mask);
  }
}

void CShapeSymbol::SetFill(const CFill* fill, AttributeMask mask) {
  // An open outline keeps its earlier fill, though the mask is taken in either case. Without an
  // outline the fill is stored, as for a closed one.
  if (!geometry_ || geometry_->IsGeometryClosed()) style().fill = CloneOrNull(fill);
  attribute_mask().Take(DrawMask::KeepFill, mask);
}

bool CShapeSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  return !geometry_ || geometry_->Draw(state, mask);
}

IntRect CShapeSymbol::ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  return geometry_ ? geometry_->GetBounds(state, mode, mask) : kEmptyIntRect;
}

bool CShapeSymbol::ReadTagged(CRecordStream& stream) {
  return ReadTaggedSymbolBody(stream, *this, kClassTag, [&](RecordTag tag) { return ReadShapeRecord(stream, tag); });
}

bool CShapeSymbol::ReadShapeRecord(CRecordStream& stream, RecordTag tag) {
  switch (tag) {
    case kTagSymbolCommon: return ReadSymbolTagged(stream);
    case kTagAttributeBlock: return ReadAttributeRecords(stream, style());
    case kTagGeometryObject: {
      RefPtr<CGeometry> geometry;
      if (!CreateGeometryFromTag(stream, geometry)) return false;
      SetSymbolGeometry(std::move(geometry));
      return true;
    }
    default: return stream.SkipRecord(tag);
  }
}

bool CShapeSymbol::ReadPositional(CRecordStream& stream, uint32_t) { return ReadShapeBody(stream, nullptr); }

bool CShapeSymbol::ReadShapeBody(CRecordStream& stream, IntRect* clip) {
  Flags<ShapeFlag> flags;
  if (!ReadSymbolHeader(stream) || !ReadStyleAttributes(stream, style()) || !stream.Read(flags)) return false;
  // The clip lies between the flags and the outline, and is read even when no outline follows.
  // Plain shapes pass null, as their records have none.
  if (clip && !stream.Read(*clip)) return false;
  // The bounds that were stored with the symbol stay valid.
  return !flags.Has(ShapeFlag::HasGeometry) || ReadGeometry(stream, geometry_);
}

RefPtr<CSymbol> CClipShapeSymbol::MakeCopy() const { return MakeRef<CClipShapeSymbol>(*this); }

bool CClipShapeSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  std::optional<ScopedClip> clipped;
  // The optional keeps the clip in force until the drawing below returns. An empty rectangle means
  // no clipping, not that everything is cut away.
  if (GetSymbolGeometry() && !clip_.IsEmpty()) clipped.emplace(state, clip_);
  return CShapeSymbol::DrawContent(state, mask);
}

IntRect CClipShapeSymbol::ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  const IntRect bounds = CShapeSymbol::ComputeBounds(state, mode, mask);
  // The clip is in the symbol's own coordinates and has to be mapped to those of the drawing
  // before the two can be intersected.
  return clip_.IsEmpty() ? bounds : IntersectIntRect(bounds, state.MapSymbolRectToDrawing(clip_));
}

bool CClipShapeSymbol::ReadTagged(CRecordStream& stream) {
  return ReadTaggedSymbolBody(stream, *this, kClassTag, [&](RecordTag tag) {
    // The rectangle's tag is caught first, since ReadShapeRecord() has no case for it and would
    // skip the record.
    return tag == kTagRectValue ? ReadPropertyValue(stream, clip_) : ReadShapeRecord(stream, tag);
  });
}

bool CClipShapeSymbol::ReadPositional(CRecordStream& stream, uint32_t) { return ReadShapeBody(stream, &clip_); }

}  // namespace vrt
