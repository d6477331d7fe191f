// The list in which shapes travel through the drawing pipeline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "render/shapes/shape.h"

namespace vrt {

// A contiguous range of shapes. Nearly every list holds one, which is kept inline: such a list allocates nothing.
class ShapeList {
 public:
  using value_type = ShapeRecord;
  using iterator = ShapeRecord*;
  using const_iterator = const ShapeRecord*;

  ShapeList() = default;
  explicit ShapeList(ShapeRecord shape) : single_(std::move(shape)), has_single_(true) {}
  ShapeList(std::initializer_list<ShapeRecord> shapes) {
    for (const ShapeRecord& shape : shapes) push_back(shape);
  }

  size_t size() const { return has_single_ ? 1 : many_.size(); }
  bool empty() const { return size() == 0; }

  ShapeRecord* data() { return has_single_ ? &single_ : many_.data(); }
  const ShapeRecord* data() const { return has_single_ ? &single_ : many_.data(); }
  iterator begin() { return data(); }
  const_iterator begin() const { return data(); }
  iterator end() { return data() + size(); }
  const_iterator end() const { return data() + size(); }

  ShapeRecord& operator[](size_t index) { return data()[index]; }
  const ShapeRecord& operator[](size_t index) const { return data()[index]; }
  ShapeRecord& front() { return *begin(); }
  const ShapeRecord& front() const { return *begin(); }
  ShapeRecord& back() { return end()[-1]; }
  const ShapeRecord& back() const { return end()[-1]; }

  // Invalidates references to the shapes.
  void push_back(ShapeRecord shape);
  void clear() { *this = ShapeList(); }

 private:
  ShapeRecord single_;
  std::vector<ShapeRecord> many_;  // Empty while `single_` is in use.
  bool has_single_ = false;
};

// Several shapes always count as fillable; a single one when it is closed.
bool IsFillableShapeList(const ShapeList& shapes);
void ExtendBoundsByShapeList(const ShapeList& shapes, IntRect& bounds);
// ExtendBoundsByShapeList from the empty rectangle.
IntRect GetShapeListBounds(const ShapeList& shapes);
// The ends of the first open shape, or kNoPathEnds.
PathEnds GetShapeListPathEnds(const ShapeList& shapes);

// These two stop at the first shape that fails.
bool FlattenShapeList(ShapeList& shapes, bool stepping = false, bool raw = false);
// Appends the flattened outlines, without adding closing points.
bool ShapeListToPolylines(const ShapeList& shapes, PolylineList& out);

// Replaces each shape's points by cubics fitted to them; see FitBeziersToPoints for the two values.
void RefitShapeListAsBeziers(ShapeList& shapes, uint32_t level, int32_t max_error);

void TransformShapeList(ShapeList& shapes, const Transform& matrix);

}  // namespace vrt
