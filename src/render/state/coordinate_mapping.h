// The part of the render state that maps between its four spaces and keeps the rectangular clip:
//
//   symbol --transform stack--> drawing --drawing transform--> units --units transform--> device
//
// Drawing space is the document's; units space is the output page, with its origin at the corner of the paper.
#pragma once

#include <optional>
#include <span>

#include "base/scope.h"
#include "geometry/point.h"
#include "geometry/rect.h"
#include "geometry/transform.h"
#include "render/shapes/shape_list.h"
#include "render/shapes/transform_stack.h"

namespace vrt {

class CoordinateMapping {
 public:
  const Transform& drawing_transform() const { return view_.drawing; }
  const Transform& units_transform() const { return view_.units; }
  void SetDrawingTransform(const Transform& transform);
  void SetUnitsTransform(const Transform& transform);

  // Prefer ScopedTransform to a push and a pop.
  const TransformStack& transform_stack() const { return stack_; }
  void PushSymbolTransform(const TransformEntry& entry);
  bool PopSymbolTransform();  // false when the stack is empty
  // The entry pushed last; the identity for an empty stack.
  const TransformEntry& TopTransformEntry() const;
  bool HasWarps() const { return stack_.HasWarps(); }

  // The products are worked out when they are asked for, and leave warps out.
  const Transform& GetSymbolStackMatrix() const;
  const Transform& GetSymbolToUnitsMatrix() const;
  const Transform& GetSymbolToDeviceMatrix() const;
  const Transform& GetDrawingToDeviceMatrix() const { return view_.drawing_to_device; }

  // One clip in two spaces. The rectangle set last stays as it is when the view changes, and the other follows it.
  const IntRect& GetDrawingClipRect() const { return view_.drawing_clip; }
  const IntRect& GetDeviceClipRect() const { return view_.device_clip; }
  void SetDrawingClipRect(const IntRect& rect);
  void SetDeviceClipRect(const IntRect& rect);

  // Spans are mapped in place and single values are returned. Only points going out of symbol space follow warps.
  // Vectors and extents are mapped without the translation; rectangles and extents give the bounds of their corners.
  void MapSymbolPointsToDrawing(std::span<IntPoint> points) const;
  void MapSymbolVectorsToDrawing(std::span<IntPoint> vectors) const;
  [[nodiscard]] IntPoint MapSymbolPointToDrawing(IntPoint point) const;
  [[nodiscard]] IntPoint MapSymbolVectorToDrawing(IntPoint vector) const;
  [[nodiscard]] IntRect MapSymbolRectToDrawing(IntRect rect) const;
  [[nodiscard]] IntRect MapSymbolExtentToDrawing(IntRect extent) const;

  void MapSymbolPointsToUnits(std::span<IntPoint> points) const;
  void MapSymbolVectorsToUnits(std::span<IntPoint> vectors) const;
  [[nodiscard]] IntPoint MapSymbolPointToUnits(IntPoint point) const;
  [[nodiscard]] IntPoint MapSymbolVectorToUnits(IntPoint vector) const;
  [[nodiscard]] IntRect MapSymbolRectToUnits(IntRect rect) const;
  [[nodiscard]] IntRect MapSymbolExtentToUnits(IntRect extent) const;

  void MapSymbolPointsToDevice(std::span<IntPoint> points) const;
  void MapSymbolVectorsToDevice(std::span<IntPoint> vectors) const;
  [[nodiscard]] IntPoint MapSymbolPointToDevice(IntPoint point) const;
  [[nodiscard]] IntPoint MapSymbolVectorToDevice(IntPoint vector) const;
  [[nodiscard]] IntRect MapSymbolRectToDevice(IntRect rect) const;
  [[nodiscard]] IntRect MapSymbolExtentToDevice(IntRect extent) const;

  void MapDrawingPointsToSymbol(std::span<IntPoint> points) const;
  void MapDrawingVectorsToSymbol(std::span<IntPoint> vectors) const;
  [[nodiscard]] IntRect MapDrawingRectToSymbol(IntRect rect) const;
  [[nodiscard]] IntRect MapDrawingExtentToSymbol(IntRect extent) const;

  void MapUnitsPointsToSymbol(std::span<IntPoint> points) const;
  void MapUnitsVectorsToSymbol(std::span<IntPoint> vectors) const;
  [[nodiscard]] IntRect MapUnitsRectToSymbol(IntRect rect) const;
  [[nodiscard]] IntRect MapUnitsExtentToSymbol(IntRect extent) const;

  void MapDevicePointsToSymbol(std::span<IntPoint> points) const;
  void MapDeviceVectorsToSymbol(std::span<IntPoint> vectors) const;
  [[nodiscard]] IntRect MapDeviceRectToSymbol(IntRect rect) const;
  [[nodiscard]] IntRect MapDeviceExtentToSymbol(IntRect extent) const;

  // Shapes follow warps, and may change their kind on the way.
  void MapShapeToDevice(ShapeRecord& shape) const;
  void MapShapeListToDevice(ShapeList& shapes) const;
  // Takes the shape through the stack entry by entry; GetDrawingToDeviceMatrix is what remains to be applied.
  void MapShapeToDrawing(ShapeRecord& shape) const;

 protected:
  CoordinateMapping() = default;
  // Takes over the clip rectangles only: a copy starts with identity transforms and an empty stack.
  CoordinateMapping(const CoordinateMapping& source);
  ~CoordinateMapping() = default;

 private:
  friend class ScopedEmptyTransformStack;
  friend class ScopedIdentityView;
  friend class ScopedPoppedTransform;

  // Everything between drawing space and the device.
  struct View {
    Transform drawing{};
    Transform units{};
    Transform drawing_to_device{};
    IntRect device_clip{-32767, -32767, 32767, 32767};
    IntRect drawing_clip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    bool device_clip_is_exact = true;
  };

  void RefreshView();
  void ForgetProducts();
  void MapPoints(std::span<IntPoint> points, const Transform& whole, const Transform& after_stack) const;

  View view_;
  TransformStack stack_;
  mutable std::optional<Transform> stack_matrix_;
  mutable std::optional<Transform> symbol_to_units_;
  mutable std::optional<Transform> symbol_to_device_;
};

// Pushes a transform, which then applies before all that were pushed earlier.
class ScopedTransform : Pinned {
 public:
  ScopedTransform(CoordinateMapping& mapping, const TransformEntry& entry) : mapping_(mapping) {
    mapping.PushSymbolTransform(entry);
  }
  ScopedTransform(CoordinateMapping& mapping, const Transform& transform);
  ~ScopedTransform() { mapping_.PopSymbolTransform(); }

 private:
  CoordinateMapping& mapping_;
};

// Takes the entry pushed last off the stack for a while, if there is one.
class ScopedPoppedTransform : Pinned {
 public:
  explicit ScopedPoppedTransform(CoordinateMapping& mapping);
  ~ScopedPoppedTransform();

 private:
  CoordinateMapping& mapping_;
  std::optional<TransformEntry> entry_;
};

// Sets the whole stack aside, so that symbol space is drawing space.
class ScopedEmptyTransformStack : Pinned {
 public:
  explicit ScopedEmptyTransformStack(CoordinateMapping& mapping);
  ~ScopedEmptyTransformStack();

 private:
  CoordinateMapping& mapping_;
  TransformStack saved_;
};

// Makes device space the same as drawing space, with no clip rectangle.
class ScopedIdentityView : Pinned {
 public:
  explicit ScopedIdentityView(CoordinateMapping& mapping);
  ~ScopedIdentityView();

 private:
  CoordinateMapping& mapping_;
  CoordinateMapping::View saved_;
};

}  // namespace vrt
