// The exports that read and change a symbol's name, ID and named properties.
#include <limits>
#include <optional>
#include <string>

#include "api/open_drawings.h"
#include "base/number_text.h"

using namespace vrt;

namespace {

// The property that stands for the symbol's name.
constexpr char kNameProperty[] = "Name";

// Also makes the drawing's property names the current ones.
PropertyBag* PropertiesOf(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  OpenDrawing* open = FindOpenDrawing(drawing);
  if (!open || !symbol) return nullptr;
  open->document.MakeNameTableCurrent();
  return &SymbolOf(symbol)->properties();
}

std::optional<std::string> FindProperty(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name) {
  const PropertyBag* properties = PropertiesOf(drawing, symbol);
  if (!properties || !name) return std::nullopt;
  return lstrcmpiA(name, kNameProperty) == 0 ? properties->GetPropertyById(PropertyId::Name)
                                             : properties->GetPropertyByName(name);
}

}  // namespace

BOOL WINAPI GetProperty(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name, char* buffer, int size) {
  return Guarded([&] {
    if (!buffer) return false;
    const std::optional<std::string> value = FindProperty(drawing, symbol, name);
    CopyToHost(value.value_or(""), buffer, size);
    return value.has_value();
  });
}

int WINAPI GetPropertyLength(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name) {
  const auto value = Guarded([&] { return FindProperty(drawing, symbol, name); });
  return value ? static_cast<int>(value->size()) : kNoAnswer;
}

BOOL WINAPI SetProperty(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name, const char* value) {
  return Guarded([&] {
    PropertyBag* properties = PropertiesOf(drawing, symbol);
    if (!properties || !name) return false;
    const auto text = value ? std::optional<std::string_view>(value) : std::nullopt;
    if (std::string_view(name) != kNameProperty) return properties->SetPropertyByName(name, text);
    properties->SetPropertyMapValue(PropertyId::Name, text);
    return true;
  });
}

BOOL WINAPI GetSymbolName(HVRTDRAWING drawing, HVRTSYMBOL symbol, char* buffer, int size) {
  return GetProperty(drawing, symbol, kNameProperty, buffer, size);
}

int WINAPI GetSymbolNameLength(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  return GetPropertyLength(drawing, symbol, kNameProperty);
}

BOOL WINAPI SetSymbolName(HVRTDRAWING drawing, HVRTSYMBOL symbol, const char* name) {
  return SetProperty(drawing, symbol, kNameProperty, name);
}

BOOL WINAPI GetSymbolID(HVRTDRAWING drawing, HVRTSYMBOL symbol, int* id) {
  return Guarded([&] {
    if (!id) return false;
    *id = 0;
    const PropertyBag* properties = PropertiesOf(drawing, symbol);
    const auto text = properties ? properties->GetPropertyByName(kSymbolIdProperty) : std::nullopt;
    if (!text || text->empty()) return false;
    vrt::StrToInt(text->c_str(), id);
    return true;
  });
}

BOOL WINAPI SetSymbolID(HVRTDRAWING drawing, HVRTSYMBOL symbol, int id) {
  return Guarded([&] {
    PropertyBag* properties = PropertiesOf(drawing, symbol);
    if (!properties) return false;
    char text[std::numeric_limits<int32_t>::digits10 + 3];  // a sign, every digit and the NUL
    const int length = vrt::IntToStr(id, text, 0);
    return properties->SetPropertyByName(kSymbolIdProperty, std::string_view(text, length));
  });
}
