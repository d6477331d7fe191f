// A bound on the work of one layout pass, since a few stored numbers can ask for lines and searches without end.
#pragma once

#include <cstdint>

namespace vrt {

// Text that is left when the budget is spent overflows. It pays for 250,000 lines, or 4,000 that hold nothing.
class TlLayoutBudget {
 public:
  static constexpr int32_t kSearchStep = 1;
  static constexpr int32_t kLine = 128;
  static constexpr int32_t kEmptyLine = 8000;

  void Spend(int32_t cost) { left_ -= cost; }
  bool spent() const { return left_ <= 0; }

 private:
  int64_t left_ = 32'000'000;
};

}  // namespace vrt
