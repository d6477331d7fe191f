/*
 * Creates uniquely named files in the temporary folder and removes them when their objects die,
 * and can move that folder for the whole process through an environment variable. Names join the
 * process id with a counter, so neither other programs nor other objects here collide.
 */
#include "support/temp_file.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/handles.h"

namespace vrt::test {
namespace {

UniqueFile Open(const std::string& path, DWORD access, DWORD creation) {
  return UniqueFile(NullIfInvalid(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              creation, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

}  // namespace

TempFile::TempFile(const std::vector<uint8_t>& contents, const std::string& suffix) {
  // Test programs run side by side and share the folder.
  static int count = 0;
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string name = "test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count) + suffix;
  path_ = folder + name;

  const UniqueFile file = Open(path_, GENERIC_WRITE, CREATE_ALWAYS);
  DWORD written = 0;
  if (file && !contents.empty()) {
    WriteFile(file.get(), contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
  }
  // Empty contents skip the write, and `written` stays 0, which still matches. A throw here leaves
  // the destructor unrun.
  if (!file || written != contents.size()) throw std::runtime_error("cannot write " + path_);

  // scripts/fuzz takes its seeds from the files that the tests write.
  if (const char* kept = std::getenv("VRT_KEEP_FILES")) CopyFileA(path_.c_str(), (kept + ('/' + name)).c_str(), FALSE);
}

TempFile::~TempFile() {
  // A read-only file cannot be deleted, so its attributes are reset first.
  SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path_.c_str());
}

std::vector<uint8_t> TempFile::Contents() const { return ReadFileContents(path_); }

std::vector<uint8_t> ReadFileContents(const std::string& path) {
  const UniqueFile file = Open(path, GENERIC_READ, OPEN_EXISTING);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<uint8_t> bytes(GetFileSize(file.get(), nullptr));
  DWORD count = 0;
  ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr);
  // Keeps just the bytes that were really read.
  bytes.resize(count);
  return bytes;
}

PrivateTempFolder::PrivateTempFolder() {
  char outer[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, outer);
  outer_ = outer;
  path_ = outer_ + "folder-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(path_.c_str(), nullptr);
  // `GetTempPathA` looks at TMP first, so later calls in this process give the new folder.
  SetEnvironmentVariableA("TMP", path_.c_str());
}

PrivateTempFolder::~PrivateTempFolder() {
  SetEnvironmentVariableA("TMP", outer_.c_str());
  // Removes the folder only if it is empty.
  RemoveDirectoryA(path_.c_str());
}

int PrivateTempFolder::CountFiles() const {
  WIN32_FIND_DATAA entry;
  const UniqueFind search(NullIfInvalid(FindFirstFileA((path_ + "\\*").c_str(), &entry)));
  int count = 0;
  // The first entry comes with the search handle, so it is counted before the next is fetched. The
  // test for a dot drops "." and "..".
  for (bool more = search != nullptr; more; more = FindNextFileA(search.get(), &entry))
    count += entry.cFileName[0] != '.';
  return count;
}

}  // namespace vrt::test
