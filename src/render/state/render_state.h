// CRenderState, through which everything is drawn, measured or captured. It joins the coordinate mapping and the
// current attributes to a device. The shapes it can draw are in drawing.h, its scope guards in render_scopes.h.
// A render state belongs to one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "base/flags.h"
#include "base/shared_object.h"
#include "raster/region/region_object.h"
#include "render/device/device.h"
#include "render/state/clip_stack.h"
#include "render/state/coordinate_mapping.h"
#include "render/state/current_attributes.h"

namespace vrt {

enum class RenderOutput : uint32_t {
  Device = 0x1,              // what is drawn reaches the device
  Bounds = 0x2,              // what is drawn is measured into `output_bounds`
  FrontToBack = 0x8,         // what is drawn first stays on top
  LineEnds = 0x10,           // open paths get the current line end
  DeviceCoordinates = 0x20,  // coordinates are not mapped
};
void EnableFlags(RenderOutput);
using RenderOutputFlags = Flags<RenderOutput>;

using RegionFlags = Flags<RegionFlag>;
// The usual ways to capture a figure.
inline constexpr RegionFlags kOpenRegion = RegionFlag::SeparateShapes;
inline constexpr RegionFlags kClosedRegion = kOpenRegion | RegionFlag::Closed;

enum class RenderUnit { PerInch, PerCentimetre };

class CRenderState : public CoordinateMapping, public CurrentAttributes {
 public:
  explicit CRenderState(uint32_t context_value = 0);
  // A state for separate drawing, with a clone of the device. It has the source's attributes, settings and clip
  // rectangles, but none of its transforms, region clips, capture or callback.
  CRenderState(const CRenderState& source);
  CRenderState& operator=(const CRenderState&) = delete;
  ~CRenderState();

  // --- The device ---

  CDevice* device() const { return device_.get(); }  // may be null
  // Answers whether there is a device now.
  bool AttachDevice(RefPtr<CDevice> device);
  // Answers whether there was one. Its region clips are removed.
  bool ReleaseDevice();
  // Makes the units transform for the device. False, with nothing changed, when there is none or it has no size.
  bool SetRenderUnits(int32_t units, RenderUnit per = RenderUnit::PerInch);
  // What software painting need not go beyond: the device's clip box, or the 16-bit range for a device without one.
  IntRect GetVisibleDeviceArea() const;
  void SetDeviceHint1(uint16_t value);
  void SetDeviceHint2(uint16_t value);

  // --- Drawing ---

  // Draws shadow, fill, outline and line ends; or measures them, or adds the shapes to the region being captured.
  // The shapes are used up: they are mapped and converted in place. False stops the drawing.
  bool RenderShapeList(ShapeList& shapes);
  // Renders `shape` with a copy of `points`, which lives in a buffer that is kept from call to call.
  bool RenderShape(ShapeRecord shape, PointSpan points = {});

  // For a fill at work: the bounds of what it paints, in symbol coordinates. Empty when the shapes came in device
  // coordinates; (0, 0, 0, 0) when nothing is being painted.
  IntRect TopPaintBounds() const;
  // The RenderShapeList calls under way.
  uint32_t nesting_depth() const { return nesting_depth_; }

  // Long loops ask this now and then, and stop on false.
  bool AskRenderContinue() { return !continue_callback || continue_callback(*this); }

  // --- Measuring ---

  // These take symbol coordinates, unless coordinates are not being mapped.
  void SetOutputBounds(const IntRect& rect);
  void SetOutputBoundsToPoint(IntPoint point);
  // Empty bounds stay empty.
  IntRect GetOutputBoundsInSymbol() const;
  IntRect GetOutputBoundsInUnits() const;
  IntRect GetOutputBoundsInDevice() const;

  // --- Region capture and region clips; prefer ScopedRegionCapture and ScopedClip ---

  // From now on shapes are collected instead of drawn. Within a running capture it only opens a nested level, and
  // `mode` does not count. Answers the depth.
  uint32_t BeginRegion(RegionFlags flags, RegionMode mode);
  // Closes one level. Closing the outermost one makes the region the clip, or paints and measures it with the current
  // pen and fill; a state without a device does the latter in any case. False without a capture, when painting
  // failed, and when only the device may clip and it cannot.
  bool EndRegion();
  // Drops the whole capture; false when there is none.
  bool DiscardRegion();
  bool HasRegionObject() const { return capture_.has_value(); }
  // Appends what has been captured so far, in device coordinates, a shape for each sub-path.
  bool CollectRegionShapes(ShapeList& out, RegionForm form, uint32_t tolerance) const;

  // Removes the last region clip, if there is one and no capture is running. False without a device.
  bool ResetClip();
  size_t clip_depth() const { return clips_.depth(); }
  // The software clipper. While there is one, all output has to go through it.
  CRasterSink* raster_sink() const { return clips_.sink(); }

  // Draws front to back from now on, through a sink that hides whatever falls on something drawn earlier.
  // Both answer false when there is nothing to do.
  bool CreateRasterSink();
  bool ReleaseRasterSink();

  // --- Plain settings; change one for a while with ScopedOutputFlags or ScopedValue ---

  RenderOutputFlags output_flags = RenderOutput::Device;
  // In drawing coordinates. The outermost RenderShapeList that measures starts them afresh.
  IntRect output_bounds = kEmptyIntRect;
  std::function<bool(CRenderState&)> continue_callback;  // false stops the drawing; null never does
  // False once a device left out something that could be seen, as a picture's record that GDI cannot play, while the
  // drawing went on. A host is told that the drawing failed.
  bool drew_all = true;
  uint32_t context_value = 0;  // 0 for every drawing context
  uint32_t bitmap_sampling_level = 1;
  uint8_t gradient_band_override = 0;  // device pixels; 0 leaves it to the gradient

  // Working storage that a fill pen takes out for each stroke and puts back, so that most strokes allocate nothing.
  struct {
    PointBuffer path;
    PointBuffer vertices;
  } stroke_buffers;

 private:
  struct Capture {
    RegionObject region;
    size_t stack_size;               // of the transform stack when the capture began
    IntRect bounds = kEmptyIntRect;  // in the symbol coordinates of that moment
  };

  bool PaintsOnDevice() const { return device_ && output_flags.Has(RenderOutput::Device); }
  bool PaintShapeList(ShapeList& shapes, const PathEnds* ends);
  void MeasureShapeList(const ShapeList& shapes, const PathEnds* ends);
  bool PaintShortened(const ShapeList& shapes, const PathEnds& ends);
  bool PaintBody(ShapeList& shapes);
  bool PaintShadow(const ShapeList& shapes);
  bool DrawLineEnds(const ShapeList& shapes, const PathEnds& ends);

  void AddShapesToCapturedRegion(ShapeList& shapes);
  void MergeCapturedBounds(const ShapeList& shapes);
  bool MeasureCapturedRegion(const RegionObject& region);
  bool FillCapturedRegion(Capture& capture);

  RefPtr<CDevice> device_;
  ClipStack clips_;
  std::optional<Capture> capture_;
  const IntRect* paint_bounds_ = nullptr;  // those of the innermost painting call, which keeps them
  uint32_t nesting_depth_ = 0;
  PointBuffer spare_points_;
};

// Whether no fill pen's stroke, nor anything else that draws in device coordinates, is under way.
inline bool IsOutsideFillPenStroke(const CRenderState& state) {
  return !state.output_flags.Has(RenderOutput::DeviceCoordinates);
}

}  // namespace vrt
