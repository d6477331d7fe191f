/*
 * Builds symbol and attribute records by hand and checks what the readers make of them, first in
 * the compressed positional layout and then in the tagged RIFF one. Small helpers return `Bytes`
 * that nest into larger records; a test wraps the result in a `PositionalStream` or
 * `TaggedStream`, calls one reader and inspects the object it filled. Many tests also check where
 * the stream stands afterwards, because a reader that takes too little or too much spoils whatever
 * follows its record. Ids tie records together: a positive one registers an object, its negative
 * refers back to it, and 0 leaves it unshared.
 */
#include "symbols/core/symbol_readers.h"

#include <gtest/gtest.h>

#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"
#include "symbols/core/group_symbol.h"
#include "symbols/core/property_values.h"

namespace vrt {
namespace {

using namespace test;

// The symbol must be a group, as the result of the cast is dereferenced unchecked. The list
// belongs to the group and lives no longer than it.
const SymbolList& ChildrenOf(const RefPtr<CSymbol>& symbol) { return AsGroupSymbol(symbol.get())->children(); }

// --- The compressed form ---

constexpr uint32_t kSymbolKind = 0x20;

Bytes SymbolRecord(uint16_t version, const Bytes& body) { return Bytes().Record(version, kSymbolKind, body); }

// No properties, no transform, nothing cached, no attributes. From version 0x500 on.
Bytes PlainGroup(uint16_t version, int32_t id, uint32_t child_count, const Bytes& children) {
  // The count is written as given and not compared with `children`, so the caller has to keep the
  // two in step.
  return SymbolRecord(version, Bytes().I32(id).U8(5, 0xC0, 0, 0, 0x0F, 0xFF).Number(child_count).Append(children));
}

TEST(PositionalSymbols, BothLayoutsOfTheCommonPartGiveTheSameSymbol) {
  for (const uint16_t version : {0x400, 0x500, 0x510}) {
    const Bytes bounds = Bytes().I32(1, 2, 3, 4),
                link = Bytes().Number(1).Append(SymbolRecord(version, Bytes().I32(-9)));
    // The flag byte 0x10 is followed by one coordinate, which becomes the x offset: the transform
    // expected below is a translation by (7, 0).
    const Bytes moved = Bytes().U8(0x10).F64(7).Number(0), clip = Bytes().I32(5, 6, 7, 8);
    const Bytes red_fill = Bytes().U8(0x82).Record(version, 1, Bytes().U8(2, 1, 0, 255, 0, 0));
    Bytes body = Bytes().I32(0).U8(101);
    // Below 0x500 most parts are records of their own, and an absent part is an empty record; from
    // 0x500 on they follow one another directly. The order differs too: the mask 0x30000 precedes
    // the stored point (11, 12) in the old layout and follows it in the new one.
    if (version < 0x500) {
      body.Record({}).Append(moved).Record({}).Record(bounds).Record(Bytes().U8(1).U32(0x30000).I32(11, 12));
      body.Record(link).Record(red_fill).Append(clip).Record({});
    } else {
      body.U8(0xC0).Append(moved).U8(0x31).Append(bounds).I32(11, 12).U32(0x30000).Append(link);
      body.Append(red_fill).Append(clip).Number(0);
    }
    PositionalStream stream(SymbolRecord(version, body), version);
    RefPtr<CSymbol> symbol;
    ASSERT_TRUE(ReadSymbol(stream, symbol) && symbol) << version;
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(symbol->GetTransform().transform, Transform::Translation(7, 0));
    // The group has no children, so measuring it would give an empty rectangle, and (1, 2, 3, 4)
    // can only come from the stored bounds. They fill the cache of another mode and leave that of
    // Mode0 unset.
    EXPECT_EQ(symbol->bounds_cache(BoundsMode::Mode0), std::nullopt);
    EXPECT_EQ(symbol->GetSymbolBounds(), (IntRect{1, 2, 3, 4}));
    EXPECT_EQ(symbol->stored_point(), (IntPoint{11, 12}));
    EXPECT_EQ(symbol->attribute_mask(), AttributeMask(DrawMask::KeepPen, {}));
    // A symbol with links is its own clone, so this shows that the list of links was read.
    EXPECT_EQ(CloneOf(*symbol), symbol);
    EXPECT_EQ(RgbToCOLORREF(ColourToRGB(symbol->GetFill()->GetColour())), RGB(255, 0, 0));
    EXPECT_EQ(dynamic_cast<CClipGroupSymbol&>(*symbol).clip(), (IntRect{5, 6, 7, 8}));
  }
}

// With id 0 and a framed record, the damaged group can be skipped by its length and nobody can
// refer to it. Id 3 would leave later references without their target, and at 0x510 no frame tells
// where the group ends, so those two cases fail the whole list.
TEST(PositionalSymbols, ABadBodyIsDroppedOnlyWhenUnsharedAndFramed) {
  for (const auto& [version, id, reads_on] : {std::tuple(0x500, 0, true), {0x500, 3, false}, {0x510, 0, false}}) {
    // Its second child has a record too short for an id, or no class; its first is registered all the same.
    const Bytes bad_child = version == 0x500 ? Bytes().Record({0}) : Bytes().I32(0).U8(6);
    const Bytes bad = PlainGroup(version, id, 2, PlainGroup(version, 2, 0, {}).Append(bad_child));
    // The second entry refers back to id 2, the sound child inside the damaged group. It is the
    // one symbol left in the list, which shows that dropping the group does not undo the
    // registration of its child.
    PositionalStream stream(Bytes().Number(2).Append(bad).Append(SymbolRecord(version, Bytes().I32(-2))), version);
    SymbolList list;
    ASSERT_EQ(ReadSymbolListPositional(list, stream), reads_on);
    if (!reads_on) continue;
    EXPECT_EQ(stream.status(), StreamStatus::SymbolDropped);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(ChildrenOf(list[0]).empty());
  }
}

TEST(PositionalSymbols, NestingIsLimitedAlsoThroughBackReferences) {
  for (const int depth : {200, 5000}) {
    Bytes nested, chained = Bytes().Number(depth);
    for (int level = 0; level < depth; ++level) {
      nested.I32(0).U8(5, 0xC0, 0, 0, 0x0F, 0xFF).Number(level + 1 < depth);
      // Each group holds just a reference to the one before it, so the bytes are flat while the
      // symbols become as deep as in `nested`. A limit on the reader's own recursion would miss
      // this. The first group refers to id 1, which nothing here has, and that child adds nothing
      // to the 200 parts counted below.
      chained.Append(PlainGroup(0x510, level + 2, 1, Bytes().I32(-level - 1)));
    }
    PositionalStream nested_stream(Bytes().Number(1).Append(nested), 0x510), chained_stream(chained, 0x510);
    for (PositionalStream* stream : {&nested_stream, &chained_stream}) {
      SymbolList list;
      const bool accepted = ReadSymbolListPositional(list, *stream) && !stream->HasError();
      ASSERT_EQ(accepted, depth == 200);
      // The test for acceptance comes first because a refused list may be empty, and `back()`
      // needs an element.
      EXPECT_TRUE(!accepted || list.back()->CountParts() == 200);
    }
  }
}

// --- The RIFF form ---

Bytes TaggedGroup(int32_t id, const Bytes& records) {
  return Bytes().Object(0xc0000050, id, Bytes().Group(0x80000056, records));
}
Bytes Reference(int32_t id) { return Bytes().Object(0xc0000050, -id, Bytes().Leaf(0, {})); }

// Object 2 names itself among its links and among its children. The link must resolve, so the
// object has to be in the stream's table before its body is finished. The child must be left out,
// or walking the tree would not end.
TEST(TaggedSymbols, AGroupCanLinkToItselfButNotContainItself) {
  const Bytes common = Bytes()
                           .Leaf(80, Bytes().Fill(10, 0xEE))
                           .Leaf(82, Bytes().I32(1, 2, 3, 4).Fill(5))
                           .Leaf(219, Bytes().U8(0x20).F64(9).U16(0).Fill(3))
                           .Group(0x80000054, Reference(2));
  // Four entries give two children: the reference to the group itself is dropped, the unknown leaf
  // 999 is skipped, and group 3 appears twice as the same object.
  const Bytes children = Reference(2).Append(TaggedGroup(3, {})).Leaf(999, {1, 2}).Append(Reference(3));
  TaggedStream stream(TaggedGroup(2, Bytes().Group(0x80000052, common).Group(0x80000046, children)).U32(0x80000047));
  SymbolList list;
  ASSERT_TRUE(ReadChildSymbols(list, stream));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->stored_point(), IntPoint{});
  EXPECT_EQ(list[0]->GetSymbolBounds(), (IntRect{1, 2, 3, 4}));
  EXPECT_EQ(list[0]->GetTransform().transform, Transform::Translation(0, 9));
  EXPECT_TRUE(list[0]->FindSymbolLink(*list[0]));
  ASSERT_EQ(ChildrenOf(list[0]).size(), 2u);
  EXPECT_EQ(ChildrenOf(list[0])[0], ChildrenOf(list[0])[1]);
  // The stream's table holds references of its own. Once it is emptied the list's is the only one
  // left, so the link to itself does not own the group; if it did, the group could not be freed.
  stream.ResetObjectTable();
  EXPECT_EQ(list[0]->ref_count(), 1u);
}

// A registered fill that is one byte: 1 for grey, anything else damaged.
std::unique_ptr<CFill> ReadGreyFill(CRecordStream& stream) {
  uint8_t mark = 0;
  return stream.Read(mark, Unused<RecordTag>()) && mark == 1 ? StockGreyFill().Clone() : nullptr;
}

TEST(TaggedAttributes, RegisteredClassesAreReadOnlyByAReaderOfTheirKind) {
  const ScopedHandler reader(HandlerId<RegisteredAttributeReader<CFill>>{0x770008}, ReadGreyFill);
  const auto registered = [](HandlerCode code, const Bytes& body) {
    return Bytes().Group(0x800000c2, Bytes().U32(code).Append(body));
  };
  const Bytes fill_pen = Bytes().Leaf(0xc0, Bytes().U16(4, 1).I32(5, 5).U16(0, 0).U8(0).Fill(10));
  const Bytes foreign = registered(DrawStatusHookId.code, Bytes().Leaf(1, {})), grey = registered(0x770008, {1});
  // The hook is registered under a code that a block can name as well, but it has a different
  // signature from an attribute reader. Should it be called, the comma expression records a
  // failure and still returns the bool that is expected of it.
  const ScopedHandler hook(DrawStatusHookId, [] { return ADD_FAILURE(), true; });
  // A registered fill that stands in the block becomes the style's fill, and one in the group
  // 0x800000ca after the pen becomes the pen's. A foreign code is passed over in both places and
  // the read succeeds; a damaged fill, with mark 2, makes it fail.
  const struct {
    Bytes block;
    Flags<AttributeRequest> request;
    bool read, grey_pen, grey_fill;
  } cases[] = {
      {Bytes(foreign).Append(grey).Append(fill_pen), AttributeRequest::All, true, false, true},
      {Bytes(fill_pen).Group(0x800000ca, grey), AttributeRequest::All, true, true, false},
      {Bytes(fill_pen).Group(0x800000ca, foreign), AttributeRequest::All, true, false, false},
      {Bytes(fill_pen).Group(0x800000ca, registered(0x770008, {2})), AttributeRequest::All, false, false, false},
      {Bytes(fill_pen).Append(grey), AttributeRequest::Fill, true, false, true},
      // A damaged registered fill fails the block and leaves the fill read before it.
      {Bytes(fill_pen).Append(grey).Append(registered(0x770008, {2})), AttributeRequest::All, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    TaggedStream stream(Bytes(c.block).U32(0x800000c1));
    StyleAttributes style;
    EXPECT_EQ(ReadAttributeRecords(stream, style, c.request), c.read);
    EXPECT_EQ(stream.AtEnd(), c.read);
    // All the blocks hold a pen that comes before any damage, so it is present exactly when it was
    // asked for, even where the read fails.
    EXPECT_EQ(style.pen != nullptr, c.request.Has(AttributeRequest::Pen));
    EXPECT_EQ(style.pen && AsFillPen(*style.pen)->GetPenFill().IsEqual(StockGreyFill()), c.grey_pen);
    EXPECT_EQ(style.fill != nullptr, c.grey_fill);
  }
}

TEST(TaggedAttributes, LeavesAreReadAsFarAsTheirReadersGoAndTheRestIsSkipped) {
  // A null pen or fill is an attribute in its own right: once read, the style's pointer is set,
  // while one that is absent or not asked for leaves it empty.
  const Bytes null_pen = Bytes().Leaf(0xc0, Bytes().U16(5, 7)), null_fill = Bytes().Leaf(0xc8, Bytes().U16(6, 1, 9));
  const Bytes fill_pen = Bytes().Leaf(0xc0, Bytes().U16(4, 1).I32(5, 5).U16(0, 0).U8(0).Fill(10));
  // No reader is registered here for this code, so the group must be skipped whole, with its
  // nested leaf, for the fill after it to be found.
  const Bytes unknown_line_end = Bytes().Group(0x800000c2, Bytes().U32(0x990007).Leaf(0xc1, Bytes().U16(1)));
  const struct {
    Bytes block;
    Flags<AttributeRequest> request;
    bool pen, fill;
  } cases[] = {
      {Bytes(null_pen).Append(null_fill), AttributeRequest::Fill, false, true},
      {Bytes().Leaf(0xc0, Bytes().U16(5, 7).Fill(10)).Append(null_fill), AttributeRequest::All, true, true},
      {fill_pen, AttributeRequest::All, true, false},
      {Bytes(unknown_line_end).Append(null_fill), AttributeRequest::All, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    TaggedStream stream(Bytes(c.block).U32(0x800000c1));
    StyleAttributes style;
    ASSERT_TRUE(ReadAttributeRecords(stream, style, c.request));
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(style.pen != nullptr, c.pen);
    EXPECT_EQ(style.fill != nullptr, c.fill);
    EXPECT_EQ(style.line_end, nullptr);
  }
}

// The value gives its size as 20 bytes and the rectangle takes 16. The remaining four, the 99,
// have to be skipped, or they would be taken for the next tag.
TEST(TaggedAttributes, APropertyValueSkipsWhatItsReaderLeaves) {
  TaggedStream stream(Bytes().U32(20).I32(1, 2, 3, 4, 99).U32(0x800000c1));
  IntRect rect;
  ASSERT_TRUE(ReadPropertyValue(stream, rect));
  EXPECT_EQ(rect, (IntRect{1, 2, 3, 4}));
  RecordTag next = 0;
  EXPECT_TRUE(stream.ReadRecordTag(next) && next == 0x800000c1);
}

// --- Positional attribute blocks ---

Bytes FillPen(uint16_t version) { return Bytes().U8(0).Record(version, 1, Bytes().U8(4, 0, 0, 0).I16(0).I32(5, 5)); }

// Kind 101 or 103, and a body whose motif is an empty group.
Bytes PatternFill(uint8_t kind_byte) {
  const Bytes settings = Bytes().U8(0, 0, 0, 3, 0, 0, 0).U16(100, 100, 0, 0, 0, 0, 0, 0);
  const Bytes colours = Bytes().U8(0, 0, 0, 0, 0, 255, 255, 255);
  return Bytes().U8(kind_byte).Record(0x500, 8, Bytes(settings).Append(colours).Append(PlainGroup(0x500, 0, 0, {})));
}

// The top bit of the kind byte marks the last attribute and the other seven choose the reader:
// 0x82 is kind 2 and the last, 0x02 is kind 2 with more to come, and 0xE7 is kind 103 and the
// last. At 0x400 the block is a record whose end closes it, so there 0x02 may stand last.
TEST(PositionalAttributes, TheKindByteChoosesTheReaderAndMarksTheLast) {
  const auto red_fill = [](uint16_t version, uint8_t kind_byte) {
    return Bytes().U8(kind_byte).Record(version, 1, Bytes().U8(2, 1, 0, 255, 0, 0));
  };
  // Kind 103 gives its pattern to the pen read before it; without a pen it is read to its end and
  // leaves nothing behind. Kind 101 sets the style's own fill.
  const struct {
    uint16_t version;
    Bytes block;
    Flags<AttributeRequest> request;
    bool fill, pattern_pen;
  } cases[] = {
      {0x500, red_fill(0x500, 0x82), AttributeRequest::Fill, true, false},
      {0x500, Bytes().U8(0x82), AttributeRequest::Pen, false, false},  // the fill's bytes are not there to read
      {0x500, Bytes().U8(0x87), AttributeRequest::All, false, false},
      {0x500, red_fill(0x500, 0x02).Append(red_fill(0x500, 0x82)), AttributeRequest::All, true, false},
      {0x400, Bytes().Record(0x400, 0x10, {}), AttributeRequest::All, false, false},
      {0x400, Bytes().Record(0x400, 0x10, red_fill(0x400, 0x02)), AttributeRequest::All, true, false},
      {0x500, FillPen(0x500).Append(PatternFill(0xE7)), AttributeRequest::All, false, true},
      {0x500, PatternFill(0xE7), AttributeRequest::All, false, false},
      {0x500, PatternFill(0xE5), AttributeRequest::All, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    PositionalStream stream(c.block, c.version);
    StyleAttributes style;
    ASSERT_TRUE(ReadStyleAttributes(stream, style, c.request));
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(style.fill != nullptr, c.fill);
    const CFillPen* pen = style.pen ? AsFillPen(*style.pen) : nullptr;
    EXPECT_EQ(pen && pen->GetPenFill().type() == FillType::SymbolPattern, c.pattern_pen);
  }
}

}  // namespace
}  // namespace vrt
