// A file in the temporary folder that lasts as long as the object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrt::test {

class TempFile {
 public:
  explicit TempFile(const std::vector<uint8_t>& contents = {}, const std::string& suffix = ".tmp");
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();

  // A Windows path.
  const std::string& path() const { return path_; }
  // What the file holds now.
  std::vector<uint8_t> Contents() const;

 private:
  std::string path_;
};

// What the file at `path` holds; throws when it cannot be read.
std::vector<uint8_t> ReadFileContents(const std::string& path);

// Points the temporary folder at one of its own while it lives, and tells what is left in it.
class PrivateTempFolder {
 public:
  PrivateTempFolder();
  PrivateTempFolder(const PrivateTempFolder&) = delete;
  PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
  ~PrivateTempFolder();

  const std::string& path() const { return path_; }
  int CountFiles() const;

 private:
  std::string outer_;
  std::string path_;
};

}  // namespace vrt::test
