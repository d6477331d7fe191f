// Captured regions on the GDI device: clipping and filling through GDI regions or a driver's path escapes.
#include <utility>

#include "base/engine_settings.h"
#include "geometry/value_stack.h"
#include "raster/region/region_object.h"
#include "render/dc/dc_state.h"
#include "render/dc/device_query.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"
#include "render/gdi/safe_box.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

// The low word of the input of CLIP_TO_PATH; the high word holds the fill mode.
enum class ClipCommand : uint32_t { Save = 0, Restore = 1, Include = 2 };

// Tells END_PATH what to do with the finished path: Open and Closed paint it, chosen by the
// region's Closed flag, while None only defines it, as clipping needs.
enum class PathRendering : uint32_t { None = 0, Open = 1, Closed = 2 };

// The input of END_PATH.
struct PathDescription {
  PathRendering rendering = PathRendering::None;
  uint8_t fill_mode = 0;
  uint8_t background_mode = 0;
  uint16_t unused = 0;
  LOGPEN pen{};
  LOGBRUSH32 brush{};
  COLORREF background_colour = 0;
};
// The members add up to 4 + 1 + 1 + 2 + 16 + 12 + 4 = 40 bytes, so there is no padding. Swapping
// two members of equal size would still pass this check but change the layout sent.
static_assert(sizeof(PathDescription) == 40);

PathDescription DescribePath(const CDCState& state, PathRendering rendering) {
  const DCAttributes& attributes = state.attributes();
  // A missing brush or pen is described by its null style, so that part of the path is not
  // painted.
  const LOGBRUSH brush = state.selected_brush().value_or(LOGBRUSH{BS_NULL, 0, 0});
  return {
      .rendering = rendering,
      .fill_mode = static_cast<uint8_t>(attributes.polygon_fill_mode),
      .background_mode = static_cast<uint8_t>(attributes.background_mode),
      .pen = state.selected_pen().value_or(LOGPEN{PS_NULL, {0, 0}, 0}),
      .brush = {brush.lbStyle, brush.lbColor, static_cast<ULONG>(brush.lbHatch)},
      .background_colour = attributes.background_colour,
  };
}

// The shift binds before the bitwise or: Include (2) with fill mode 1 gives 1 << 16 | 2 = 65538.
bool SendClipCommand(HDC dc, ClipCommand command, uint32_t fill_mode = 0) {
  return SendEscape(dc, CLIP_TO_PATH, fill_mode << 16 | ToNumber(command)) != 0;
}

// Null unless the region is a single polygon.
SharedRegion MakePolygonRegion(const RegionObject& region, FillRule rule) {
  ShapeList shapes;
  if (!region.RegionToPointShapes(shapes) || shapes.size() != 1) return nullptr;
  PointBuffer points;
  // Clipping to the box can remove points, and fewer than three enclose no area.
  if (ClipPolygonToSafeBox(points, shapes.front().points, OutlineClosure::Closed) < 3) return nullptr;
  ScopedWorkAllowance::SpendOnRegion(points);
  return UniqueRegion(CreatePolygonRgn(AsGdiPoints(points), static_cast<int>(points.size()), ToNumber(rule)));
}

}  // namespace

// CombineRgn needs an existing destination, hence the empty rectangle. An empty result is still a
// valid region; null means failure only.
SharedRegion CombineRegions(HRGN first, HRGN second, int mode) {
  UniqueRegion combined(CreateRectRgn(0, 0, 0, 0));
  if (!combined || CombineRgn(combined.get(), first, second, mode) == ERROR) return nullptr;
  return combined;
}

void CGdiDevice::SetGdiClipRegion(SharedRegion region) {
  clip_region_ = std::move(region);
  if (dc_state_) dc_state_->InvalidateClipSelection();
}

bool CGdiDevice::SetClipRegion(const RegionObject& region) {
  return record().caps.Has(DeviceCaps::ClipToPath) ? ClipToPath(region) : ClipToPolygonRegion(region);
}

bool CGdiDevice::ResetClipRegion() {
  if (record().caps.Has(DeviceCaps::ClipToPath)) {
    SendClipCommand(dc_, ClipCommand::Restore);
  } else {
    // Takes back the region that ClipToPolygonRegion pushed. It may be null, which means there was
    // no outer clip.
    SetGdiClipRegion(PopStackValue(outer_clip_regions_));
    dc_state_->DCSelectClipRegion(clip_region_.get());
  }
  return true;
}

IntRect CGdiDevice::GetClipBounds() const {
  if (record().device_class == DeviceClass::Metafile) return CDevice::GetClipBounds();
  // The region's own box may be far larger than the surface, and all software painting works up to these bounds.
  if (clip_region_ && dc_state_) dc_state_->DCSelectClipRegion(clip_region_.get());
  // Zeroed first, so the bounds are empty if GetClipBox fails to fill them.
  RECT box{};
  GetClipBox(dc_, &box);
  return {box.left, box.top, box.right, box.bottom};
}

bool CGdiDevice::FillRegion(const RegionObject& region) {
  return record().caps.Has(DeviceCaps::Paths) ? OutputRegionAsPath(region, PathUse::Paint)
                                              : CDevice::FillRegion(region);
}

bool CGdiDevice::ClipToPath(const RegionObject& region) {
  // Set before OutputRegionAsPath, which applies the current pen and fill. They are not put back
  // here.
  drawing.pen = &StockBlackPen();
  drawing.fill = &StockNullFill();
  if (!SendClipCommand(dc_, ClipCommand::Save)) return false;
  OutputRegionAsPath(region, PathUse::Clip);
  if (SendClipCommand(dc_, ClipCommand::Include, ToNumber(drawing.fill_rule))) return true;
  // Undoes the Save above, so a failed clip leaves no extra saved level behind.
  SendClipCommand(dc_, ClipCommand::Restore);
  return false;
}

bool CGdiDevice::ClipToPolygonRegion(const RegionObject& region) {
  const DeviceClass device_class = record().device_class;
  if (Settings().force_rur_clipping || device_class == DeviceClass::Metafile || device_class == DeviceClass::Printer) {
    return false;
  }
  SharedRegion clip = MakePolygonRegion(region, drawing.fill_rule);
  // Intersecting means a nested clip can only shrink: 0 to 100 with 50 to 150 leaves 50 to 100.
  if (clip && clip_region_) clip = CombineRegions(clip.get(), clip_region_.get(), RGN_AND);
  if (!clip) return false;
  // Pushed only once nothing can fail any more, and even when null, so each success leaves exactly
  // one entry for ResetClipRegion.
  outer_clip_regions_.push_back(clip_region_);
  SetGdiClipRegion(std::move(clip));
  return true;
}

bool CGdiDevice::OutputRegionAsPath(const RegionObject& region, PathUse use) {
  const bool closed = region.flags().Has(RegionFlag::Closed);
  ApplyShapeAttributes(closed);
  const PathRendering painted = closed ? PathRendering::Closed : PathRendering::Open;
  // Must be taken before the black pen is selected below; otherwise a region without a pen would
  // be described as having an outline.
  const PathDescription description = DescribePath(*dc_state_, use == PathUse::Paint ? painted : PathRendering::None);

  // Without a pen the shapes would add nothing to the path.
  if (!drawing.pen || drawing.pen->type() == PenType::Null) SelectGdiPenForPen(&StockBlackPen());

  // Opens the outermost path. Each sub-path with shapes nests its own begin and end inside, so
  // with two of them the open count runs 1, 2, 1, 2, 1, and the last END_PATH brings it to 0.
  Escape(dc_, BEGIN_PATH, 0, nullptr, nullptr);
  for (const RegionSubPath& sub_path : region.sub_paths()) {
    if (sub_path.shapes.empty()) continue;
    Escape(dc_, BEGIN_PATH, 0, nullptr, nullptr);
    for (const RegionShapeCopy& copy : sub_path.shapes) output_.DrawGdiShape(copy.shape);
    SendEscape(dc_, END_PATH, description);
  }
  // The answer is the number of paths still open, 0 after the outermost one; only a negative one is an error.
  return SendEscape(dc_, END_PATH, description) >= 0;
}

}  // namespace vrt
