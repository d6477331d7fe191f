// Brute-force masks of shapes, and of what a device was told to draw, on a small grid.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <utility>

#include "support/geometry_printers.h"
#include "support/polygon_model.h"
#include "support/recording_device.h"

namespace vrt::test {

inline constexpr int kGrid = 48;
using Mask = std::bitset<kGrid * kGrid>;

inline size_t BitOf(IntPoint pixel) {
  EXPECT_TRUE((IntRect{0, 0, kGrid - 1, kGrid - 1}.Contains(pixel))) << pixel.x << ", " << pixel.y;
  return static_cast<size_t>(pixel.y * kGrid + pixel.x);
}

inline Mask BoxMask(const IntRect& box) {
  Mask mask;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) mask.set(BitOf({x, y}));
  }
  return mask;
}

// Walks the longer side in runs whose lengths come from a quotient and a carried remainder.
inline Mask EdgeMask(IntPoint a, IntPoint b) {
  const bool steep = std::abs(b.y - a.y) >= std::abs(b.x - a.x);
  if (steep ? b.x < a.x : b.y < a.y) std::swap(a, b);
  const int major = steep ? b.y - a.y : b.x - a.x;
  const int runs = (steep ? b.x - a.x : b.y - a.y) + 1;
  const int pixels = std::abs(major) + 1;
  const int step = major < 0 ? -1 : 1;
  Mask mask;
  for (int run = 0, carried = 0; run < runs; ++run) {
    for (carried += pixels; carried >= runs; carried -= runs) {
      mask.set(BitOf(a));
      (steep ? a.y : a.x) += step;
    }
    ++(steep ? a.x : a.y);
  }
  return mask;
}

inline Mask OutlineMask(const PolylineList& polygons) {
  Mask mask;
  for (const Polyline& polygon : polygons) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const IntPoint next = polygon[(i + 1) % polygon.size()];
      if (polygon[i] != next) mask |= EdgeMask(polygon[i], next);
    }
  }
  return mask;
}

inline Mask AreaMask(const PolylineList& polygons, FillRule rule) {
  Mask mask = OutlineMask(polygons);
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      if (IsEnclosed(polygons, x, y, rule == FillRule::Winding)) mask.set(BitOf({x, y}));
    }
  }
  return mask;
}

struct Picture {
  Mask filled;
  Mask stroked;
  bool overdrawn = false;
};

// Plays rectangle shapes and polylines back, and forgets them. Only a display leaves out a polyline's last pixel here.
inline Picture TakePicture(RecordingDevice& device) {
  Picture picture;
  const auto paint = [&picture](Mask& layer, const Mask& pixels) {
    picture.overdrawn |= (pixels & (picture.filled | picture.stroked)).any();
    layer |= pixels;
  };
  for (const DeviceCall& call : std::exchange(device.calls, {})) {
    if (call.op == DeviceOp::DrawShape) {
      const IntRect rect = call.shapes.front().rect;
      paint(picture.filled, BoxMask({rect.left, rect.top, rect.right - 1, rect.bottom - 1}));
      continue;
    }
    Mask line;
    IntPoint at = call.points.front();
    for (const IntPoint to : call.points) {
      for (; at != to; at += {std::clamp(to.x - at.x, -1, 1), std::clamp(to.y - at.y, -1, 1)}) line.set(BitOf(at));
    }
    if (device.record().device_class != DeviceClass::Display) line.set(BitOf(at));
    paint(picture.stroked, line);
  }
  return picture;
}

}  // namespace vrt::test
