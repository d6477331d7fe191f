/*
 * Lets readers fetch bytes at an offset without knowing whether they lie in a disk file, a global
 * memory block or a stream inside a compound file. The file and storage sources seek before each
 * read, so reads may come in any order. RootStorage holds the storage that document streams come
 * from, and has to be opened or created before a stream can be asked for. Its Open lets
 * IsSafeCompoundFile look through the file's tables before structured storage gets the path.
 */
#include "streams/byte_source.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "streams/compound_file_check.h"

#include <objbase.h>

namespace vrt {
namespace {

class FileSource final : public ByteSource {
 public:
  explicit FileSource(UniqueFile file) : file_(std::move(file)) {}

  std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    DWORD count = 0;
    if (!SetFilePointerEx(file_.get(), position, nullptr, FILE_BEGIN) ||
        !ReadFile(file_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr)) {
      return std::nullopt;
    }
    return count;
  }

  std::optional<uint64_t> Size() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_.get(), &size)) return std::nullopt;
    return size.QuadPart;
  }

  // Gives up ownership before closing, so the destructor does not close the same handle again. The
  // source cannot be read after this.
  bool Close() override { return CloseHandle(file_.release()); }

 private:
  UniqueFile file_;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(HGLOBAL block) : lock_(block) {}

  std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    // Compared in 64 bits before the cast below, and it keeps subspan within its range. With a
    // 10-byte block, offset 8 and a 4-byte buffer copy 2 bytes, while offset 10 yields 0.
    if (offset >= lock_.bytes().size()) return 0;
    const std::span<const uint8_t> rest = lock_.bytes().subspan(static_cast<size_t>(offset));
    const size_t count = std::min(rest.size(), buffer.size());
    std::ranges::copy(rest.first(count), buffer.begin());
    return count;
  }

  std::optional<uint64_t> Size() override { return lock_.bytes().size(); }

 private:
  ScopedGlobalLock lock_;
};

class StorageSource final : public ByteSource {
 public:
  explicit StorageSource(ComPtr<IStream> stream) : stream_(std::move(stream)) {}

  std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    ULONG count = 0;
    if (FAILED(stream_->Seek(position, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream_->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &count))) {
      return std::nullopt;
    }
    return count;
  }

  std::optional<uint64_t> Size() override {
    STATSTG status{};
    // Without the name there is no string that would have to be freed afterwards.
    if (FAILED(stream_->Stat(&status, STATFLAG_NONAME))) return std::nullopt;
    return status.cbSize.QuadPart;
  }

 private:
  ComPtr<IStream> stream_;
};

// With its terminator; just that when the text cannot be converted.
std::vector<WCHAR> Widen(const std::string& text) {
  // The length -1 makes the count include the terminator, so "ab" gives 3. A failure gives 0; the
  // buffer then still gets one zeroed element, and the second call writes nothing into it.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::vector<WCHAR> wide(std::max(length, 1));
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
  return wide;
}

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path) {
  // CreateFileA reports failure as INVALID_HANDLE_VALUE, not as null, which the test of `file`
  // below would take for an open file.
  UniqueFile file(NullIfInvalid(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  return file ? std::make_unique<FileSource>(std::move(file)) : nullptr;
}

std::unique_ptr<ByteSource> OpenMemorySource(HGLOBAL block) { return std::make_unique<MemorySource>(block); }

RootStorage::RootStorage() = default;
RootStorage::~RootStorage() = default;

// A file of another kind gives S_FALSE, which SUCCEEDED would accept, hence the comparison with
// S_OK.
bool RootStorage::IsCompoundFile(const std::string& path) { return StgIsStorageFile(Widen(path).data()) == S_OK; }

HRESULT RootStorage::Open(const std::string& path) {
  Release();
  // The source lives only as long as this statement, so its handle is closed again before
  // StgOpenStorage asks for exclusive access.
  if (const auto file = OpenFileSource(path); file && !IsSafeCompoundFile(*file)) return STG_E_DOCFILECORRUPT;
  const std::vector<WCHAR> name = Widen(path);
  IStorage* storage = nullptr;
  const auto open = [&](DWORD access) {
    return StgOpenStorage(name.data(), nullptr, access | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage);
  };
  HRESULT result = open(STGM_READWRITE);
  if (FAILED(result)) result = open(STGM_READ);
  if (SUCCEEDED(result)) storage_.reset(storage);
  return result;
}

HRESULT RootStorage::CreateTemporary() {
  Release();
  constexpr DWORD kMode = STGM_DELETEONRELEASE | STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
  IStorage* storage = nullptr;
  const HRESULT result = StgCreateDocfile(nullptr, kMode, 0, &storage);
  if (SUCCEEDED(result)) storage_.reset(storage);
  return result;
}

void RootStorage::Release() { storage_.reset(); }

std::unique_ptr<ByteSource> RootStorage::OpenDocumentStream() const {
  IStream* stream = nullptr;
  // Structured storage opens a stream inside a storage only with exclusive sharing.
  if (!storage_ || FAILED(storage_->OpenStream(Widen("VezaviveDez").data(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                               0, &stream))) {
    return nullptr;
  }
  return std::make_unique<StorageSource>(ComPtr<IStream>(stream));
}

}  // namespace vrt
