#include "base/handler_registry.h"

#include <gtest/gtest.h>

#include "platform/handles.h"

namespace vrt {
namespace {

bool Yes() { return true; }
bool No() { return false; }

TEST(HandlerRegistry, ALookupForAnotherKindFindsNothing) {
  constexpr HandlerCode kCode = MakeHandlerCode(0x777, HandlerCategory::TaggedFactory);
  {
    const ScopedHandler registered(HandlerId<bool()>{kCode}, Yes);
    EXPECT_EQ(GetHandler(HandlerId<bool()>{kCode}), &Yes);
    EXPECT_EQ(GetHandler(HandlerId<bool(int)>{kCode}), nullptr);
  }
  EXPECT_EQ(GetHandler(HandlerId<bool()>{kCode}), nullptr);
}

DWORD WINAPI UseOwnDrawHook(void*) {
  EXPECT_EQ(GetHandler(DrawStatusHookId), nullptr);
  SetHandler(DrawStatusHookId, No);
  EXPECT_EQ(GetHandler(DrawStatusHookId), &No);
  RemoveThreadHandlers();
  EXPECT_EQ(GetHandler(DrawStatusHookId), nullptr);
  return 0;
}

TEST(HandlerRegistry, EachThreadHasItsOwnDrawHook) {
  const ScopedHandler registered(DrawStatusHookId, Yes);
  const UniqueHandle<HANDLE, CloseHandle> thread(CreateThread(nullptr, 0, UseOwnDrawHook, nullptr, 0, nullptr));
  ASSERT_EQ(WaitForSingleObject(thread.get(), INFINITE), WAIT_OBJECT_0);
  {
    const ScopedHandler suspended(DrawStatusHookId, nullptr);
    EXPECT_EQ(GetHandler(DrawStatusHookId), nullptr);
  }
  EXPECT_EQ(GetHandler(DrawStatusHookId), &Yes);
}

TEST(HandlerRegistry, WithoutARegistryNothingIsFoundOrKept) {
  DestroyProcessHandlerRegistry();
  SetHandler(LoadCancelQueryHookId, Yes);
  EXPECT_EQ(GetHandler(LoadCancelQueryHookId), nullptr);
  int state = 0;
  SetSharedRenderState(reinterpret_cast<CRenderState*>(&state));
  EXPECT_EQ(GetSharedRenderState(), nullptr);
  // Nothing else in this program needs what start-up had registered.
  CreateProcessHandlerRegistry();
  EXPECT_EQ(GetHandler(LoadCancelQueryHookId), nullptr) << "the registration was dropped";
}

}  // namespace
}  // namespace vrt
