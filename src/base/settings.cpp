#include "base/settings.h"

#include <cstring>

namespace vrt {
namespace {

constexpr char kProductPath[] = R"(Software\Varnitrope\Quorvell\6.0)";
constexpr char kSharedToolsPath[] = R"(Software\Varnitrope\Shared Tools)";
constexpr char kMakerPath[] = R"(Software\Varnitrope)";

struct MachineSection {
  const char* name;
  const char* base_path;
};

// Every other section is the user's, below the product path.
constexpr MachineSection kMachineSections[] = {
    {"Settings", kProductPath},
    {"Vrt Font Aliases", kProductPath},
    {"Vrt Font Adjust", kProductPath},
    {"User", kMakerPath},
    {R"(Vrtpok\6.0)", kSharedToolsPath},
    {"Vessiro", kSharedToolsPath},
    {"Rendering Engine", kSharedToolsPath},
};

const MachineSection* FindMachineSection(const char* name) {
  for (const MachineSection& section : kMachineSections) {
    if (lstrcmpiA(section.name, name) == 0) return &section;
  }
  return nullptr;
}

UniqueKey OpenKey(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  return UniqueKey(RegOpenKeyExA(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS ? key : nullptr);
}

bool QueryValue(HKEY key, const char* name, DWORD* type, void* data, DWORD* size) {
  return key && RegQueryValueExA(key, name, nullptr, type, static_cast<BYTE*>(data), size) == ERROR_SUCCESS;
}

bool HasType(HKEY key, const char* name, DWORD wanted) {
  DWORD type = REG_NONE;
  return QueryValue(key, name, &type, nullptr, nullptr) && type == wanted;
}

std::optional<uint32_t> QueryNumber(HKEY key, const char* name) {
  uint32_t value = 0;  // a shorter value fills only the low bytes
  DWORD size = sizeof value;
  if (!QueryValue(key, name, nullptr, &value, &size)) return std::nullopt;
  return value;
}

std::optional<std::string> QueryText(HKEY key, const char* name) {
  DWORD size = 0;
  if (!QueryValue(key, name, nullptr, nullptr, &size)) return std::nullopt;
  std::string text(size, '\0');
  if (!QueryValue(key, name, nullptr, text.data(), &size)) return std::nullopt;
  text.resize(std::strlen(text.c_str()));  // the data need not hold a NUL; the string's own ends it then
  return text;
}

}  // namespace

HKEY GetSectionRoot(const char* section) {
  return FindMachineSection(section) ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

std::string GetSectionPath(const char* section, bool append_section) {
  const MachineSection* machine = FindMachineSection(section);
  const std::string base_path = machine ? machine->base_path : kProductPath;
  return append_section ? base_path + '\\' + section : base_path;
}

UniqueKey OpenSettingsSection(const char* section) {
  return OpenKey(GetSectionRoot(section), std::string(kProductPath) + '\\' + section);
}

uint32_t ReadSettingDword(HKEY key, const char* name, uint32_t fallback) {
  return QueryNumber(key, name).value_or(fallback);
}

std::string ReadSettingCString(HKEY key, const char* name, std::string_view fallback) {
  return QueryText(key, name).value_or(std::string(fallback));
}

std::optional<uint32_t> ReadRegistryDword(HKEY root, const std::string& path, const char* name) {
  const UniqueKey key = OpenKey(root, path);
  return HasType(key.get(), name, REG_DWORD) ? QueryNumber(key.get(), name) : std::nullopt;
}

std::optional<std::string> ReadRegistryString(HKEY root, const std::string& path, const char* name) {
  const UniqueKey key = OpenKey(root, path);
  return HasType(key.get(), name, REG_SZ) ? QueryText(key.get(), name) : std::nullopt;
}

std::vector<std::string> EnumRegistryValues(HKEY root, const std::string& path) {
  std::vector<std::string> names;
  const UniqueKey key = OpenKey(root, path);
  for (DWORD index = 0; key; ++index) {
    char name[MAX_PATH + 1];
    DWORD length = MAX_PATH;
    if (RegEnumValueA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  return names;
}

uint32_t ReadSettingDwordFromSection(const char* section, const char* name, uint32_t fallback) {
  return ReadRegistryDword(GetSectionRoot(section), GetSectionPath(section), name).value_or(fallback);
}

std::string ReadSettingString(const char* section, const char* name, std::string_view fallback) {
  return ReadRegistryString(GetSectionRoot(section), GetSectionPath(section), name).value_or(std::string(fallback));
}

std::vector<std::string> EnumSettingValues(const char* section) {
  return EnumRegistryValues(GetSectionRoot(section), GetSectionPath(section));
}

}  // namespace vrt
