#include "symbols/blends/blend_cost.h"

#include <algorithm>
#include <vector>

#include "streams/record_stream.h"
#include "styles/attributes/fill_pen.h"
#include "styles/fills/gradient_fill.h"
#include "styles/fills/hatch_fill.h"
#include "symbols/blends/blend_shape.h"
#include "symbols/blends/blend_symbol.h"

namespace vrt {
namespace {

// Exchange rates into repeated objects, which take time to draw but, unlike steps, no memory.
constexpr uint64_t kCostPerMadeObject = 2;
constexpr uint64_t kCostPerMatchedPoint = 4;
constexpr uint64_t kItemsPerObject = 6;  // points, gradient stops and hatch entries

// The size of a source, as far as a step takes after it.
struct SourceSize {
  uint64_t objects = 1;
  uint64_t points = 0;
  uint64_t fill_items = 0;
};

uint64_t CountFillItems(const CFill* fill) {
  if (!fill) return 0;
  if (const CGradientFill* gradient = AsGradientFill(*fill)) return gradient->data().stops.size();
  const CHatchFill* hatch = AsHatchFill(*fill);
  return hatch ? hatch->GetHatchEntries().size() : 0;
}

SourceSize SizeOf(const CSymbol& source, uint64_t objects, const TransformEntry& blend_entry) {
  const CFillPen* pen = source.GetPen() ? AsFillPen(*source.GetPen()) : nullptr;
  SourceSize size{.fill_items = CountFillItems(source.GetFill()) + (pen ? CountFillItems(&pen->GetPenFill()) : 0)};
  if (CGeometry* outline = source.GetSymbolGeometry()) {
    const TransformEntry entry = ComposeTransformEntries(source.GetTransform(), blend_entry);
    size.objects = objects;
    size.points = CollectBlendPaths(outline, entry).collected_points;
  }
  return size;
}

uint64_t CostOfSteps(const SourceSize& a, const SourceSize& b, int32_t step_count) {
  const uint64_t points = a.points + b.points;
  const uint64_t items = points + std::max(a.fill_items, b.fill_items);
  const uint64_t per_step = kCostPerMadeObject * std::max(a.objects, b.objects) + items / kItemsPerObject;
  return kCostPerMatchedPoint * points + per_step * step_count;
}

bool ChargeWarpedSources(CRecordStream& stream, const SymbolList& sources, const TransformEntry& entry);

// The blend's steps once more, as its sources will be when `entry` has been moved into them.
bool ChargeWarpedSteps(CRecordStream& stream, const CBlendSymbol& blend, const TransformEntry& entry) {
  const SymbolList& sources = blend.sources();
  for (const BlendLink& link : blend.links()) {
    const CSymbol* start = GetBlendSourceAt(sources, link.start.index);
    const CSymbol* end = GetBlendSourceAt(sources, link.end.index);
    if (!link.HasSteps() || !start || !end) continue;
    const uint64_t cost = CostOfSteps(SizeOf(*start, 1, entry), SizeOf(*end, 1, entry), link.step_count);
    if (!stream.RepeatObjects(cost)) return false;
  }
  return ChargeWarpedSources(stream, sources, entry);
}

// A blend moves its transform into its sources when it is first built, so a warp reaches the blends among them, and
// from there their sources, whose outlines then take more points than they did when they were read. Each visit of such
// a blend counts once, since shared blends can repeat it.
bool ChargeWarpedSources(CRecordStream& stream, const SymbolList& sources, const TransformEntry& entry) {
  if (!entry.HasWarps()) return true;
  for (const RefPtr<CSymbol>& source : sources) {
    if (source->type() != SymbolType::Blend) continue;
    const auto& blend = static_cast<const CBlendSymbol&>(*source);
    if (!stream.RepeatObjects(1) ||
        !ChargeWarpedSteps(stream, blend, ComposeTransformEntries(blend.GetTransform(), entry))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ChargeBlendLinks(CRecordStream& stream, std::span<const BlendLink> links, const SymbolList& sources,
                      std::span<const uint64_t> source_objects, const TransformEntry& entry) {
  const auto exists = [&](const BlendLinkEnd& end) { return end.index >= 0 && end.index < std::ssize(sources); };
  const auto size_of = [&](const BlendLinkEnd& end) {
    return SizeOf(*sources[end.index], source_objects[end.index], entry);
  };
  std::vector<bool> was_shown(sources.size());
  for (const BlendLink& link : links) {
    uint64_t cost = 0;
    for (const BlendLinkEnd& end : {link.start, link.end}) {
      if (!end.shown || !exists(end)) continue;
      if (was_shown[end.index]) cost += source_objects[end.index];
      was_shown[end.index] = true;
    }
    if (link.HasSteps() && exists(link.start) && exists(link.end)) {
      cost += CostOfSteps(size_of(link.start), size_of(link.end), link.step_count);
    }
    if (!stream.RepeatObjects(cost)) return false;
  }
  return ChargeWarpedSources(stream, sources, entry);
}

}  // namespace vrt
