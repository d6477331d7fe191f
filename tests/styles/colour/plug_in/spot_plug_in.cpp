// A spot-colour plug-in with PALETTES palettes of two colours each, whose ids begin at FIRST_ID.
#include <cstdint>

#define PLUG_IN_EXPORT extern "C" __declspec(dllexport)

#ifdef PALETTES
PLUG_IN_EXPORT uint32_t __stdcall GetNumSpotPals() { return PALETTES; }
#endif

PLUG_IN_EXPORT const char* __stdcall GetSpotPalName(uint32_t palette) { return palette == 0 ? "Inks" : "Foils"; }

PLUG_IN_EXPORT uint32_t __stdcall GetSpotPalGREId(uint32_t palette) { return FIRST_ID + palette; }

PLUG_IN_EXPORT int32_t __stdcall GetNumSpotPalColors(uint32_t) { return 2; }

// The red channel tells which palette answered.
PLUG_IN_EXPORT uint32_t __stdcall GetSpotPalColor(uint32_t palette, uint32_t form, uint32_t index, uint32_t* colour) {
  *colour = form == 3 ? 0x0A1E3250 : (FIRST_ID + palette) | (100 + index) << 8 | 255 << 16;
  return 1;
}

PLUG_IN_EXPORT const char* __stdcall GetSpotPalColorName(uint32_t, uint32_t form, uint32_t index) {
  return form != 1 ? "?" : index == 0 ? "Kelp" : "Coral";
}
