// zlib's decoder, working from the engine's memory pool.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>

#include "base/scope.h"

namespace vrt {

class Inflater : Pinned {
 public:
  enum class State { Running, Finished, Failed };

  // Starts out Failed when zlib cannot.
  Inflater();
  ~Inflater();

  State state() const { return state_; }
  // Decodes as much as it can, and takes what it used off the front of both spans. To need input and get none fails.
  void Inflate(std::span<const uint8_t>& input, std::span<uint8_t>& output);
  // Gets ready for another zlib stream.
  bool Reset();
  bool End();

 private:
  z_stream stream_{};
  State state_ = State::Running;
};

}  // namespace vrt
