/*
 * Fills in the shapes between two blended symbols. BlendShapes collects both ends as paths,
 * reverses and shifts them as the link asks, and then takes one of two routes: it interpolates
 * only the matrix when the ends share an outline and no path was changed, or it matches the two
 * lists of paths and interpolates point by point. On both routes a step also gets a pen and a fill
 * made from those of the ends.
 */
#include "symbols/blends/blend_steps.h"

#include <utility>

#include "symbols/blends/interpolation.h"
#include "symbols/blends/path_matching.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt {
namespace {

RefPtr<CSymbol> MakeStep(RefPtr<CGeometry> outline, const CSymbol& start, const CSymbol& end, BlendFraction at) {
  const auto step = MakeRef<CShapeSymbol>(std::move(outline));
  step->SetPen(InterpolatePen(start.GetPen(), end.GetPen(), at).get(), {});
  step->SetFill(InterpolateFill(start.GetFill(), end.GetFill(), at).get(), {});
  return step;
}

void BlendByTransform(const CSymbol& start, const CSymbol& end, int32_t step_count, SymbolList& out) {
  // With 3 steps n is 4, and the fractions are 1/4, 2/4 and 3/4, so neither end is made again.
  for (BlendFraction at{1, step_count + 1}; at.i < at.n; ++at.i) {
    out.push_back(MakeStep(start.GetSymbolGeometry(), start, end, at));
    out.back()->SetTransform({InterpolateTransform(start.GetTransform().transform, end.GetTransform().transform, at)});
  }
}

// The two are matched; the flags are those of `from`.
BlendShape InterpolatePaths(const BlendShape& from, const BlendShape& to, BlendFraction at) {
  // Each step starts from a fresh copy of `from`, so rounding in one step does not carry into the
  // next.
  BlendShape step = from;
  for (size_t i = 0; i < step.paths.size(); ++i) {
    const std::span<IntPoint> points = step.paths[i].points();
    const PointSpan targets = to.paths[i].points();
    for (size_t j = 0; j < points.size(); ++j) points[j] = InterpolatePoint(points[j], targets[j], at);
  }
  return step;
}

bool GenerateBlendSteps(const CSymbol& start, const BlendShape& from, const CSymbol& end, const BlendShape& to,
                        int32_t step_count, SymbolList& out) {
  for (BlendFraction at{1, step_count + 1}; at.i < at.n; ++at.i) {
    RefPtr<CGeometry> outline = GetResultGeometry(InterpolatePaths(from, to, at));
    if (!outline) return false;
    out.push_back(MakeStep(std::move(outline), start, end, at));
  }
  return true;
}

bool DifferOnlyInMatrix(const CSymbol& a, const CSymbol& b) {
  return a.GetSymbolGeometry() == b.GetSymbolGeometry() && !a.GetTransform().HasWarps() && !b.GetTransform().HasWarps();
}

}  // namespace

bool BlendShapes(const CSymbol& start, const CSymbol& end, const BlendLink& link, SymbolList& out) {
  if (!link.HasSteps()) return true;
  BlendShape from = CollectBlendPaths(start.GetSymbolGeometry(), start.GetTransform());
  BlendShape to = CollectBlendPaths(end.GetSymbolGeometry(), end.GetTransform());
  if (link.reversed) {
    // Comes before the start points, which therefore count along the reversed path.
    for (CPathGeometry& path : to.paths) path.ReversePathGeometry();
  }
  const bool start_moved = ApplyBlendStartPoint(from, link.start.point);
  const bool end_moved = ApplyBlendStartPoint(to, link.end.point);
  // Tested before the check for empty paths, so ends that share an outline are blended even if it
  // has no path form.
  if (!link.reversed && !start_moved && !end_moved && DifferOnlyInMatrix(start, end)) {
    BlendByTransform(start, end, link.step_count, out);
    return true;
  }
  if (from.paths.empty() || to.paths.empty()) return false;
  MatchPathCounts(from, to);
  return MatchPathPairs(from, to) && GenerateBlendSteps(start, from, end, to, link.step_count, out);
}

}  // namespace vrt
