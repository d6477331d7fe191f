#include "fuzz/library_heap.h"

#include <dlfcn.h>
#include <link.h>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <span>

#include <winternl.h>
#include "platform/windows.h"

namespace vrt::fuzz {
namespace {

// A block is the library's when the code that asked for it lies in the program or in a library that the program
// links itself: the C and C++ runtimes and zlib. Wine's native side, win32u.so with FreeType and Fontconfig under
// it, is not; nor are the blocks that it asks for on stacks of its own, for which the sanitizer records no caller.
constexpr size_t kMaxModules = 32;
std::array<const link_map*, kMaxModules> modules;
size_t module_count;
std::atomic<int64_t> library_bytes;

const link_map* ModuleAt(void* code) {
  dl_find_object found;
  return _dl_find_object(code, &found) == 0 ? found.dlfo_link_map : nullptr;
}

void AddModule(const link_map* module) {
  const std::span known = std::span(modules).first(module_count);
  if (module && module_count < kMaxModules && std::ranges::find(known, module) == known.end())
    modules[module_count++] = module;
}

void FindLibraryModules() {
  const link_map* program = ModuleAt(reinterpret_cast<void*>(&FindLibraryModules));
  AddModule(program);
  // The loader has moved the dynamic section's addresses to where the program lies.
  const char* names = nullptr;
  for (const ElfW(Dyn)* entry = program->l_ld; entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag == DT_STRTAB) names = reinterpret_cast<const char*>(entry->d_un.d_ptr);
  }
  for (const ElfW(Dyn)* entry = program->l_ld; names && entry->d_tag != DT_NULL; ++entry) {
    if (entry->d_tag != DT_NEEDED) continue;
    void* const handle = dlopen(names + entry->d_un.d_val, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) continue;
    link_map* module = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0) AddModule(module);
    dlclose(handle);
  }
}

// The caller is the second frame of the block's allocation stack, which the sanitizer keeps with the block.
bool IsLibrarys(const volatile void* block) {
  void* frames[2];
  int thread;
  if (__asan_get_alloc_stack(const_cast<void*>(block), frames, 2, &thread) < 2) return false;
  const std::span known = std::span(modules).first(module_count);
  return std::ranges::find(known, ModuleAt(frames[1])) != known.end();
}

void OnAllocate(const volatile void* block, size_t size) {
  if (IsLibrarys(block)) library_bytes += static_cast<int64_t>(size);
}

void OnFree(const volatile void* block) {
  // A block that is not live, freed twice, is the sanitizer's to report.
  if (__sanitizer_get_ownership(block) && IsLibrarys(block))
    library_bytes -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
}

// Wine runs the program on a stack of its own. The sanitizer knows only the one that the process began on, and
// records no caller for a block asked for outside it.
void ShowSanitizerTheStack() {
  const TEB* const thread = NtCurrentTeb();
  char* const bottom = static_cast<char*>(thread->DeallocationStack);
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, bottom, static_cast<char*>(thread->Tib.StackBase) - bottom);
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
}

}  // namespace

bool CountLibraryHeap() {
  ShowSanitizerTheStack();
  FindLibraryModules();
  return __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
}

int64_t LibraryHeapBytes() { return library_bytes; }

}  // namespace vrt::fuzz
