// Where the bytes of a document in the compressed form come from: a plain file, memory, or a compound file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/handles.h"

struct IStorage;

namespace vrt {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The number of bytes read, short only at the end; nothing after an error.
  virtual std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;
  virtual std::optional<uint64_t> Size() = 0;
  // Lets go of the source ahead of its destruction, to learn how that went.
  virtual bool Close() { return true; }
};

// Null when the file does not open; GetLastError then says why.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);
// The block stays with its owner and must outlive the source. No block reads as an empty one.
std::unique_ptr<ByteSource> OpenMemorySource(HGLOBAL block);

// The root storage of a compound file, which a document keeps open for as long as it lives.
class RootStorage {
 public:
  RootStorage();
  ~RootStorage();

  static bool IsCompoundFile(const std::string& path);

  // Transacted and exclusive; read-only when the file cannot be written. Refuses a file whose tables loop.
  HRESULT Open(const std::string& path);
  // An empty storage without a name, which is deleted when it is released.
  HRESULT CreateTemporary();
  void Release();
  bool is_open() const { return storage_ != nullptr; }

  // The stream that holds the drawing; null when there is none.
  std::unique_ptr<ByteSource> OpenDocumentStream() const;

 private:
  ComPtr<IStorage> storage_;
};

}  // namespace vrt
