// A DLL that a plug-in imports from, kept where the library must not look for it.
#include <cstdint>

extern "C" __declspec(dllexport) uint32_t __stdcall DependencyPaletteCount() { return 1; }
