/*
 * Checks how a property bag stores flags, numbers and texts, and how the tagged and positional
 * readers fill it. Values are kept by id, and a name is turned into an id through the current
 * PropertyNameTable, so the fixture makes its own table current before each test. The reader tests
 * build a block of bytes, read it into a bag and query the bag by id and by name. They also cut or
 * spoil the block to see the read fail.
 */
#include "properties/property_bag.h"

#include <gtest/gtest.h>

#include "properties/property_readers.h"
#include "support/test_streams.h"

namespace vrt::test {
namespace {

constexpr PropertyId kId{300};
constexpr PropertyId kOtherId{301};

class Properties : public testing::Test {
 protected:
  Properties() { SetCurrentPropertyNameTable(&names_); }

  PropertyNameTable names_;
  PropertyBag bag_;
};

Bytes Text(std::string_view text) { return Bytes().Raw(text); }
Bytes Word(uint16_t word) { return Bytes().U16(word); }
Bytes Property(uint32_t group, const Bytes& key, const Bytes& value) {
  return Bytes().Group(group, Bytes().Leaf(0x11, key).Leaf(0x12, value));
}

TEST_F(Properties, TheTwoFlagsAreApartFromTextsOfTheSameId) {
  EXPECT_EQ(bag_.GetPropertyValue(PropertyId::Flag), 0);
  EXPECT_TRUE(bag_.visible());
  // The 6 reads back as 0 below, which fits a flag that keeps only the lowest bit. Storing a text
  // under the same id must not disturb it.
  bag_.SetPropertyValue(PropertyId::Visible, 6);
  EXPECT_EQ(bag_.GetPropertyById(PropertyId::Visible), std::nullopt);
  bag_.SetPropertyMapValue(PropertyId::Visible, "text");
  EXPECT_EQ(bag_.GetPropertyValue(PropertyId::Visible), 0);
  EXPECT_EQ(bag_.GetPropertyById(PropertyId::Visible), "text");
}

TEST_F(Properties, NumbersReadAsTextButTextsNotAsNumbers) {
  bag_.SetPropertyValue(kId, 70000);
  bag_.SetPropertyValue(kOtherId, -5);
  // The copy must keep its numbers when the original's are replaced by a text or removed.
  const PropertyBag copy = bag_;
  bag_.SetPropertyMapValue(kId, "12");
  bag_.SetPropertyMapValue(kOtherId, std::nullopt);
  EXPECT_EQ(bag_.GetPropertyValue(kId), std::nullopt);
  EXPECT_EQ(bag_.GetPropertyById(kOtherId), std::nullopt);
  // A value reads back in 16 bits, 70000 - 65536 = 4464, while the text form keeps the whole
  // number.
  EXPECT_EQ(copy.GetPropertyValue(kId), 4464);
  EXPECT_EQ(copy.GetPropertyById(kId), "70000");
  EXPECT_EQ(copy.GetPropertyById(kOtherId), "-5");
}

TEST_F(Properties, NamesBelongToOneTableForEver) {
  for (int drawing = 0; drawing < 2; ++drawing) {
    PropertyNameTable names;
    SetCurrentPropertyNameTable(&names);
    names.FindOrAdd("owner");
    // On the second pass the bag still holds the value set under the first table's "owner", so the
    // new table must have given the name a different id.
    EXPECT_EQ(bag_.GetPropertyByName("owner"), std::nullopt);
    EXPECT_TRUE(bag_.SetPropertyByName("owner", "me"));
    EXPECT_EQ(bag_.GetPropertyByName("owner"), "me");
    EXPECT_EQ(bag_.GetPropertyByName("Owner"), std::nullopt);
    // Looking up a name must not add it to the table.
    EXPECT_FALSE(names.Find("Owner"));
  }
  EXPECT_FALSE(bag_.SetPropertyNumberByName("owner", 1)) << "the current table is gone";
}

TEST_F(Properties, ReadsEveryTaggedGroup) {
  const std::string long_text(70'000, 'x');
  bag_.SetPropertyMapValue(kOtherId, "to be removed");
  // Among the good groups are odd ones: a flags leaf with a byte too many and one too short, a
  // group 0x8000001A that must not replace the 7, and a group without a key. The one for id 301
  // has no 0x12 leaf, and so removes the earlier text. In the last 0x80000018 group the one-byte
  // key overrides 300 and counts as id 0.
  const Bytes block = Bytes()
                          .Leaf(0x10, {1, 0, 9})
                          .Leaf(0x10, {2})
                          .Append(Property(0x80000012, Text("a"), Text(long_text)))
                          .Append(Property(0x80000014, Text("b"), Word(0xFFFF).U8(9)))
                          .Append(Property(0x80000016, Word(5).U16(9), Text("name")))
                          .Append(Property(0x80000018, Word(300), Word(7)))
                          .Append(Property(0x8000001A, Word(300), Word(8)))
                          .U32(0x80000013)
                          .Group(0x80000016, Bytes().Leaf(0x11, Word(301)).Leaf(0x13, Text("other")))
                          .Group(0x80000018, Bytes().Leaf(0x11, Word(300)).Leaf(0x11, {1}).Leaf(0x12, Word(4)))
                          .Group(0x80000012, Bytes().Leaf(0x12, Text("nameless")));
  TaggedStream stream(Bytes().Leaf(0x20, {1}).Group(0x80000010, block).U32(0x80000001));
  ASSERT_TRUE(ReadDocumentRecordCommon(bag_, stream) && stream.AtEnd());
  EXPECT_EQ(bag_.GetPropertyValue(PropertyId::Flag), 1);
  EXPECT_FALSE(bag_.visible());
  EXPECT_EQ(bag_.GetPropertyByName("a"), long_text);
  EXPECT_EQ(bag_.GetPropertyByName("b"), "65535");
  EXPECT_EQ(bag_.GetPropertyByName(""), std::nullopt);
  EXPECT_EQ(bag_.GetPropertyById(PropertyId::Name), "name");
  EXPECT_EQ(bag_.GetPropertyValue(kId), 7);
  EXPECT_EQ(bag_.GetPropertyById(kOtherId), std::nullopt);
  EXPECT_EQ(bag_.GetPropertyValue(PropertyId{0}), 4);
}

TEST_F(Properties, ReadsEveryPositionalEntryAndFailsWhereverTheyAreCut) {
  Bytes entries = {1, 1, 64};
  entries.U8(2).CountedText("a").CountedText("text");
  entries.U8(3).CountedText("b").U16(0xFFFF);
  entries.U8(4).U16(5).CountedText("");
  entries.U8(5).U16(300, 7);
  entries.U8(6).CountedText("c").I32(-70000);
  // The bit 0x80 marks the last entry, here of kind 7.
  entries.U8(0x87).U16(301).U32(70000);
  for (const uint16_t version : {0x400, 0x500}) {
    // Below version 0x500 the entries sit in a record, whose three spare bytes the reader has to
    // pass over to reach the end. From 0x500 on they stand bare, and the marked entry alone ends
    // them.
    const Bytes block = version < 0x500 ? Bytes().Record(Bytes(entries).Fill(3)) : entries;
    PropertyBag bag;
    PositionalStream stream(block, version);
    ASSERT_TRUE(ReadPropertyBagPositional(bag, stream) && stream.AtEnd());
    EXPECT_FALSE(bag.visible());
    EXPECT_EQ(bag.GetPropertyByName("a"), "text");
    EXPECT_EQ(bag.GetPropertyByName("b"), "65535");
    EXPECT_EQ(bag.GetPropertyByName("c"), "-70000");
    EXPECT_EQ(bag.GetPropertyById(PropertyId::Name), "");
    EXPECT_EQ(bag.GetPropertyValue(kId), 7);
    EXPECT_EQ(bag.GetPropertyById(kOtherId), "70000");
    // Each shorter prefix must fail, even one that lacks only spare bytes, since the record's
    // length still promises them.
    for (size_t size = 0; size < block.size(); ++size) {
      PositionalStream cut(block.First(size), version);
      EXPECT_FALSE(ReadPropertyBagPositional(bag, cut)) << size;
    }
  }
  PositionalStream empty(Bytes().Record({}), 0x400);
  EXPECT_TRUE(ReadPropertyBagPositional(bag_, empty));
}

TEST_F(Properties, ABadEntryFailsTheBlockAndKeepsTheEarlierOnes) {
  // These are kind 0, kind 8, kind 1 with the stray bit 0x40, and a text whose count runs far past
  // the data. The filler after them rules out a failure for mere shortness in the first three.
  for (const Bytes& bad : {Bytes{0x80}, Bytes{0x88}, Bytes{0xC1}, Bytes{0x82}.Number(0x3FFFFFFF)}) {
    PropertyBag bag;
    PositionalStream stream(Bytes().U8(5).U16(300, 7).Append(bad).Fill(20));
    EXPECT_FALSE(ReadPropertyBagPositional(bag, stream));
    EXPECT_EQ(bag.GetPropertyValue(kId), 7);
  }
  // The value's length runs past the stream, so the group never completes and its key 5, the id of
  // Name, must gain no value.
  TaggedStream stream(Bytes().U32(0x80000016).Leaf(0x11, Word(5)).U32(0x12, 0xFFFFFFFF).Fill(20));
  EXPECT_FALSE(ReadPropertyBagTagged(bag_, stream));
  EXPECT_EQ(bag_.GetPropertyById(PropertyId::Name), std::nullopt);
}

}  // namespace
}  // namespace vrt::test
