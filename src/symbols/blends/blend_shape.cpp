/*
 * Turns a symbol's outline into the point paths that a blend works on, and turns such paths back
 * into geometry. Two collectors walk an outline, going down into compounds through CollectMember,
 * and each level places what it has just added, so a member's own transform comes before that of
 * the compound around it. The open figures of a compound are joined before the compound's
 * transform is applied. A failure at any depth ends the walk and leaves the caller with an empty
 * list. After collecting, ApplyBlendStartPoint can change where one path begins, and
 * GetResultGeometry picks a geometry by the number of paths and points.
 */
#include "symbols/blends/blend_shape.h"

#include <algorithm>
#include <utility>

#include "geometry/curve_fit.h"
#include "geometry/point_merge.h"
#include "render/shapes/shape_warp.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/shapes/shape_symbol.h"
#include "symbols/text/text_outlines.h"

namespace vrt {
namespace {

constexpr uint32_t kWarpFitLevel = 10;
constexpr int32_t kWarpFitError = 800;  // in drawing units

bool EndsWhereItStarts(const CPathGeometry& path) { return path.points().front() == path.points().back(); }

// Leaves the path closed, and ending on a repeat of its first point.
void ClosePathExplicitly(CPathGeometry& path) {
  if (EndsWhereItStarts(path)) {
    path.flags().back() |= kPathClosed;
  } else {
    // The closing flag belongs on the last point alone, so the old last point becomes plain before
    // the repeat takes the flag: open A B C turns into A B C A, closed at the fourth point.
    path.flags().back() = kPathPlain;
    AppendPathPoint(path, path.points().front(), kPathClosed);
  }
}

// A parabola spline that meets a plain point is parted from it by a plain repeat of the point at which they meet.
// Corner and smooth anchors need no such point.
void AppendOpenPath(CPathGeometry& joined, const CPathGeometry& next) {
  // A shared point is not stored twice: if `joined` ends at (5,5) and `next` begins there, copying
  // starts at index 1, and the point keeps the flag that it has in `joined`.
  const size_t first = next.points().front() == joined.points().back() ? 1 : 0;
  const auto kind = [](PathFlag flag) { return static_cast<PathFlag>(flag & kPathParabola); };
  const PathFlag before = kind(joined.flags().back());
  const PathFlag after = kind(next.GetPathPointFlags(first));
  if (before == kPathParabola && after == kPathPlain) {
    AppendPathPoint(joined, joined.points().back(), kPathPlain);
  } else if (before == kPathPlain && after == kPathParabola) {
    AppendPathPoint(joined, next.GetPathPoint(first), kPathPlain);
  }
  AppendPathRange(joined, next, first, next.GetPathPointCount());
}

const CGeometry& AsGeometry(const CPathGeometry& path) { return path; }
const CGeometry& AsGeometry(const RefPtr<CGeometry>& figure) { return *figure; }

// Among the figures from `first` on, the first open one takes in all later open ones, which leave the list. `as_path`
// gives an open figure's path, kept in the figure itself, or null when it has none of two points or more, which fails
// the join.
template <class Figure, class AsPath>
[[gnu::noinline]] bool JoinOpenPaths(std::vector<Figure>& figures, size_t first, bool close, AsPath as_path) {
  // Points at a list element, or at the path that it holds, and so relies on that element staying
  // in place. The loop adds nothing to the list, and the resize only shrinks it.
  CPathGeometry* joined = nullptr;
  size_t kept = first;
  for (size_t i = first; i < figures.size(); ++i) {
    if (!AsGeometry(figures[i]).IsGeometryClosed()) {
      CPathGeometry* path = as_path(figures[i]);
      if (!path) return false;
      if (joined) {
        AppendOpenPath(*joined, *path);
        continue;
      }
      joined = path;
    }
    // Closes the gaps left by joined figures. With open A, open B and closed C, A stays at 0, B
    // goes into A, and C moves from 2 to 1, so two figures are kept.
    if (kept != i) figures[kept] = std::move(figures[i]);  // never the first open one, which nothing precedes
    ++kept;
  }
  figures.resize(kept);
  if (close && joined) ClosePathExplicitly(*joined);
  return true;
}

// Replaces the path by cubics fitted to its warped image, and answers how many points they were fitted to.
[[gnu::noinline]] size_t WarpPathThroughEntry(const TransformEntry& entry, CPathGeometry& path) {
  ShapeList shapes;
  if (!path.AppendShapes(shapes, OutlineForm::Beziers, /*tolerance=*/1)) return 0;
  ShapeRecord& shape = shapes.front();
  MapShapeThroughEntry(shape, entry, /*flatten=*/true);
  FlattenShape(shape);  // a bilinear warp leaves curves, whose control points are not what is to be followed
  RemoveDuplicatePoints(shape.points);
  const PointBuffer chain = FitBeziersToPoints(shape.points, kWarpFitLevel, kWarpFitError);
  if (chain.size() > 1) {
    CPathGeometry fitted;
    // In a chain of cubics each third point is an anchor: of 7 points, 0, 3 and 6 are plain, and
    // the four others are the control points of two curves.
    for (size_t i = 0; i < chain.size(); ++i) AppendPathPoint(fitted, chain[i], i % 3 == 0 ? kPathPlain : kPathControl);
    if (path.IsGeometryClosed()) ClosePathExplicitly(fitted);
    path = std::move(fitted);
  }
  return shape.points.size();
}

// Text is turned into shapes first. If that gives null, nothing is collected and the walk goes on,
// whereas a member whose outline is null fails it. A member that is itself a compound leads back
// into Collect.
template <class Collector>
bool CollectMember(Collector& collector, CSymbol& member) {
  if (member.type() != SymbolType::Text) return collector.Collect(member.GetSymbolGeometry(), member.GetTransform());
  const RefPtr<CSymbol> glyphs = ConvertTextToShapes(static_cast<const CTextSymbol&>(member));
  return !glyphs || collector.Collect(glyphs->GetSymbolGeometry(), glyphs->GetTransform());
}

class PathCollector {
 public:
  explicit PathCollector(BlendShape& shape) : shape_(shape) {}

  bool Collect(CGeometry* outline, const TransformEntry& entry) {
    if (!outline) return false;
    // Marks where this level's paths begin, so that `entry` is not applied to paths collected
    // earlier. Without warps, a path of 4 points in a member of a compound is mapped at both
    // levels and costs 8.
    const size_t first = shape_.paths.size();
    const CCompoundGeometry* compound = AsCompoundGeometry(outline);
    if (!(compound ? CollectCompoundPaths(*compound) : AddPath(*outline))) return false;
    return std::ranges::all_of(std::span(shape_.paths).subspan(first),
                               [&](CPathGeometry& path) { return MapPath(path, entry); });
  }

 private:
  // Adds before it compares, so once the total has passed the limit each later call fails as well.
  bool Spend(size_t points) { return (shape_.collected_points += points) <= kMaxCollectedPoints; }

  bool AddPath(const CGeometry& outline) {
    const RefPtr<CPathGeometry> path = outline.ToPath();
    if (!path || path->GetPathPointCount() < 2) return false;
    if (path->IsGeometryClosed()) ClosePathExplicitly(*path);
    shape_.paths.push_back(std::move(*path));
    return true;
  }

  bool MapPath(CPathGeometry& path, const TransformEntry& entry) {
    if (!Spend(path.GetPathPointCount())) return false;
    if (entry.HasWarps()) return Spend(WarpPathThroughEntry(entry, path));
    path.Transform(entry.transform);
    return true;
  }

  bool CollectCompoundPaths(const CCompoundGeometry& compound) {
    const size_t first = shape_.paths.size();
    for (const RefPtr<CSymbol>& member : compound.members()) {
      if (!CollectMember(*this, *member)) return false;
    }
    // Set after the members, because a nested compound writes the same field; the outermost
    // compound's value is the one that remains.
    shape_.compound_closed = compound.IsGeometryClosed();
    return JoinOpenPaths(shape_.paths, first, shape_.compound_closed, [](CPathGeometry& path) { return &path; });
  }

  BlendShape& shape_;
};

// Collects like PathCollector, but keeps each figure's kind for as long as it can.
class OutlineCollector {
 public:
  explicit OutlineCollector(bool lines_to_curves) : lines_to_curves_(lines_to_curves) {}

  bool Collect(CGeometry* outline, const TransformEntry& entry) {
    if (!outline) return false;
    if (entry.HasWarps() || GetTransformKind(entry.transform) == TransformKind::General)
      return AddPaths(*outline, entry);
    const size_t first = outlines.size();
    if (const CCompoundGeometry* compound = AsCompoundGeometry(outline)) {
      const auto collect = [this](const RefPtr<CSymbol>& member) { return CollectMember(*this, *member); };
      if (!std::ranges::all_of(compound->members(), collect) || !JoinOpen(first, compound->IsGeometryClosed()))
        return false;
    } else {
      // Transform changes the figure in place, so it has to work on a clone and not on the
      // symbol's own outline.
      outlines.push_back(outline->CloneGeometry());
    }
    // Returns before LinesToCurves, so paths that nothing moves keep their straight segments even
    // when curves are asked for.
    if (GetTransformKind(entry.transform) == TransformKind::Identity) return true;
    for (const RefPtr<CGeometry>& figure : std::span(outlines).subspan(first)) {
      figure->Transform(entry.transform);
      if (CPathGeometry* path = AsPathGeometry(figure.get()); path && lines_to_curves_) LinesToCurves(*path);
    }
    return true;
  }

  std::vector<RefPtr<CGeometry>> outlines;

 private:
  bool AddPaths(CGeometry& outline, const TransformEntry& entry) {
    BlendShape shape = CollectBlendPaths(&outline, entry);
    for (CPathGeometry& path : shape.paths) {
      if (lines_to_curves_) LinesToCurves(path);
      outlines.push_back(MakeRef<CPathGeometry>(std::move(path)));
    }
    return !shape.paths.empty();
  }

  bool JoinOpen(size_t first, bool close) {
    return JoinOpenPaths(outlines, first, close, [](RefPtr<CGeometry>& figure) -> CPathGeometry* {
      const RefPtr<CPathGeometry> path = figure->ToPath();
      if (!path || path->GetPathPointCount() < 2) return nullptr;
      // The list takes hold of the path, which keeps the returned pointer valid after the local
      // reference is gone.
      figure = path;
      return path.get();
    });
  }

  const bool lines_to_curves_;
};

bool StartPathAt(CPathGeometry& path, size_t index) {
  if (index == 0) return false;
  if (!path.IsGeometryClosed()) {
    path.ReversePathGeometry();
    return true;
  }
  if (path.GetPathPointFlags(index) == kPathControl) return false;
  const std::span<IntPoint> points = path.points();
  const std::span<PathFlag> flags = path.flags();
  // The closing repeat stays out of the rotation and is rewritten after it. With index 2, A B C D
  // of A B C D A becomes C D A B, and the last slot is then filled with C. Its flag is that of the
  // new first point with kPathClosed added.
  std::rotate(points.begin(), points.begin() + index, points.end() - 1);
  std::rotate(flags.begin(), flags.begin() + index, flags.end() - 1);
  points.back() = points.front();
  flags.back() = flags.front() | kPathClosed;
  return true;
}

RefPtr<CGeometry> MakeCompound(BlendShape shape) {
  SymbolList members;
  members.reserve(shape.paths.size());
  for (CPathGeometry& path : shape.paths) {
    const auto member = MakeRef<CShapeSymbol>();
    member->SetSymbolGeometry(MakeRef<CPathGeometry>(std::move(path)));
    member->SetPen(&StockBlackPen(), {});
    member->SetFill(&StockNullFill(), {});
    members.push_back(member);
  }
  return MakeRef<CCompoundGeometry>(shape.compound_closed, std::move(members));
}

}  // namespace

BlendShape CollectBlendPaths(CGeometry* outline, const TransformEntry& entry) {
  BlendShape shape;
  if (!PathCollector(shape).Collect(outline, entry)) shape.paths.clear();
  return shape;
}

std::vector<RefPtr<CGeometry>> CollectBlendOutlines(CGeometry* outline, const TransformEntry& entry,
                                                    bool lines_to_curves) {
  OutlineCollector collector(lines_to_curves);
  if (!collector.Collect(outline, entry)) return {};
  return std::move(collector.outlines);
}

bool ApplyBlendStartPoint(BlendShape& shape, int32_t position) {
  if (position < 1) return false;
  auto index = static_cast<size_t>(position - 1);
  for (CPathGeometry& path : shape.paths) {
    // A closed path's last point repeats its first and is not counted. With a closed path of 5
    // points followed by an open one, position 6 is index 5; taking off 4 leaves 1, the far end of
    // the open path.
    const size_t positions = path.IsGeometryClosed() ? path.GetPathPointCount() - 1 : 2;
    if (index < positions) return StartPathAt(path, index);
    index -= positions;
  }
  return false;
}

RefPtr<CGeometry> GetResultGeometry(BlendShape shape) {
  if (shape.paths.empty()) return nullptr;
  if (shape.paths.size() > 1) return MakeCompound(std::move(shape));
  CPathGeometry& path = shape.paths.front();
  if (path.GetPathPointCount() != 2) return MakeRef<CPathGeometry>(std::move(path));
  if (EndsWhereItStarts(path)) return nullptr;
  return MakeRef<CLineGeometry>(path.points().front(), path.points().back());
}

void LinesToCurves(CPathGeometry& path) {
  if (path.points().empty()) return;
  CPathGeometry curves;
  AppendPathRange(curves, path, 0, 1);
  for (size_t i = 1; i < path.GetPathPointCount(); ++i) {
    const PathFlag flag = path.GetPathPointFlags(i);
    // A closed triangle of 4 plain points gains two control points for each of its 3 sides and
    // ends with 10. A second pass adds nothing, as no plain point is then followed by a plain or
    // closing one.
    if (path.GetPathPointFlags(i - 1) == kPathPlain && (flag == kPathPlain || IsClosingFlag(flag))) {
      if (i > 1) curves.flags().back() = kPathCorner;
      curves.InsertPathPoints(curves.GetPathPointCount(), kPathControl, path.points().subspan(i - 1, 2));
    }
    AppendPathRange(curves, path, i, i + 1);
  }
  if (curves.flags().back() == kPathClosed) curves.flags().front() = kPathCorner;
  path = std::move(curves);
}

void AppendPathRange(CPathGeometry& to, const CPathGeometry& from, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) AppendPathPoint(to, from.GetPathPoint(i), from.GetPathPointFlags(i));
}

}  // namespace vrt
