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

}  // namespace vrt::test
