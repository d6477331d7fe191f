/*
 * Answers look-ups of font aliases and size corrections from two settings sections, each held in
 * memory as a map from names to text. A section is read whole at its first look-up, and later
 * look-ups see that copy until ForgetFontSettings drops both. Corrections stay text in the map and
 * are parsed at each look-up.
 */
#include "text/fonts/font_settings.h"

#include <cstdlib>
#include <map>

#include "base/settings.h"

namespace vrt {
namespace {

// The values of one section by their names, read at the first look-up.
class SectionCache {
 public:
  explicit SectionCache(const char* section) : section_(section) {}

  std::optional<std::string> Find(std::string_view name) {
    // A section without values is kept as an empty map, so it is not read again either.
    if (!values_) values_ = Read();
    const auto found = values_->find(name);
    return found == values_->end() ? std::nullopt : std::optional(found->second);
  }
  void Forget() { values_.reset(); }

 private:
  using Values = std::map<std::string, std::string, std::less<>>;

  Values Read() const {
    Values values;
    for (const std::string& name : EnumSettingValues(section_)) {
      values[name] = ReadSettingString(section_, name.c_str());
    }
    return values;
  }

  const char* section_;
  std::optional<Values> values_;
};

SectionCache& FontAliasMap() {
  static SectionCache aliases("Vrt Font Aliases");
  return aliases;
}

SectionCache& FontAdjustTable() {
  static SectionCache adjustments("Vrt Font Adjust");
  return adjustments;
}

// "size" or "size,leading".
FontAdjustEntry ParseAdjustment(const std::string& text) {
  if (text.empty()) return {};
  const size_t comma = text.find(',');
  // "1.2,0.1" gives 1.2 and 0.1. Without a comma substr takes the whole text and the leading is 0.
  // atof turns text that is no number into 0.
  return {std::atof(text.substr(0, comma).c_str()), comma == std::string::npos ? 0 : std::atof(&text[comma + 1])};
}

}  // namespace

std::optional<std::string> LookupFontAlias(std::string_view face) { return FontAliasMap().Find(face); }

std::optional<FontAdjustEntry> FindFontAdjustEntry(std::string_view face, bool bold, bool italic) {
  const std::optional<std::string> text =
      FontAdjustTable().Find(std::string(face) + (bold ? " Bold" : "") + (italic ? " Italic" : ""));
  return text ? std::optional(ParseAdjustment(*text)) : std::nullopt;
}

void ForgetFontSettings() {
  FontAliasMap().Forget();
  FontAdjustTable().Forget();
}

}  // namespace vrt
