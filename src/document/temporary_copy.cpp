/*
 * Manages one temporary copy together with a handle on its source; when no copy can be made, the
 * caller is given the source path to read instead.
 */
#include "document/temporary_copy.h"

#include <array>

namespace vrt {

std::string TemporaryCopy::CopyToTempFile(const std::string& source) {
  DeleteTempFile();
  std::array<char, MAX_PATH + 1> folder{};
  std::array<char, MAX_PATH + 1> name{};
  if (!GetTempPathA(MAX_PATH, folder.data()) || !GetTempFileNameA(folder.data(), "vrt", 0, name.data())) return source;
  // GetTempFileNameA has already created an empty file of this name. Recording it before the copy
  // lets a failed copy be cleaned up, and FALSE lets the copy overwrite it.
  path_ = name.data();
  if (!CopyFileA(source.c_str(), path_.c_str(), FALSE)) {
    DeleteTempFile();
    return source;
  }
  // This fails for a file that is read-only or loaded already, and the load goes on without it.
  source_.reset(NullIfInvalid(CreateFileA(source.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  return path_;
}

void TemporaryCopy::DeleteTempFile() {
  source_.reset();
  if (!pending_delete_.empty() && DeleteFileA(pending_delete_.c_str())) pending_delete_.clear();
  if (path_.empty()) return;
  // CopyFileA carries over a read-only attribute, which would make the deletion fail.
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!DeleteFileA(path_.c_str())) pending_delete_ = std::move(path_);
  path_.clear();
}

}  // namespace vrt
