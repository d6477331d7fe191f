/*
 * Reads parameter lists from tagged and positional records and compares them with a short text
 * image. Describe turns a list into that text, going into nested lists, so a case is just bytes
 * and the expected string. The cases cover back references, records cut short or claiming too
 * much, and nesting deep enough to be refused.
 */
#include "symbols/outlines/parameter_list.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_streams.h"

namespace vrt::test {
namespace {

// "kind:value" for each item; a block shows its size, and an object whether it is there.
std::string Describe(const CParameterList& list) {
  std::ostringstream text;
  for (const Parameter& item : list.items) {
    // The address tells the first item, which gets no space before it. Kinds are printed in
    // decimal and values in hex, so the base is switched back for each item.
    text << (&item == list.items.data() ? "" : " ") << std::dec << ToNumber(item.kind) << ':' << std::hex;
    std::visit(
        [&]<class Value>(const Value& value) {
          if constexpr (std::is_same_v<Value, uint32_t>) {
            text << value;
          } else if constexpr (std::is_same_v<Value, ParameterBlock>) {
            text << '#' << value.size();
          } else if constexpr (std::is_same_v<Value, CParameterList>) {
            // A nested list is described by recursion, in parentheses.
            text << '(' << Describe(value) << ')';
          } else {
            text << (value ? "object" : "null");
          }
        },
        item.value);
  }
  return text.str();
}

TEST(ParameterList, ImagesTaggedRecords) {
  constexpr auto kRegular = ReadParameterListTagged, kExtended = ReadParameterListExtended;
  // Object 4, printed as 6:object where it stands; the reference -4 inside the nested list finds
  // it again and prints 3:object.
  const Bytes line = Bytes().Object(0xc0000070, 4, Bytes().Group(0x80000074, {}));
  // In the images, kinds 0 and 1 are opening and closing tags, 2 is an object's id, 3 a reference,
  // 4 a leaf's tag and 5 its bytes. An object with id 7 and no body thus reads 0:c0000050 2:7
  // 1:c0000051.
  const struct {
    decltype(kRegular) read;
    Bytes record;
    const char* image;  // null when the read must fail
  } cases[] = {
      {kRegular, Bytes().Leaf(0x120, {1, 2, 3}), "4:120 5:#3"},
      {kRegular, Bytes().U32(0x120, 0xfffffffe, 0), nullptr},
      {kRegular, Bytes().Object(0xc0000050, 7, {}), "0:c0000050 2:7 1:c0000051"},
      {kRegular, Bytes().U32(0xc0000050, 7, 0x80000002), nullptr},
      {kRegular, Bytes().Group(0x80000002, Bytes().Group(0x80000002, Bytes().Object(0xc0000080, -9, {})).Leaf(1, {})),
       "0:80000002 0:80000002 0:c0000080 3:null 1:c0000081 1:80000003 4:1 5:#0 1:80000003"},
      {kRegular, Bytes().Group(0x88000002, Bytes().U32(0x1b0001).Group(0x800000c2, Bytes().U32(8))),
       "0:88000002 9:1b0001 0:800000c2 9:8 1:800000c3 1:88000003"},
      // The nested list takes id 5, but is no outline.
      {kRegular,
       Bytes().Group(0x80000002, Bytes(line)
                                     .Object(0xc0000080, 5, Bytes().Object(0xc0000080, -4, {}))
                                     .Object(0xc0000070, -5, {})
                                     .Object(0xc0000050, 0, Bytes().Group(0x8000005c, {}))),
       "0:80000002 6:object 8:(0:c0000080 2:5 0:c0000080 3:object 1:c0000081 1:c0000081) 6:null 7:object 1:80000003"},
      {kExtended, Bytes().Object(0xc0001150, 2, Bytes().Fill(104)), "0:c0001150 2:2 10:#68 1:c0001151"},
      {kExtended, Bytes().Object(0xc0001150, 2, Bytes().Fill(108)), nullptr},
      {kExtended, Bytes().Group(0x80000002, Bytes().U32(0xc0001f01, 0).Leaf(0x80000346, {1}).U32(0xc0001f01)),
       "0:80000002 8:(0:c0001f01 2:0 4:80000346 5:#1 1:c0001f01) 1:80000003"},
      {kExtended, Bytes().Group(0x80000002, Bytes().Group(0xc0000094, Bytes().U32(0xc000103c, 0x103c, 2).U16(0))),
       "0:80000002 0:c0000094 4:c000103c 9:103c 5:#2 1:c0000095 1:80000003"},
      {kExtended, Bytes().Group(0x8000008a, Bytes().U32(3, 0x1000, 0x14).Fill(0x26).U32(0x1070, 0).Fill(0x1c)),
       "0:8000008a 9:3 4:1000 5:#26 4:1070 5:#1c 1:8000008b"},
      {kRegular, Bytes().Leaf(0x1070, {}), "4:1070 5:#0"},
  };
  for (const auto& [read, record, image] : cases) {
    TaggedStream stream(record);
    CParameterList list;
    // The list readers start after the opening tag, so it is read here first and handed over in
    // list_value.
    ASSERT_TRUE(stream.ReadRecordTag(list.list_value));
    EXPECT_EQ(read(list, stream, nullptr), image != nullptr) << Describe(list);
    // After a failure, what the list holds is not compared.
    if (!image) continue;
    EXPECT_EQ(Describe(list), image);
    EXPECT_TRUE(stream.AtEnd()) << image;
  }
}

TEST(ParameterList, KeepsOnlyWholePositionalItems) {
  const Bytes word = Bytes().Number(3).U32(0x12), block = Bytes().Number(10).CountedText("abc");
  const struct {
    // Counts kinds and values separately, two for each item, nested lists included as one value.
    // With 3 elements there is one item and an odd element that is ignored; with 1 there is none.
    uint32_t elements;
    Bytes items;
    bool succeeds;
    const char* image;
  } cases[] = {
      {1, {}, true, ""},
      {3, word, true, "3:12"},
      {6, Bytes(block).Number(8).U32(0).Number(2).Append(word).Number(6).I32(0).U8(4).I32(1, 2, 3, 4), true,
       "10:#3 8:(3:12) 6:object"},
      {0x3ffffffe, Bytes(word).Number(11).U32(0), false, "3:12"},
      {2, Bytes().Number(7).I32(-3), false, ""},
  };
  for (const auto& [elements, items, succeeds, image] : cases) {
    PositionalStream stream(Bytes().U32(55).Number(elements).Append(items), 0x510);
    CParameterList list;
    EXPECT_EQ(ReadParameterList(list, stream), succeeds);
    // Items read before a failure stay in the list: the case claiming 0x3ffffffe elements keeps
    // 3:12 and stops at the unknown kind 11.
    EXPECT_EQ(Describe(list), image);
    EXPECT_EQ(list.list_value, 55u);
  }
}

TEST(ParameterList, NestingIsLimitedInBothForms) {
  for (const int depth : {250, 20000}) {
    Bytes tagged, positional;
    for (int level = 0; level < depth; ++level) {
      tagged.U32(0xc0000080, 0);
      // Two elements, the kind 8 and its value, where the value is the list written by the next
      // level. An empty list ends the chain.
      positional.U32(0).Number(2).Number(8);
    }
    // Closes each nested object, then the outer list, whose opening tag is not in the stream but
    // given as the list_value 0x80000002 below.
    for (int level = 0; level <= depth; ++level) tagged.U32(level < depth ? 0xc0000081 : 0x80000003);
    TaggedStream tagged_stream(tagged);
    PositionalStream positional_stream(positional.U32(0).Number(0), 0x510);
    CParameterList list{0x80000002};
    // A depth of 250 must be read and 20000 refused, so the limit lies somewhere between them.
    EXPECT_EQ(ReadParameterListTagged(list, tagged_stream, nullptr), depth == 250);
    EXPECT_EQ(ReadParameterList(list, positional_stream), depth == 250);
  }
}

}  // namespace
}  // namespace vrt::test
