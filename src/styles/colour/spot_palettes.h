// The palettes of spot colours. They come from plug-in DLLs beside the library, loaded on first use, and are numbered
// in one sequence. Like all drawing and loading, this runs on one thread at a time.
#pragma once

#include <cstdint>
#include <string>

namespace vrt {

// The model in which a plug-in is asked for a colour. The first component comes in the low byte.
enum class SpotColourForm : uint32_t { Native = 0, Cmyk = 3, Rgb = 4 };

// The form of a colour's name that the engine asks for.
inline constexpr uint32_t kSpotColourNameForm = 1;

// The number of no palette.
inline constexpr int kNoSpotPalette = -1;

// An entry point of a plug-in, to be cast to the type of its export.
using SpotPalProc = void (*)();

// The export `name` of the plug-in that holds `palette`, or null. Writes the first palette number of that plug-in
// to `first_palette`, when one is given and a plug-in holds the palette. Loads the plug-ins on first use.
SpotPalProc FindSpotPalProc(int palette, const char* name, uint32_t* first_palette = nullptr);

// Palettes of the ordinary plug-ins; those of ZODIRUDE.DLL follow them uncounted.
int GetSpotPalCount();

// The lowest palette number with this id, or kNoSpotPalette.
int FindSpotPalByGREId(uint32_t id);

// Without a plug-in for `palette`, or for an index outside it, names are empty, numbers 0 and colours black.
std::string SpotPalName(int palette);
uint32_t SpotPalGREId(int palette);
int32_t SpotPalColorCount(int palette);
uint32_t SpotPalColor(int palette, SpotColourForm form, int32_t index);
std::string SpotPalColorName(int palette, uint32_t name_form, int32_t index);

// Unloads the plug-ins. The next question searches for them again.
void FreeSpotPalModules();

}  // namespace vrt
