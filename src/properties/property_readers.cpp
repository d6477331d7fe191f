/*
 * Decodes property blocks from a record stream and puts their flags, texts and numbers into a
 * PropertyBag. The tagged form is a group of nested groups and leaves, the positional form a run
 * of entries that each start with a code byte. Both gather a keyed property in a StoredProperty
 * and pass it to Store, which picks the bag's setter by the kind of key and content. Properties
 * are stored one by one as they are completed, and a failed read ends the block with false.
 */
#include "properties/property_readers.h"

#include "properties/property_bag.h"
#include "streams/record_stream.h"

namespace vrt {
namespace {

constexpr RecordTag kTagFlags = 0x10;
constexpr RecordTag kTagKey = 0x11;
constexpr RecordTag kTagValue = 0x12;
constexpr RecordTag kTagNamedText = 0x80000012;
constexpr RecordTag kTagNamedNumber = 0x80000014;
constexpr RecordTag kTagNumberedText = 0x80000016;
constexpr RecordTag kTagNumberedNumber = 0x80000018;

// The low seven bits of the byte that starts an entry of a positional block.
enum class EntryCode : uint8_t {
  Flags = 1,
  NamedText = 2,
  NamedShort = 3,
  NumberedText = 4,
  NumberedShort = 5,
  NamedLong = 6,
  NumberedLong = 7,
  // Carries neither key nor value, so a block without properties can be the single byte 0xC0: this
  // code with the end bit.
  Nothing = 64,
};
// Marks the final entry of a block: 0x82 is a NamedText entry after which the loop stops.
constexpr uint8_t kLastEntry = 0x80;

enum class Key { Name, Id };
enum class Content { Text, Number };

// One property as a file gives it; the tagged form may leave either half out.
struct StoredProperty {
  std::optional<std::string> name;
  PropertyId id{};
  std::optional<std::string> text;
  uint32_t number = 0;
};

// A named property is dropped while there is no name table.
void Store(PropertyBag& bag, Key key, Content content, const StoredProperty& property) {
  // A missing key acts differently in the two kinds: an ID falls back to 0 and is still stored,
  // while a missing name fails both later tests and the property is dropped.
  if (key == Key::Id && content == Content::Text) {
    bag.SetPropertyMapValue(property.id, property.text);
  } else if (key == Key::Id) {
    bag.SetPropertyValue(property.id, property.number);
  } else if (property.name && content == Content::Text) {
    bag.SetPropertyByName(*property.name, property.text);
  } else if (property.name) {
    bag.SetPropertyNumberByName(*property.name, property.number);
  }
}

template <typename Word>
bool ReadFlags(PropertyBag& bag, CRecordStream& stream) {
  Word flags = 0;
  if (!stream.Read(flags)) return false;
  bag.SetPropertyValue(PropertyId::Flag, flags);
  // The shift brings bit 1 down to bit 0: flags of 2 arrive as 2 for Flag and as 1 for Visible.
  bag.SetPropertyValue(PropertyId::Visible, flags >> 1);
  return true;
}

// A leaf too short for the word gives 0.
template <typename Field>
bool ReadWordLeaf(CRecordStream& stream, Field& field) {
  // The leaf fills just 16 bits, so the rest of a 32-bit number has to be cleared beforehand.
  field = {};
  return stream.ReadLeaf(sizeof(uint16_t), As<uint16_t>(field));
}

bool ReadTaggedProperty(PropertyBag& bag, CRecordStream& stream, RecordTag group) {
  // The group's tag settles both kinds, since the leaves inside use the same two tags in all four
  // groups.
  const Key key = group == kTagNamedText || group == kTagNamedNumber ? Key::Name : Key::Id;
  const Content content = group == kTagNamedText || group == kTagNumberedText ? Content::Text : Content::Number;
  StoredProperty property;
  const bool complete = stream.ReadGroup(EndTagOf(group), [&](RecordTag tag) {
    switch (tag) {
      case kTagKey:
        return key == Key::Name ? stream.ReadTextLeaf(property.name.emplace()) : ReadWordLeaf(stream, property.id);
      case kTagValue:
        return content == Content::Text ? stream.ReadTextLeaf(property.text.emplace())
                                        : ReadWordLeaf(stream, property.number);
      default: return stream.SkipRecord(tag);
    }
  });
  // Storing waits for the end of the group, so key and value may come in either order, the later
  // of two equal leaves counts, and a group that breaks off adds nothing to the bag.
  if (complete) Store(bag, key, content, property);
  return complete;
}

bool ReadPositionalEntry(PropertyBag& bag, CRecordStream& stream, EntryCode code) {
  using enum EntryCode;
  if (code == Nothing) return true;
  if (code == Flags) return ReadFlags<uint8_t>(bag, stream);
  // Leaves the codes 2 to 7. The others fail, because without a known layout there is no telling
  // where the next entry starts.
  if (code < NamedText || code > NumberedLong) return false;

  const Key key = code == NamedText || code == NamedShort || code == NamedLong ? Key::Name : Key::Id;
  const Content content = code == NamedText || code == NumberedText ? Content::Text : Content::Number;
  StoredProperty property;
  const auto read_key = [&] {
    return key == Key::Name ? stream.ReadCountedText(property.name.emplace()) : stream.Read(property.id);
  };
  const auto read_value = [&] {
    if (content == Content::Text) return stream.ReadCountedText(property.text.emplace());
    // The short form fills 16 bits of a number that starts at 0; the long form below fills all 32.
    if (code == NamedShort || code == NumberedShort) return stream.Read(As<uint16_t>(property.number));
    return stream.Read(property.number);
  };
  // The key precedes the value in the stream, so these calls cannot change places.
  if (!read_key() || !read_value()) return false;
  Store(bag, key, content, property);
  return true;
}

bool ReadPositionalEntries(PropertyBag& bag, CRecordStream& stream) {
  uint8_t code = 0;
  do {
    // The end bit is masked off to find the entry's kind but stays in `code`, where the loop
    // condition tests it once the entry has been read.
    if (!stream.Read(code) || !ReadPositionalEntry(bag, stream, static_cast<EntryCode>(code & ~kLastEntry))) {
      return false;
    }
  } while (!(code & kLastEntry));
  return true;
}

// A group whose one record of interest is the property block.
bool ReadPropertyGroup(PropertyBag& bag, CRecordStream& stream, RecordTag begin_tag) {
  return stream.ReadGroup(EndTagOf(begin_tag), [&](RecordTag tag) {
    // The nested call reads up to the block's own end tag, after which this group goes on to its
    // own.
    return tag == kTagPropertyBlock ? ReadPropertyBagTagged(bag, stream) : stream.SkipRecord(tag);
  });
}

}  // namespace

bool ReadPropertyBagTagged(PropertyBag& bag, CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagPropertyBlock), [&](RecordTag tag) {
    switch (tag) {
      case kTagFlags: return stream.ReadLeafWith(sizeof(uint16_t), [&] { return ReadFlags<uint16_t>(bag, stream); });
      case kTagNamedText:
      case kTagNamedNumber:
      case kTagNumberedText:
      case kTagNumberedNumber: return ReadTaggedProperty(bag, stream, tag);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool ReadPropertyBagPositional(PropertyBag& bag, CRecordStream& stream) {
  // From this version on the entries stand bare in the stream and need at least one code byte.
  // Before it they are wrapped in a record, where a length of 0 means no properties.
  if (stream.version() >= kStreamVersion500) return ReadPositionalEntries(bag, stream);
  return stream.ReadRecord(RecordKind::PropertyBlock,
                           [&](uint32_t length) { return length == 0 || ReadPositionalEntries(bag, stream); });
}

bool ReadDocumentRecordCommon(PropertyBag& bag, CRecordStream& stream) {
  return ReadPropertyGroup(bag, stream, kTagDocumentRecordCommon);
}

bool ReadElementProperties(PropertyBag& bag, CRecordStream& stream) {
  return ReadPropertyGroup(bag, stream, kTagElementProperties);
}

}  // namespace vrt
