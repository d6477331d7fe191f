#include "base/handler_registry.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/handles.h"

namespace vrt {
namespace {

struct Handler {
  const std::type_info* kind;
  internal::AnyFunction function;
};

// The thread is 0 for a handler that all threads share.
using HandlerKey = std::pair<DWORD, HandlerCode>;

struct HandlerRegistry {
  CriticalSection lock;
  std::map<HandlerKey, Handler> handlers;
  CRenderState* shared_render_state = nullptr;
};

constinit std::unique_ptr<HandlerRegistry> registry;

HandlerKey KeyOf(HandlerCode code) {
  const bool per_thread = static_cast<HandlerCategory>(LOWORD(code)) == HandlerCategory::PerThread;
  return {per_thread ? GetCurrentThreadId() : 0, code};
}

}  // namespace

void CreateProcessHandlerRegistry() { registry = std::make_unique<HandlerRegistry>(); }

void DestroyProcessHandlerRegistry() { registry.reset(); }

void RemoveThreadHandlers() {
  if (!registry) return;
  const ScopedLock lock(registry->lock);
  std::erase_if(registry->handlers, [](const auto& entry) { return entry.first.first == GetCurrentThreadId(); });
}

CRenderState* GetSharedRenderState() { return registry ? registry->shared_render_state : nullptr; }

void SetSharedRenderState(CRenderState* state) {
  if (registry) registry->shared_render_state = state;
}

internal::AnyFunction internal::GetHandler(HandlerCode code, const std::type_info& kind) {
  if (!registry) return nullptr;
  const ScopedLock lock(registry->lock);
  const auto found = registry->handlers.find(KeyOf(code));
  return found != registry->handlers.end() && *found->second.kind == kind ? found->second.function : nullptr;
}

void internal::SetHandler(HandlerCode code, const std::type_info& kind, AnyFunction function) {
  if (!registry) return;
  const ScopedLock lock(registry->lock);
  // A removed handler keeps its entry, so that `ScopedHandler` can put it back without allocating.
  if (function || registry->handlers.contains(KeyOf(code))) registry->handlers[KeyOf(code)] = {&kind, function};
}

}  // namespace vrt
