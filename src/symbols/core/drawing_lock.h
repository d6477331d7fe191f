// The process-wide recursive lock around every symbol's drawing, measuring and change of transform.
#pragma once

#include "base/scope.h"

namespace vrt {

void LockDrawing();
// False, and nothing done, when the calling thread does not hold the lock.
bool UnlockDrawing();

class ScopedDrawingLock : Pinned {
 public:
  ScopedDrawingLock() { LockDrawing(); }
  ~ScopedDrawingLock() { UnlockDrawing(); }
};

// Gives up one level of the lock for a while.
class ScopedDrawingUnlock : Pinned {
 public:
  ScopedDrawingUnlock() : was_held_(UnlockDrawing()) {}
  ~ScopedDrawingUnlock() {
    if (was_held_) LockDrawing();
  }

 private:
  bool was_held_;
};

}  // namespace vrt
