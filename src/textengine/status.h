// How the calls of the text engine report their outcome.
#pragma once

#include <cstdint>
#include <utility>

namespace vrt {

enum class TlStatus : int16_t {
  Ok = 0,
  NothingDone = 1,    // a valid request that found nothing to do
  WalkStopped = 2,    // the word callback ended a word walk
  Refused = -1,       // a counter or the state of a link forbids it
  StreamFailed = -2,  // a short read or write, or a record that cannot stand there
  NoMemory = -3,      // more than a table can hold
  NotAnObject = -4,   // not an object of this context, or of the wrong kind
  BadLink = -5,       // objects are not linked as the call needs them; a bad record header
  NotFound = -6,
  BadArgument = -7,
  NoTextAtPoint = -8,
};

// A value, or the status that says why there is none.
template <class T>
struct TlResult {
  TlResult(TlStatus failure) : status(failure) {}
  TlResult(T result) : value(std::move(result)) {}

  bool ok() const { return status == TlStatus::Ok; }

  TlStatus status = TlStatus::Ok;
  T value{};
};

}  // namespace vrt
