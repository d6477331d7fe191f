/*
 * Nests region clips, each applied by the device or by a raster sink that intersects polygons.
 * Each level records how it was applied, and popping undoes just that. Once a sink exists the
 * device is not asked again, until the outermost clip in the sink is popped and the sink goes with
 * it. A front-to-back sink outlives its clips and stays until it is released.
 */
#include "render/state/clip_stack.h"

#include "raster/clip/raster_sink.h"
#include "raster/region/region_object.h"
#include "render/device/device.h"

namespace vrt {
namespace {

// Stands in for a sub-path that has collapsed, so that it hides all but the origin instead of nothing.
constexpr IntPoint kCollapsedOutline[] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}};

std::optional<PolylineList> ClipPolygonsOf(const RegionObject& region) {
  ShapeList shapes;
  if (!region.RegionToPointShapes(shapes)) return std::nullopt;
  for (ShapeRecord& shape : shapes) {
    if (shape.points.empty()) SetPolygonShape(shape, kCollapsedOutline, /*closed=*/true);
  }
  PolylineList polygons;
  if (!ShapeListToPolylines(shapes, polygons)) return std::nullopt;
  return polygons;
}

// How outlines are stroked depends on the device, and stays as the sink has chosen.
std::unique_ptr<CRasterSink> MakeSink(CDevice& device, RasterSinkFlags flags) {
  auto sink = std::make_unique<CRasterSink>(device);
  // Must be read before SetRasterSinkFlags replaces the whole set.
  flags.segment_strokes = sink->GetRasterSinkFlags().segment_strokes;
  sink->SetRasterSinkFlags(flags);
  return sink;
}

}  // namespace

// Defined here because the header only declares CRasterSink, and destroying the unique_ptr needs
// the complete type.
ClipStack::ClipStack() = default;
ClipStack::~ClipStack() = default;

bool ClipStack::ClipToRegion(CDevice& device, RegionObject& region, FillRule rule) {
  device.drawing.fill_rule = rule;
  region.ApplyRegionTransforms();

  Level& level = levels_.emplace_back();
  level.on_device = !sink_ && device.SetClipRegion(region);
  if (level.on_device) return true;
  // The level is taken back, so the caller must not pop after false.
  if (region.flags().Has(RegionFlag::DeviceClipOnly)) {
    levels_.pop_back();
    return false;
  }
  level.outer_sink_clip = ClipInSink(device, region, rule);
  return true;
}

std::optional<ClipMark> ClipStack::ClipInSink(CDevice& device, const RegionObject& region, FillRule rule) {
  const std::optional<PolylineList> polygons = ClipPolygonsOf(region);
  if (!polygons) return std::nullopt;
  // Made only once the polygons exist, so a failed conversion leaves no new sink behind.
  if (!sink_) sink_ = MakeSink(device, {.area_output = true, .display_defaults = true});

  // Taken before any node is added: it is the state to return to on failure here and when the
  // level is popped.
  const ClipMark outer = sink_->MarkClips();
  ClipNodeIndex node = sink_->AddClipPolygons(*polygons, rule);
  if (node != kNoClipNode && outer.current != kNoClipNode) {
    // The new clip can only narrow the outer one.
    node = sink_->CombineClipNodes(outer.current, node, RegionSetOp::And);
  }
  if (node == kNoClipNode) {
    RestoreSinkClip(outer);
    return std::nullopt;
  }
  sink_->SetRasterSinkNode(node);
  return outer;
}

void ClipStack::Pop(CDevice& device) {
  if (levels_.empty()) return;
  // A copy, because pop_back destroys the original.
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.on_device) device.ResetClipRegion();
  if (level.outer_sink_clip) RestoreSinkClip(*level.outer_sink_clip);
}

// A mark without a node means that no clip is left in the sink. Dropping the sink lets the device
// be asked again for the next region.
void ClipStack::RestoreSinkClip(const ClipMark& mark) {
  if (mark.current == kNoClipNode && !front_to_back_) {
    sink_.reset();
  } else {
    sink_->ReleaseClips(mark);
  }
}

bool ClipStack::CreateFrontToBackSink(CDevice& device) {
  if (sink_) return false;
  sink_ = MakeSink(device, {.keep_drawn = KeepDrawn::Everything});
  front_to_back_ = true;
  return true;
}

bool ClipStack::ReleaseSink() {
  if (!sink_) return false;
  sink_.reset();
  front_to_back_ = false;
  // Without this a later Pop would apply a mark of the old sink to a null pointer or to a newer
  // sink.
  for (Level& level : levels_) level.outer_sink_clip.reset();
  return true;
}

}  // namespace vrt
