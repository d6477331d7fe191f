// Changes the look of a block: its own attribute and, for rich text, every style of its story. A style that the engine
// uses is replaced by a changed copy, and stays listed until the styles are pruned.
#pragma once

#include <cstdint>
#include <optional>

#include "text/block/text_block.h"

namespace vrt {

enum class ParagraphField : uint16_t {
  RightIndent = 0x1,
  LeftIndent = 0x2,
  Alignment = 0x4,
  ParagraphValue = 0x8,
  SpaceBefore = 0x10,
  SpaceAfter = 0x20,
  LineSpacing = 0x40,
  EmbeddedValueA = 0x80,  // these three change the content's record only
  EmbeddedValueB = 0x100,
  EmbeddedSymbol = 0x400,
  StyleEmbeddedObject = 0x800,  // the styles only
  TabStops = 0x1000,
  FirstLineCount = 0x2000,
  FirstLineIndent = 0x4000,
};
void EnableFlags(ParagraphField);

enum class PositionField : uint8_t { SpaceWidth = 0x1, BaselineShift = 0x2, RiseKind = 0x4, Font = 0x8, Flags = 0x10 };
void EnableFlags(PositionField);

enum class FontField : uint16_t {
  Height = 0x1,
  Width = 0x2,
  Weight = 0x4,
  Escapement = 0x8,
  Italic = 0x10,
  Underline = 0x20,
  StrikeOut = 0x40,
  Face = 0x80,  // with the font's group
  Charset = 0x100,
};
void EnableFlags(FontField);

// The fields to take from a record; no mask takes them all.
using ParagraphMask = std::optional<Flags<ParagraphField>>;
using PositionMask = std::optional<Flags<PositionField>>;
using FontMask = std::optional<Flags<FontField>>;

// How far a record is applied.
enum class ApplyTo { Content, ContentAndGrowFrame, Story, StoryAndGrowFrame };

// Each keeps a copy, or none for null.
void SetContentPen(CTextBlock& block, const CPen* pen);
void SetContentFill(CTextBlock& block, const CFill* fill);
void SetContentShadow(CTextBlock& block, const CShadow* shadow);
// Changes the listed styles in place.
void SetContentBackgroundFill(CTextBlock& block, const CFill* fill);
// Leaves the styles alone.
void SetContentFontRecord(CTextBlock& block, const FontRecord* font);

// The source may be the content's own record. False without a record to change, and when the engine fails.
bool ApplyContentParagraphRecord(CTextBlock& block, ParagraphRecord source, ParagraphMask mask, ApplyTo reach);
void ApplyContentCharPositionRecord(CTextBlock& block, CharPositionRecord source, PositionMask mask, ApplyTo reach);
void ApplyContentFontRecord(CTextBlock& block, FontRecord source, FontMask mask, ApplyTo reach);

// Copy the fields that a mask names. The paragraph's embedded object is left out.
void CopyParagraphFields(ParagraphRecord& target, const ParagraphRecord& source, Flags<ParagraphField> fields);
void CopyPositionFields(CharPositionRecord& target, const CharPositionRecord& source, Flags<PositionField> fields);
void CopyFontFields(FontRecord& target, const FontRecord& source, Flags<FontField> fields);

void ClearStyleEmbeddedObject(CCharStyle& style);
// No effect unless the record holds a symbol.
void SetStyleEmbeddedObject(CCharStyle& style, const ParagraphRecord& record);

}  // namespace vrt
