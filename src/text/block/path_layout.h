// Places glyphs along a polyline, each under a matrix of its own. It knows advances, but no fonts or text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "geometry/transform.h"
#include "render/shapes/shape.h"
#include "render/shapes/transform_stack.h"

namespace vrt {

enum class PathPlacementMode : uint32_t {
  Forward = 0,   // from the start of the path
  Backward = 1,  // ending at its end
  Centred = 2,
  Spread = 3,  // the glyphs start at equal distances
};

enum class GlyphOrientation : uint32_t {
  Upright = 0,
  Rotated = 0x10,
  SlopedBaseline = 0x20,  // only the x axis follows the path
  TiltedStems = 0x30,     // only the y axis does
};

// The two parts of a stored placement word.
constexpr PathPlacementMode PlacementModeOf(uint32_t placement) { return PathPlacementMode{placement & 0x3}; }
constexpr GlyphOrientation GlyphOrientationOf(uint32_t placement) { return GlyphOrientation{placement & 0x30}; }

inline constexpr IntPoint kUnsetPathStart{INT32_MAX, INT32_MAX};
// Longer texts are not placed at all.
inline constexpr size_t kMaxPathGlyphs = 1364;

class TextPathLayout {
 public:
  // Prepares the path at once.
  TextPathLayout(ShapeRecord path, uint32_t placement_word, int32_t offset);

  // Flattens and maps the path, and finds where placing starts. False for a path of fewer than two points.
  bool PreparePathLayout(const TransformEntry* entry = nullptr);
  bool prepared() const { return !segment_lengths_.empty(); }
  const ShapeRecord& path() const { return path_; }
  double path_length() const { return path_length_; }

  // Placing starts at the place of the path that is near `point`; kUnsetPathStart changes nothing.
  void SetPathStartPoint(IntPoint point);
  void SetGlyphAdvances(std::span<const int32_t> advances);
  // One for each advance, from the glyph's start on its baseline. None when not prepared or over kMaxPathGlyphs.
  std::optional<std::vector<Transform>> ComputeGlyphMatrices() const;

  uint32_t placement;
  int32_t baseline_offset;  // moves the glyphs sideways off the path

 private:
  // A place on the way along the path.
  struct Cursor {
    IntPoint point;
    size_t segment;
  };

  PathPlacementMode mode() const { return PlacementModeOf(placement); }
  size_t last_segment() const { return segment_lengths_.size() - 1; }

  Cursor FindPathPointForward(Cursor from, double distance) const;
  Cursor FindPathPointBackward(Cursor from, double distance) const;
  IntPoint PathPointAtArcLength(size_t& segment, double& length_before, double target) const;
  Transform OrientGlyphMatrix(IntPoint start, IntPoint end) const;

  void PlaceGlyphsForward(std::span<Transform> matrices, size_t first) const;
  void PlaceGlyphsBackward(std::span<Transform> matrices) const;
  void PlaceGlyphsEvenly(std::span<Transform> matrices) const;

  ShapeRecord path_;
  std::vector<double> segment_lengths_;
  double path_length_ = 0;

  size_t start_segment_ = 0;
  double start_offset_ = 0;  // from that segment's first vertex
  bool start_point_set_ = false;

  std::vector<int32_t> advances_;
  size_t anchor_glyph_ = 0;    // the one placed first
  int64_t anchor_offset_ = 0;  // Centred: from its start to the middle of the text
  double spacing_ = 0;         // Spread
};

}  // namespace vrt
