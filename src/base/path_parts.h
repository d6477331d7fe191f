// A file path and its four parts.
#pragma once

#include <cstdint>
#include <string>

#include "base/flags.h"

namespace vrt {

struct PathComponents {
  std::string drive;      // "C:", or the server and share of a UNC path
  std::string directory;  // with its leading and trailing backslash
  std::string name;
  std::string extension;  // with its dot
};

// Slashes become backslashes.
PathComponents SplitPath(std::string path);

// Never touches the trail byte of a double-byte character.
void ReplaceCharInString(std::string& text, char from, char to);

enum class PathPart : uint8_t { Drive = 1, Directory = 2, Name = 4, Extension = 8 };
void EnableFlags(PathPart);

enum class PathDirection { Split, Join };

struct CPathParts {
  // Reads the volume information of the current drive.
  CPathParts() { ReadVolumeInfo(); }

  void ConvertPath(PathDirection direction) { direction == PathDirection::Join ? JoinPathParts() : SplitFullPath(); }
  void SplitFullPath() { parts = SplitPath(full_path); }
  void JoinPathParts();
  // The chosen parts, joined.
  std::string GetPathParts(Flags<PathPart> chosen) const;
  // False, with both names empty, when the drive has no such information.
  bool ReadVolumeInfo();

  std::string full_path;
  PathComponents parts;
  std::string volume_name;
  std::string file_system_name;
  uint32_t max_component_length = 0;
};

}  // namespace vrt
