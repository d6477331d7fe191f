// The operations of the simple fills that draw through a render state.
#include <array>

#include "render/shapes/shape_scan.h"
#include "render/state/drawing.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

// The corners are mapped as points, so the result need not be normalised.
void MapCornersToSymbol(const CRenderState& state, IntRect& rect) {
  // Only two opposite corners are mapped, so a mirroring transform can leave left greater than
  // right.
  std::array corners{rect.TopLeft(), rect.BottomRight()};
  state.MapDevicePointsToSymbol(corners);
  rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

// `rect` is both input and output: it arrives in device coordinates and is left in symbol
// coordinates, as DrawRectShape needs them. The fill and pen are installed for this call only,
// with black standing in for a null pen.
bool CFill::FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const {
  const ScopedFill inside(state, *this);
  const ScopedPen outline(state, pen ? *pen : StockBlackPen());
  MapCornersToSymbol(state, rect);
  return DrawRectShape(state, rect);
}

bool CNullFill::FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const {
  state.SetCurrentFill(&StockWhiteFill());
  state.SetCurrentPen(pen, Install::Copy);
  MapCornersToSymbol(state, rect);
  DrawRectShape(state, rect);

  // The cross is black whatever pen drew the outline. Its ends come from the mapped `rect`, so the
  // mapping has to come first: for 0, 0, 100, 50 the lines run from (0, 0) to (100, 50) and from
  // (100, 0) to (0, 50).
  state.SetCurrentPen(&StockBlackPen());
  DrawLineSegment(state, rect.TopLeft(), rect.BottomRight());
  return DrawLineSegment(state, {rect.right, rect.top}, {rect.left, rect.bottom});
}

// The shapes must already be in device coordinates, since their spans go to the device unmapped.
// Without a device there is nothing to paint, and that counts as success.
bool CSolidFill::Paint(CRenderState& state, ShapeList& shapes) const {
  CDevice* device = state.device();
  if (!device) return true;
  const IntRect visible = state.GetVisibleDeviceArea();
  const auto fill_rect = [&](const IntRect& rect) {
    // The row limits given to the scan do not bound the spans sideways, so each one is cut to the
    // visible area here.
    if (rect.Overlaps(visible)) device->FillRectangle(IntersectIntRect(rect, visible));
    return true;
  };
  return ScanShapeListSpans(shapes, fill_rect,
                            {.winding = rule() == FillRule::Winding,
                             .exclusive_edges = true,
                             .first_row = visible.top,
                             .last_row = visible.bottom});
}

}  // namespace vrt
