/*
 * Keeps a path as two parallel arrays, one of points and one of flag bytes, and edits, counts,
 * reverses and reads them together. Constructors derive the flags from a pattern, while the
 * readers take both arrays from the stream and then fit the flags to the points. Closure is a bit
 * on the last flag, with the first point normally stored again at the end, so the counting methods
 * leave that repeated point out.
 */
#include "symbols/outlines/path_geometry.h"

#include <algorithm>
#include <utility>

#include "geometry/geometry_io.h"
#include "symbols/core/property_values.h"
#include "symbols/outlines/geometry_readers.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPathFlags = 116;

std::vector<PathFlag> MakeFlags(PathFlag pattern, size_t count) {
  // For cubics the points start out plain, so the last anchor and any points left over from an
  // incomplete cubic keep that flag.
  std::vector<PathFlag> flags(count, pattern == kPathControl ? kPathPlain : pattern);
  if (pattern == kPathControl) {
    // Seven points give anchors 0 and 3, and the flags corner, control, control, corner, control,
    // control, plain. With six points only the first cubic is whole, and points 3 to 5 stay plain.
    for (size_t anchor = 0; anchor + kCubicOrder < count; anchor += kCubicOrder) {
      flags[anchor] = kPathCorner;
      flags[anchor + 1] = flags[anchor + 2] = kPathControl;
    }
  } else if (pattern == kPathSpline && count > 0) {
    flags.front() = flags.back() = kPathPlain;
  }
  return flags;
}

}  // namespace

CPathGeometry* AsPathGeometry(CGeometry* geometry) { return dynamic_cast<CPathGeometry*>(geometry); }

// Members are initialised in the order of their declaration, so points_ is already filled when its
// size sets the number of flags. Swapping the two fields in the class would break this.
CPathGeometry::CPathGeometry(PathFlag pattern, PointBuffer points, bool close)
    : CGeometry(GeometryType::Path), points_(std::move(points)), flags_(MakeFlags(pattern, points_.size())) {
  if (points_.size() < 3) return;
  if (points_.front() == points_.back()) {
    flags_.back() |= kPathClosed;
  } else if (close) {
    // The point is passed by value, so the insertion does not read from the array that it may
    // reallocate. A triangle given as three points ends up with four.
    InsertPathPoint(points_.size(), flags_.front() | kPathClosed, points_.front());
  }
}

void CPathGeometry::InsertPathPoints(size_t index, PathFlag flag, PointSpan points) {
  // Room for the flags comes first, so that lack of memory cannot leave one array longer than the other.
  const size_t needed = flags_.size() + points.size();
  // Doubling keeps a series of single insertions from reallocating each time: one point added to
  // 10 full flags reserves 20, not 11.
  if (needed > flags_.capacity()) flags_.reserve(std::max(needed, 2 * flags_.size()));
  points_.insert(points_.begin() + index, points.begin(), points.end());
  flags_.insert(flags_.begin() + index, points.size(), flag);
}

void CPathGeometry::SetPathPoints(size_t index, PathFlag flag, PointSpan points) {
  std::ranges::copy(points, points_.begin() + index);
  std::fill_n(flags_.begin() + index, points.size(), flag);
}

void CPathGeometry::RemovePathPoints(size_t index, size_t count) {
  points_.erase(points_.begin() + index, points_.begin() + index + count);
  flags_.erase(flags_.begin() + index, flags_.begin() + index + count);
}

void CPathGeometry::OffsetPathPoints(IntPoint delta, size_t first, size_t count) {
  for (IntPoint& point : points().subspan(first, count)) point += delta;
}

void CPathGeometry::ReversePathGeometry() {
  // Swapping the end flags first leaves the closing bit on the last point after the reversal:
  // plain, plain, closed becomes closed, plain, plain, and then plain, plain, closed again.
  if (EndsWithClosingFlag()) std::swap(flags_.front(), flags_.back());
  std::ranges::reverse(points_);
  std::ranges::reverse(flags_);
}

RefPtr<CGeometry> CPathGeometry::CloneGeometry() const { return ToPath(); }

RefPtr<CPathGeometry> CPathGeometry::ToPath() const { return MakeRef<CPathGeometry>(*this); }

bool CPathGeometry::HasCurves() const {
  return std::ranges::any_of(
      flags_, [](PathFlag flag) { return flag == kPathParabola || flag == kPathControl || flag == kPathSpline; });
}

uint32_t CPathGeometry::CountVertices() const {
  // A closed ring of two cubics has 7 points, 4 of them controls, which leaves 3 anchors and,
  // without the repeated one, 2 vertices. A flag with the closing bit never equals kPathControl,
  // so the subtraction cannot go below zero.
  const auto anchors = static_cast<uint32_t>(std::ssize(flags_) - std::ranges::count(flags_, kPathControl));
  return EndsWithClosingFlag() ? anchors - 1 : anchors;
}

uint32_t CPathGeometry::CountHandles() const {
  const auto count = static_cast<uint32_t>(points_.size());
  // Control points count as handles too, so the same ring has 6.
  return IsGeometryClosed() ? count - 1 : count;
}

size_t CPathGeometry::GetHandles(std::span<IntPoint> out) const { return CopyHandles(points_, out); }

void CPathGeometry::Offset(IntPoint delta) { OffsetPathPoints(delta, 0, points_.size()); }

void CPathGeometry::Transform(const vrt::Transform& matrix) { TransformPoints(matrix, points_); }

bool CPathGeometry::Draw(CRenderState& state, DrawFlags) const { return DrawPathRange(state, 0, points_.size()); }

// In both forms the flags and the points have counts of their own. That of the points holds.
bool CPathGeometry::ReadTagged(CRecordStream& stream) {
  const bool was_read = ReadTaggedGeometryBody(stream, *this, [&](RecordTag tag) {
    switch (tag) {
      // Each flag is one byte, so the leaf's size is also the number of flags.
      case kTagPathFlags: return stream.ReadLeafWith(0, [&](uint32_t size) { return stream.ReadArray(size, flags_); });
      case kTagPolylineValue: return ReadPropertyValue(stream, points_);
      default: return stream.SkipRecord(tag);
    }
  });
  // Runs after a failed read as well, to keep the arrays equally long. With 5 points and 3 flags,
  // the last two points become plain; surplus flags are dropped.
  flags_.resize(points_.size());
  return was_read && CountDrawnPoints(stream, points_.size());
}

bool CPathGeometry::ReadPositional(CRecordStream& stream, uint32_t) {
  const bool was_read = stream.ReadCountedArray(flags_) && ReadPointBufferPositional(stream, points_);
  flags_.resize(points_.size());
  return was_read && CountDrawnPoints(stream, points_.size());
}

}  // namespace vrt
