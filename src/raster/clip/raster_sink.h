// The software clipper. It takes fills, strokes and blits in device pixels, cuts them to a clip of any shape, and hands
// the visible pieces to a device. The edges of a clip polygon count as inside it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "geometry/fill_rule.h"
#include "geometry/point_buffer.h"
#include "raster/clip/clip_node.h"
#include "raster/clip/pixel_runs.h"
#include "raster/clip/sink_flags.h"
#include "raster/clip/sink_output.h"

namespace vrt {

class BitmapHolder;  // raster/bitmaps, above: an image that the sink is handed to blit
class CDevice;
class ScanConverter;
struct PieceFormat;

// How a clipped area reaches the device. Bands are polygons: far fewer records in a metafile, true to about a pixel.
enum class FillPieces { Rectangles, Bands };

// What a blit reads; nothing here is owned. Without a source the raster operation works with the device's current fill.
struct BlitSource {
  bool is_device = false;
  const CDevice* device = nullptr;
  const BitmapHolder* bitmap = nullptr;
  bool is_gdi_bitmap = false;  // `bitmap` holds the kind that is drawn without its right and bottom sides
  // Of a stretched blit. The destination excludes its right and bottom sides; the source, like the pieces, includes
  // them unless the blit source is a device or `is_gdi_bitmap`.
  IntRect stretch_destination{};
  IntRect stretch_source{};
};

class CRasterSink final : public SinkOutput {
 public:
  // The device must outlive the sink, and its own clip must not widen meanwhile.
  explicit CRasterSink(CDevice& device);
  ~CRasterSink();

  // Whether the last operation failed, for an outline too large, a table full or the work allowance spent.
  bool failed() const { return failed_; }

  // Clears the pass-through flag. The previous flags are answered without `segment_strokes`.
  RasterSinkFlags SetRasterSinkFlags(RasterSinkFlags flags);
  const RasterSinkFlags& GetRasterSinkFlags() const { return flags_; }
  // Whether a shape was left for the caller to draw since the last call; see PassThrough.
  bool TakePassThroughFlag();

  // --- The clip ---

  // Each answers a new node, or kNoClipNode for failure. Any rule but Alternate is Winding.
  ClipNodeIndex AddClipPolygons(std::span<const Polyline> polygons, FillRule rule,
                                const std::optional<IntRect>& bounds = std::nullopt);
  ClipNodeIndex CombineClipNodes(ClipNodeIndex first, ClipNodeIndex second, RegionSetOp op);
  // Makes `node` the clip (kNoClipNode: none) and answers the previous one.
  ClipNodeIndex SetRasterSinkNode(ClipNodeIndex node);

  // Take a mark before narrowing the clip. Releasing it makes the clip of that time current again, and frees the
  // nodes and polygons added since.
  ClipMark MarkClips() const;
  void ReleaseClips(const ClipMark& mark);

  // --- Shapes. Each may leave the null fill and the null pen current on the device, and answers false for failure ---

  // Fills the polygons as one figure and outlines them. Never passes them through.
  bool FillPolygonsViaSink(std::span<const Polyline> polygons, const CFill& fill, const CPen& pen, FillPieces pieces,
                           const std::optional<IntRect>& bounds = std::nullopt);
  // Fewer than three points are stroked as a polyline.
  bool FillPolygonViaSink(const Polyline& polygon, const CFill& fill, const CPen& pen, FillPieces pieces,
                          const std::optional<IntRect>& bounds = std::nullopt);
  bool StrokePolylineViaSink(PointSpan points, const CPen& pen, const std::optional<IntRect>& bounds = std::nullopt);
  bool FillRectViaSink(const IntRect& rect, const CFill& fill, const CPen& pen, FillPieces pieces);

  // Due before every blit.
  void SetBlitSource(const BlitSource& source) { blit_ = source; }
  // A stretched blit takes its source from the blit source's rectangles, not from `source`.
  bool ClipBlitRect(IntPoint origin, IntSize size, IntPoint source, uint32_t rop, bool stretched);

  // --- Pieces, which go to the device unclipped ---

  bool DrawPolygon(PointSpan points, bool closed) override;
  bool BlitRect(const IntRect& piece, IntPoint source, uint32_t rop) override;
  bool StretchRect(const IntRect& piece, uint32_t rop) override;
  bool FillRectPiece(const IntRect& piece) override;
  bool DrawRectPiece(const IntRect& rect) override;
  void SetDeviceFill(const CFill& fill) override;
  void SetDevicePen(const CPen& pen) override;

 private:
  enum class SinkResult { Failed, Done, NotCut };
  class ScopedPaint;

  SinkResult FillAndStrokePolygons(std::span<const Polyline> polygons, const CFill& fill, const CPen& pen,
                                   FillPieces pieces, const std::optional<IntRect>& bounds);
  bool FillShape(const CFill& fill, const CPen& pen, FillPieces pieces);
  bool StrokeOutline(const CPen& pen);
  SinkResult StrokePolyline(PointSpan points, const CPen& pen, const std::optional<IntRect>& bounds);
  SinkResult ClipBlit(const IntRect& rect, const PieceFormat& format);
  SinkResult Finish(bool keep);
  SinkResult FinishUncut();
  template <typename DrawWhole>
  bool Conclude(SinkResult result, DrawWhole draw_whole);

  CDevice& device_;
  std::unique_ptr<ScanConverter> scan_;
  RasterSinkFlags flags_;
  BlitSource blit_;
  bool failed_ = false;
  bool passed_through_ = false;
};

}  // namespace vrt
