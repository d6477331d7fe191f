// Read-only access to the library's sections in the registry. Whatever is missing or unreadable gives the default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handles.h"

namespace vrt {

// Section names are matched without regard to case.
HKEY GetSectionRoot(const char* section);
std::string GetSectionPath(const char* section, bool append_section = true);

// Always opens below the product's own path, whatever `GetSectionPath` gives for the section. May answer null.
UniqueKey OpenSettingsSection(const char* section);

// These two take a value of any registry type, from a key that may be null.
uint32_t ReadSettingDword(HKEY key, const char* name, uint32_t fallback);
std::string ReadSettingCString(HKEY key, const char* name, std::string_view fallback = {});

// The rest take only REG_DWORD and REG_SZ values.
std::optional<uint32_t> ReadRegistryDword(HKEY root, const std::string& path, const char* name);
std::optional<std::string> ReadRegistryString(HKEY root, const std::string& path, const char* name);
std::vector<std::string> EnumRegistryValues(HKEY root, const std::string& path);

uint32_t ReadSettingDwordFromSection(const char* section, const char* name, uint32_t fallback);
std::string ReadSettingString(const char* section, const char* name, std::string_view fallback = {});
std::vector<std::string> EnumSettingValues(const char* section);

}  // namespace vrt
