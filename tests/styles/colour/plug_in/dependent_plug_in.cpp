// A spot-colour plug-in that cannot load without the DLL it imports its palette count from.
#include <cstdint>

extern "C" __declspec(dllimport) uint32_t __stdcall DependencyPaletteCount();

extern "C" __declspec(dllexport) uint32_t __stdcall GetNumSpotPals() { return DependencyPaletteCount(); }
