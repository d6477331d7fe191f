/*
 * Keeps shared objects by id while a document is read, so that later records can refer back to
 * them by the negated id. Enter opens a level, Set ties ids to it, and Leave settles those ids and
 * adds the level's size to the one around it, so each successful Enter needs one Leave. Get
 * charges a finished object against the depth limit and the repeat budget.
 */
#include "streams/object_table.h"

#include <algorithm>

namespace vrt {

bool ObjectTable::Enter() {
  if (std::ssize(levels_) >= kMaxNestingDepth) limit_passed_ = true;
  if (limit_passed_) return false;
  levels_.push_back({.extent = {}, .first_open_id = open_ids_.size()});
  return true;
}

void ObjectTable::Leave(bool succeeded) {
  const Level level = levels_.back();
  for (; open_ids_.size() > level.first_open_id; open_ids_.pop_back()) {
    const auto found = entries_.find(open_ids_.back());
    // An object further in may have taken the id over.
    if (found == entries_.end() || found->second.open_level != levels_.size()) continue;
    found->second.extent = level.extent;
    found->second.open_level = 0;
    if (!succeeded) entries_.erase(found);
  }
  levels_.pop_back();
  if (succeeded) AddToOpenLevel(level.extent);
}

void ObjectTable::Set(int32_t id, CSharedObject* object) {
  if (id <= 0) return;
  if (!levels_.empty()) open_ids_.push_back(id);
  entries_[id] = {.object = object, .extent = {}, .open_level = levels_.size()};
  last_id_ = std::max(last_id_, id);
}

CSharedObject* ObjectTable::Get(int32_t reference, Use use) {
  // INT32_MIN has no positive counterpart, so negating it below would overflow; -5 looks up id 5.
  if (reference >= 0 || reference == INT32_MIN) return nullptr;
  const auto found = entries_.find(-reference);
  if (found == entries_.end()) return nullptr;
  const Entry& entry = found->second;
  if (entry.open_level != 0) return use == Use::Link ? entry.object.get() : nullptr;

  // A link keeps its object alive, so freeing recurses through it, but the object is not drawn a second time.
  const Extent part{.depth = entry.extent.depth, .objects = use == Use::Link ? 0 : entry.extent.objects};
  return AddRepeat(part) ? entry.object.get() : nullptr;
}

bool ObjectTable::AddRepeat(const Extent& part) {
  // With 250 levels open, a part of depth 6 still fits and one of depth 7 does not. A refused part
  // is not charged.
  if (std::ssize(levels_) + part.depth > kMaxNestingDepth || part.objects > repeats_left_) limit_passed_ = true;
  if (limit_passed_) return false;
  repeats_left_ -= part.objects;
  AddToOpenLevel(part);
  return true;
}

int32_t ObjectTable::Add(CSharedObject* object) {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (entry->second.object == object) return -entry->first;
  }
  if (last_id_ == INT32_MAX) return 0;
  Set(last_id_ + 1, object);
  return last_id_;
}

// Open levels, the repeat budget and a passed limit outlast this.
void ObjectTable::Reset() {
  entries_.clear();
  last_id_ = 0;
}

void ObjectTable::AddToOpenLevel(const Extent& part) {
  if (levels_.empty()) return;
  Extent& whole = levels_.back().extent;
  // Parts of depth 1 and 3 make their holder 4 deep.
  whole.depth = std::max(whole.depth, part.depth + 1);
  whole.objects += part.objects;
}

}  // namespace vrt
