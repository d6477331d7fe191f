// The bytes of a legacy drawing, read through a buffer from a file or from a block of global memory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/handler_registry.h"
#include "streams/byte_source.h"

namespace vrt {

enum class SeekOrigin { Start, Current, End };

class ImportInput {
 public:
  static std::optional<ImportInput> OpenFile(const std::string& path);
  // The block stays with its owner, and says in its first nine bytes where its data lie. None when that is outside it.
  static std::optional<ImportInput> OpenMemory(HGLOBAL block);

  // Both report to the load progress hook how much they were asked for. A source that fails reads as if it had ended.
  std::optional<uint8_t> ReadInputByte();
  size_t ReadInputBytes(std::span<uint8_t> out);

  // From the end, the offset counts backward. A file can be left beyond its end, a memory block cannot.
  [[nodiscard]] bool SeekInput(uint64_t offset, SeekOrigin origin);
  uint64_t GetInputOffset() const { return buffer_offset_ + position_; }

  [[nodiscard]] bool Close() { return source_->Close(); }

 private:
  static constexpr size_t kBufferBytes = 32767;

  ImportInput(std::unique_ptr<ByteSource> source, uint64_t start, std::optional<uint64_t> size);

  // False at the end of the data.
  bool Refill();

  std::unique_ptr<ByteSource> source_;
  uint64_t start_;                 // of the data in the source
  std::optional<uint64_t> limit_;  // the size of a memory block's data
  void (*progress_hook_)(uint32_t) = GetHandler(LoadProgressHookId);

  std::vector<uint8_t> buffer_;
  uint64_t buffer_offset_ = 0;  // of its first byte in the data
  size_t position_ = 0;
};

}  // namespace vrt
