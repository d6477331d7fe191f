// The grammar of the tags of the RIFF form, and the tags that several readers share. A tag that only one class
// knows is declared beside that class's reader.
#pragma once

#include <cstdint>

namespace vrt {

// A leaf tag is followed by a 32-bit length and that many bytes; a begin tag by records up to its end tag.
using RecordTag = uint32_t;

// The bits of a tag word. A tag without the branch bit is a leaf; a branch tag with the end bit closes a record.
inline constexpr RecordTag kTagBranchBit = 0x80000000;
inline constexpr RecordTag kTagObjectBit = 0x40000000;
inline constexpr RecordTag kTagOwnChunkBit = 0x20000000;
inline constexpr RecordTag kTagRegisteredClassBit = 0x08000000;
inline constexpr RecordTag kTagEndBit = 1;

constexpr bool IsLeafTag(RecordTag tag) { return (tag & kTagBranchBit) == 0; }
constexpr bool IsBeginTag(RecordTag tag) { return !IsLeafTag(tag) && (tag & kTagEndBit) == 0; }
constexpr bool IsEndTag(RecordTag tag) { return !IsLeafTag(tag) && (tag & kTagEndBit) != 0; }
constexpr RecordTag EndTagOf(RecordTag begin) { return begin | kTagEndBit; }

// A begin tag that is followed by an object id.
constexpr bool IsObjectTag(RecordTag tag) { return IsBeginTag(tag) && (tag & kTagObjectBit) != 0; }
// The tag of a registered class, which is followed by a handler code.
constexpr bool IsRegisteredClassTag(RecordTag tag) {
  constexpr RecordTag kBits = kTagBranchBit | kTagRegisteredClassBit;
  return (tag & kBits) == kBits;
}
// A leaf without length: it ends its chunk, and its data fill the next one.
constexpr bool IsOwnChunkTag(RecordTag tag) { return IsLeafTag(tag) && (tag & kTagOwnChunkBit) != 0; }

// Begin tags.
inline constexpr RecordTag kTagDocumentRecordCommon = 0x80000000;
inline constexpr RecordTag kTagPropertyBlock = 0x80000010;
inline constexpr RecordTag kTagElementProperties = 0x80000044;  // holds a property block
inline constexpr RecordTag kTagSymbolCommon = 0x80000052;
inline constexpr RecordTag kTagTextStyle = 0x8000008a;  // followed by a style id
inline constexpr RecordTag kTagAttributeBlock = 0x800000c0;
inline constexpr RecordTag kTagRegisteredAttribute = 0x800000c2;  // followed by a handler code
inline constexpr RecordTag kTagSymbolObject = 0xc0000050;
inline constexpr RecordTag kTagGeometryObject = 0xc0000070;
inline constexpr RecordTag kTagTextBlockObject = 0xc0000080;

// The bodies of the three kinds of dimension all close with the end tag of the first.
inline constexpr RecordTag kTagDimension1 = 0x800000b6;
inline constexpr RecordTag kTagDimension2 = 0x800000b8;
inline constexpr RecordTag kTagDimension3 = 0x800000ba;
inline constexpr RecordTag kTagDimensionEnd = 0x800000b7;

}  // namespace vrt
