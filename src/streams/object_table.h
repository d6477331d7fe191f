// The objects that later records of a document may refer back to, and the limits on how they nest.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/shared_object.h"

namespace vrt {

// Objects inside objects, counting those reached through back-references. Reading, drawing and freeing recurse this
// deep, and must do so on a 1 MB stack.
inline constexpr int kMaxNestingDepth = 256;

// Back-references let a few bytes stand for exponentially many objects, each of which is drawn. A document may repeat
// this many objects, plus so many for each byte of its file.
inline constexpr uint64_t kMaxRepeatedObjects = 250'000;
inline constexpr uint64_t kRepeatedObjectsPerByte = 64;

// Readers use it through CRecordStream, which documents the rules.
class ObjectTable {
 public:
  enum class Use {
    Contain,  // the object becomes a part of the one being read
    Link,     // it is only pointed at, and may itself still be being read
  };

  // Opens the level of one object; false beyond the nesting limit.
  [[nodiscard]] bool Enter();
  // Closes it: the objects entered at this level are finished, or taken out again.
  void Leave(bool succeeded);

  void Set(int32_t id, CSharedObject* object);
  // Null when the id is unknown, or when the use would pass a limit.
  CSharedObject* Get(int32_t reference, Use use);
  int32_t Add(CSharedObject* object);
  void Reset();

  uint64_t CountOpenObjects() const { return levels_.empty() ? 0 : levels_.back().extent.objects; }
  // Adds `count` repeats to the object being read; false when that passes the limit.
  [[nodiscard]] bool Repeat(uint64_t count) { return AddRepeat({.depth = 0, .objects = count}); }

  int32_t last_id() const { return last_id_; }
  void CreditFileBytes(uint64_t count) { repeats_left_ += count * kRepeatedObjectsPerByte; }
  // Stays set: a document that passed a limit is refused as a whole.
  bool limit_passed() const { return limit_passed_; }

 private:
  // The size of an object with all that it holds.
  struct Extent {
    int depth = 1;
    uint64_t objects = 1;
  };
  struct Entry {
    RefPtr<CSharedObject> object;
    Extent extent;
    size_t open_level = 0;  // counted from 1 while the object is being read
  };
  struct Level {
    Extent extent;
    size_t first_open_id = 0;
  };

  bool AddRepeat(const Extent& part);
  void AddToOpenLevel(const Extent& part);

  std::map<int32_t, Entry> entries_;
  std::vector<Level> levels_;
  std::vector<int32_t> open_ids_;
  int32_t last_id_ = 1;
  uint64_t repeats_left_ = kMaxRepeatedObjects;
  bool limit_passed_ = false;
};

}  // namespace vrt
