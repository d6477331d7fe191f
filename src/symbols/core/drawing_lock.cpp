#include "symbols/core/drawing_lock.h"

#include <atomic>

#include "platform/windows.h"

namespace vrt {
namespace {

// A slim lock needs no start-up; owner and depth make it recursive.
constinit SRWLOCK lock{};
constinit std::atomic<DWORD> owner = 0;
constinit int depth = 0;

bool IsOwner(DWORD thread) { return owner.load(std::memory_order_relaxed) == thread; }

}  // namespace

void LockDrawing() {
  if (const DWORD thread = GetCurrentThreadId(); !IsOwner(thread)) {
    AcquireSRWLockExclusive(&lock);
    owner.store(thread, std::memory_order_relaxed);
  }
  ++depth;
}

bool UnlockDrawing() {
  if (!IsOwner(GetCurrentThreadId())) return false;
  if (--depth == 0) {
    owner.store(0, std::memory_order_relaxed);
    ReleaseSRWLockExclusive(&lock);
  }
  return true;
}

}  // namespace vrt
