// What paragraphs, lines and text frames share: kind, flags, the links of their chain, and the store that owns them.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>

#include "base/flags.h"

namespace vrt {

enum class TlObjectKind : int16_t { None = 0, Line = 1, Paragraph = 2, TextFrame = 3 };

enum class TlObjectFlag : uint32_t {
  WidthsPending = 1,  // paragraph: its characters are not measured yet
  Changed = 2,        // paragraph: must be flowed again
  NeedsLayout = 16,
  NeedsAlignment = 32,
  NeedsRedraw = 64,
  BeingFilled = 0x100,
  KeepWithPrevious = 0x20000,
  LinksResolved = 0x40000,
};
void EnableFlags(TlObjectFlag);
using TlObjectFlags = Flags<TlObjectFlag>;

struct TlObjectHeader {
  explicit TlObjectHeader(TlObjectKind object_kind) : kind(object_kind) {}

  TlObjectKind kind;
  uint16_t object_index = 0;  // its number in a record stream; 0 for none
  TlObjectFlags flags;
};

// An object that is chained to others of its type. The links own nothing.
template <class T, TlObjectKind Kind>
struct TlObject : TlObjectHeader {
  TlObject() : TlObjectHeader(Kind) {}

  T* next = nullptr;
  T* previous = nullptr;
};

template <class T>
T* TlGetChainHead(T* object) {
  while (object && object->previous) object = object->previous;
  return object;
}

template <class T>
T* TlGetChainTail(T* object) {
  while (object && object->next) object = object->next;
  return object;
}

// Puts the unlinked `object` in front of `successor`.
template <class T>
void TlLinkBefore(T& object, T& successor) {
  object.previous = successor.previous;
  object.next = &successor;
  if (object.previous) object.previous->next = &object;
  successor.previous = &object;
}

// Puts the whole chain that `chain` heads between `object` and its successor.
template <class T>
void TlLinkChainAfter(T& object, T& chain) {
  T* tail = TlGetChainTail(&chain);
  tail->next = object.next;
  if (tail->next) tail->next->previous = tail;
  object.next = &chain;
  chain.previous = &object;
}

// Makes `object` the head of a chain of its own, with all that follows it.
template <class T>
void TlCutChainBefore(T& object) {
  if (object.previous) object.previous->next = nullptr;
  object.previous = nullptr;
}

template <class T>
void TlUnlinkObject(T& object) {
  if (object.previous) object.previous->next = object.next;
  if (object.next) object.next->previous = object.previous;
  object.next = object.previous = nullptr;
}

// Owns objects at fixed addresses and lists them newest first. Any pointer, even a stale one, can be tested.
template <class T>
class TlObjectStore {
 public:
  T& Add() {
    std::list<T> added(1);
    places_.emplace(&added.front(), added.begin());
    objects_.splice(objects_.begin(), added);
    return objects_.front();
  }

  // Destroys the object; false when it is not in this store.
  bool Remove(const T& object) {
    const auto place = places_.find(&object);
    if (place == places_.end()) return false;
    objects_.erase(place->second);
    places_.erase(place);
    return true;
  }

  bool Contains(const T* object) const { return places_.contains(object); }
  size_t size() const { return objects_.size(); }
  auto begin() { return objects_.begin(); }
  auto end() { return objects_.end(); }

 private:
  std::list<T> objects_;
  std::unordered_map<const T*, typename std::list<T>::iterator> places_;
};

}  // namespace vrt
