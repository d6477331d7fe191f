// Keeps the GDI pens, brushes and fonts that a DC has used lately, so that each is made only once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/scope.h"
#include "platform/handles.h"

namespace vrt {

// Guards every object cache and the cache of dither patterns.
CriticalSection& GdiObjectCacheLock();

uint32_t HashBytes(std::span<const uint8_t> bytes);

// Whether two descriptions give the same object. What follows the NUL of a face name does not count.
bool IsSameKey(const LOGPEN& a, const LOGPEN& b);
bool IsSameKey(const LOGBRUSH& a, const LOGBRUSH& b);
bool IsSameKey(const LOGFONTA& a, const LOGFONTA& b);

// `Key` is LOGPEN, LOGBRUSH or LOGFONTA. Two kinds of brush are special: a BS_SOLID one whose lbHatch is not 0 is
// dithered, and the global block of a BS_DIBPATTERN one passes to the cache, even when no brush can be made.
template <class Key>
class CGdiObjectCache : Pinned {
 public:
  // Dithered brushes are made for `dc`.
  CGdiObjectCache(HDC dc, size_t limit) : dc_(dc), limit_(limit) {}
  ~CGdiObjectCache() { FlushGdiObjectCache(); }

  bool empty() const { return entries_.empty(); }

  // The object, which now counts as the most recently used; null when the cache does not hold it.
  HGDIOBJ FindCachedGdiObject(const Key& key);
  // The same, but a missing object is made, if need be in place of the least recently used one that can be deleted.
  HGDIOBJ GetCachedGdiObject(const Key& key);
  // False when some object could not be deleted; it stays in the cache.
  bool FlushGdiObjectCache();

 private:
  struct Entry {
    uint32_t hash;
    Key key;
    HGDIOBJ object;
    uint64_t last_use;
  };

  HGDIOBJ Find(const Key& key, uint32_t hash);
  void EvictDownTo(size_t count);

  HDC dc_;
  size_t limit_;
  std::vector<Entry> entries_;
  uint64_t uses_ = 0;
};

}  // namespace vrt
