#include "streams/inflater.h"

#include <cstring>

#include "base/memory_pool.h"

namespace vrt {
namespace {

// zlib asks for its state and its window, whose sizes no file can influence.
voidpf Allocate(voidpf, uInt items, uInt size) {
  const size_t bytes = size_t{items} * size;
  void* block = RenderMemAlloc(bytes);
  return block ? std::memset(block, 0, bytes) : nullptr;
}

void Free(voidpf, voidpf block) { RenderMemFree(block); }

}  // namespace

Inflater::Inflater() {
  stream_.zalloc = Allocate;
  stream_.zfree = Free;
  if (inflateInit(&stream_) != Z_OK) state_ = State::Failed;
}

Inflater::~Inflater() { End(); }

void Inflater::Inflate(std::span<const uint8_t>& input, std::span<uint8_t>& output) {
  stream_.next_in = const_cast<Bytef*>(input.data());
  stream_.avail_in = static_cast<uInt>(input.size());
  stream_.next_out = output.data();
  stream_.avail_out = static_cast<uInt>(output.size());
  const int result = inflate(&stream_, Z_NO_FLUSH);
  input = input.last(stream_.avail_in);
  output = output.last(stream_.avail_out);
  // A request for a preset dictionary is a failure too, though its code is positive.
  if (result != Z_OK) state_ = result == Z_STREAM_END ? State::Finished : State::Failed;
}

bool Inflater::Reset() {
  state_ = inflateReset(&stream_) == Z_OK ? State::Running : State::Failed;
  return state_ == State::Running;
}

bool Inflater::End() {
  state_ = State::Finished;
  return inflateEnd(&stream_) == Z_OK;
}

}  // namespace vrt
