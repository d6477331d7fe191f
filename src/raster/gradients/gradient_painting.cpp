/*
 * Paints a gradient inside a list of shapes. PaintGradientFill flattens a copy of the shapes and
 * gathers bounds, angle, pixel aspect and band size into a job. PaintJobInside then picks the way
 * to keep the colours inside the shapes: direct scanning, a clip, or two exclusive-or passes
 * around a black fill, on an offscreen copy if one can be had. A false answer means that rendering
 * was stopped, while having nothing to paint counts as true.
 */
#include "raster/gradients/gradient_painting.h"

#include <optional>

#include "base/engine_settings.h"
#include "raster/bitmaps/blits.h"
#include "raster/gradients/gradient_filler.h"
#include "render/device/work_allowance.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

constexpr int32_t kDefaultBandSize = 4;

// Process-wide, and null until SetGradientOffscreenProvider sets it; without it the exclusive-or
// passes run on the target itself.
constinit OffscreenProvider offscreen_provider = nullptr;

// Every band is several records of a metafile, so bands are much coarser there.
uint8_t MetafileBandOverride(uint8_t band_override) {
  if (!Settings().wmf_gradient_res_automatic) return static_cast<uint8_t>(Settings().wmf_gradient_res);
  // Never 0, so the gradient's own band size is not consulted in this case. A configured value of
  // 0 above does fall through to it.
  return band_override <= 4 ? 30 : band_override <= 16 ? 65 : 100;
}

int32_t ChooseBandSize(const GradientData& data, const CRenderState& state) {
  const bool metafile = state.device()->record().caps.Has(DeviceCaps::Metafile);
  const uint8_t chosen = metafile ? MetafileBandOverride(state.gradient_band_override) : state.gradient_band_override;
  // The first size that is not 0 wins, which keeps the result at 1 or more, as GradientJob
  // demands.
  return chosen != 0 ? chosen : data.band_size != 0 ? data.band_size : kDefaultBandSize;
}

// A mirror image along one axis is not followed.
int32_t GetSymbolTurn(const CRenderState& state) {
  const Transform& matrix = state.GetSymbolToDeviceMatrix();
  const auto [type, angle] = ClassifyTransformPreferAxes(matrix);
  // Mirroring along both axes equals a half turn. Other angles are only brought into range, so
  // -900 becomes 2700.
  if (angle == 0 && type == TransformClass::Mirror && matrix.m11 < 0 && matrix.m22 < 0) return kHalfTurn;
  return AngleModulo(angle, kFullTurn);
}

// Where a gradient has a quicker way than the software clipper, only the device is asked to clip.
RegionFlags ClipFlags(GradientKind kind, DeviceClass device_class) {
  const bool has_other_way =
      device_class == DeviceClass::Display || (kind == GradientKind::Radial && device_class != DeviceClass::Plotter);
  // With the flag set, the clip may end up not applied; PaintJobInside learns that from applied()
  // and takes another way.
  return kClosedRegion.With(RegionFlag::DeviceClipOnly, has_other_way && !Settings().force_rur_clipping);
}

bool IsWarpedOrMirrored(const CRenderState& state) {
  const Transform& innermost = state.TopTransformEntry().transform;
  return state.HasWarps() || innermost.m11 < 0 || innermost.m22 < 0;
}

// Paints the two kinds that are made of polygons.
class BandPainter {
 public:
  BandPainter(const GradientJob& job, const ShapeList& shapes) : job_(job), shapes_(shapes) {}

  bool Render(CRenderState& state, GradientPaintMode mode) const {
    // Any kind but Linear ends up in the rectangular renderer, so radial and conical jobs must be
    // dealt with beforehand.
    return job_.data.kind == GradientKind::Linear ? RenderLinearGradient(state, job_, mode)
                                                  : RenderRectGradient(state, job_, mode);
  }

  // Works on a copy of the area where it can, so that nobody sees the bands outside the shapes.
  bool PaintWithoutClip(CRenderState& state) const {
    // Stays empty when the provider does not call back or the device cannot be read, and only then
    // is the target painted directly. A value of false is a stop and must not start the work
    // again.
    std::optional<bool> painted;
    const IntRect& area = job_.visible;
    if (offscreen_provider && state.device()->record().caps.Has(DeviceCaps::BitBlt)) {
      offscreen_provider(state, area.Width() + 1, area.Height() + 1,
                         [&](CRenderState& offscreen) { painted = PaintOffscreen(state, offscreen); });
    }
    return painted ? *painted : PaintExclusiveOr(state);
  }

 private:
  // Outside the shapes the second pass undoes the first. Inside them it meets black, and so leaves its own colours.
  bool PaintExclusiveOr(CRenderState& target) const {
    // A pixel 0x5A under a band of 0x33 becomes 0x69 and then 0x5A again, while a black one
    // becomes 0x33. This needs two passes that cover the same pixels with bands that do not
    // overlap. The fill takes the job's rule so that holes in the shapes stay holes.
    const CSolidFill black(StockBlackColour, job_.rule);
    const ScopedAttributes attributes(target, StockNullPen(), black);
    const auto paint_bands = [&] {
      const ScopedValue mix(target.raster_operation, R2_XORPEN);
      return Render(target, GradientPaintMode::Polygons);
    };
    if (!paint_bands()) return false;
    // Meant for the black shapes alone; paint_bands sets its own mix on top of it.
    const ScopedValue mix(target.raster_operation, R2_COPYPEN);
    ShapeList shapes = shapes_;
    target.RenderShapeList(shapes);
    return paint_bands();
  }

  // No answer when the device cannot be read.
  std::optional<bool> PaintOffscreen(CRenderState& state, CRenderState& offscreen) const {
    const IntRect& area = job_.visible;
    const IntRect whole{0, 0, area.Width() + 1, area.Height() + 1};
    {
      const ScopedWorkArea bitmap_area(offscreen.device()->GetClipBounds());
      if (!offscreen.device()->BlitFromDevice(whole, SRCCOPY, state.device(), area.TopLeft())) return std::nullopt;
      // Moves the area's top left corner to the bitmap's (0, 0), so the job's device coordinates
      // can be used unchanged.
      offscreen.SetDrawingTransform(Transform::Translation(-area.left, -area.top));
      // A stop returns before the copy back, so half-painted bands stay off the target.
      if (!PaintExclusiveOr(offscreen)) return false;
      offscreen.SetDrawingTransform(kIdentityTransform);
    }
    BlitRenderStateRect(state, area, SRCCOPY, &offscreen);
    return true;
  }

  const GradientJob& job_;
  const ShapeList& shapes_;
};

bool PaintJobInside(CRenderState& state, const GradientJob& job, ShapeList& shapes) {
  const GradientKind kind = job.data.kind;
  const DeviceRecord& device = state.device()->record();
  const BandPainter bands(job, shapes);
  const bool along_axes = kind == GradientKind::Linear && (job.data.angle + job.extra_angle) % kQuarterTurn == 0;
  if (along_axes && !device.caps.Has(DeviceCaps::ClipToPath)) return bands.Render(state, GradientPaintMode::Direct);

  // Read before `clip` exists, so that the shapes' own clip is not mistaken for an outer one.
  const bool outer_clip = state.clip_depth() > 0 || state.raster_sink();
  const ScopedClip clip(state, shapes, ClipFlags(kind, device.device_class));
  if (kind == GradientKind::Radial) return RenderRadialGradient(state, job, clip.applied());
  if (kind == GradientKind::Conical) return RenderConicalGradient(state, job, outer_clip);
  if (clip.applied()) return bands.Render(state, GradientPaintMode::Polygons);
  return IsWarpedOrMirrored(state) ? bands.Render(state, GradientPaintMode::Direct) : bands.PaintWithoutClip(state);
}

}  // namespace

void SetGradientOffscreenProvider(OffscreenProvider provider) { offscreen_provider = provider; }

bool PaintGradientFill(const GradientData& data, CRenderState& state, const ShapeList& shapes) {
  CDevice* device = state.device();
  if (!device || data.kind > GradientKind::Conical) return true;

  ShapeList copy = shapes;
  FlattenShapeList(copy);
  PolylineList polylines;
  ShapeListToPolylines(copy, polylines);
  IntRect bounds = kEmptyIntRect;
  GetPolylineListBounds(polylines, bounds);
  const IntRect visible = IntersectIntRect(bounds, state.GetVisibleDeviceArea());
  if (visible.IsEmpty()) return true;

  const GradientJob job{.data = data,
                        .polylines = polylines,
                        .bounds = bounds,
                        .visible = visible,
                        .rule = state.fill().rule(),
                        .extra_angle = GetSymbolTurn(state),
                        .aspect = {std::max(device->record().aspect_x, 1), std::max(device->record().aspect_y, 1)},
                        .band_size = ChooseBandSize(data, state)};
  // PaintGradientPiece can fill on the device directly, past the render state, so pen and mix are
  // set on the device itself too.
  const ScopedValue device_pen(device->drawing.pen, &StockNullPen());
  const ScopedValue device_mix(device->drawing.raster_operation, R2_COPYPEN);
  // Shapes and polylines are in device pixels already and must not be mapped again.
  const ScopedOutputFlags mapped_already(state, RenderOutput::DeviceCoordinates);
  const ScopedAttributes attributes(state, StockNullPen(), state.fill());
  // The clip gets the curves themselves, which a printer flattens better.
  copy = shapes;
  return PaintJobInside(state, job, copy);
}

}  // namespace vrt
