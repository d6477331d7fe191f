/*
 * Finds GDI objects by the fields of their descriptions, makes the missing ones and deletes the
 * least recently used to stay within a limit. A lookup compares a hash first and then the fields,
 * and stamps a hit with a running counter that eviction sorts by. Overloads of Create, Delete and
 * Discard hold what differs between pens, fonts and brushes. The methods that search or change the
 * entries rely on one process-wide lock, which making a dithered brush can take again on the same
 * thread.
 */
#include "render/dc/gdi_object_cache.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <tuple>

#include "render/dc/dither_brush.h"

namespace vrt {
namespace {

// The fields that tell one object from another.
auto FieldsOf(const LOGPEN& pen) { return std::tuple(pen.lopnStyle, pen.lopnWidth.x, pen.lopnWidth.y, pen.lopnColor); }

auto FieldsOf(const LOGBRUSH& brush) { return std::tuple(brush.lbStyle, brush.lbColor, brush.lbHatch); }

auto FieldsOf(const LOGFONTA& font) {
  // A name of 32 characters has no NUL; find then gives npos and the whole array counts.
  const std::string_view face(font.lfFaceName, LF_FACESIZE);
  return std::tuple(font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight, font.lfItalic,
                    font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision, font.lfClipPrecision,
                    font.lfQuality, font.lfPitchAndFamily, face.substr(0, face.find('\0')));
}

uint32_t HashField(std::integral auto value) { return static_cast<uint32_t>(value); }

uint32_t HashField(std::string_view text) {
  return HashBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

uint32_t HashKey(const auto& key) {
  // Equal fields cancel out under XOR, such as escapement and orientation both at 900, so equal
  // hashes do not prove equal keys and Find compares the fields too.
  return std::apply([](auto... fields) { return (HashField(fields) ^ ...); }, FieldsOf(key));
}

bool IsDithered(const LOGBRUSH& brush) { return brush.lbStyle == BS_SOLID && brush.lbHatch != 0; }

HGDIOBJ Create(HDC, const LOGPEN& pen) { return CreatePenIndirect(&pen); }

HGDIOBJ Create(HDC, const LOGFONTA& font) { return CreateFontIndirectA(&font); }

HGDIOBJ Create(HDC dc, const LOGBRUSH& brush) {
  return IsDithered(brush) ? CreateDitherBrush(dc, brush.lbColor) : CreateBrushIndirect(&brush);
}

bool Delete(const auto&, HGDIOBJ object) { return DeleteObject(object); }

bool Delete(const LOGBRUSH& brush, HGDIOBJ object) {
  if (!IsDithered(brush)) return DeleteObject(object);
  DeleteDitherBrush(static_cast<HBRUSH>(object));
  return true;
}

// Frees what a key owns.
void Discard(const auto&) {}

void Discard(const LOGBRUSH& brush) {
  // The lbHatch of such a brush is a global handle, freed only once its GDI brush is gone or could
  // not be made.
  if (brush.lbStyle == BS_DIBPATTERN) GlobalFree(reinterpret_cast<HGLOBAL>(brush.lbHatch));
}

}  // namespace

CriticalSection& GdiObjectCacheLock() {
  static CriticalSection lock;
  return lock;
}

uint32_t HashBytes(std::span<const uint8_t> bytes) {
  uint32_t hash = 0;
  // The sum wraps at 32 bits. The bytes 65 and 66 give 65 * 33 + 66 = 2211.
  for (const uint8_t byte : bytes) hash = hash * 33 + byte;
  return hash;
}

bool IsSameKey(const LOGPEN& a, const LOGPEN& b) { return FieldsOf(a) == FieldsOf(b); }

bool IsSameKey(const LOGBRUSH& a, const LOGBRUSH& b) { return FieldsOf(a) == FieldsOf(b); }

bool IsSameKey(const LOGFONTA& a, const LOGFONTA& b) { return FieldsOf(a) == FieldsOf(b); }

template <class Key>
HGDIOBJ CGdiObjectCache<Key>::FindCachedGdiObject(const Key& key) {
  const ScopedLock lock(GdiObjectCacheLock());
  return Find(key, HashKey(key));
}

template <class Key>
HGDIOBJ CGdiObjectCache<Key>::GetCachedGdiObject(const Key& key) {
  const ScopedLock lock(GdiObjectCacheLock());
  const uint32_t hash = HashKey(key);
  // A hit must not discard the key: an equal BS_DIBPATTERN key has the same handle, which the
  // stored entry still owns.
  if (const HGDIOBJ cached = Find(key, hash)) return cached;

  ScopeExit discard([&] { Discard(key); });
  // With the room reserved first, the insertion below needs no memory, so a new object cannot be
  // lost between its making and its storing.
  entries_.reserve(limit_);
  EvictDownTo(limit_ - 1);
  // When no entry could be deleted, the cache is still at its limit and the answer is null.
  const HGDIOBJ object = entries_.size() < limit_ ? Create(dc_, key) : nullptr;
  if (!object) return nullptr;
  entries_.insert(entries_.begin(), {hash, key, object, ++uses_});
  discard.Dismiss();
  return object;
}

template <class Key>
bool CGdiObjectCache<Key>::FlushGdiObjectCache() {
  const ScopedLock lock(GdiObjectCacheLock());
  EvictDownTo(0);
  return entries_.empty();
}

template <class Key>
HGDIOBJ CGdiObjectCache<Key>::Find(const Key& key, uint32_t hash) {
  const auto found = std::ranges::find_if(
      entries_, [&](const Entry& entry) { return entry.hash == hash && IsSameKey(entry.key, key); });
  if (found == entries_.end()) return nullptr;
  found->last_use = ++uses_;
  return found->object;
}

template <class Key>
void CGdiObjectCache<Key>::EvictDownTo(size_t count) {
  if (entries_.size() > count) std::ranges::sort(entries_, std::greater(), &Entry::last_use);
  // The sort puts the oldest at the end, and walking backwards keeps the remaining indexes valid
  // across an erase. An object that GDI refuses to delete is passed over for the next newer one:
  // with 20 entries and a count of 19, index 18 is tried if 19 is refused.
  for (size_t i = entries_.size(); i-- > 0 && entries_.size() > count;) {
    if (!Delete(entries_[i].key, entries_[i].object)) continue;
    Discard(entries_[i].key);
    entries_.erase(entries_.begin() + i);
  }
}

template class CGdiObjectCache<LOGPEN>;
template class CGdiObjectCache<LOGBRUSH>;
template class CGdiObjectCache<LOGFONTA>;

}  // namespace vrt
