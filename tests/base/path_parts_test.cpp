#include "base/path_parts.h"

#include <gtest/gtest.h>

namespace vrt {
namespace {

TEST(PathParts, SplitsLocalAndNetworkPaths) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:/dir/sub/file.ext", R"(C:|\dir\sub\|file|.ext)"},
      {R"(\\server\share\dir\file.txt)", R"(\\server\share|\dir\|file|.txt)"},
      {R"(\\server\file)", R"(\\server\||file|)"},
      {R"(a.b\c.d.e)", R"(|a.b\|c.d|.e)"},
      {"", "|||"},
  };
  for (const auto& [path, expected] : cases) {
    const auto [drive, directory, name, extension] = SplitPath(path);
    EXPECT_EQ(drive + '|' + directory + '|' + name + '|' + extension, expected);
  }
}

TEST(PathParts, JoinsChosenPartsAndReadsTheVolume) {
  CPathParts path;
  path.full_path = "C:/a/b.c";
  path.ConvertPath(PathDirection::Split);
  EXPECT_EQ(path.GetPathParts(PathPart::Drive | PathPart::Directory), R"(C:\a\)");
  EXPECT_TRUE(path.ReadVolumeInfo());
  EXPECT_NE(path.file_system_name, "");

  path.parts.drive = "Q:";
  path.ConvertPath(PathDirection::Join);
  EXPECT_EQ(path.full_path, R"(Q:\a\b.c)");
  EXPECT_FALSE(path.ReadVolumeInfo());
  EXPECT_EQ(path.file_system_name, "");
}

}  // namespace
}  // namespace vrt
