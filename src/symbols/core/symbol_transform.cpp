// CSymbol's transform operations, and what each does to the cached bounds.
#include "geometry/angles.h"
#include "geometry/point_math.h"
#include "symbols/core/drawing_lock.h"
#include "symbols/core/symbol.h"

namespace vrt {
namespace {

double SignedRadians(AngleTenths angle) {
  // Slightly more than pi / 1800; stored drawings were turned with this value.
  constexpr double kRadiansPerTenth = 0.0017453292520882224;
  return (angle > kHalfTurn ? angle - kFullTurn : angle) * kRadiansPerTenth;
}

DoublePoint TranslationOf(const Transform& matrix) { return {matrix.dx, matrix.dy}; }

void SetTranslationOf(Transform& matrix, DoublePoint translation) {
  matrix.dx = translation.x;
  matrix.dy = translation.y;
}

}  // namespace

void RotateTransformAboutTenths(Transform& matrix, DoublePoint centre, AngleTenths angle) {
  RotateTransformAbout(matrix, centre, SignedRadians(angle));
}

void SkewTransformAboutTenths(Transform& matrix, DoublePoint centre, AngleTenths angle, SkewAxis axis) {
  SkewTransformAbout(matrix, centre, SignedRadians(angle), axis);
}

// Empty bounds stay empty: mapped, they would cover the plane.
template <class Map>
void CSymbol::MapCaches(Map map) {
  for (std::optional<IntRect>& cache : bounds_) {
    if (cache && !cache->IsEmpty()) cache = map(*cache);
  }
}

// Only a translation carries bounds along. A scale would scale the widths of pens, line ends, shadows and text that
// keep their size, and those would then reach beyond the bounds.
template <class Map>
void CSymbol::CarryCachesThrough(const TransformEntry& entry, Map map) {
  if (entry.HasWarps()) return SetSymbolDirty();
  if (!bounds_cache(BoundsMode::Mode0) && !bounds_cache(BoundsMode::Mode1)) return;
  switch (GetTransformKind(entry.transform)) {
    case TransformKind::Identity: return;
    case TransformKind::Translation:
      return MapCaches([&](const IntRect& bounds) { return map(entry.transform, bounds); });
    default: return SetSymbolDirty();
  }
}

void CSymbol::OffsetCaches(IntPoint delta) {
  MapCaches([delta](const IntRect& bounds) { return bounds.Translated(delta); });
}

bool CSymbol::HasIdentityTransform() const {
  return IsIdentityTransform(transform_.transform) && !transform_.HasWarps();
}

void CSymbol::SetTransform(const TransformEntry& entry) {
  const ScopedDrawingLock lock;
  transform_ = entry;
  SetSymbolDirty();
}

void CSymbol::ApplyTransform(const TransformEntry& entry) {
  const ScopedDrawingLock lock;
  CarryCachesThrough(entry, TransformRect);
  ConcatTransformEntry(transform_, entry);
}

void CSymbol::ScaleAbout(DoublePoint centre, double sx, double sy) {
  TransformEntry scale;
  ScaleTransformAbout(scale.transform, centre, sx, sy);
  ApplyTransform(scale);
}

void CSymbol::Rotate(DoublePoint centre, AngleTenths angle) {
  const ScopedDrawingLock lock;
  RotateTransformAboutTenths(transform_.transform, centre, angle);
  SetSymbolDirty();
}

void CSymbol::Shear(DoublePoint centre, AngleTenths angle, SkewAxis axis) {
  const ScopedDrawingLock lock;
  SkewTransformAboutTenths(transform_.transform, centre, angle, axis);
  SetSymbolDirty();
}

void CSymbol::Translate(DoublePoint delta) {
  SetTranslationOf(transform_.transform, TranslationOf(transform_.transform) + delta);
  OffsetCaches(TruncatePoint(delta));
  has_links_ = !links_.empty();
}

void CSymbol::Move(IntPoint delta) { CSymbol::Translate(ToDoublePoint(delta)); }

void CSymbol::SetTranslation(DoublePoint translation) {
  const ScopedDrawingLock lock;
  OffsetCaches(TruncatePoint(translation - TranslationOf(transform_.transform)));
  SetTranslationOf(transform_.transform, translation);
}

void CSymbol::SetTranslationInt(IntPoint translation) {
  const ScopedDrawingLock lock;
  OffsetCaches(translation - TruncatePoint(TranslationOf(transform_.transform)));
  SetTranslationOf(transform_.transform, ToDoublePoint(translation));
}

void CSymbol::ResetTransform() {
  const ScopedDrawingLock lock;
  CarryCachesThrough(transform_, InverseTransformRect);
  transform_ = {};
}

// Even a transform that makes the caches stale: the bounds of mode 1 stand for both.
void CSymbol::ResetTransformKeepBounds() {
  const std::optional<IntRect> kept = bounds_cache(BoundsMode::Mode1);
  const bool mode0_valid = bounds_cache(BoundsMode::Mode0).has_value();
  ResetTransform();
  if (!kept) return;
  bounds_cache(BoundsMode::Mode1) = kept;
  if (mode0_valid) bounds_cache(BoundsMode::Mode0) = kept;
}

}  // namespace vrt
