// Owners and scope guards for Windows handles and locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

#include "platform/windows.h"

namespace vrt {

template <auto Close>
struct HandleCloser {
  template <class Handle>
  void operator()(Handle handle) const {
    Close(handle);
  }
};

template <class Handle, auto Close>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<Handle>, HandleCloser<Close>>;

using UniqueBitmap = UniqueHandle<HBITMAP, DeleteObject>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteObject>;
using UniqueFont = UniqueHandle<HFONT, DeleteObject>;
using UniquePalette = UniqueHandle<HPALETTE, DeleteObject>;
using UniquePen = UniqueHandle<HPEN, DeleteObject>;
using UniqueRegion = UniqueHandle<HRGN, DeleteObject>;
using UniqueDC = UniqueHandle<HDC, DeleteDC>;
using UniqueMetafile = UniqueHandle<HMETAFILE, DeleteMetaFile>;
using UniqueModule = UniqueHandle<HMODULE, FreeLibrary>;
using UniqueKey = UniqueHandle<HKEY, RegCloseKey>;
using UniqueGlobal = UniqueHandle<HGLOBAL, GlobalFree>;
using UniqueFile = UniqueHandle<HANDLE, CloseHandle>;
using UniqueFind = UniqueHandle<HANDLE, FindClose>;

// The file functions report failure as INVALID_HANDLE_VALUE; the owners above expect null.
inline HANDLE NullIfInvalid(HANDLE handle) { return handle == INVALID_HANDLE_VALUE ? nullptr : handle; }

struct ComReleaser {
  template <class Interface>
  void operator()(Interface* object) const {
    object->Release();
  }
};

template <class Interface>
using ComPtr = std::unique_ptr<Interface, ComReleaser>;

// The entry point `name` of a module, or null.
template <class Function>
Function* GetEntryPoint(HMODULE module, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The DC of a window, or of the screen, for one scope.
class ScopedWindowDC {
 public:
  explicit ScopedWindowDC(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
  ~ScopedWindowDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;

  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects a pen, brush, font or bitmap into a DC and puts the earlier one back.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), earlier_(SelectObject(dc, object)) {}
  ~ScopedSelection() {
    if (earlier_) SelectObject(dc_, earlier_);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

  explicit operator bool() const { return earlier_ != nullptr; }

 private:
  HDC dc_;
  HGDIOBJ earlier_;
};

// SaveDC, then RestoreDC to that level, which also drops the saves made since. A metafile DC has no levels, and goes
// back by one save.
class ScopedSavedDC {
 public:
  explicit ScopedSavedDC(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
  ~ScopedSavedDC() { Restore(); }
  ScopedSavedDC(const ScopedSavedDC&) = delete;
  ScopedSavedDC& operator=(const ScopedSavedDC&) = delete;

  explicit operator bool() const { return level_ != 0; }

  // Restores before the end of the scope. False when nothing was saved or RestoreDC fails.
  bool Restore() {
    if (level_ == 0) return false;
    const int level = GetObjectType(dc_) == OBJ_METADC ? -1 : level_;
    level_ = 0;
    return RestoreDC(dc_, level);
  }

 private:
  HDC dc_;
  int level_;
};

// The bytes of a global memory block, locked for one scope; empty when the block cannot be locked.
class ScopedGlobalLock {
 public:
  explicit ScopedGlobalLock(HGLOBAL block) : block_(block) {
    if (void* data = block ? GlobalLock(block) : nullptr) bytes_ = {static_cast<uint8_t*>(data), GlobalSize(block)};
  }
  ~ScopedGlobalLock() {
    if (bytes_.data()) GlobalUnlock(block_);
  }
  ScopedGlobalLock(const ScopedGlobalLock&) = delete;
  ScopedGlobalLock& operator=(const ScopedGlobalLock&) = delete;

  std::span<uint8_t> bytes() const { return bytes_; }

 private:
  HGLOBAL block_;
  std::span<uint8_t> bytes_;
};

// A recursive lock.
class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section_); }
  ~CriticalSection() { DeleteCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void Enter() { EnterCriticalSection(&section_); }
  void Leave() { LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class ScopedLock {
 public:
  explicit ScopedLock(CriticalSection& section) : section_(section) { section_.Enter(); }
  ~ScopedLock() { section_.Leave(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CriticalSection& section_;
};

}  // namespace vrt
