/*
 * Slots are numbered by order of creation, and a deleted one is refilled before the table grows,
 * so that later records find their objects by number.
 */
#include "import/metafile_objects.h"

namespace vrt {
namespace {

constexpr uint16_t kFirstVersionToReuseSlots = 0x0300;

}  // namespace

MetafileObjectTable::MetafileObjectTable(uint16_t version, size_t capacity)
    : prefers_creation_order_(version < kFirstVersionToReuseSlots), capacity_(capacity) {}

void MetafileObjectTable::Create(const MetafileObject& object) {
  if (vacated_.empty()) {
    if (slots_.size() < capacity_) slots_.push_back(object);
    return;
  }
  const size_t count = slots_.size() - vacated_.size();
  // With four slots, of which 1 and 2 are vacated, two are live: an old version takes slot 2,
  // others slot 1.
  const size_t slot = prefers_creation_order_ && vacated_.contains(count) ? count : *vacated_.begin();
  vacated_.erase(slot);
  slots_[slot] = object;
}

void MetafileObjectTable::Delete(size_t slot) {
  if (slot < slots_.size()) vacated_.insert(slot);
}

const MetafileObject* MetafileObjectTable::Find(size_t slot) const {
  // The pointer holds only until the next Create, which may move or overwrite the slots.
  return slot < slots_.size() && !vacated_.contains(slot) ? &slots_[slot] : nullptr;
}

}  // namespace vrt
