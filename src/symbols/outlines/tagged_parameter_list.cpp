// Reads a tagged record into a parameter list by the grammar of its tags alone.
#include <optional>
#include <utility>

#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/geometry_readers.h"
#include "symbols/outlines/parameter_list.h"

namespace vrt {
namespace {

// Regular goes by the general classes of tags alone, while Extended tries its exceptions first.
// The choice holds for a whole list and is handed on to the lists nested in it.
enum class Grammar { Regular, Extended };

// The records that only the extended grammar knows.
constexpr RecordTag kTagFixedObject = 0xc0001150;  // an id, then a block without tag or length
constexpr uint32_t kFixedObjectSize = 104;
constexpr RecordTag kTagSelfClosingObject = 0xc0001f01;  // is its own end tag
constexpr RecordTag kTagMarkedLeaf = 0xc000103c;         // a leaf when the mark follows, else an object
constexpr uint32_t kLeafMark = 0x103c;
constexpr RecordTag kTagMarkedLeafGroup = 0xc0000094;  // has no id when a marked leaf follows
constexpr RecordTag kTagLeafLikeGroup = 0x80000346;

// Leaves that are stored with a length shorter than their data.
struct WrongLength {
  RecordTag tag;
  uint32_t stored;
  uint32_t actual;
};
// A stored 20 stands for 38 bytes and a stored 0 for 28. Any other length stored with these tags
// is taken as it is.
constexpr WrongLength kWrongLengths[] = {{0x1000, 0x14, 0x26}, {0x1070, 0, 0x1c}};

// Tells what follows a tag in the stream, and so which method reads it.
enum class TagRole { Leaf, MarkedLeaf, Group, Object, End };

bool GroupHasLeadingWord(RecordTag tag) {
  return IsRegisteredClassTag(tag) || tag == kTagRegisteredAttribute || tag == kTagTextStyle;
}

// Flattens one record into the items of list_, in the order of the stream. The tag of the record
// must already be taken from the stream and stand in list_value. An inner object that is neither a
// reference, a symbol nor a geometry gets a list and a reader of its own, so depth_ counts the
// groups of one list only. After a failure the items read so far stay in the list.
class TaggedListReader {
 public:
  TaggedListReader(CParameterList& list, CRecordStream& stream, Grammar grammar)
      : list_(list), stream_(stream), grammar_(grammar) {}

  bool Read(CSharedObject* owner) {
    const RecordTag tag = list_.list_value;
    switch (RoleOf(tag)) {
      case TagRole::Leaf: return ReadLeaf(tag);
      case TagRole::MarkedLeaf: return ReadMarkedLeaf(tag);
      // BeginGroup() raises the depth to 1 for the outer group itself, whereas an outer object
      // leaves it at 0. This is why ReadUpTo() accepts its end tag at either depth.
      case TagRole::Group: return BeginGroup(tag) && ReadUpTo(EndTagOf(tag));
      case TagRole::Object: return ReadObject(tag, owner);
      case TagRole::End: break;
    }
    // A list whose own tag is an end tag has this single item, and the read succeeds.
    return Append(ParameterKind::EndTag, tag);
  }

 private:
  // Always true, so that it chains with reads.
  template <class Value>
  bool Append(ParameterKind kind, Value value) {
    list_.items.push_back({kind, std::move(value)});
    return true;
  }

  bool NextWordIs(uint32_t expected) {
    uint32_t word = 0;
    return stream_.Peek(word) && word == expected;
  }

  // The exceptions have to come before the general tests, which would otherwise decide these tags.
  // Looking at the next word only peeks, so the word is still there for the method that reads the
  // record. A marked leaf tag without its mark goes on to the general tests.
  TagRole RoleOf(RecordTag tag) {
    if (grammar_ == Grammar::Extended) {
      if (tag == kTagLeafLikeGroup) return TagRole::Leaf;
      if (tag == kTagSelfClosingObject) return TagRole::Object;
      if (tag == kTagMarkedLeaf && NextWordIs(kLeafMark)) return TagRole::MarkedLeaf;
      if (tag == kTagMarkedLeafGroup && NextWordIs(kTagMarkedLeaf)) return TagRole::Group;
    }
    if (IsLeafTag(tag)) return TagRole::Leaf;
    if (IsEndTag(tag)) return TagRole::End;
    return IsObjectTag(tag) ? TagRole::Object : TagRole::Group;
  }

  bool ReadWord(ParameterKind kind) {
    uint32_t word = 0;
    return stream_.Read(word) && Append(kind, word);
  }

  bool ReadBlock(ParameterKind kind, uint32_t size) {
    ParameterBlock block;
    return stream_.ReadArray(size, block) && Append(kind, std::move(block));
  }

  bool ReadLeafData(RecordTag tag) {
    uint32_t length = 0;
    if (!stream_.Read(length)) return false;
    for (const WrongLength& wrong : kWrongLengths) {
      // The length is corrected before the block is read, since the next tag is expected right
      // after it. Tag 0x1000 with a stored 20 reads 38 bytes; taken at its word, it would leave 18
      // bytes of data to be read as tags.
      if (grammar_ == Grammar::Extended && tag == wrong.tag && length == wrong.stored) length = wrong.actual;
    }
    return ReadBlock(ParameterKind::LeafData, length);
  }

  bool ReadLeaf(RecordTag tag) { return Append(ParameterKind::LeafTag, tag) && ReadLeafData(tag); }

  // The mark that RoleOf() peeked at is kept as a Word item between the tag and the data.
  bool ReadMarkedLeaf(RecordTag tag) {
    return Append(ParameterKind::LeafTag, tag) && ReadWord(ParameterKind::Word) && ReadLeafData(tag);
  }

  bool BeginGroup(RecordTag tag) {
    ++depth_;
    return Append(ParameterKind::BeginTag, tag) && (!GroupHasLeadingWord(tag) || ReadWord(ParameterKind::Word));
  }

  // Reads the id after an object's begin tag, and answers it.
  std::optional<int32_t> BeginObject(RecordTag tag) {
    Append(ParameterKind::BeginTag, tag);
    int32_t id = 0;
    if (!stream_.Read(id)) return std::nullopt;
    // A negative id refers to an object that the stream already knows, and the item keeps that
    // object. Zero and above is the id of the object that begins here.
    if (id < 0) {
      Append(ParameterKind::BackReference, ParameterReference{stream_.GetLinkedObject<CSharedObject>(id)});
    } else {
      Append(ParameterKind::ObjectId, static_cast<uint32_t>(id));
    }
    return id;
  }

  bool ReadObject(RecordTag tag, CSharedObject* owner) {
    const std::optional<int32_t> id = BeginObject(tag);
    if (!id) return false;
    const bool fixed = grammar_ == Grammar::Extended && tag == kTagFixedObject && *id >= 0;
    // The id is made known before the contents are read, so that records inside can refer back to
    // it. A fixed object is entered with null in place of the owner.
    stream_.SetObject(*id, fixed ? nullptr : owner);
    if (!fixed) return ReadUpTo(EndTagOf(tag));

    RecordTag end = 0;
    // The fixed block has no inner records, so its end tag must follow at once. That tag is
    // appended before it is compared, and a wrong one fails the read.
    return ReadBlock(ParameterKind::FixedBlock, kFixedObjectSize) && stream_.ReadRecordTag(end) &&
           Append(ParameterKind::EndTag, end) && end == EndTagOf(tag);
  }

  bool ReadUpTo(RecordTag end_tag) {
    for (RecordTag tag = 0; stream_.ReadRecordTag(tag);) {
      // The depth keeps a group that contains its own kind from ending early. With one such group
      // inside, the first end tag comes at depth 2 and only lowers it to 1; the second closes the
      // record. A stream that runs out first fails the read.
      if (tag == end_tag && depth_ <= 1) return Append(ParameterKind::EndTag, tag);
      if (!ReadInnerRecord(tag)) return false;
    }
    return false;
  }

  bool ReadInnerRecord(RecordTag tag) {
    switch (RoleOf(tag)) {
      case TagRole::Leaf: return ReadLeaf(tag);
      case TagRole::MarkedLeaf: return ReadMarkedLeaf(tag);
      case TagRole::Group: return BeginGroup(tag);
      case TagRole::Object: return ReadInnerObject(tag);
      case TagRole::End: break;
    }
    // Only the depth is kept, not which group an end tag belongs to.
    --depth_;
    return Append(ParameterKind::EndTag, tag);
  }

  bool ReadInnerObject(RecordTag tag) {
    // Symbols and geometries become objects of their own classes, and their readers take the whole
    // record, so neither touches depth_.
    if (tag == kTagSymbolObject) {
      RefPtr<CSymbol> symbol;
      return CreateSymbolFromTag(stream_, symbol) && Append(ParameterKind::Symbol, std::move(symbol));
    }
    if (tag == kTagGeometryObject) {
      RefPtr<CGeometry> geometry;
      return CreateGeometryFromTag(stream_, geometry) && Append(ParameterKind::Geometry, std::move(geometry));
    }

    int32_t id = 0;
    // The id is only peeked at, because BeginObject() or the nested reader reads it again.
    if (!stream_.Peek(id)) return false;
    // The end tag of a reference is taken along, lest it seem to close the record around it.
    if (id < 0) return BeginObject(tag) && (!NextWordIs(EndTagOf(tag)) || ReadWord(ParameterKind::EndTag));

    // The tag is already taken from the stream, so it is handed over as the value of the new list.
    // The nested object has no owner, and its reader starts at depth 0.
    CParameterList nested{tag};
    return stream_.ReadNested([&] { return TaggedListReader(nested, stream_, grammar_).Read(nullptr); }) &&
           Append(ParameterKind::NestedList, std::move(nested));
  }

  CParameterList& list_;
  CRecordStream& stream_;
  Grammar grammar_;
  int64_t depth_ = 0;  // begin tags of groups less end tags
};

}  // namespace

// The caller takes the record's tag from the stream and puts it in list_value first. The owner is
// used only when that tag begins an object.
bool ReadParameterListTagged(CParameterList& list, CRecordStream& stream, CSharedObject* owner) {
  return TaggedListReader(list, stream, Grammar::Regular).Read(owner);
}

bool ReadParameterListExtended(CParameterList& list, CRecordStream& stream, CSharedObject* owner) {
  return TaggedListReader(list, stream, Grammar::Extended).Read(owner);
}

}  // namespace vrt
