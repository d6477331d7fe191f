/*
 * Finds the ATM32T library in a list of rooted folders, binds its entries by name and forwards
 * calls to them. LoadATMBinding fills the one global binding that the font test and the outline
 * call read; before it succeeds their entries are null, and they answer false or an error code
 * without calling. AtmClient stands apart: it looks up its own entry on first use and keeps it in
 * the same binding. Nothing here locks the binding, so it must not be reloaded while another
 * thread uses it.
 */
#include "text/fonts/type_manager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/handles.h"

namespace vrt {
namespace {

// Begins with the separator because LoadLibraryFrom strips those at the end of the folder.
constexpr char kLibraryFile[] = "\\ATM32T.DLL";

// The spelling has to match the library's exports, decorations included. The order is free, as
// slots are found by name. The names must stay literals: the lookup passes data() on as a
// terminated string.
constexpr auto kEntryNames = std::to_array<std::string_view>({
    "ATMAddFont16",          "ATMBaseFillEnd16",       "ATMBBoxBaseXYShowText16",
    "ATMBeginFontChange16",  "ATMClearAllForce16",     "ATMForceFontChange16",
    "ATMEndFontChange16",    "_ATMEnumDBFonts32@16",   "_ATMEnumFonts32@12",
    "_ATMEnumMMFonts32@16",  "ATMFillClosePath16",     "ATMFillCurveTo16",
    "ATMFillEnd16",          "ATMFillGetCharBBox16",   "ATMFillLineTo16",
    "ATMFillMoveTo16",       "ATMFillStart16",         "ATMFontAvailable16",
    "ATMFontSelected16",     "ATMForceCreate16",       "ATMForceDefer16",
    "ATMForceExactWidth16",  "ATMGetBuildStr16",       "ATMGetDBFontInfo16",
    "ATMGetFontBBox16",      "ATMGetFontInfo16",       "ATMGetFontPaths16",
    "ATMGetFontType16",      "ATMGetGlyphList16",      "ATMGetMenuName16",
    "_ATMGetOutline32@32",   "ATMGetPostScriptName16", "ATMGetVersion16",
    "ATMInstallSubstFont16", "ATMMakePFM16",           "ATMMakePSS16",
    "ATMMarkDC16",           "ATMRemoveFont16",        "ATMRemoveSubstFont16",
    "ATMSelectEncoding16",   "ATMSelectObject16",      "ATMSetDeferState16",
    "ATMSetFlags16",         "ATMSetSubstState16",     "ATMXYShowText16",
});

// Runs at compile time. A name that is not in the table gives the index one past its end, which
// std::get in AtmBinding::Get refuses to compile.
consteval size_t EntryIndex(std::string_view name) {
  return std::ranges::find(kEntryNames, name) - kEntryNames.begin();
}

using AnyEntry = void();
using IsUpEntry = BOOL WINAPI();
using ClientEntry = int32_t WINAPI(uint32_t value);
using FontAvailableEntry = BOOL WINAPI(const char* face, int32_t weight, BYTE italic, BYTE underline, BYTE strike_out,
                                       int16_t* unused);
using GetOutlineEntry = int32_t WINAPI(HDC dc, int32_t character, const AtmMatrix* matrix,
                                       decltype(AtmPathCallbacks::move_to), decltype(AtmPathCallbacks::line_to),
                                       decltype(AtmPathCallbacks::curve_to), decltype(AtmPathCallbacks::close_path),
                                       void* context);

struct AtmBinding {
  bool loaded = false;
  std::array<AnyEntry*, kEntryNames.size()> entries{};  // Null where the library lacks one.
  // Kept apart from the table because AtmClient may fill it while `loaded` is still false.
  ClientEntry* client = nullptr;

  template <class Entry, size_t Index>
  Entry* Get() const {
    // The cast is unchecked, so `Entry` has to repeat the signature and calling convention of the
    // export exactly.
    return reinterpret_cast<Entry*>(std::get<Index>(entries));
  }
};

// constinit sets it up before dynamic initialisers run, so a call from one of those finds an empty
// binding, not an unset one.
constinit AtmBinding binding;

// `read` is one of the calls that fill a buffer and answer the length, or more than fits.
template <class Read>
std::string ReadWindowsText(Read read) {
  constexpr DWORD kLongest = 32767;
  std::string text(kLongest, '\0');
  const DWORD length = read(text.data(), kLongest);
  // The calls answer 0 on failure and at least the buffer size when the text does not fit; both
  // end as an empty string, not as part of a path.
  text.resize(length < kLongest ? length : 0);
  return text;
}

// Where Windows looks for a library, without the current directory; separated by semicolons.
std::string LibrarySearchPath() {
  std::string program = ReadWindowsText([](char* text, DWORD size) { return GetModuleFileNameA(nullptr, text, size); });
  // Cuts the file name, so "C:\App\tool.exe" becomes "C:\App". Without a backslash rfind gives
  // npos, and the minimum leaves the text as it is.
  program.resize(std::min(program.size(), program.rfind('\\')));
  // The order is the order of preference, as the first folder that yields the library wins. A part
  // that came back empty is skipped by LoadAtmLibrary.
  return program + ';' + ReadWindowsText(GetSystemDirectoryA) + ';' + ReadWindowsText(GetWindowsDirectoryA) + ';' +
         ReadWindowsText([](char* text, DWORD size) { return GetEnvironmentVariableA("PATH", text, size); });
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder named from the root of a drive ("C:\") or from a share of a server ("\\server\share"). One that depends on
// the current directory or drive ("dir", "\dir", "C:dir", "C:") does not qualify.
bool IsRootedFolder(std::string_view folder) {
  const auto is_drive_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (folder.size() >= 3 && is_drive_letter(folder[0]) && folder[1] == ':' && IsSeparator(folder[2])) return true;
  if (folder.size() < 2 || !IsSeparator(folder[0]) || !IsSeparator(folder[1])) return false;
  const std::string_view server_and_share = folder.substr(2);
  const size_t share = std::ranges::find_if(server_and_share, IsSeparator) - server_and_share.begin();
  // For "\\server\share" the separator is at 6 in "server\share", with a name after it. "\\server"
  // has none, so `share` equals the size and the test fails.
  return share > 0 && share + 1 < server_and_share.size() && !IsSeparator(server_and_share[share + 1]);
}

// The library's own imports are sought beside it and in the system folder only: never in the current directory.
HMODULE LoadLibraryFrom(std::string folder) {
  while (IsSeparator(folder.back())) folder.pop_back();
  // The loop above needs a folder that IsRootedFolder has accepted: that has a character which is
  // no separator, so the string cannot run empty. "C:\" shrinks to "C:" and gives "C:\ATM32T.DLL".
  const std::string file = folder + kLibraryFile;
  constexpr DWORD kBesideAndSystem = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
  if (const HMODULE library = LoadLibraryExA(file.c_str(), nullptr, kBesideAndSystem)) return library;
  // Systems without these flags refuse them.
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  // This older flag also starts the search for imports in the library's own folder, given a full
  // path.
  return LoadLibraryExA(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadAtmLibrary() {
  const std::string search_path = LibrarySearchPath();
  for (size_t start = 0, end = 0; start < search_path.size(); start = end + 1) {
    // The last folder has no semicolon behind it; the minimum ends it at the end of the string,
    // and `start` then passes the size and stops the loop.
    end = std::min(search_path.find(';', start), search_path.size());
    const std::string folder = search_path.substr(start, end - start);
    if (!IsRootedFolder(folder)) continue;
    // A folder without a loadable library is no error; the search goes on to the next.
    if (const HMODULE library = LoadLibraryFrom(folder)) return library;
  }
  return nullptr;
}

}  // namespace

bool LoadATMBinding() {
  // Forgets an earlier binding first, the client entry included, so a failed load leaves no old
  // entries in use.
  binding = {};
  const HMODULE library = LoadAtmLibrary();
  if (!library) return false;
  // A library without this entry counts as running; one that has it must answer non-zero.
  if (auto* const is_up = GetEntryPoint<IsUpEntry>(library, "ATMIsUp16"); is_up && !is_up()) return false;

  binding.loaded = true;
  std::ranges::transform(kEntryNames, binding.entries.begin(),
                         [library](std::string_view name) { return GetEntryPoint<AnyEntry>(library, name.data()); });
  return true;
}

bool IsAtmLoaded() { return binding.loaded; }

bool IsAtmFont(const LOGFONTA& font) {
  auto* const is_available = binding.Get<FontAvailableEntry, EntryIndex("ATMFontAvailable16")>();
  int16_t unused = 0;
  // Without a binding the entry is null and the answer false, so callers need not ask IsAtmLoaded
  // first.
  return is_available &&
         is_available(font.lfFaceName, font.lfWeight, font.lfItalic, font.lfUnderline, font.lfStrikeOut, &unused);
}

int32_t AtmGetOutline(HDC dc, uint32_t character, const AtmMatrix& matrix, const AtmPathCallbacks& path,
                      void* context) {
  auto* const get_outline = binding.Get<GetOutlineEntry, EntryIndex("_ATMGetOutline32@32")>();
  // Tells a library that lacks the entry from one that was not bound.
  if (!get_outline) return binding.loaded ? kAtmEntryMissing : kAtmNotLoaded;
  // The cast keeps the low byte and extends its sign, so character 0xE9 is passed as -23.
  return get_outline(dc, static_cast<int8_t>(character), &matrix, path.move_to, path.line_to, path.curve_to,
                     path.close_path, context);
}

int32_t AtmClient(uint32_t value) {
  // Only success is remembered: after a failure the next call searches the folders again.
  if (!binding.client) {
    const HMODULE library = LoadAtmLibrary();
    if (!library) return kAtmNotLoaded;
    binding.client = GetEntryPoint<ClientEntry>(library, "ATMClient16");
  }
  return binding.client ? binding.client(value) : kAtmEntryMissing;
}

}  // namespace vrt
