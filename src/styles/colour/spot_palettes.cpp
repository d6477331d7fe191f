#include "styles/colour/spot_palettes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/path_parts.h"
#include "base/scope.h"
#include "platform/handles.h"

namespace vrt {
namespace {

constexpr char kPlugInPattern[] = "VRTSPTC*.DLL";
constexpr char kCompanionPlugIn[] = "ZODIRUDE.DLL";

constexpr uint32_t kCmykBlack = 100 << 24;

// One palette of a plug-in, with the entry points that serve it. Any of them may be missing.
struct SpotPalette {
  uint32_t local_number = 0;
  const char*(WINAPI* get_name)(uint32_t palette) = nullptr;
  uint32_t(WINAPI* get_id)(uint32_t palette) = nullptr;
  int32_t(WINAPI* get_colour_count)(uint32_t palette) = nullptr;
  uint32_t(WINAPI* get_colour)(uint32_t palette, uint32_t form, uint32_t index, uint32_t* colour) = nullptr;
  const char*(WINAPI* get_colour_name)(uint32_t palette, uint32_t form, uint32_t index) = nullptr;

  int32_t ColourCount() const { return get_colour_count ? get_colour_count(local_number) : 0; }
  bool HasColour(int32_t index) const { return index >= 0 && index < ColourCount(); }
};

struct SpotPalettes {
  std::vector<UniqueModule> modules;
  std::vector<SpotPalette> palettes;
  std::vector<uint32_t> ids;  // Of each palette.
  int ordinary_count = 0;
};

constinit std::optional<SpotPalettes> loaded_palettes;

// The folder of this library's own file, with its closing backslash; empty when it cannot be told.
std::string LibraryFolder() {
  HMODULE library = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     kPlugInPattern, &library);
  std::array<char, MAX_PATH> path{};
  if (GetModuleFileNameA(library, path.data(), MAX_PATH) >= MAX_PATH) return {};
  const PathComponents parts = SplitPath(path.data());
  return parts.drive + parts.directory;
}

UniqueModule LoadWithoutDialog(const std::string& path) {
  const ScopeExit restore([mode = SetErrorMode(SEM_NOOPENFILEERRORBOX)] { SetErrorMode(mode); });
  return UniqueModule(LoadLibraryA(path.c_str()));
}

template <class Function>
void Bind(Function*& entry_point, const UniqueModule& module, const char* name) {
  entry_point = GetEntryPoint<Function>(module.get(), name);
}

void AddPlugIn(SpotPalettes& all, const std::string& path) {
  UniqueModule module = LoadWithoutDialog(path);
  if (!module) return;
  uint32_t(WINAPI * get_palette_count)() = nullptr;
  Bind(get_palette_count, module, "GetNumSpotPals");
  if (!get_palette_count) return;

  SpotPalette palette;
  Bind(palette.get_name, module, "GetSpotPalName");
  Bind(palette.get_id, module, "GetSpotPalGREId");
  Bind(palette.get_colour_count, module, "GetNumSpotPalColors");
  Bind(palette.get_colour, module, "GetSpotPalColor");
  Bind(palette.get_colour_name, module, "GetSpotPalColorName");
  for (const uint32_t count = get_palette_count(); palette.local_number < count; ++palette.local_number) {
    all.palettes.push_back(palette);
    all.ids.push_back(palette.get_id ? palette.get_id(palette.local_number) : 0);
  }
  all.modules.push_back(std::move(module));
}

// A file whose short name is VRTSPTCP.DLL is not loaded itself: it asks for the companion plug-in.
bool AsksForCompanion(const WIN32_FIND_DATAA& file) {
  const std::string_view short_name = file.cAlternateFileName[0] ? file.cAlternateFileName : file.cFileName;
  return short_name.size() > 7 && (short_name[7] == 'P' || short_name[7] == 'p');
}

SpotPalettes LoadPlugIns() {
  SpotPalettes all;
  const std::string folder = LibraryFolder();
  if (folder.empty()) return all;
  WIN32_FIND_DATAA file;
  const UniqueFind search(NullIfInvalid(FindFirstFileA((folder + kPlugInPattern).c_str(), &file)));
  if (!search) return all;

  bool companion_wanted = false;
  do {
    if (!companion_wanted && AsksForCompanion(file)) {
      companion_wanted = true;
    } else {
      AddPlugIn(all, folder + file.cFileName);
    }
  } while (FindNextFileA(search.get(), &file));

  all.ordinary_count = static_cast<int>(all.palettes.size());
  if (companion_wanted) AddPlugIn(all, folder + kCompanionPlugIn);
  return all;
}

const SpotPalettes& AllPalettes() {
  if (!loaded_palettes) loaded_palettes = LoadPlugIns();
  return *loaded_palettes;
}

// A number that no plug-in holds gives a palette without entry points.
SpotPalette PaletteAt(int number) {
  const std::vector<SpotPalette>& palettes = AllPalettes().palettes;
  return number >= 0 && std::cmp_less(number, palettes.size()) ? palettes[number] : SpotPalette{};
}

std::string TextOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

int GetSpotPalCount() { return AllPalettes().ordinary_count; }

int FindSpotPalByGREId(uint32_t id) {
  const std::vector<uint32_t>& ids = AllPalettes().ids;
  const auto found = std::ranges::find(ids, id);
  return found == ids.end() ? kNoSpotPalette : static_cast<int>(found - ids.begin());
}

std::string SpotPalName(int palette) {
  const SpotPalette found = PaletteAt(palette);
  return TextOrEmpty(found.get_name ? found.get_name(found.local_number) : nullptr);
}

uint32_t SpotPalGREId(int palette) { return PaletteAt(palette).get_id ? AllPalettes().ids[palette] : 0; }

int32_t SpotPalColorCount(int palette) { return PaletteAt(palette).ColourCount(); }

uint32_t SpotPalColor(int palette, SpotColourForm form, int32_t index) {
  uint32_t colour = form == SpotColourForm::Native || form == SpotColourForm::Cmyk ? kCmykBlack : 0;
  const SpotPalette found = PaletteAt(palette);
  if (found.get_colour && found.HasColour(index)) {
    found.get_colour(found.local_number, static_cast<uint32_t>(form), index, &colour);
  }
  return colour;
}

std::string SpotPalColorName(int palette, uint32_t name_form, int32_t index) {
  const SpotPalette found = PaletteAt(palette);
  if (!found.get_colour_name || !found.HasColour(index)) return {};
  return TextOrEmpty(found.get_colour_name(found.local_number, name_form, index));
}

void FreeSpotPalModules() { loaded_palettes.reset(); }

}  // namespace vrt
