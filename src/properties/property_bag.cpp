/*
 * Keeps two flags as plain members and everything else in a map that exists only while it has
 * entries. Access by id handles the flags itself and passes other ids on by key; access by name
 * first turns the name into a key. All reads of the map go through Find, and all insertions
 * through Store.
 */
#include "properties/property_bag.h"

#include <utility>

namespace vrt {

PropertyBag::PropertyBag(const PropertyBag& other)
    : values_(other.values_ ? std::make_unique<ValueMap>(*other.values_) : nullptr),
      flag_(other.flag_),
      visible_(other.visible_) {}

// The copy is complete before anything here changes, so a failed allocation leaves this bag as it
// was, and self-assignment works.
PropertyBag& PropertyBag::operator=(const PropertyBag& other) { return *this = PropertyBag(other); }

std::optional<uint16_t> PropertyBag::GetPropertyValue(PropertyId id) const {
  switch (id) {
    case PropertyId::Flag: return flag_;
    case PropertyId::Visible: return visible_;
    default: return GetPropertyNumber(KeyOf(id));
  }
}

void PropertyBag::SetPropertyValue(PropertyId id, uint32_t value) {
  switch (id) {
    case PropertyId::Flag: flag_ = value & 1; break;
    case PropertyId::Visible: visible_ = value & 1; break;
    default: SetPropertyNumber(KeyOf(id), value); break;
  }
}

std::optional<uint16_t> PropertyBag::GetPropertyNumber(PropertyKey key) const {
  // std::get_if accepts the null that Find returns for an absent key, so absent and text values
  // end alike.
  const int32_t* number = std::get_if<int32_t>(Find(key));
  // A stored 70000 comes back as 4464.
  return number ? std::optional(static_cast<uint16_t>(*number)) : std::nullopt;
}

// The value is kept as signed: 0xFFFFFFFF reads as "-1" through GetPropertyText and as 65535
// through GetPropertyNumber.
void PropertyBag::SetPropertyNumber(PropertyKey key, uint32_t value) { Store(key, static_cast<int32_t>(value)); }

std::optional<std::string> PropertyBag::GetPropertyText(PropertyKey key) const {
  const Value* value = Find(key);
  if (!value) return std::nullopt;
  const int32_t* number = std::get_if<int32_t>(value);
  return number ? std::to_string(*number) : std::get<std::string>(*value);
}

void PropertyBag::SetPropertyText(PropertyKey key, std::optional<std::string_view> text) {
  if (text) {
    // An empty text is still a value and gets an entry; only nullopt removes one.
    Store(key, std::string(*text));
  } else if (values_) {
    values_->erase(key);
    // Keeps the rule that the map is null while empty.
    if (values_->empty()) values_.reset();
  }
}

std::optional<std::string> PropertyBag::GetPropertyByName(std::string_view name) const {
  const std::optional<PropertyKey> key = FindPropertyName(name, /*create=*/false);
  return key ? GetPropertyText(*key) : std::nullopt;
}

bool PropertyBag::SetPropertyByName(std::string_view name, std::optional<std::string_view> text) {
  const std::optional<PropertyKey> key = FindPropertyName(name, /*create=*/true);
  if (key) SetPropertyText(*key, text);
  // Tells whether the name has a key, not whether the bag changed: removing an absent entry also
  // returns true.
  return key.has_value();
}

bool PropertyBag::SetPropertyNumberByName(std::string_view name, uint32_t value) {
  const std::optional<PropertyKey> key = FindPropertyName(name, /*create=*/true);
  if (key) SetPropertyNumber(*key, value);
  return key.has_value();
}

// The pointer leads into the map and is good until that entry is erased or overwritten, or the map
// goes away.
const PropertyBag::Value* PropertyBag::Find(PropertyKey key) const {
  if (!values_) return nullptr;
  const auto found = values_->find(key);
  return found == values_->end() ? nullptr : &found->second;
}

void PropertyBag::Store(PropertyKey key, Value value) {
  if (!values_) values_ = std::make_unique<ValueMap>();
  // Replaces the kind as well as the value, so a text can take the place of a number.
  values_->insert_or_assign(key, std::move(value));
}

}  // namespace vrt
