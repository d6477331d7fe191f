#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "raster/clip/stored_outline.h"
#include "support/geometry_printers.h"

namespace vrt {

inline void PrintTo(PixelRun run, std::ostream* out) { *out << '[' << run.start << ", " << run.end << ']'; }

namespace {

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

void ExpectSameRuns(IntPoint a, IntPoint b) {
  SCOPED_TRACE(testing::PrintToString(a) + " to " + testing::PrintToString(b));
  const int step = b.y < a.y ? -1 : 1;
  SteppedEdge edge(a, b);
  ASSERT_EQ(edge.Begin(), GetEdgeRun(a, b, a.y));
  for (int32_t line = a.y + step; line != b.y + step; line += step) ASSERT_EQ(edge.Step(), GetEdgeRun(a, b, line));
  for (int32_t first = a.y + step; first != b.y + step; first += step) {
    SteppedEdge later(a, b);
    ASSERT_EQ(later.BeginOn(first), GetEdgeRun(a, b, first)) << "first line " << first;
    for (int32_t line = first + step; line != b.y + step; line += step) {
      ASSERT_EQ(later.Step(), GetEdgeRun(a, b, line)) << "first line " << first;
    }
  }
}

TEST(EdgeRun, EqualsTheSteppedEdgeFromEitherEndAndFromAnyFirstLine) {
  for (int ax = 0; ax < 9; ++ax) {
    for (int ay = 0; ay < 9; ++ay) {
      for (int bx = 0; bx < 9; ++bx) {
        for (int by = 0; by < 9; ++by) {
          if (ay != by) ExpectSameRuns({ax, ay}, {bx, by});
        }
      }
    }
  }
  std::mt19937 random(5);
  std::uniform_int_distribution<int32_t> coordinate(-3000, 3000);
  for (int round = 0; round < 200; ++round) {
    const IntPoint a{coordinate(random), coordinate(random)};
    const IntPoint b{coordinate(random), a.y + coordinate(random) / 20};
    if (a.y != b.y) ExpectSameRuns(a, b);
  }
}

}  // namespace
}  // namespace vrt
