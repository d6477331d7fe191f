// The object table of a metafile that is being converted. It holds descriptions, and no objects of GDI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <variant>
#include <vector>

#include "platform/windows.h"
#include "styles/fills/bitmap_fill.h"

namespace vrt {

struct MetafilePatternBrush {
  std::shared_ptr<const CBitmapFill> fill;  // null for a pattern that the conversion cannot show
};

// Palettes and regions take a slot, but describe nothing.
using MetafileObject = std::variant<std::monostate, LOGPEN, LOGBRUSH, LOGFONTA, MetafilePatternBrush>;

class MetafileObjectTable {
 public:
  // Both numbers are from the metafile's header.
  MetafileObjectTable(uint16_t version, size_t capacity);

  // Does nothing when the table is full.
  void Create(const MetafileObject& object);
  void Delete(size_t slot);
  // Null for a slot that is empty or does not exist.
  const MetafileObject* Find(size_t slot) const;

 private:
  bool prefers_creation_order_;
  size_t capacity_;
  std::vector<MetafileObject> slots_;  // as far as they were ever used
  std::set<size_t> vacated_;
};

}  // namespace vrt
