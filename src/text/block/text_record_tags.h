// The tags of the records inside a stored text block.
#pragma once

#include "streams/record_tags.h"

namespace vrt {

// Directly in the block.
inline constexpr RecordTag kTagPlainText = 0x80;
inline constexpr RecordTag kTagEngineData = 0x81;
inline constexpr RecordTag kTagTextAnchor = 0x88;
inline constexpr RecordTag kTagTextPlacement = 0x89;
inline constexpr RecordTag kTagOriginMode = 0x8c;  // also in the frame settings

// ParagraphRecord::ReadTagged starts after this tag and reads a group up to the matching end tag;
// the fields, the value and the tab stops lie inside it.
inline constexpr RecordTag kTagParagraphRecord = 0x80000080;
inline constexpr RecordTag kTagParagraphFields = 0x82;
inline constexpr RecordTag kTagParagraphValue = 0x8b;
inline constexpr RecordTag kTagTabStop = 0x80000082;
// The single leaf inside a tab stop's own group.
inline constexpr RecordTag kTagTabStopFields = 0x83;

inline constexpr RecordTag kTagEngineFrame = 0x80000084;
inline constexpr RecordTag kTagEngineFrameFields = 0x84;

// CharPositionRecord::ReadTagged reads this group; besides the fields it may hold an attribute
// block with a font.
inline constexpr RecordTag kTagCharPositionRecord = 0x80000086;
inline constexpr RecordTag kTagCharPositionFields = 0x85;

inline constexpr RecordTag kTagFrameSettings = 0x80000088;
inline constexpr RecordTag kTagFrameSettingsFields = 0x86;
inline constexpr RecordTag kTagPathDirection = 0x8a;
// Shares its number with kTagParagraphValue. The enclosing record tells the two apart, so neither
// can be looked up by number alone.
inline constexpr RecordTag kTagPathTransform = 0x8b;
inline constexpr RecordTag kTagPathStart = 0x8d;
inline constexpr RecordTag kTagPathOffset = 0x8e;

inline constexpr RecordTag kTagTextChainObject = 0xc0000082;
inline constexpr RecordTag kTagChainMemberCount = 0x87;

}  // namespace vrt
