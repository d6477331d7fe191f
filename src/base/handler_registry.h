// The per-process table from handler codes to record factories, importers and hooks. Codes can come from a file, so
// each entry carries its function type and a lookup for another type finds nothing.
#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "base/scope.h"

namespace vrt {

class CRenderState;  // render/state, far above: only its pointer is kept, set at start-up

enum class HandlerCategory : uint16_t {
  TaggedFactory = 1,        // document records, embedded objects and symbols of the RIFF form
  SecondTaggedFactory = 2,  // document records that come back already read
  FileImporter = 3,
  Hook = 4,
  StreamHook = 5,
  LineEndClass = 7,
  FillClass = 8,
  PositionalFactory = 9,  // document records of the compressed form
  GeometryReader = 10,
  SymbolReader = 11,
  EmbeddedObjectFactory = 12,
  PerThread = 0x8000,  // hooks that only the registering thread sees
};

using HandlerCode = uint32_t;

constexpr HandlerCode MakeHandlerCode(uint32_t id, HandlerCategory category) {
  return id << 16 | static_cast<uint16_t>(category);
}

// A code together with the type of function expected under it.
template <class Function>
struct HandlerId {
  HandlerCode code;
};

// Told how many more bytes a load has read.
inline constexpr HandlerId<void(uint32_t bytes)> LoadProgressHookId{0x210005};
// Answers true to cancel the load.
inline constexpr HandlerId<bool()> LoadCancelQueryHookId{0x120004};
// Answers false to stop the drawing. Per thread.
inline constexpr HandlerId<bool()> DrawStatusHookId{0x1A8000};

// The registry exists between these two calls; outside them lookups find nothing and registrations are dropped.
void CreateProcessHandlerRegistry();
void DestroyProcessHandlerRegistry();

// Forgets the calling thread's hooks, so that a later thread with the same id does not inherit them.
void RemoveThreadHandlers();

// The render state of the shared "display" context, for measuring without a device of one's own; may be null.
CRenderState* GetSharedRenderState();
void SetSharedRenderState(CRenderState* state);

namespace internal {

using AnyFunction = void (*)();
AnyFunction GetHandler(HandlerCode code, const std::type_info& kind);
void SetHandler(HandlerCode code, const std::type_info& kind, AnyFunction function);

}  // namespace internal

template <class Function>
Function* GetHandler(HandlerId<Function> id) {
  return reinterpret_cast<Function*>(internal::GetHandler(id.code, typeid(Function)));
}

// Replaces what the code held; null removes it.
template <class Function>
void SetHandler(HandlerId<Function> id, std::type_identity_t<Function>* function) {
  internal::SetHandler(id.code, typeid(Function), reinterpret_cast<internal::AnyFunction>(function));
}

// Replaces a handler for one scope; null suspends it.
template <class Function>
class ScopedHandler : Pinned {
 public:
  ScopedHandler(HandlerId<Function> id, std::type_identity_t<Function>* function) : id_(id), saved_(GetHandler(id)) {
    SetHandler(id_, function);
  }
  ~ScopedHandler() { SetHandler(id_, saved_); }

 private:
  HandlerId<Function> id_;
  Function* saved_;
};

}  // namespace vrt
