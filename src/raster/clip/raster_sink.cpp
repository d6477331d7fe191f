#include "raster/clip/raster_sink.h"

#include <utility>

#include "base/checked.h"
#include "raster/clip/scan_converter.h"
#include "render/device/device.h"
#include "render/device/work_allowance.h"
#include "render/shapes/shape_list.h"

namespace vrt {
namespace {

RasterSinkFlags DefaultFlags(DeviceClass device_class) {
  const bool display = device_class == DeviceClass::Display;
  return {.area_output = device_class != DeviceClass::Plotter,
          .display_defaults = display,
          .keep_drawn = display ? KeepDrawn::Nothing : KeepDrawn::Fills,
          .segment_strokes = !display};
}

bool ExcludesFarSides(const BlitSource& source) { return source.is_device || source.is_gdi_bitmap; }

IntRect ToDeviceConvention(const IntRect& piece, const BlitSource& source) {
  return ExcludesFarSides(source) ? WithoutFarSides(piece) : piece;
}

// The two sides of a rectangle along one axis.
struct Extent {
  double Length() const { return static_cast<double>(high) - low; }

  int32_t low;
  int32_t high;
};

// Moves the far end of an extent by one pixel in its own direction.
Extent MoveFarEnd(Extent extent, int32_t by) {
  return {extent.low, SaturateToInt32(int64_t{extent.high} + (extent.high < extent.low ? -by : by))};
}

// The part of `source` that is stretched onto `piece` when the whole of it is stretched onto `destination`, which
// excludes its far end. Unless `excludes_far_edge`, the piece and the source include theirs: they are measured in
// pixels as the destination is, so that an image stretched one to one keeps every pixel in place.
Extent MapToSource(Extent piece, Extent destination, Extent source, bool excludes_far_edge) {
  if (destination.Length() == 0) return source;
  if (!excludes_far_edge) {
    piece = MoveFarEnd(piece, 1);
    source = MoveFarEnd(source, 1);
  }
  const auto scale = [&](double length) { return TruncateToInt32(source.Length() * length / destination.Length()); };
  const int32_t low = SaturateToInt32(int64_t{source.low} + scale(Extent{destination.low, piece.low}.Length()));
  int32_t length = scale(piece.Length());
  // A piece thinner than one source pixel must still read that pixel.
  if (length == 0) length = source.Length() < 0 ? -1 : 1;
  const Extent part{low, SaturateToInt32(int64_t{low} + length)};
  return excludes_far_edge ? part : MoveFarEnd(part, -1);
}

}  // namespace

CRasterSink::CRasterSink(CDevice& device)
    : device_(device),
      scan_(std::make_unique<ScanConverter>(*this, device.record(), device.GetClipBounds().Normalized())),
      flags_(DefaultFlags(device.record().device_class)) {}

CRasterSink::~CRasterSink() = default;

RasterSinkFlags CRasterSink::SetRasterSinkFlags(RasterSinkFlags flags) {
  if (flags.keep_drawn == KeepDrawn::Default) {
    flags.keep_drawn = flags.display_defaults ? KeepDrawn::Nothing : KeepDrawn::Fills;
  }
  passed_through_ = false;
  RasterSinkFlags previous = std::exchange(flags_, flags);
  previous.segment_strokes = false;
  return previous;
}

bool CRasterSink::TakePassThroughFlag() { return std::exchange(passed_through_, false); }

ClipNodeIndex CRasterSink::AddClipPolygons(std::span<const Polyline> polygons, FillRule rule,
                                           const std::optional<IntRect>& bounds) {
  const ClipNodeIndex node = scan_->clip().AddClipPolygons(polygons, rule, bounds);
  failed_ = node == kNoClipNode;
  return node;
}

ClipNodeIndex CRasterSink::CombineClipNodes(ClipNodeIndex first, ClipNodeIndex second, RegionSetOp op) {
  const ClipNodeIndex node = scan_->clip().CombineClipNodes(first, second, op);
  failed_ = node == kNoClipNode;
  return node;
}

ClipNodeIndex CRasterSink::SetRasterSinkNode(ClipNodeIndex node) { return scan_->clip().SetCurrent(node); }

ClipMark CRasterSink::MarkClips() const { return scan_->clip().Mark(); }

void CRasterSink::ReleaseClips(const ClipMark& mark) { scan_->clip().Release(mark); }

// The device charges for its own calls; a piece is refused only once the allowance is spent.
bool CRasterSink::DrawPolygon(PointSpan points, bool closed) {
  if (!ScopedWorkAllowance::SpendOnPiece(points.size())) return false;
  device_.DrawPolygon(points, closed);
  return true;
}

bool CRasterSink::BlitRect(const IntRect& piece, IntPoint source, uint32_t rop) {
  if (!ScopedWorkAllowance::SpendOnPiece(0)) return false;
  const IntRect destination = ToDeviceConvention(piece, blit_);
  if (blit_.is_device) {
    device_.BlitFromDevice(destination, rop, blit_.device, source);
  } else if (blit_.bitmap) {
    device_.BlitBitmapObject(destination, rop, *blit_.bitmap, source);
  } else {
    device_.PatternBlit(piece, rop);
  }
  return true;
}

bool CRasterSink::StretchRect(const IntRect& piece, uint32_t rop) {
  if (!ScopedWorkAllowance::SpendOnPiece(0)) return false;
  const IntRect destination = ToDeviceConvention(piece, blit_);
  const IntRect& to = blit_.stretch_destination;
  const IntRect& from = blit_.stretch_source;
  const bool exclusive = ExcludesFarSides(blit_);
  const Extent x =
      MapToSource({destination.left, destination.right}, {to.left, to.right}, {from.left, from.right}, exclusive);
  const Extent y =
      MapToSource({destination.top, destination.bottom}, {to.top, to.bottom}, {from.top, from.bottom}, exclusive);
  const IntRect source{x.low, y.low, x.high, y.high};
  if (blit_.is_device) {
    device_.StretchFromDevice(destination, rop, blit_.device, source);
  } else if (blit_.bitmap) {
    device_.StretchBitmapObject(destination, rop, *blit_.bitmap, source);
  } else {
    device_.PatternBlit(piece, rop);
  }
  return true;
}

bool CRasterSink::FillRectPiece(const IntRect& piece) {
  if (!ScopedWorkAllowance::SpendOnPiece(0)) return false;
  device_.PatternBlit(piece, SRCCOPY);
  return true;
}

// The device draws a shape without charging it, as the painting pipeline has done so.
bool CRasterSink::DrawRectPiece(const IntRect& rect) {
  if (!ScopedWorkAllowance::SpendOnPiece(0)) return false;
  ScopedWorkAllowance::SpendOnFill(rect);
  device_.DrawShape(ShapeList(InitRectShape(ShapeKind::Rectangle, rect)));
  return true;
}

void CRasterSink::SetDeviceFill(const CFill& fill) { device_.drawing.fill = &fill; }

void CRasterSink::SetDevicePen(const CPen& pen) { device_.drawing.pen = &pen; }

}  // namespace vrt
