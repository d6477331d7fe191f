// The formatting of text: paragraph and character-position records, and the set that a character style is built from.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/flags.h"
#include "symbols/core/symbol.h"

namespace vrt {

// Files may hold any other value, which acts as Default.
enum class TextAlignment : int32_t {
  Centre = 0,
  Start = 1,
  End = 2,
  Justified = 3,
  EndVariant = 4,  // acts as End
  Default = 5,     // acts as Start
  FullyJustified = 6,
};

constexpr bool IsEndAligned(TextAlignment alignment) {
  return alignment == TextAlignment::End || alignment == TextAlignment::EndVariant;
}

// The character under which a paragraph record's symbol stands in the text.
enum class EmbeddedObjectCode : int32_t { None = 0, Inline = 14, Floating = 15 };

struct TabStop {
  bool operator==(const TabStop&) const = default;

  int32_t position = 0;  // from the paragraph's left edge
  int32_t kind = 0;      // a TlTabKind
  int32_t leader = ' ';
};

// Holds a symbol that nobody else does, or none: each copy of the holder has a symbol of its own.
class EmbeddedSymbol {
 public:
  EmbeddedSymbol() = default;
  // Keeps a copy of `symbol`.
  explicit EmbeddedSymbol(const CSymbol* symbol) : symbol_(symbol ? symbol->MakeCopy() : nullptr) {}
  EmbeddedSymbol(const EmbeddedSymbol& source) : EmbeddedSymbol(source.get()) {}
  EmbeddedSymbol(EmbeddedSymbol&&) = default;
  EmbeddedSymbol& operator=(const EmbeddedSymbol& source) { return *this = EmbeddedSymbol(source); }
  EmbeddedSymbol& operator=(EmbeddedSymbol&&) = default;

  CSymbol* get() const { return symbol_.get(); }
  CSymbol* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  RefPtr<CSymbol> symbol_;
};

// One symbol record: after kTagSymbolObject, and in the compressed form. Anything but a group leaves `target` alone.
[[nodiscard]] bool ReadTaggedEmbeddedSymbol(CRecordStream& stream, EmbeddedSymbol& target);
[[nodiscard]] bool ReadPositionalEmbeddedSymbol(CRecordStream& stream, EmbeddedSymbol& target);

// Lengths are in drawing units.
struct ParagraphRecord {
  // Compares indents, spacing and alignment only; tab stops compare as the vectors they are.
  bool IsEqual(const ParagraphRecord& other) const;

  // A failed read keeps what was read until then. The tagged form starts after kTagParagraphRecord.
  [[nodiscard]] bool ReadTagged(CRecordStream& stream);
  [[nodiscard]] bool ReadPositional(CRecordStream& stream);
  // Drawings are never saved.
  bool WriteTagged(CRecordStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

  int32_t embedded_value_a = 34;
  int32_t embedded_value_b = 0;  // the gap beside the embedded symbol
  EmbeddedObjectCode embedded_code = EmbeddedObjectCode::None;
  int32_t left_indent = 0;
  int32_t line_spacing = 0;  // from baseline to baseline; 0: the font's
  int32_t right_indent = 0;
  int32_t space_after = 0;
  int32_t space_before = 0;  // 0: the line spacing
  int32_t first_line_indent = 0;
  TextAlignment alignment = TextAlignment::Default;
  int32_t first_line_count = 0;  // how many lines take the first-line indent
  EmbeddedSymbol embedded_symbol;
  int32_t paragraph_value = 0;  // carried unchanged
  std::vector<TabStop> tab_stops;
};

enum class CharPositionFlag : uint8_t { Superscript = 1, Subscript = 2, SmallCapitals = 4 };
void EnableFlags(CharPositionFlag);
using CharPositionFlags = Flags<CharPositionFlag>;

struct CharPositionRecord {
  // A font counts by identity, so a record that has one equals only itself.
  bool IsEqual(const CharPositionRecord& other) const;
  void SetFont(const FontRecord* source) { font = source ? std::optional(*source) : std::nullopt; }

  // The tagged form starts after kTagCharPositionRecord.
  [[nodiscard]] bool ReadTagged(CRecordStream& stream);
  [[nodiscard]] bool ReadPositional(CRecordStream& stream);
  bool WriteTagged(CRecordStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

  CharPositionFlags flags;
  int32_t value_a = 0;  // both carried unchanged
  int32_t value_b = 0;
  int32_t space_width = 0;  // 0: the font's
  int32_t baseline_shift = 0;
  int32_t rise_kind = 0;
  std::optional<FontRecord> font;  // of an initial letter
};

// Borrowed attributes; any may be null.
struct TextAttributeSet {
  const FontRecord* font = nullptr;
  const ParagraphRecord* paragraph = nullptr;
  const CharPositionRecord* position = nullptr;
  const CFill* fill = nullptr;
  const CFill* background_fill = nullptr;
  const CPen* pen = nullptr;
  const CShadow* shadow = nullptr;
};

}  // namespace vrt
