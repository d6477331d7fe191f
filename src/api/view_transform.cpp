#include "api/view_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/checked.h"

namespace vrt {
namespace {

// `room` is the destination in render units. Nothing is enlarged beyond a pixel to the micrometre.
double FitScale(const ViewRequest& request, const IntRect& room) {
  const IntRect& contents = request.contents;
  const double sx = static_cast<double>(room.Width()) / std::max(contents.Width(), request.destination.Width());
  const double sy = static_cast<double>(room.Height()) / std::max(contents.Height(), request.destination.Height());
  return contents.Height() * sx < room.Height() ? sx : sy;
}

double ChooseScale(const ViewContext& view, const ViewRequest& request, const IntRect& room) {
  if (request.flags.Has(ViewFlag::Fit)) return request.contents.IsEmpty() ? 1 : FitScale(request, room);
  if (request.flags.Has(ViewFlag::Scale)) return request.scale_percent * 0.01;
  if (request.flags.Has(ViewFlag::Actual)) return 1;
  return request.flags.Has(ViewFlag::Current) ? view.scale_percent * 0.01 : 1;
}

IntPoint ChooseOffset(const ViewRequest& request, const Transform& scaling, const IntRect& room) {
  if (!request.flags.Has(ViewFlag::Centre)) return request.offset;
  if (request.contents.IsEmpty()) return room.TopLeft();
  // Rounded as a mapping rounds, but in 64 bits: contents far zoomed in reach beyond 32 bits, where the offset that
  // centres them need not.
  const DoubleRect scaled = TransformRectD(scaling, ToDoubleRect(request.contents));
  const int64_t left = std::llround(scaled.left), top = std::llround(scaled.top);
  const int64_t width = std::llround(scaled.right) - left, height = std::llround(scaled.bottom) - top;
  return {SaturateToInt32(room.left - left + (room.Width() - width) / 2),
          SaturateToInt32(room.top - top + (room.Height() - height) / 2)};
}

}  // namespace

Transform ComputeViewTransform(ViewContext& view, const CRenderState& state, const ViewRequest& request) {
  if (request.destination.Width() <= 1 || request.destination.Height() <= 1) return {};
  IntPoint corners[] = {request.destination.TopLeft(), request.destination.BottomRight()};
  InverseTransformPoints(state.units_transform(), corners);
  const IntRect room{corners[0].x, corners[0].y, corners[1].x, corners[1].y};

  const double scale = ChooseScale(view, request, room);
  const Transform scaling = Transform::Scaling(scale, scale);
  const IntPoint offset = ChooseOffset(request, scaling, room);
  if (!request.flags.Has(ViewFlag::Temporary)) {
    view.scale_percent = scale * 100;
    view.offset = offset;
  }
  return Transform(scaling, offset.x, offset.y);
}

}  // namespace vrt
