// What went wrong, or was passed over, while a document was read.
#pragma once

#include <cstdint>

#include "base/handler_registry.h"

namespace vrt {

// The high 16 bits are the StreamSeverity, the low 16 bits the reason.
enum class StreamStatus : uint32_t {
  Ok = 0,
  NotCompressedForm = 0x10003,
  HandedToImporter = 0x10004,
  SymbolDropped = 0x10006,
  DataSkipped = 0x10007,
  UnexpectedMinorVersion = 0x10008,
  EmbeddedObjectLost = 0x10009,
  BadRecordFrame = 0x20003,
  UnknownBlockKind = 0x20004,
  WriteFailed = 0x20005,
  ReadFailed = 0x20006,
  OutOfMemory = 0x20007,  // also stands for an object that could not be made
  StorageCloseFailed = 0x2000a,
  NewerMajorVersion = 0x7FFF0007,
};

enum class StreamSeverity : uint32_t {
  None = 0,
  Information = 0x10000,
  Error = 0x20000,
  Fatal = 0x7FFF0000,
};

// Told of each rise in a stream's status.
inline constexpr HandlerId<void(StreamStatus status)> StreamStatusHookId{0x130005};

// The StreamSeverity half of a StreamStatus.
inline constexpr uint32_t kSeverityMask = 0xFFFF0000;

constexpr StreamSeverity SeverityOf(StreamStatus status) {
  return static_cast<StreamSeverity>(static_cast<uint32_t>(status) & kSeverityMask);
}

}  // namespace vrt
