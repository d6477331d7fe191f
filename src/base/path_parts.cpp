#include "base/path_parts.h"

#include <algorithm>
#include <vector>

#include "platform/windows.h"

namespace vrt {
namespace {

// Where `c` stands as a character of its own: a trail byte can have the value of a backslash.
std::vector<size_t> FindAll(const std::string& text, char c) {
  std::vector<size_t> places;
  for (const char* at = text.c_str(); *at; at = CharNextA(at)) {
    if (*at == c) places.push_back(at - text.c_str());
  }
  return places;
}

std::string TakeFront(std::string& text, size_t count) {
  std::string front = text.substr(0, count);
  text.erase(0, count);
  return front;
}

}  // namespace

void ReplaceCharInString(std::string& text, char from, char to) {
  for (const size_t place : FindAll(text, from)) text[place] = to;
}

PathComponents SplitPath(std::string path) {
  ReplaceCharInString(path, '/', '\\');
  PathComponents parts;
  if (path.size() >= 2 && path[1] == ':') parts.drive = TakeFront(path, 2);

  const std::vector<size_t> backslashes = FindAll(path, '\\');
  if (!backslashes.empty()) parts.directory = TakeFront(path, backslashes.back() + 1);
  if (parts.drive.empty() && parts.directory.starts_with(R"(\\)")) {
    constexpr size_t kAfterShare = 3;
    parts.drive =
        TakeFront(parts.directory, backslashes.size() > kAfterShare ? backslashes[kAfterShare] : std::string::npos);
  }

  parts.name = TakeFront(path, path.rfind('.'));
  parts.extension = std::move(path);
  return parts;
}

void CPathParts::JoinPathParts() {
  full_path = GetPathParts(PathPart::Drive | PathPart::Directory | PathPart::Name | PathPart::Extension);
}

std::string CPathParts::GetPathParts(Flags<PathPart> chosen) const {
  std::string path;
  if (chosen.Has(PathPart::Drive)) path += parts.drive;
  if (chosen.Has(PathPart::Directory)) path += parts.directory;
  if (chosen.Has(PathPart::Name)) path += parts.name;
  if (chosen.Has(PathPart::Extension)) path += parts.extension;
  return path;
}

bool CPathParts::ReadVolumeInfo() {
  char volume[64] = {};
  char file_system[64] = {};
  DWORD length = 0;
  const bool read = GetVolumeInformationA((parts.drive + '\\').c_str(), volume, sizeof volume, nullptr, &length,
                                          nullptr, file_system, sizeof file_system);
  volume_name = read ? volume : "";
  file_system_name = read ? file_system : "";
  if (read) max_component_length = length;
  return read;
}

}  // namespace vrt
