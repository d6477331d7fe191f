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

// The exports as the plug-ins offer them; the calling convention belongs to the pointer types.
using GetPaletteCount = uint32_t(WINAPI*)();
using GetPaletteName = const char*(WINAPI*)(uint32_t palette);
using GetPaletteId = uint32_t(WINAPI*)(uint32_t palette);
using GetColourCount = int32_t(WINAPI*)(uint32_t palette);
using GetColour = uint32_t(WINAPI*)(uint32_t palette, uint32_t form, uint32_t index, uint32_t* colour);
using GetColourName = const char*(WINAPI*)(uint32_t palette, uint32_t form, uint32_t index);

// A plug-in's palettes hold the numbers first_palette .. first_palette + palette_count - 1.
struct SpotPaletteModule {
  uint32_t palette_count = 0;
  uint32_t first_palette = 0;
  UniqueModule module;

  bool Holds(int palette) const {
    return palette >= 0 && std::cmp_greater_equal(palette, first_palette) &&
           std::cmp_less(palette - first_palette, palette_count);
  }
};

struct SpotPlugIns {
  std::vector<SpotPaletteModule> modules;  // In load order.
  uint32_t ordinary_count = 0;
  uint32_t companion_count = 0;
  std::optional<std::vector<uint32_t>> ids;  // Of each palette, made on the first search by id.
};

// Empty until the first question; reset when the library stops.
constinit std::optional<SpotPlugIns> plug_ins;

// The folder of this library's own file, with its closing backslash; empty when it cannot be told, so that no
// other folder is ever searched.
std::string LibraryFolder() {
  HMODULE library = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          kPlugInPattern, &library)) {
    return {};
  }
  std::array<char, MAX_PATH> path{};
  const DWORD length = GetModuleFileNameA(library, path.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  const PathComponents parts = SplitPath(path.data());
  return parts.drive + parts.directory;
}

SpotPalProc FindExport(const UniqueModule& module, const char* name) {
  return GetEntryPoint<void()>(module.get(), name);
}

// The plug-in's own imports are looked for beside it and in the system's folders, never in the current folder or
// along the search path. No dialog is shown for a file that cannot be loaded.
UniqueModule LoadPlugInFile(const std::string& path) {
  const ScopeExit restore([mode = SetErrorMode(SEM_NOOPENFILEERRORBOX)] { SetErrorMode(mode); });
  return UniqueModule(
      LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
}

// Records the plug-in at `path` with palettes from `first_palette` on; answers their number, 0 for a file that
// is no plug-in.
uint32_t AddPlugIn(SpotPlugIns& all, const std::string& path, uint32_t first_palette) {
  UniqueModule module = LoadPlugInFile(path);
  if (!module) return 0;
  const auto get_palette_count = reinterpret_cast<GetPaletteCount>(FindExport(module, "GetNumSpotPals"));
  if (!get_palette_count) return 0;
  const uint32_t count = get_palette_count();
  all.modules.push_back({.palette_count = count, .first_palette = first_palette, .module = std::move(module)});
  return count;
}

// A file whose short name is VRTSPTCP.DLL is not loaded itself: it asks for the companion plug-in.
bool AsksForCompanion(const WIN32_FIND_DATAA& file) {
  const std::string_view short_name = file.cAlternateFileName[0] ? file.cAlternateFileName : file.cFileName;
  return short_name.size() > 7 && (short_name[7] == 'P' || short_name[7] == 'p');
}

SpotPlugIns LoadPlugIns() {
  SpotPlugIns all;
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
      all.ordinary_count += AddPlugIn(all, folder + file.cFileName, all.ordinary_count);
    }
  } while (FindNextFileA(search.get(), &file));

  if (companion_wanted) all.companion_count = AddPlugIn(all, folder + kCompanionPlugIn, all.ordinary_count);
  return all;
}

SpotPlugIns& PlugIns() {
  if (!plug_ins) plug_ins = LoadPlugIns();
  return *plug_ins;
}

// The last entry point fetched for one export, with the palette it was fetched for.
// Callers cast to the export's pointer type at each call, which keeps its calling convention.
class SpotPalProcCache {
 public:
  explicit constexpr SpotPalProcCache(const char* name) : name_(name) {}

  // The export that serves `palette`, or null; `local` is then the number the plug-in knows it by.
  SpotPalProc Find(int palette, uint32_t& local) {
    if (!function_ || palette != palette_) {
      function_ = FindSpotPalProc(palette, name_, &first_palette_);
      palette_ = palette;
    }
    local = static_cast<uint32_t>(palette) - first_palette_;
    return function_;
  }

  void Forget() { function_ = nullptr; }

 private:
  const char* name_;
  SpotPalProc function_ = nullptr;
  int palette_ = kNoSpotPalette;
  uint32_t first_palette_ = 0;
};

constinit SpotPalProcCache palette_name_cache("GetSpotPalName");
constinit SpotPalProcCache palette_id_cache("GetSpotPalGREId");
constinit SpotPalProcCache colour_count_cache("GetNumSpotPalColors");
constinit SpotPalProcCache colour_cache("GetSpotPalColor");
constinit SpotPalProcCache colour_name_cache("GetSpotPalColorName");

std::string TextOrEmpty(const char* text) { return text ? text : ""; }

bool HasColour(int palette, int32_t index) { return index >= 0 && index < SpotPalColorCount(palette); }

}  // namespace

SpotPalProc FindSpotPalProc(int palette, const char* name, uint32_t* first_palette) {
  for (const SpotPaletteModule& module : PlugIns().modules) {
    if (!module.Holds(palette)) continue;
    if (first_palette) *first_palette = module.first_palette;
    return FindExport(module.module, name);
  }
  return nullptr;
}

int GetSpotPalCount() { return static_cast<int>(PlugIns().ordinary_count); }

int FindSpotPalByGREId(uint32_t id) {
  SpotPlugIns& all = PlugIns();
  if (!all.ids) {
    const int total = static_cast<int>(all.ordinary_count + all.companion_count);
    std::vector<uint32_t> ids(total);
    for (int palette = 0; palette < total; ++palette) ids[palette] = SpotPalGREId(palette);
    all.ids = std::move(ids);
  }
  const auto found = std::ranges::find(*all.ids, id);
  return found == all.ids->end() ? kNoSpotPalette : static_cast<int>(found - all.ids->begin());
}

std::string SpotPalName(int palette) {
  uint32_t local = 0;
  const auto get_name = reinterpret_cast<GetPaletteName>(palette_name_cache.Find(palette, local));
  return TextOrEmpty(get_name ? get_name(local) : nullptr);
}

uint32_t SpotPalGREId(int palette) {
  uint32_t local = 0;
  const auto get_id = reinterpret_cast<GetPaletteId>(palette_id_cache.Find(palette, local));
  return get_id ? get_id(local) : 0;
}

int32_t SpotPalColorCount(int palette) {
  uint32_t local = 0;
  const auto get_count = reinterpret_cast<GetColourCount>(colour_count_cache.Find(palette, local));
  return get_count ? get_count(local) : 0;
}

uint32_t SpotPalColor(int palette, SpotColourForm form, int32_t index) {
  uint32_t colour = form == SpotColourForm::Native || form == SpotColourForm::Cmyk ? kCmykBlack : 0;
  if (!HasColour(palette, index)) return colour;
  uint32_t local = 0;
  if (const auto get_colour = reinterpret_cast<GetColour>(colour_cache.Find(palette, local))) {
    get_colour(local, static_cast<uint32_t>(form), static_cast<uint32_t>(index), &colour);
  }
  return colour;
}

std::string SpotPalColorName(int palette, uint32_t name_form, int32_t index) {
  if (!HasColour(palette, index)) return {};
  uint32_t local = 0;
  const auto get_name = reinterpret_cast<GetColourName>(colour_name_cache.Find(palette, local));
  return TextOrEmpty(get_name ? get_name(local, name_form, static_cast<uint32_t>(index)) : nullptr);
}

void FreeSpotPalModules() {
  for (SpotPalProcCache* cache :
       {&palette_name_cache, &palette_id_cache, &colour_count_cache, &colour_cache, &colour_name_cache}) {
    cache->Forget();
  }
  plug_ins.reset();
}

}  // namespace vrt
