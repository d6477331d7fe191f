/*
 * Maps points, vectors, rectangles and shapes between symbol, drawing, units and device space.
 * Symbol coordinates pass through the transform stack into drawing space, then through the drawing
 * matrix into units and the units matrix into device space. Products of these matrices are
 * computed on first use and cached, so whatever changes the stack or the view matrices must call
 * ForgetProducts. Points and shapes on their way out of symbol space also follow the warps in the
 * stack; vectors, rectangles and the inverse mappings use the matrices alone. The scope guards
 * swap out the stack or the view and put it back.
 */
#include "render/state/coordinate_mapping.h"

#include <ranges>
#include <utility>

#include "render/device/work_allowance.h"
#include "render/shapes/shape_warp.h"

namespace vrt {

// A copy takes over only the clip, with the flag that says which rectangle is exact. The matrices
// and the stack start at their defaults.
CoordinateMapping::CoordinateMapping(const CoordinateMapping& source)
    : view_{.device_clip = source.view_.device_clip,
            .drawing_clip = source.view_.drawing_clip,
            .device_clip_is_exact = source.view_.device_clip_is_exact} {}

void CoordinateMapping::SetDrawingTransform(const Transform& transform) {
  view_.drawing = transform;
  RefreshView();
}

void CoordinateMapping::SetUnitsTransform(const Transform& transform) {
  view_.units = transform;
  RefreshView();
}

void CoordinateMapping::RefreshView() {
  // The left matrix acts first. If `drawing` doubles and `units` adds 10, x = 3 becomes 16, not
  // 26.
  view_.drawing_to_device = MultiplyTransforms(view_.drawing, view_.units);
  ForgetProducts();
  // The rectangle that was set stays and the other is derived again, so rounding does not pile up
  // over matrix changes. A drawing clip of {0, 0, 10, 10} gives {0, 0, 20, 20} on the device at
  // scale 2 and {0, 0, 30, 30} at scale 3.
  if (view_.device_clip_is_exact) {
    SetDeviceClipRect(view_.device_clip);
  } else {
    SetDrawingClipRect(view_.drawing_clip);
  }
}

void CoordinateMapping::SetDrawingClipRect(const IntRect& rect) {
  view_.device_clip_is_exact = false;
  view_.drawing_clip = rect;
  view_.device_clip = TransformRect(view_.drawing_to_device, rect);
}

// Makes the device rectangle the exact one; the drawing clip is only its inverse image and is
// derived anew on later matrix changes.
void CoordinateMapping::SetDeviceClipRect(const IntRect& rect) {
  view_.device_clip_is_exact = true;
  view_.device_clip = rect;
  view_.drawing_clip = InverseTransformRect(view_.drawing_to_device, rect);
}

void CoordinateMapping::PushSymbolTransform(const TransformEntry& entry) {
  stack_.PushTransformEntry(entry);
  ForgetProducts();
}

bool CoordinateMapping::PopSymbolTransform() {
  ForgetProducts();
  return stack_.PopTransformEntry();
}

// The reference points into the stack, so it must not be used after a push or pop.
const TransformEntry& CoordinateMapping::TopTransformEntry() const {
  static const TransformEntry identity;
  return stack_.empty() ? identity : stack_.entries().back();
}

// The three go together, as the other two are built from the stack matrix.
void CoordinateMapping::ForgetProducts() {
  stack_matrix_.reset();
  symbol_to_units_.reset();
  symbol_to_device_.reset();
}

const Transform& CoordinateMapping::GetSymbolStackMatrix() const {
  if (!stack_matrix_) {
    // Charged by the number of entries, and only when the product is really computed, not when the
    // cached one is returned.
    ScopedWorkAllowance::SpendOnStackProduct(stack_.size());
    stack_matrix_ = CompositeTransformStack(stack_);
  }
  return *stack_matrix_;
}

const Transform& CoordinateMapping::GetSymbolToUnitsMatrix() const {
  if (!symbol_to_units_) symbol_to_units_ = MultiplyTransforms(GetSymbolStackMatrix(), view_.drawing);
  return *symbol_to_units_;
}

const Transform& CoordinateMapping::GetSymbolToDeviceMatrix() const {
  if (!symbol_to_device_) symbol_to_device_ = MultiplyTransforms(GetSymbolStackMatrix(), view_.drawing_to_device);
  return *symbol_to_device_;
}

// `whole` covers the entire way in one matrix, `after_stack` only the part beyond drawing space.
// Without warps one multiplication does it, with one rounding. With warps no single matrix can
// describe the stack, so the points go through it entry by entry and then through `after_stack`.
void CoordinateMapping::MapPoints(std::span<IntPoint> points, const Transform& whole,
                                  const Transform& after_stack) const {
  if (HasWarps()) ApplyTransformStackToPoints(stack_, points);
  TransformPoints(HasWarps() ? after_stack : whole, points);
}

void CoordinateMapping::MapShapeToDrawing(ShapeRecord& shape) const {
  // Entries run from the last pushed to the first. Flattening is offered until one entry with
  // warps has been passed, since doing it again would multiply the points. With A (warped), B
  // (plain) and C (warped) pushed in that order, C flattens, and B and A do not.
  bool not_yet_warped = true;
  for (const TransformEntry& entry : stack_.entries() | std::views::reverse) {
    MapShapeThroughEntry(shape, entry, /*flatten=*/not_yet_warped);
    if (entry.HasWarps()) not_yet_warped = false;
  }
}

void CoordinateMapping::MapShapeToDevice(ShapeRecord& shape) const {
  if (HasWarps()) MapShapeToDrawing(shape);
  // With warps the shape is in drawing space by now and needs only the rest of the way; otherwise
  // the cached product takes it there from symbol space in one step.
  TransformShape(shape, HasWarps() ? view_.drawing_to_device : GetSymbolToDeviceMatrix());
}

void CoordinateMapping::MapShapeListToDevice(ShapeList& shapes) const {
  for (ShapeRecord& shape : shapes) MapShapeToDevice(shape);
}

// --- Between symbol space and drawing space ---

void CoordinateMapping::MapSymbolPointsToDrawing(std::span<IntPoint> points) const {
  // The stack already ends in drawing space, so nothing remains to be done after it.
  MapPoints(points, GetSymbolStackMatrix(), kIdentityTransform);
}

IntPoint CoordinateMapping::MapSymbolPointToDrawing(IntPoint point) const {
  // `point` is the function's own copy, mapped as a span of one so that warps count here too.
  MapSymbolPointsToDrawing({&point, 1});
  return point;
}

// The effect of a warp depends on position, which a vector does not have, so only the matrices
// apply.
void CoordinateMapping::MapSymbolVectorsToDrawing(std::span<IntPoint> vectors) const {
  TransformVectors(GetSymbolStackMatrix(), vectors);
}

IntPoint CoordinateMapping::MapSymbolVectorToDrawing(IntPoint vector) const {
  return TransformVector(GetSymbolStackMatrix(), vector);
}

// Warps are left out, so with warps in the stack the result need not enclose the points that
// MapSymbolPointsToDrawing returns.
IntRect CoordinateMapping::MapSymbolRectToDrawing(IntRect rect) const {
  return TransformRect(GetSymbolStackMatrix(), rect);
}

IntRect CoordinateMapping::MapSymbolExtentToDrawing(IntRect extent) const {
  return TransformVectorRect(GetSymbolStackMatrix(), extent);
}

// Inverts the matrices only; with warps in the stack this is not the exact way back from
// MapSymbolPointsToDrawing.
void CoordinateMapping::MapDrawingPointsToSymbol(std::span<IntPoint> points) const {
  InverseTransformPoints(GetSymbolStackMatrix(), points);
}

void CoordinateMapping::MapDrawingVectorsToSymbol(std::span<IntPoint> vectors) const {
  InverseTransformVectors(GetSymbolStackMatrix(), vectors);
}

IntRect CoordinateMapping::MapDrawingRectToSymbol(IntRect rect) const {
  return InverseTransformRect(GetSymbolStackMatrix(), rect);
}

IntRect CoordinateMapping::MapDrawingExtentToSymbol(IntRect extent) const {
  return InverseTransformVectorRect(GetSymbolStackMatrix(), extent);
}

// --- Between symbol space and units space ---

void CoordinateMapping::MapSymbolPointsToUnits(std::span<IntPoint> points) const {
  // After a warped stack only the drawing matrix remains, as units space lies one step beyond
  // drawing space.
  MapPoints(points, GetSymbolToUnitsMatrix(), view_.drawing);
}

IntPoint CoordinateMapping::MapSymbolPointToUnits(IntPoint point) const {
  MapSymbolPointsToUnits({&point, 1});
  return point;
}

void CoordinateMapping::MapSymbolVectorsToUnits(std::span<IntPoint> vectors) const {
  TransformVectors(GetSymbolToUnitsMatrix(), vectors);
}

IntPoint CoordinateMapping::MapSymbolVectorToUnits(IntPoint vector) const {
  return TransformVector(GetSymbolToUnitsMatrix(), vector);
}

IntRect CoordinateMapping::MapSymbolRectToUnits(IntRect rect) const {
  return TransformRect(GetSymbolToUnitsMatrix(), rect);
}

IntRect CoordinateMapping::MapSymbolExtentToUnits(IntRect extent) const {
  return TransformVectorRect(GetSymbolToUnitsMatrix(), extent);
}

void CoordinateMapping::MapUnitsPointsToSymbol(std::span<IntPoint> points) const {
  InverseTransformPoints(GetSymbolToUnitsMatrix(), points);
}

void CoordinateMapping::MapUnitsVectorsToSymbol(std::span<IntPoint> vectors) const {
  InverseTransformVectors(GetSymbolToUnitsMatrix(), vectors);
}

IntRect CoordinateMapping::MapUnitsRectToSymbol(IntRect rect) const {
  return InverseTransformRect(GetSymbolToUnitsMatrix(), rect);
}

IntRect CoordinateMapping::MapUnitsExtentToSymbol(IntRect extent) const {
  return InverseTransformVectorRect(GetSymbolToUnitsMatrix(), extent);
}

// --- Between symbol space and device space ---

void CoordinateMapping::MapSymbolPointsToDevice(std::span<IntPoint> points) const {
  // Here the rest of the way is the drawing and the units matrix together.
  MapPoints(points, GetSymbolToDeviceMatrix(), view_.drawing_to_device);
}

IntPoint CoordinateMapping::MapSymbolPointToDevice(IntPoint point) const {
  MapSymbolPointsToDevice({&point, 1});
  return point;
}

void CoordinateMapping::MapSymbolVectorsToDevice(std::span<IntPoint> vectors) const {
  TransformVectors(GetSymbolToDeviceMatrix(), vectors);
}

IntPoint CoordinateMapping::MapSymbolVectorToDevice(IntPoint vector) const {
  return TransformVector(GetSymbolToDeviceMatrix(), vector);
}

IntRect CoordinateMapping::MapSymbolRectToDevice(IntRect rect) const {
  return TransformRect(GetSymbolToDeviceMatrix(), rect);
}

IntRect CoordinateMapping::MapSymbolExtentToDevice(IntRect extent) const {
  return TransformVectorRect(GetSymbolToDeviceMatrix(), extent);
}

void CoordinateMapping::MapDevicePointsToSymbol(std::span<IntPoint> points) const {
  InverseTransformPoints(GetSymbolToDeviceMatrix(), points);
}

void CoordinateMapping::MapDeviceVectorsToSymbol(std::span<IntPoint> vectors) const {
  InverseTransformVectors(GetSymbolToDeviceMatrix(), vectors);
}

IntRect CoordinateMapping::MapDeviceRectToSymbol(IntRect rect) const {
  return InverseTransformRect(GetSymbolToDeviceMatrix(), rect);
}

IntRect CoordinateMapping::MapDeviceExtentToSymbol(IntRect extent) const {
  return InverseTransformVectorRect(GetSymbolToDeviceMatrix(), extent);
}

// --- Scope guards ---

ScopedTransform::ScopedTransform(CoordinateMapping& mapping, const Transform& transform)
    : ScopedTransform(mapping, TransformEntry{.transform = transform}) {}

ScopedPoppedTransform::ScopedPoppedTransform(CoordinateMapping& mapping) : mapping_(mapping) {
  // `entry_` stays unset for an empty stack, and the destructor then pushes nothing.
  if (mapping.stack_.empty()) return;
  // Copied before the pop, which destroys the entry that the reference points to.
  entry_ = mapping.TopTransformEntry();
  mapping.PopSymbolTransform();
}

// The stack still has room for the entry, so nothing is allocated here.
ScopedPoppedTransform::~ScopedPoppedTransform() {
  // Goes straight to the stack, hence the ForgetProducts after it. Pushes and pops within the
  // scope must balance, or the entry returns to a different depth.
  if (entry_) mapping_.stack_.PushTransformEntry(std::move(*entry_));
  mapping_.ForgetProducts();
}

ScopedEmptyTransformStack::ScopedEmptyTransformStack(CoordinateMapping& mapping) : mapping_(mapping) {
  // A stack that is empty already stays, and with it the room that it has.
  if (!mapping.stack_.empty()) saved_ = std::exchange(mapping.stack_, {});
  mapping.ForgetProducts();
}

ScopedEmptyTransformStack::~ScopedEmptyTransformStack() {
  // Whatever was pushed within the scope is dropped. When both stacks are empty nothing is moved,
  // and the current one keeps its room.
  if (!saved_.empty() || !mapping_.stack_.empty()) mapping_.stack_ = std::move(saved_);
  mapping_.ForgetProducts();
}

ScopedIdentityView::ScopedIdentityView(CoordinateMapping& mapping)
    : mapping_(mapping), saved_(std::exchange(mapping.view_, {})) {
  // Derives the device clip of the fresh view from its drawing clip, so that the two agree. This
  // does not clear the cached products, so the next line has to.
  mapping.SetDrawingClipRect(mapping.view_.drawing_clip);
  mapping.ForgetProducts();
}

ScopedIdentityView::~ScopedIdentityView() {
  // The saved view includes its combined matrix and both clip rectangles, so no refresh is needed.
  // Transforms and clips set within the scope are lost.
  mapping_.view_ = saved_;
  mapping_.ForgetProducts();
}

}  // namespace vrt
