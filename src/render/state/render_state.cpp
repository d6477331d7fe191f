// The render state's device and output bounds. Drawing is in pipeline.cpp, regions are in region_capture.cpp.
#include "render/state/render_state.h"

namespace vrt {
namespace {

// The page's length in units, rounded to a whole number; 0 when the device does not tell enough.
int64_t PageLength(int32_t pixels, int32_t pixels_per_inch, int32_t units, RenderUnit per) {
  const bool metric = per == RenderUnit::PerCentimetre;
  const int64_t divisor = int64_t{pixels_per_inch} * (metric ? 100 : 1);
  if (divisor == 0) return 0;
  // 600 pixels at 300 per inch are 2 inches, so 1000 units per inch give 2000. Per centimetre the
  // factor 254 / 100 comes in: 10 units give 50.8, and adding half the divisor first rounds that
  // to 51. The product is worked out in 64 bits.
  return (int64_t{units} * pixels * (metric ? 254 : 1) + divisor / 2) / divisor;
}

IntRect MapBounds(const Transform& matrix, const IntRect& bounds) {
  // Empty bounds skip the matrix and come out as the one empty rectangle.
  return bounds.IsEmpty() ? kEmptyIntRect : TransformRect(matrix, bounds);
}

}  // namespace

CRenderState::CRenderState(uint32_t context_value) : context_value(context_value) {}

// What is not listed starts at its default, so the copy has empty output bounds and `drew_all`
// set.
CRenderState::CRenderState(const CRenderState& source)
    : CoordinateMapping(source),
      CurrentAttributes(source),
      output_flags(source.output_flags),
      context_value(source.context_value),
      bitmap_sampling_level(source.bitmap_sampling_level),
      gradient_band_override(source.gradient_band_override),
      device_(source.device_ ? CloneOf(*source.device_) : nullptr) {}

CRenderState::~CRenderState() { ReleaseDevice(); }

bool CRenderState::AttachDevice(RefPtr<CDevice> device) {
  // The old device goes first, while its sink and clips can still be taken off it. A null `device`
  // therefore just releases, and the answer is false.
  ReleaseDevice();
  device_ = std::move(device);
  return device_ != nullptr;
}

bool CRenderState::ReleaseDevice() {
  if (!device_) return false;
  // The order matters: the sink goes, which also clears the front-to-back flag, then the clips are
  // popped from the device they were set on, and only then is the reference dropped.
  ReleaseRasterSink();
  while (clips_.depth() > 0) clips_.Pop(*device_);
  // Whoever else holds the device must not be left with pointers into this state.
  device_->drawing = {};
  device_.Release();
  return true;
}

bool CRenderState::SetRenderUnits(int32_t units, RenderUnit per) {
  if (!device_) return false;
  const DeviceRecord& record = device_->record();
  const int64_t width = PageLength(record.horz_res, record.log_pixels_x, units, per);
  const int64_t height = PageLength(record.vert_res, record.log_pixels_y, units, per);
  // Also keeps the scaling below from dividing by zero.
  if (width == 0 || height == 0) return false;

  // Scales units to pixels: a page of 600 pixels and 2000 units gives 0.3 pixels a unit. The
  // printing offset is then taken off in device pixels, after the scaling.
  Transform transform =
      Transform::Scaling(record.horz_res / static_cast<double>(width), record.vert_res / static_cast<double>(height));
  transform.dx -= record.printing_offset_x;
  transform.dy -= record.printing_offset_y;
  SetUnitsTransform(transform);
  return true;
}

IntRect CRenderState::GetVisibleDeviceArea() const {
  if (!device_) return kEmptyIntRect;
  const IntRect box = device_->GetClipBounds();
  // Metafiles have no clip box, and cannot store larger coordinates.
  return IsUnclipped(box) ? IntRect{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX} : box;
}

void CRenderState::SetDeviceHint1(uint16_t value) {
  if (device_) device_->SetHintValue1(value);
}

void CRenderState::SetDeviceHint2(uint16_t value) {
  if (device_) device_->SetHintValue2(value);
}

IntRect CRenderState::TopPaintBounds() const {
  // A running capture comes before any painting around it. Its bounds cover what has been captured
  // in symbol coordinates so far.
  if (capture_) return capture_->bounds;
  return paint_bounds_ ? *paint_bounds_ : IntRect{};
}

void CRenderState::SetOutputBounds(const IntRect& rect) {
  // The bounds are kept in drawing space, so a rectangle in symbol coordinates is mapped before it
  // is stored.
  output_bounds = output_flags.Has(RenderOutput::DeviceCoordinates) ? rect : MapSymbolRectToDrawing(rect);
}

void CRenderState::SetOutputBoundsToPoint(IntPoint point) { SetOutputBounds({point.x, point.y, point.x, point.y}); }

IntRect CRenderState::GetOutputBoundsInSymbol() const {
  // Goes the opposite way from SetOutputBounds, hence the inverse of the symbol stack's matrix.
  return MapBounds(InvertTransform(GetSymbolStackMatrix()), output_bounds);
}

IntRect CRenderState::GetOutputBoundsInUnits() const { return MapBounds(drawing_transform(), output_bounds); }
IntRect CRenderState::GetOutputBoundsInDevice() const { return MapBounds(GetDrawingToDeviceMatrix(), output_bounds); }

}  // namespace vrt
