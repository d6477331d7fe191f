/*
 * Serves reads and seeks from one buffer that is refilled from the source when it runs out. The
 * buffer's offset plus the position in it is the current offset throughout, counted from where the
 * data start. Files and memory blocks differ only in that start and in the limit, which a file
 * does not have.
 */
#include "import/import_input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "import/field_reader.h"

namespace vrt {

ImportInput::ImportInput(std::unique_ptr<ByteSource> source, uint64_t start, std::optional<uint64_t> size)
    : source_(std::move(source)), start_(start), limit_(size) {}

std::optional<ImportInput> ImportInput::OpenFile(const std::string& path) {
  auto source = OpenFileSource(path);
  if (!source) return std::nullopt;
  return ImportInput(std::move(source), 0, std::nullopt);
}

std::optional<ImportInput> ImportInput::OpenMemory(HGLOBAL block) {
  auto source = OpenMemorySource(block);
  std::array<uint8_t, 9> head;
  if (source->ReadAt(0, head) != head.size()) return std::nullopt;
  const FieldReader fields(head);
  const uint64_t size = fields.U32(1);
  // Two lengths in the head put the data further on: 10 and 20 give 9 + 10 + 20 = 39.
  const uint64_t start = head.size() + fields.U16(5) + fields.U16(7);
  if (start + size > source->Size()) return std::nullopt;
  return ImportInput(std::move(source), start, size);
}

bool ImportInput::Refill() {
  // Must come first, as the offset is worked out from the position that the next line resets.
  buffer_offset_ = GetInputOffset();
  position_ = 0;
  // The subtraction cannot wrap, since neither reads nor seeks go beyond the limit. At the limit
  // the buffer becomes empty, which means the end.
  buffer_.resize(limit_ ? static_cast<size_t>(std::min<uint64_t>(kBufferBytes, *limit_ - buffer_offset_))
                        : kBufferBytes);
  buffer_.resize(source_->ReadAt(start_ + buffer_offset_, buffer_).value_or(0));
  return !buffer_.empty();
}

std::optional<uint8_t> ImportInput::ReadInputByte() {
  if (progress_hook_) progress_hook_(1);
  if (position_ == buffer_.size() && !Refill()) return std::nullopt;
  return buffer_[position_++];
}

size_t ImportInput::ReadInputBytes(std::span<uint8_t> out) {
  if (progress_hook_) progress_hook_(static_cast<uint32_t>(out.size()));
  size_t done = 0;
  while (done < out.size() && (position_ < buffer_.size() || Refill())) {
    const size_t count = std::min(buffer_.size() - position_, out.size() - done);
    std::copy_n(buffer_.data() + position_, count, out.data() + done);
    position_ += count;
    done += count;
  }
  return done;
}

bool ImportInput::SeekInput(uint64_t offset, SeekOrigin origin) {
  uint64_t target = offset;
  if (origin == SeekOrigin::Current) target += GetInputOffset();
  if (origin == SeekOrigin::End) {
    const std::optional<uint64_t> size = limit_ ? limit_ : source_->Size();
    // Refusing larger offsets keeps the subtraction below from wrapping.
    if (!size || offset > *size) return false;
    target = *size - offset;
  }
  if (limit_ && target > *limit_) return false;

  // With 500 bytes buffered from 1000 on, target 1500 just moves the position and 1501 empties the
  // buffer, so that the next read refills it.
  if (target < buffer_offset_ || target - buffer_offset_ > buffer_.size()) {
    buffer_.clear();
    buffer_offset_ = target;
  }
  position_ = static_cast<size_t>(target - buffer_offset_);
  return true;
}

}  // namespace vrt
