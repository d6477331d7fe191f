/*
 * Reads and writes the block of pen, line end, fill, shadow and font that is stored with tagged
 * objects. Plain attributes are leaves of tag, size and body, while those of registered classes
 * are groups that begin with a handler code, by which their reader is found. ReadAttributeRecords
 * sends each record to the reader for its tag, if the caller asked for that attribute, and skips
 * the others. WriteAttributeRecords produces the same layout from borrowed attributes. A pen with
 * a pattern fill takes two records, the pen leaf and directly behind it a group with the fill.
 */
#include "render/state/font_readers.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/attribute_blocks.h"
#include "symbols/core/property_values.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPen = 0xc0;
constexpr RecordTag kTagLineEnd = 0xc1;
constexpr RecordTag kTagFill = 0xc2;
constexpr RecordTag kTagFont = 0xc3;
constexpr RecordTag kTagShadow = 0xc4;
// Null attributes that carry a word have tags of their own.
constexpr RecordTag kTagMarkedNullPen = 0xc7;
constexpr RecordTag kTagMarkedNullFill = 0xc8;
constexpr RecordTag kTagMarkedNullShadow = 0xc9;
// Follows a fill pen whose fill is a registered class.
constexpr RecordTag kTagPenFill = 0x800000ca;

bool ReadTaggedFont(CRecordStream& stream, std::unique_ptr<FontRecord>& out) {
  // The record is read over a copy of the stock system font, so whatever the reader does not set
  // keeps the stock value.
  out = std::make_unique<FontRecord>(StockSystemFontRecord());
  return ReadTaggedFontRecord(*out, stream);
}

template <class Attribute>
bool ReadAttributeLeaf(CRecordStream& stream, std::unique_ptr<Attribute>& out,
                       bool (*read)(CRecordStream&, std::unique_ptr<Attribute>&)) {
  return ReadValueLeaf(stream, [&] {
    const bool was_read = read(stream, out);
    // A failed read leaves no attribute at all, not even the one held before; StoreRegistered, by
    // contrast, keeps the old one.
    if (!was_read) out.reset();
    return was_read;
  });
}

// After kTagRegisteredAttribute: the reader that the handler code names, and then the code is consumed; or null.
template <class Attribute>
RegisteredAttributeReader<Attribute>* TakeRegisteredReader(CRecordStream& stream) {
  HandlerId<RegisteredAttributeReader<Attribute>> id{};
  // Only peeks, so that a code unknown to this registry stays in the stream and the caller can try
  // the next kind or skip the group.
  const auto reader = stream.Peek(id.code) ? GetHandler(id) : nullptr;
  return reader && stream.Read(id.code) ? reader : nullptr;
}

// A group of a registered class is skipped from behind its handler code.
bool SkipAttribute(CRecordStream& stream, RecordTag tag) {
  return (tag != kTagRegisteredAttribute || stream.Read(Unused<HandlerCode>())) && stream.SkipRecord(tag);
}

// A reader that answers null has left its group half read, so the block fails and the held attribute stays.
template <class Attribute>
bool StoreRegistered(CRecordStream& stream, RegisteredAttributeReader<Attribute>* read,
                     std::unique_ptr<Attribute>& out) {
  std::unique_ptr<Attribute> attribute = read(stream);
  if (!attribute) return false;
  out = std::move(attribute);
  return true;
}

// The tag does not say whether a line end or a fill follows, so the registries of the requested
// kinds are tried in turn. A kind that was not requested is never looked up, and its group is
// skipped.
bool ReadRegisteredAttribute(CRecordStream& stream, StyleAttributes& out, Flags<AttributeRequest> request) {
  if (const auto read = request.Has(AttributeRequest::LineEnd) ? TakeRegisteredReader<CLineEnd>(stream) : nullptr) {
    return StoreRegistered(stream, read, out.line_end);
  }
  if (const auto read = request.Has(AttributeRequest::Fill) ? TakeRegisteredReader<CFill>(stream) : nullptr) {
    return StoreRegistered(stream, read, out.fill);
  }
  return SkipAttribute(stream, kTagRegisteredAttribute);
}

bool ReadPenFillGroup(CRecordStream& stream, CFillPen& pen) {
  RecordTag tag = 0;
  if (!stream.Peek(tag)) return false;
  // No group follows, which is normal for a fill pen. The tag was only peeked at, so the enclosing
  // block still finds it as its next record.
  if (tag != kTagPenFill) return true;
  // Consumes the tag of the group and fetches the first tag inside it.
  if (!stream.Read(Unused<RecordTag>(), tag)) return false;
  if (const auto read = tag == kTagRegisteredAttribute ? TakeRegisteredReader<CFill>(stream) : nullptr) {
    std::unique_ptr<CFill> fill = read(stream);
    if (!fill) return false;
    pen.SetPenFill(std::move(fill));
  } else if (!SkipAttribute(stream, tag)) {
    return false;
  }
  // The group holds exactly one fill, so the end tag must come next.
  return stream.ReadRecordTag(tag) && tag == EndTagOf(kTagPenFill);
}

bool ReadPenLeaf(CRecordStream& stream, std::unique_ptr<CPen>& out) {
  if (!ReadAttributeLeaf(stream, out, ReadTaggedPen)) return false;
  // Only a fill pen can be followed by a group; after other pens nothing more is read.
  CFillPen* fill_pen = out ? AsFillPen(*out) : nullptr;
  return !fill_pen || ReadPenFillGroup(stream, *fill_pen);
}

// The size goes out before the body, so GetStreamSize must agree with what Write puts out, or a
// reader would lose its place.
bool WriteLeaf(CRecordStream& stream, RecordTag tag, const CAttribute& attribute) {
  return stream.WriteWord(tag) && stream.WriteWord(attribute.GetStreamSize()) && attribute.Write(stream);
}

// A null attribute is longer than the stock one when it carries a word.
template <class Attribute>
bool IsMarkedNull(const Attribute& attribute, const Attribute& stock_null) {
  return attribute.type() == stock_null.type() && attribute.GetStreamSize() > stock_null.GetStreamSize();
}

bool WritePen(CRecordStream& stream, const CPen& pen) {
  if (!WriteLeaf(stream, IsMarkedNull(pen, StockNullPen()) ? kTagMarkedNullPen : kTagPen, pen)) return false;
  const CFillPen* fill_pen = AsFillPen(pen);
  // Other fills need no group behind the leaf. ReadPenFillGroup relies on the group coming
  // directly after it.
  if (!fill_pen || fill_pen->GetPenFill().type() != FillType::SymbolPattern) return true;
  return stream.WriteWord(kTagPenFill) && fill_pen->GetPenFill().Write(stream) &&
         stream.WriteWord(EndTagOf(kTagPenFill));
}

bool WriteLineEnd(CRecordStream& stream, const CLineEnd& line_end) {
  // A custom line end writes its record itself, without a leaf around it; WriteFill does the same
  // for a symbol pattern.
  return line_end.type() == LineEndType::Custom ? line_end.Write(stream) : WriteLeaf(stream, kTagLineEnd, line_end);
}

bool WriteFill(CRecordStream& stream, const CFill& fill) {
  if (fill.type() == FillType::SymbolPattern) return fill.Write(stream);
  return WriteLeaf(stream, IsMarkedNull(fill, StockNullFill()) ? kTagMarkedNullFill : kTagFill, fill);
}

bool WriteShadow(CRecordStream& stream, const CShadow& shadow) {
  return WriteLeaf(stream, IsMarkedNull(shadow, StockNullShadow()) ? kTagMarkedNullShadow : kTagShadow, shadow);
}

bool WriteFont(CRecordStream& stream, const FontRecord& font) {
  return stream.WriteWord(kTagFont) && stream.WriteWord(GetFontRecordStreamSize()) && WriteFontRecord(font, stream);
}

}  // namespace

bool ReadAttributeRecords(CRecordStream& stream, StyleAttributes& out, Flags<AttributeRequest> request) {
  using enum AttributeRequest;
  return stream.ReadGroup(EndTagOf(kTagAttributeBlock), [&](RecordTag tag) {
    // Marked null attributes go to the same readers as ordinary ones; the separate tags matter
    // only for the choice of record. If the pen is not requested, its leaf and the fill group
    // behind it are skipped as two separate records.
    if ((tag == kTagPen || tag == kTagMarkedNullPen) && request.Has(Pen)) return ReadPenLeaf(stream, out.pen);
    if (tag == kTagLineEnd && request.Has(LineEnd)) return ReadAttributeLeaf(stream, out.line_end, ReadTaggedLineEnd);
    if ((tag == kTagFill || tag == kTagMarkedNullFill) && request.Has(Fill)) {
      return ReadAttributeLeaf(stream, out.fill, ReadTaggedFill);
    }
    if ((tag == kTagShadow || tag == kTagMarkedNullShadow) && request.Has(Shadow)) {
      return ReadAttributeLeaf(stream, out.shadow, ReadTaggedShadow);
    }
    if (tag == kTagFont && request.Has(Font)) return ReadAttributeLeaf(stream, out.font, ReadTaggedFont);
    return tag == kTagRegisteredAttribute ? ReadRegisteredAttribute(stream, out, request) : stream.SkipRecord(tag);
  });
}

bool WriteAttributeRecords(CRecordStream& stream, const BorrowedAttributes& attributes) {
  // The names bind by position, so they must follow the order of the members in
  // BorrowedAttributes.
  const auto& [pen, line_end, fill, shadow, font] = attributes;
  // A null pointer leaves its record out, so a block without attributes is just the opening and
  // the end tag. The first failed write stops the rest, and the end tag is then missing.
  return stream.WriteWord(kTagAttributeBlock) && (!pen || WritePen(stream, *pen)) &&
         (!line_end || WriteLineEnd(stream, *line_end)) && (!fill || WriteFill(stream, *fill)) &&
         (!shadow || WriteShadow(stream, *shadow)) && (!font || WriteFont(stream, *font)) &&
         stream.WriteWord(EndTagOf(kTagAttributeBlock));
}

}  // namespace vrt
