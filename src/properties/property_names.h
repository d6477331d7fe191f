// The keys of properties: fixed numbers, and names that each drawing turns into keys of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/scope.h"

namespace vrt {

// A file or a host may use any other 16-bit value too.
enum class PropertyId : uint16_t {
  Flag = 1,     // as a number, one bit
  Visible = 2,  // as a number, one bit
  Name = 5,
  LayerValue = 13,
  LegacyText = 112,
  DrawingKind = 113,
  DeviceHint1 = 119,
  StreamVersion = 133,
  DeviceHint2 = 136,
  DeviceHint3 = 137,
  FirstLegacyValue = 201,
  LastLegacyValue = 210,
};

// A symbol's numeric ID, as decimal text.
inline constexpr std::string_view kSymbolIdProperty = "symbol_id";

// A PropertyId, or above 0xFFFF the key of one name in one table. The latter are never reused, so a bag that outlives
// its drawing cannot answer for another name.
enum class PropertyKey : uint64_t {};

constexpr PropertyKey KeyOf(PropertyId id) { return static_cast<PropertyKey>(id); }

// The property names of one drawing; case matters.
class PropertyNameTable : Pinned {
 public:
  PropertyNameTable() = default;
  // Leaves no table current if this one was.
  ~PropertyNameTable();

  std::optional<PropertyKey> Find(std::string_view name) const;
  PropertyKey FindOrAdd(std::string_view name);

 private:
  std::map<std::string, PropertyKey, std::less<>> keys_;
};

// The table that all named operations use, process-wide and without a lock; may be null.
PropertyNameTable* CurrentPropertyNameTable();
void SetCurrentPropertyNameTable(PropertyNameTable* table);

// The key of `name` in the current table; nothing without a table, or for a new name unless `create` is set.
std::optional<PropertyKey> FindPropertyName(std::string_view name, bool create);

}  // namespace vrt
