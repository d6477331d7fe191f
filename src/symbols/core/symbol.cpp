/*
 * Draws, measures and copies symbols in general, while derived classes supply DrawContent and
 * ComputeBounds. Both operations share one frame: take the drawing lock, push the symbol's
 * transform, prepare its attributes, then call the class. Bounds in the container's coordinates go
 * through a cache for each mode, and a miss makes MeasureAlone pick a render state to measure in.
 * Links are held as serial numbers and compared by them, so a companion need not exist any more.
 */
#include "symbols/core/symbol.h"

#include <algorithm>
#include <atomic>

#include "base/handler_registry.h"
#include "render/device/work_allowance.h"
#include "render/gdi/window_drawing_context.h"
#include "render/state/render_state.h"
#include "symbols/core/drawing_lock.h"
#include "symbols/core/saved_attributes.h"

namespace vrt {
namespace {

// Shared by both constructors, and atomic so that symbols made on different threads draw different
// numbers.
constinit std::atomic<uint32_t> next_serial = 0;

void PassDeviceHints(CRenderState& state, const PropertyBag& properties) {
  std::optional<uint16_t> first = properties.GetPropertyValue(PropertyId::DeviceHint2);
  std::optional<uint16_t> second = properties.GetPropertyValue(PropertyId::DeviceHint3);
  // DeviceHint1 stands in only when both others are absent. With DeviceHint1 = 7 alone the state
  // gets 7 and 7; with DeviceHint2 = 5 beside it, 5 and 0.
  if (!first && !second) first = second = properties.GetPropertyValue(PropertyId::DeviceHint1);
  state.SetDeviceHint1(first.value_or(0));
  state.SetDeviceHint2(second.value_or(0));
}

// Measures in the container's coordinates, whatever the shared render state is doing meanwhile.
IntRect MeasureAlone(CSymbol& symbol, BoundsMode mode, DrawFlags mask) {
  const ScopedDrawingLock lock;
  CRenderState* shared = GetSharedRenderState();
  if (!shared) {
    CWindowDrawingContext desktop(GetDesktopWindow());
    return symbol.MeasureBounds(desktop.state(), mode, mask);
  }
  if (shared->nesting_depth() > 0 || shared->HasRegionObject()) {
    // A motif or an inline symbol, asked for in the middle of a shape.
    CRenderState separate(*shared);
    separate.output_flags = RenderOutput::Device;
    separate.SetUnitsTransform(shared->units_transform());
    return symbol.MeasureBounds(separate, mode, mask);
  }
  // With the stack emptied, only the symbol's own transform applies, which gives the container's
  // coordinates.
  const ScopedEmptyTransformStack container_space(*shared);
  const ScopedValue outer_bounds(shared->output_bounds);
  return symbol.MeasureBounds(*shared, mode, mask);
}

}  // namespace

CSymbol::CSymbol(SymbolType type) : type_(type), serial_(next_serial++) {}

// A copy gets a serial of its own, so links that name the source do not find the copy, while the
// copied links still name the same companions.
CSymbol::CSymbol(const CSymbol& source)
    : CSharedObject(source),
      CStyledElement(source),
      type_(source.type_),
      serial_(next_serial++),
      transform_(source.transform_),
      stored_point_(source.stored_point_),
      bounds_(source.bounds_),
      links_(source.links_),
      has_links_(!links_.empty()) {}

bool CSymbol::IsEqual(const CSymbol& other) const {
  return type_ == other.type_ && attribute_mask() == other.attribute_mask();
}

RefPtr<CSharedObject> CSymbol::Clone() const {
  if (has_links_) return Self();
  return MakeCopy();
}

// The link goes one way: `other` is not changed. Null and repeated links are ignored.
void CSymbol::AddSymbolLink(const CSymbol* other) {
  if (!other || FindSymbolLink(*other)) return;
  links_.push_back(other->serial_);
  has_links_ = true;
}

bool CSymbol::FindSymbolLink(const CSymbol& other) const {
  return std::ranges::find(links_, other.serial_) != links_.end();
}

bool CSymbol::DrawStyledSymbol(CRenderState& state, DrawFlags mask) {
  // A hidden symbol counts as success, because false would make DrawSymbolList stop.
  if (!IsShownBy(mask)) return true;
  const ScopedDrawingLock lock;
  if (!state.HasRegionObject()) PassDeviceHints(state, properties());
  const ScopedTransform own_transform(state, transform_);
  // Declared after the transform and the lock, so the attributes are given back first and the lock
  // is released last.
  SavedAttributes saved(state);
  return DrawContent(state, saved.PrepareSymbolDraw(*this, mask));
}

IntRect CSymbol::MeasureBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  const ScopedDrawingLock lock;
  const ScopedTransform own_transform(state, transform_);
  SavedAttributes saved(state);
  return ComputeBounds(state, mode, saved.PrepareSymbolDraw(*this, mask));
}

IntRect CSymbol::CachedBounds(BoundsMode mode, DrawFlags mask) {
  std::optional<IntRect>& cache = bounds_cache(mode);
  if (cache) return *cache;
  const IntRect bounds = MeasureAlone(*this, mode, mask);
  // Once the allowance has run out, pens, shadows and line ends are no longer measured: such bounds are too small.
  if (!ScopedWorkAllowance::IsSpent()) cache = bounds;
  return bounds;
}

void CSymbol::SetSymbolDirty() {
  bounds_cache(BoundsMode::Mode0).reset();
  SetSymbolChanged();
}

void CSymbol::SetSymbolChanged() {
  bounds_cache(BoundsMode::Mode1).reset();
  // Replaces a flag that came from a file: if it said true but no link was read, Clone shares the
  // symbol until the first change and copies it afterwards.
  has_links_ = !links_.empty();
}

}  // namespace vrt
