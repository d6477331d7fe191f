// What the stream tests share: data that exercise every encoder, and hooks that record their calls.
#pragma once

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

#include "base/handler_registry.h"
#include "support/test_streams.h"

namespace vrt::test {

// Noise, runs (also of the run marker 0xFE) and repeated phrases.
inline Bytes MixedPayload(size_t size) {
  std::mt19937 random(7);
  Bytes payload;
  while (payload.size() < size) {
    for (uint32_t count = random() % 400; count > 0; --count) payload.U8(random());
    payload.Fill(random() % 300, random() % 2 ? 0xFE : 0x41);
    for (uint32_t count = random() % 20; count > 0; --count) payload.Raw("abcab");
  }
  return payload.First(size);
}

// Reads up to the first failure.
inline ByteVector ReadAll(CRecordStream& stream) {
  ByteVector bytes;
  for (uint8_t byte = 0; stream.Read(byte);) bytes.push_back(byte);
  return bytes;
}

// Reads `size` bytes in pieces of growing length, which fall across every buffer boundary.
inline ByteVector ReadInPieces(CRecordStream& stream, size_t size) {
  ByteVector bytes(size);
  for (size_t at = 0, piece = 1; at < size; at += piece, piece += piece / 2 + 1) {
    if (!stream.ReadBytes(std::span(bytes).subspan(at, std::min(piece, size - at)))) return {};
  }
  return bytes;
}

// Runs `check` on every truncation of `file`, and on copies with one byte changed.
inline void ForEachDamage(const ByteVector& file, const std::function<void(const ByteVector&)>& check) {
  for (size_t at = 0; at < file.size(); ++at) {
    check(Bytes(file).First(at).data());
    for (const uint8_t change : {0x01, 0x80, 0xFF}) {
      ByteVector damaged = file;
      damaged[at] ^= change;
      check(damaged);
    }
  }
}

// Streams made while it lives report to it.
class HookLog {
 public:
  HookLog() { current_ = this; }

  uint32_t total_progress() const { return std::accumulate(progress.begin(), progress.end(), 0u); }

  std::vector<uint32_t> progress;
  std::vector<StreamStatus> statuses;
  int queries = 0;
  int cancel_at_query = 0;  // counted from 1

 private:
  static inline HookLog* current_ = nullptr;

  ScopedHandler<void(uint32_t)> on_progress_{LoadProgressHookId,
                                             [](uint32_t bytes) { current_->progress.push_back(bytes); }};
  ScopedHandler<bool()> on_query_{LoadCancelQueryHookId,
                                  [] { return ++current_->queries == current_->cancel_at_query; }};
  ScopedHandler<void(StreamStatus)> on_status_{StreamStatusHookId,
                                               [](StreamStatus status) { current_->statuses.push_back(status); }};
};

}  // namespace vrt::test
