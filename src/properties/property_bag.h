// The numbered and named values that every symbol, page, layer and document record carries beside its fields.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "properties/property_names.h"

namespace vrt {

// A new bag is visible and holds nothing else. Most stay so, and allocate nothing.
class PropertyBag {
 public:
  PropertyBag() = default;
  PropertyBag(const PropertyBag& other);
  PropertyBag& operator=(const PropertyBag& other);
  PropertyBag(PropertyBag&&) noexcept = default;
  PropertyBag& operator=(PropertyBag&&) noexcept = default;

  // PropertyId::Visible.
  bool visible() const { return visible_; }
  void set_visible(bool visible) { visible_ = visible; }

  // Numbers by id. Flag and Visible are always there and keep bit 0 only; other ids go to the two below.
  std::optional<uint16_t> GetPropertyValue(PropertyId id) const;
  void SetPropertyValue(PropertyId id, uint32_t value);

  // The low 16 bits of a number; nothing for a text.
  std::optional<uint16_t> GetPropertyNumber(PropertyKey key) const;
  void SetPropertyNumber(PropertyKey key, uint32_t value);

  // A number comes back as signed decimal text. Setting no text removes the entry. Neither sees the two flags.
  std::optional<std::string> GetPropertyText(PropertyKey key) const;
  void SetPropertyText(PropertyKey key, std::optional<std::string_view> text);

  std::optional<std::string> GetPropertyById(PropertyId id) const { return GetPropertyText(KeyOf(id)); }
  void SetPropertyMapValue(PropertyId id, std::optional<std::string_view> text) { SetPropertyText(KeyOf(id), text); }

  // Through the current name table; the setters fail when there is none.
  std::optional<std::string> GetPropertyByName(std::string_view name) const;
  bool SetPropertyByName(std::string_view name, std::optional<std::string_view> text);
  bool SetPropertyNumberByName(std::string_view name, uint32_t value);

 private:
  using Value = std::variant<int32_t, std::string>;
  using ValueMap = std::map<PropertyKey, Value>;

  const Value* Find(PropertyKey key) const;
  void Store(PropertyKey key, Value value);

  std::unique_ptr<ValueMap> values_;  // null while empty
  bool flag_ = false;
  bool visible_ = true;
};

}  // namespace vrt
