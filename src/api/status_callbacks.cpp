#include "api/status_callbacks.h"

#include <algorithm>

#include "api/boundary.h"
#include "base/handler_registry.h"

namespace vrt {
namespace {

struct LoadStatus {
  VRTLOADPROC callback = nullptr;
  void* user = nullptr;
  uint64_t step = 0;  // percent
  uint64_t file_size = 0;
  uint64_t bytes_read = 0;
  uint64_t last_percent = 0;  // rounded down to a multiple of the step
  int cancel_answer = 0;
};

struct DrawStatus {
  VRTDRAWPROC callback = nullptr;
  void* user = nullptr;
};

constinit LoadStatus load;
constinit DrawStatus draw;

void LoadProgressHook(uint32_t byte_count) {
  if (!load.callback) return;
  load.bytes_read += byte_count;
  if (load.bytes_read < load.last_percent * load.file_size / 100 + load.step * load.file_size / 100) return;
  const uint64_t percent =
      load.file_size == 0 ? load.bytes_read % 100 : std::min<uint64_t>(load.bytes_read * 100 / load.file_size, 100);
  if (load.step != 0) load.last_percent = percent / load.step * load.step;
  if (load.cancel_answer == 0) load.cancel_answer = load.callback(static_cast<int>(percent), load.user);
}

// An answer with only high bits set lets the reading finish, and fails the load afterwards.
bool LoadCancelQueryHook() { return LOWORD(load.cancel_answer) != 0; }

bool DrawStatusHook() { return !draw.callback || draw.callback(draw.user) != 0; }

}  // namespace

void LoadProgress::Start(uint64_t file_size) { load.file_size = file_size; }

bool LoadProgress::cancelled() const { return load.cancel_answer != 0; }

LoadProgress::~LoadProgress() {
  SetHandler(LoadProgressHookId, nullptr);
  SetHandler(LoadCancelQueryHookId, nullptr);
  load = {};
}

}  // namespace vrt

using namespace vrt;

BOOL WINAPI SetLoadStatusCallback(VRTLOADPROC callback, void* user, UINT step) {
  return Guarded([&] {
    if (!callback) return false;
    SetHandler(LoadProgressHookId, LoadProgressHook);
    SetHandler(LoadCancelQueryHookId, LoadCancelQueryHook);
    load.callback = callback;
    load.user = user;
    load.step = step;
    return true;
  });
}

BOOL WINAPI SetDrawStatusCallback(VRTDRAWPROC callback, void* user) {
  return Guarded([&] {
    SetHandler(DrawStatusHookId, callback ? DrawStatusHook : nullptr);
    draw = {callback, user};
    return callback != nullptr;
  });
}
