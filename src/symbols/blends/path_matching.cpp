// Paths are matched span by span. A span is a stretch of segments that ends on a plain point or with the path; the
// corner and smooth points inside it do not end it.
#include "symbols/blends/path_matching.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/checked.h"
#include "symbols/blends/path_segments.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt {
namespace {

// --- Equal numbers of paths ---

// Measured apart from whatever transforms and pens are current at the moment.
IntRect MeasurePath(const CPathGeometry& path) { return CShapeSymbol(path.ToPath()).GetSymbolBoundsMode0(); }

IntRect MeasurePaths(const BlendShape& shape) {
  IntRect bounds = kEmptyIntRect;
  for (const CPathGeometry& path : shape.paths) bounds = UnionIntRect(bounds, MeasurePath(path));
  return bounds;
}

int32_t Rescale(int64_t value, int64_t from_low, int64_t from_high, int64_t to_low, int64_t to_high) {
  const int32_t from_size = std::max(SaturateToInt32(from_high - from_low), 1);
  return SaturateToInt32(to_low +
                         MulDivRound(SaturateToInt32(value - from_low), SaturateToInt32(to_high - to_low), from_size));
}

CPathGeometry CollapsedPathCopy(const CPathGeometry& path, const IntRect& from, const IntRect& to) {
  const IntPoint centre = MeasurePath(path).Centre();
  CPathGeometry copy = path;
  std::ranges::fill(copy.points(), IntPoint{Rescale(centre.x, from.left, from.right, to.left, to.right),
                                            Rescale(centre.y, from.top, from.bottom, to.top, to.bottom)});
  return copy;
}

// --- Equal numbers of spans ---

struct SegmentedPath {
  PathFlag first_flag;
  SegmentList segments;
};

bool EndsOnPlainPoint(const PathSegment& segment) { return segment.end_flag == kPathPlain; }

// Removes the first span from `rest`, which is not empty, and answers it.
SegmentSpan TakeSpan(SegmentSpan& rest) {
  const auto last = std::find_if(rest.begin(), rest.end() - 1, EndsOnPlainPoint);
  const SegmentSpan span(rest.begin(), last + 1);
  rest = rest.subspan(span.size());
  return span;
}

size_t CountSpans(SegmentSpan segments) {
  return 1 + std::count_if(segments.begin(), segments.end() - 1, EndsOnPlainPoint);
}

// The straight segments at the start that end on plain points.
size_t CountLeadingPlainRun(const SegmentedPath& path) {
  const auto is_plain = [](const PathSegment& segment) { return !segment.cubic && EndsOnPlainPoint(segment); };
  return std::ranges::find_if_not(path.segments, is_plain) - path.segments.begin();
}

// The straight segments at the end that start on plain points.
size_t CountTrailingPlainRun(const SegmentedPath& path) {
  const auto is_plain = [&](size_t i) {
    return !path.segments[i].cubic && (i == 0 ? path.first_flag : path.segments[i - 1].end_flag) == kPathPlain;
  };
  size_t first = path.segments.size();
  while (first > 0 && is_plain(first - 1)) --first;
  return path.segments.size() - first;
}

// Cuts off the part of a segment that lies before `share` of its span's length; the segment covers `from` to `to`.
PathSegment SplitAtShare(PathSegment& segment, double share, double from, double to, PathFlag curve_flag) {
  const double t = to > from ? std::clamp((share - from) / (to - from), 0.0, 1.0) : 0;
  return segment.cubic ? SplitCurveAt(segment, t, curve_flag) : SplitLineAt(segment, t);
}

// Appends the span as `extra` + 1 spans of about equal length. A point close to a division is used instead of a cut.
void SplitSegmentsByLength(SegmentList& out, SegmentSpan span, size_t extra) {
  if (extra == 0) {
    out.insert(out.end(), span.begin(), span.end());
    return;
  }
  const std::vector<double> lengths = SegmentLengthTable(span);
  const size_t pieces = extra + 1;
  const double slack = 1.0 / std::max(4 * span.size(), pieces);
  size_t owed = extra;
  double done = 0;
  for (size_t k = 0; k < span.size(); ++k) {
    PathSegment segment = span[k];
    const bool is_last = k + 1 == span.size();
    for (bool start_is_free = k > 0; owed > 0; --owed, start_is_free = false) {
      const double target = static_cast<double>(pieces - owed) / pieces;
      if (!is_last && target >= lengths[k] - slack) break;
      const bool forced = is_last && owed == 1;
      if (start_is_free && (forced ? lengths[k] : done) + slack > target) {
        out.back().end_flag = kPathPlain;
      } else {
        out.push_back(SplitAtShare(segment, target, done, lengths[k], kPathPlain));
      }
      done = target;
    }
    out.push_back(segment);
    done = lengths[k];
  }
}

// Spreads `extra` new spans over `path`, sparing the straight runs that it shares with `model` at either end.
void AddSpans(SegmentedPath& path, const SegmentedPath& model, size_t extra) {
  const SegmentSpan all = path.segments;
  size_t lead = std::min(CountLeadingPlainRun(path), CountLeadingPlainRun(model));
  size_t trail = std::min(CountTrailingPlainRun(path), CountTrailingPlainRun(model));
  if (lead + trail >= all.size()) lead = trail = 0;

  SegmentList grown(all.begin(), all.begin() + lead);
  SegmentSpan receiving = all.subspan(lead, all.size() - lead - trail);
  const size_t count = CountSpans(receiving);
  for (size_t i = 0; i < count; ++i) {
    SplitSegmentsByLength(grown, TakeSpan(receiving), extra / count + (i < extra % count ? 1 : 0));
  }
  grown.insert(grown.end(), all.end() - trail, all.end());
  path.segments = std::move(grown);
}

// --- Equal segments in each span ---

// Hands the segments of a span on to a list, whole or in pieces.
class SpanWalker {
 public:
  SpanWalker(SegmentSpan span, SegmentList& out)
      : span_(span), lengths_(SegmentLengthTable(span)), segment_(span.front()), out_(out) {}

  bool AtEnd() const { return index_ == span_.size(); }
  bool AtLastSegment() const { return index_ + 1 == span_.size(); }
  // What is left of the current segment, and the share of the span's length at which it ends.
  PathSegment& segment() { return segment_; }
  double reach() const { return lengths_[index_]; }

  void PassSegment() {
    out_.push_back(segment_);
    if (++index_ < span_.size()) segment_ = span_[index_];
  }

  void PassUpTo(double share, double done) {
    out_.push_back(SplitAtShare(segment_, share, done, reach(), kPathSmooth));
  }

  // Passes a segment of no length on the span's end point, which hands its flag on.
  void Pad(bool cubic) {
    const IntPoint end = out_.back().end();
    const PathFlag flag = std::exchange(out_.back().end_flag, cubic ? kPathSmooth : kPathPlain);
    out_.push_back({{end, end, end, end}, cubic, flag});
  }

 private:
  SegmentSpan span_;
  std::vector<double> lengths_;
  size_t index_ = 0;
  PathSegment segment_;
  SegmentList& out_;
};

// Appends both spans, each cut wherever a segment of the other ends.
void AlignSpans(SegmentSpan span_p, SegmentList& out_p, SegmentSpan span_q, SegmentList& out_q) {
  SpanWalker p(span_p, out_p);
  SpanWalker q(span_q, out_q);
  const double slack = 1.0 / (4 * std::min(span_p.size(), span_q.size()));
  for (double done = 0; !p.AtEnd() && !q.AtEnd();) {
    if (p.segment().cubic != q.segment().cubic) LineToCurveThirds(p.segment().cubic ? q.segment() : p.segment());
    auto [ends_first, goes_on] = q.reach() < p.reach() ? std::tie(q, p) : std::tie(p, q);
    const double share = ends_first.reach();
    if (goes_on.reach() - share <= slack && p.AtLastSegment() == q.AtLastSegment()) {
      goes_on.PassSegment();
    } else {
      goes_on.PassUpTo(share, done);
    }
    ends_first.PassSegment();
    done = share;
  }
  // Segments of no length can make one span end before the other.
  auto [finished, unfinished] = p.AtEnd() ? std::tie(p, q) : std::tie(q, p);
  for (; !unfinished.AtEnd(); unfinished.PassSegment()) finished.Pad(unfinished.segment().cubic);
}

// The two paths have equally many spans.
void PairSpans(SegmentedPath& p, SegmentedPath& q) {
  SegmentList out_p;
  SegmentList out_q;
  for (SegmentSpan rest_p = p.segments, rest_q = q.segments; !rest_p.empty();) {
    const SegmentSpan span_p = TakeSpan(rest_p);
    const SegmentSpan span_q = TakeSpan(rest_q);
    if (std::ranges::equal(span_p, span_q, {}, &PathSegment::cubic, &PathSegment::cubic)) {
      out_p.insert(out_p.end(), span_p.begin(), span_p.end());
      out_q.insert(out_q.end(), span_q.begin(), span_q.end());
    } else {
      AlignSpans(span_p, out_p, span_q, out_q);
    }
  }
  p.segments = std::move(out_p);
  q.segments = std::move(out_q);
}

std::optional<SegmentedPath> Segment(const CPathGeometry& path, bool open) {
  std::optional<SegmentList> segments = PathToSegments(path);
  if (!segments || segments->empty()) return std::nullopt;
  if (open) segments->back().end_flag = kPathPlain;
  return SegmentedPath{open ? kPathPlain : path.flags().front(), std::move(*segments)};
}

}  // namespace

void MatchPathCounts(BlendShape& start, BlendShape& end) {
  if (start.paths.size() == end.paths.size()) return;
  auto [fewer, more] = start.paths.size() < end.paths.size() ? std::tie(start, end) : std::tie(end, start);
  const IntRect from = MeasurePaths(more);
  const IntRect to = MeasurePaths(fewer);
  for (const CPathGeometry& extra : std::span(more.paths).subspan(fewer.paths.size())) {
    fewer.paths.push_back(CollapsedPathCopy(extra, from, to));
  }
}

bool MatchPathPairs(BlendShape& start, BlendShape& end) {
  for (size_t i = 0; i < std::min(start.paths.size(), end.paths.size()); ++i) {
    SplinesToBeziers(start.paths[i]);
    SplinesToBeziers(end.paths[i]);
    if (!MatchSegments(start.paths[i], end.paths[i])) return false;
  }
  return true;
}

bool MatchSegments(CPathGeometry& p, CPathGeometry& q) {
  const bool open = p.IsGeometryClosed() != q.IsGeometryClosed();
  std::optional<SegmentedPath> a = Segment(p, open);
  std::optional<SegmentedPath> b = Segment(q, open);
  if (!a || !b) return false;

  const size_t spans_a = CountSpans(a->segments);
  const size_t spans_b = CountSpans(b->segments);
  auto [more, fewer] = spans_a >= spans_b ? std::tie(*a, *b) : std::tie(*b, *a);
  if (spans_a != spans_b) AddSpans(fewer, more, std::max(spans_a, spans_b) - std::min(spans_a, spans_b));
  PairSpans(more, fewer);

  p = SegmentsToPath(a->first_flag, a->segments);
  q = SegmentsToPath(b->first_flag, b->segments);
  return true;
}

}  // namespace vrt
