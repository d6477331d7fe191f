/*
 * Turns property names into 64-bit keys through whichever table is current, and draws each new key
 * from one counter that all tables share.
 */
#include "properties/property_names.h"

namespace vrt {
namespace {

PropertyNameTable* current_table = nullptr;
// Raised before use, so the first new name gets 0x10000, just past the 16-bit IDs. As it lies
// outside the tables, two drawings never hand out the same key.
uint64_t last_key = UINT16_MAX;

}  // namespace

PropertyNameTable::~PropertyNameTable() {
  if (current_table == this) current_table = nullptr;
}

std::optional<PropertyKey> PropertyNameTable::Find(std::string_view name) const {
  const auto found = keys_.find(name);
  return found == keys_.end() ? std::nullopt : std::optional(found->second);
}

PropertyKey PropertyNameTable::FindOrAdd(std::string_view name) {
  if (const std::optional<PropertyKey> key = Find(name)) return *key;
  return keys_.emplace(name, PropertyKey{++last_key}).first->second;
}

PropertyNameTable* CurrentPropertyNameTable() { return current_table; }

void SetCurrentPropertyNameTable(PropertyNameTable* table) { current_table = table; }

std::optional<PropertyKey> FindPropertyName(std::string_view name, bool create) {
  if (!current_table) return std::nullopt;
  return create ? current_table->FindOrAdd(name) : current_table->Find(name);
}

}  // namespace vrt
