// Brute-force masks of shapes, and of what a device was told to draw, on a small grid.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "raster/clip/pixel_runs.h"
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

// An edge walked line by line with a quotient and a carried remainder, as a sweep meets it: from the line of `a`, the
// end that the sweep reaches first, or from a later line when the sweep begins inside the edge. Kinds 0-3 have runs of
// pixels on a line, 4-7 at most one pixel; 2, 3, 6 and 7 are swept upwards.
class SteppedEdge {
 public:
  SteppedEdge(IntPoint a, IntPoint b) : a_(a), b_(b), sweep_(b.y < a.y ? -1 : 1) {
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    const int64_t major = std::max(std::abs(dx), std::abs(dy));
    d_ = std::min(std::abs(dx), std::abs(dy)) + 1;
    q_ = (major + 1) / d_;
    r_ = (major + 1) % d_;
    kind_ = (std::abs(dy) >= std::abs(dx) ? 4 : 0) | (sweep_ < 0 ? 2 : 0) | ((dx < 0) != (dy < 0) ? 1 : 0);
  }

  PixelRun Begin() {
    line_ = a_.y;
    const int64_t t = d_ - 1;
    start_ = end_ = a_.x;
    switch (kind_) {
      case 0: c_ = a_.x + q_, end_ = c_ - 1, e_ = r_; break;
      case 1: c_ = a_.x - q_, start_ = c_ + 1, e_ = r_; break;
      case 2: c_ = b_.x + q_ * t + r_ * t / d_, e_ = r_ * t % d_, start_ = c_; break;
      case 3: c_ = b_.x - q_ * t - r_ * t / d_, e_ = r_ * t % d_, end_ = c_; break;
      case 4: c_ = a_.y + q_, e_ = r_; break;
      case 5: c_ = b_.y - q_ * t - r_ * t / d_, e_ = r_ * t % d_; break;
      case 6: c_ = b_.y + q_ * t + r_ * t / d_, e_ = r_ * t % d_; break;
      case 7: c_ = a_.y - q_, e_ = r_; break;
    }
    return Run();
  }

  // `line` lies beyond the line of `a`.
  PixelRun BeginOn(int32_t line) {
    line_ = line;
    const int64_t n = int64_t{line} - a_.y;
    const int64_t m = int64_t{line} - b_.y + 1;
    int64_t k = 0;
    switch (kind_) {
      case 0: c_ = a_.x + q_ * n + r_ * n / d_, e_ = r_ * n % d_; break;
      case 1: c_ = a_.x - q_ * n - r_ * n / d_, e_ = r_ * n % d_; break;
      case 2: c_ = b_.x + q_ * m + r_ * m / d_, e_ = r_ * m % d_; break;
      case 3: c_ = b_.x - q_ * m - r_ * m / d_, e_ = r_ * m % d_; break;
      case 4:
        k = n / (q_ + 1);
        c_ = a_.y + q_ * k + r_ * k / d_, e_ = r_ * k % d_;
        for (; c_ <= line; ++k) Carry(+1);
        start_ = end_ = a_.x + k - 1;
        break;
      case 5:
        k = (int64_t{b_.y} - line) / q_;
        c_ = b_.y - q_ * k - r_ * k / d_, e_ = r_ * k % d_;
        for (; c_ < line; --k) Borrow(+1);
        start_ = end_ = b_.x + k;
        break;
      case 6:
        k = (int64_t{line} - b_.y) / q_;
        c_ = b_.y + q_ * k + r_ * k / d_, e_ = r_ * k % d_;
        for (; line < c_; --k) Borrow(-1);
        start_ = end_ = b_.x + k;
        break;
      case 7:
        k = (int64_t{a_.y} - line) / (q_ + 1);
        c_ = a_.y - q_ * k - r_ * k / d_, e_ = r_ * k % d_;
        for (; line <= c_; ++k) Carry(-1);
        start_ = end_ = a_.x + k - 1;
        break;
    }
    return StepOnThisLine();
  }

  PixelRun Step() {
    line_ += sweep_;
    return StepOnThisLine();
  }

 private:
  PixelRun StepOnThisLine() {
    switch (kind_) {
      case 0: start_ = c_, Carry(+1), end_ = c_ - 1; break;
      case 1: end_ = c_, Carry(-1), start_ = c_ + 1; break;
      case 2: end_ = c_ - 1, Borrow(-1), start_ = c_; break;
      case 3: start_ = c_ + 1, Borrow(+1), end_ = c_; break;
      case 4:
        if (line_ == c_) start_ = ++end_, Carry(+1);
        break;
      case 5:
        if (line_ > c_) start_ = --end_, Borrow(+1);
        break;
      case 6:
        if (line_ < c_) start_ = --end_, Borrow(-1);
        break;
      case 7:
        if (line_ == c_) start_ = ++end_, Carry(-1);
        break;
    }
    return Run();
  }

  PixelRun Run() const { return {static_cast<int32_t>(start_), static_cast<int32_t>(end_)}; }
  // c moves by q, and e grows by r and carries over into c.
  void Carry(int sign) {
    c_ += sign * q_;
    e_ += r_;
    if (e_ >= d_) c_ += sign, e_ -= d_;
  }
  // c moves by q, and e shrinks by r and borrows from c.
  void Borrow(int sign) {
    c_ += sign * q_;
    e_ -= r_;
    if (e_ < 0) c_ += sign, e_ += d_;
  }

  IntPoint a_;
  IntPoint b_;
  int sweep_;
  int kind_ = 0;
  int64_t d_ = 0, q_ = 0, r_ = 0, e_ = 0, c_ = 0, start_ = 0, end_ = 0, line_ = 0;
};

inline Mask EdgeMask(IntPoint a, IntPoint b) {
  Mask mask;
  const auto paint = [&mask](PixelRun run, int32_t line) {
    for (int32_t x = run.start; x <= run.end; ++x) mask.set(BitOf({x, line}));
  };
  SteppedEdge edge(a, b);
  paint(edge.Begin(), a.y);
  const int step = b.y < a.y ? -1 : 1;
  for (int32_t line = a.y + step; line != b.y + step; line += step) paint(edge.Step(), line);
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
