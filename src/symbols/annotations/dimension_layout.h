// The geometry of a dimension, in drawing coordinates:
//
//             |                |   overshoot
//       foot  +<---anchor----->+   dimension line
//             |                |   extension lines
//                                  gap
//           first            second
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "symbols/annotations/annotation_symbol.h"
#include "symbols/annotations/label_placement.h"

namespace vrt {

struct DimensionStyle {
  int32_t overshoot = 3175;        // of the extension lines, past the dimension line
  int32_t gap = 2540;              // between a measured point and its extension line
  int32_t outside_length = 12700;  // of each arrow that points inward from outside
  bool extension_lines = true;
  bool arrows_outside = false;
};

struct LineSegment {
  IntPoint from;
  IntPoint to;

  friend bool operator==(const LineSegment&, const LineSegment&) = default;
};

struct DimensionLines {
  std::array<LineSegment, 2> extensions{};
  // With the arrows outside, only the piece before the first foot.
  LineSegment dimension{};
  // The piece after the second foot, or else the leader from a label that stands outside.
  std::optional<LineSegment> outer{};
};

enum class LabelSide { BeforeFirst = -1, Within = 0, BeyondSecond = 1 };

// Moves `point` by `length` in the direction from `from` to `to`, which is taken to a tenth of a degree.
IntPoint OffsetPointToward(IntPoint point, int32_t length, IntPoint from, IntPoint to);

// Whether the first end is the left one or, in a vertical dimension, the upper one. The other axis decides ties.
bool AreEndsInOrder(AnnotationKind kind, IntPoint first, IntPoint second);

// Two ends in order, and a point of the dimension line.
class DimensionLayout {
 public:
  struct LabelDirection {
    AngleTenths angle;  // puts the label's top on the side away from the measured points
    bool flip;
  };

  DimensionLayout(AnnotationKind kind, IntPoint first, IntPoint second, IntPoint anchor)
      : kind_(kind), first_(first), second_(second), anchor_(anchor) {}

  int32_t GetMeasuredValue() const;
  LabelSide LocateLabel() const;
  LabelDirection GetLabelDirection(LabelOrientation orientation) const;
  IntPoint GetLabelAnchor(const LabelPlacement& placement, bool flip) const;
  DimensionLines GetLines(const DimensionStyle& style) const;

 private:
  // How the dimension line runs. An aligned dimension is slanted only when it has to be.
  enum class Run { Horizontal, Vertical, Slanted };

  Run run() const;
  bool aligned() const { return kind_ == AnnotationKind::AlignedDimension; }
  double Slope() const;
  // Of the perpendicular from `point` to the dimension line.
  IntPoint Foot(IntPoint point) const;
  bool ReadsBackward(LabelOrientation orientation, bool flip) const;
  LineSegment ExtensionLine(IntPoint end, const DimensionStyle& style) const;
  // The dimension line from foot to foot, made longer at both ends.
  LineSegment Lengthen(LineSegment line, int32_t length) const;

  AnnotationKind kind_;
  IntPoint first_;
  IntPoint second_;
  IntPoint anchor_;
};

}  // namespace vrt
