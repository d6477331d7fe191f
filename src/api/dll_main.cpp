/*
 * Ties library start-up, shut-down and per-thread handler removal to the DLL's load events; a
 * false StartLibrary makes loading fail.
 */
#include "api/start_up.h"
#include "base/handler_registry.h"
#include "platform/windows.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  switch (reason) {
    case DLL_PROCESS_ATTACH: return vrt::StartLibrary();
    case DLL_PROCESS_DETACH: vrt::StopLibrary(); break;
    case DLL_THREAD_DETACH: vrt::RemoveThreadHandlers(); break;
    default: break;
  }
  return TRUE;
}
