/*
 * Builds small legacy records in memory, reads one back as a PictureElement and compares the
 * fields, so a test states both the stored bytes and the expected result. Most cases go through
 * the Read helpers, which open a fresh importer, set the format level and give nullopt when the
 * reader refuses the element. Level 5 is the default; tests of older formats pass 1 or 4. The last
 * test opens its importer itself, because it needs two reads that share one reader's state.
 * Numbers given to Set are byte offsets within the record.
 */
#include "import/element_reader.h"

#include <gtest/gtest.h>

#include "open_importer.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"

namespace vrt::test {
namespace {

using Object = LegacyObject;

// The level has to be set before the read, since it decides which fields are taken from the record
// and which are filled in. Only the first element of the file is read, and a null result becomes
// nullopt, so a test can check for refusal without touching a pointer.
std::optional<PictureElement> Read(const LegacyFile& file, int level = 5) {
  OpenImporter open(file.Write());
  open.reader().SetElementFormatLevel(level);
  const std::unique_ptr<PictureElement> element = ReadPictureElement(open.reader());
  return element ? std::optional(std::move(*element)) : std::nullopt;
}

std::optional<PictureElement> Read(const Object& object, int level = 5) {
  return Read(LegacyFile().Add(object), level);
}

Object Box() { return Object::Rectangle({100, 200, 400, 300}); }
// Size, row length and row bytes are passed separately and not checked against each other, which
// lets a test make them disagree. The bounds stay {0, 0, 9, 9} whatever the size in pixels.
Object BitmapOf(LegacyPoint size, int depth, int row_bytes, const Bytes& rows, int planes = 1) {
  return Object::Bitmap({0, 0, 9, 9}, size, depth, row_bytes, rows, planes);
}
// Entry i is RGB(i, 1, 2).
Bytes Palette(int count) {
  Bytes palette;
  for (int i = 0; i < count; ++i) palette.U8(i, 1, 2, 0);
  return palette;
}
// The element must hold a bitmap whose dib was made; there is no check for null here.
COLORREF PixelOf(const PictureElement& element, int x, int y) {
  return ColourToCOLORREF(element.As<BitmapData>()->dib->GetPixel({x, y}));
}

// Set(14) runs on to bytes 24 and 25, where it puts 77. An element with a name must not report
// that as its value, while the box flagged 0x40 does.
TEST(ElementReader, WidensSignedFieldsAndKeepsNameAndValueApart) {
  const PictureElement element =
      Read(Object::Path(8, {{-5, 7}, {300, -32768}})
               .Set(14, Bytes().I16(-900, -3, 4).U32(kBlue).U16(77))
               .Set(60, Bytes().I16(-1).U8(0x21, 9).I16(-6, 6, 8, 450).U8(0x12).I16(1, 2, 3, -4))
               .Named("path")
               .Then(20, {1, 2}))
          .value();
  EXPECT_EQ(element.As<PathData>()->points, (std::vector<IntPoint>{{-5, 7}, {300, -32768}}));
  EXPECT_EQ(std::tuple(element.rotation, element.extra_width, element.pen_width), std::tuple(-900, -3, -1));
  EXPECT_EQ(element.extra_translation, (IntPoint{-6, 6}));
  EXPECT_EQ(element.insets, (IntRect{1, 2, 3, -4}));
  EXPECT_EQ(element.name, "path");
  EXPECT_EQ(element.name_value, 0);
  EXPECT_EQ(Read(Box().Flagged(0x40).Set(24, Bytes().U16(77))).value().name_value, 77);
}

// The group's right edge of 70000 does not fit 16 bits. Children are shifted by its corner: the
// box at (100, 200) lands at (0, 50). The box inside the compound keeps (100, 200), so the shift
// applies to direct children only. The last Box lies past the count of four and must not become a
// third child.
TEST(ElementReader, DropsEmptyChildrenAndMakesThoseOfAWideGroupRelative) {
  LegacyFile file;
  file.WideGroup(4, {100, 150, 70000, 300}).Add(4, Bytes().Raw("g"));
  file.Add(Object::Rectangle({5, 5, 4, 9})).Add(Box()).Add(19, {}).Add(Object::Text({0, 0, 9, 9}, "", 10));
  file.Add(Object::Compound(28, {Box()}).Then(Object::Line({1, 1}, {2, 2}))).Add(Box());
  const PictureElement group = Read(file).value();
  EXPECT_EQ(group.name, "g");
  EXPECT_EQ(group.As<GroupData>()->inner, (IntRect{0, 0, 69900, 150}));
  const ElementList& children = group.As<GroupData>()->children;
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0].position, (IntPoint{0, 50}));
  EXPECT_EQ(children[0].bounds, (IntRect{0, 50, 300, 150}));
  EXPECT_EQ(children[1].As<CompoundData>()->children.at(0).position, (IntPoint{100, 200}));
  EXPECT_EQ(children[1].As<CompoundData>()->motif->type, ElementType::Line);
}

TEST(ElementReader, RefusesMalformedElements) {
  const Object block = Object::At(25, {0, 0, 9, 9});
  // 45 bytes: the entry count 1 at byte 12 and the stream length 3 at byte 39. First(44) therefore
  // cuts the entry by one byte, and a stream of two bytes contradicts the stored length.
  const Bytes one_entry = Bytes().Fill(12).I16(1).Fill(25).U16(3).Fill(4);
  // Each case keeps the rest plausible so that the named flaw is what gets it refused. Nine planes
  // come with 2^9 = 512 palette entries, for instance, and 17 pixels of one bit need three bytes
  // where the row has two.
  const std::pair<const char*, Object> cases[] = {
      {"too few points", Object::Path(1, {{0, 0}, {1, 1}}).Set(41, {3})},
      {"points for a box", Box().Then(6, {})},
      {"text for a box", Box().Then(8, {'a'})},
      {"rows for a box", Box().Then(32, Bytes().Fill(9))},
      {"a palette for a box", Box().Then(35, Palette(2))},
      {"a text block for a box", Box().Then(31, Bytes().Fill(14))},
      {"text shorter than declared", Object::Text({}, "ab", 10).Set(37, {3})},
      {"a missing child", Object::Group({Box()}).Set(38, {2})},
      {"a missing motif", Object::Compound(27, {Box()})},
      {"rows without their header", BitmapOf({1, 1}, 1, 2, {0, 0}).Then(32, Bytes().Fill(7))},
      {"a palette of another size", BitmapOf({1, 1}, 4, 2, {0, 0}).Then(35, Palette(15))},
      {"too few rows", BitmapOf({1, 2}, 1, 2, {0, 0}).Then(35, Palette(2))},
      {"rows narrower than the image", BitmapOf({17, 1}, 1, 2, {0, 0}).Then(35, Palette(2))},
      {"a negative row size", BitmapOf({1, 1}, 1, -2, {0, 0}).Then(35, Palette(2))},
      {"nine planes", BitmapOf({1, 1}, 1, 1, Bytes().Fill(9), 9).Then(35, Palette(512))},
      {"two bits a pixel", BitmapOf({1, 1}, 2, 2, {0, 0}).Then(35, Palette(4))},
      {"a negative entry count", Object(block).Then(31, Bytes().Fill(12).I16(-1))},
      {"a cut entry", Object(block).Then(31, one_entry.First(44)).Then(34, {8, 0, 0})},
      {"a missing stream", Object(block).Then(31, one_entry)},
      {"a stream of another length", Object(block).Then(31, one_entry).Then(34, {8, 0})},
      {"a short extension", Object(block).Then(31, one_entry).Then(34, {8, 0, 0}).Then(35, Bytes().U16(0, 2).U8(0))},
  };
  for (const auto& [about, object] : cases) EXPECT_FALSE(Read(object)) << about;
  // The same block with its full entry and a stream of three bytes is accepted, which shows that
  // the block cases above fail for their flaws and not for the block itself.
  EXPECT_TRUE(Read(Object(block).Then(31, one_entry).Then(34, {8, 0, 0})));
  EXPECT_FALSE(Read(LegacyFile().Add(60, Bytes().Fill(35))));
}

TEST(ElementReader, LimitsNesting) {
  // Three ways to nest: a group with one child, a compound without children, whose motif is the
  // next element, and a text block that declares one object.
  const Object holders[] = {Object::At(2, {}).Set(38, {1}), Object::At(27, {}),
                            Object::TextBlock({}, {{.stream = LegacyCode(13, Bytes().U16(1))}})};
  for (const Object& holder : holders) {
    LegacyFile file;
    for (int i = 0; i < 255; ++i) file.Add(holder);
    // Copying the file keeps the Box out of the original, which must still end in its 255th holder
    // when the next line adds the 256th.
    EXPECT_TRUE(Read(LegacyFile(file).Add(Box())));
    EXPECT_FALSE(Read(file.Add(holder).Add(Box())));
  }
}

TEST(ElementReader, ReadsATextBlockWithItsExtensionAndObjects) {
  const Bytes first = LegacyCode(13, Bytes().U16(3)).Append(LegacyCode(12, Bytes().U16(1)));
  // Object 1 is used once in each stream, hence its count of 2. Index 900 is past the list and
  // must be passed over without failing the read.
  const Bytes second = LegacyCode(12, Bytes().U16(1)).Append(LegacyCode(12, Bytes().U16(900))).U8(12).I16(-3, 0);
  Object block = Object::TextBlock({0, 0, 90, 90}, {{{1, 2, 3, 4}, first}, {{5, 6, 7, 8}, second, 2}}, 120);
  // After two leading sizes come the default character position and four 16-bit values for each
  // entry. In the second entry's, -21 is the space after and 22 the x of the object offset.
  block.Then(36, Bytes().U16(2, 8).U16(0x1234).I16(0, 0, 11, 12).I16(0, 0, -21, 22));
  const PictureElement element = Read(block.Then(19, {}).Then(Box()).Then(Object::Line({0, 0}, {1, 1}))).value();

  const TextBlockData& data = element.As<TextBlockElementData>()->text.value();
  EXPECT_EQ(data.default_font.size, 120);
  EXPECT_EQ(data.default_char_position, 0x1234u);
  ASSERT_EQ(data.entries.size(), 2u);
  EXPECT_EQ(data.entries[1].rect, (IntRect{5, 6, 7, 8}));
  EXPECT_EQ(data.entries[1].stream, second.data());
  EXPECT_EQ(data.entries[1].space_after, -21);
  EXPECT_EQ(data.entries[1].object_offset, (IntPoint{22, 6}));
  EXPECT_EQ(data.object_count, 3);
  ASSERT_EQ(data.objects.size(), 2u);
  EXPECT_EQ(data.objects[0].use_count, 0u);
  EXPECT_EQ(data.objects[1].use_count, 2u);
}

TEST(ElementBitmap, GivesEachLayoutItsColours) {
  // The second row arrives in a record of its own, behind eight bytes of header. Clear bits take
  // the stroke colour and set bits the colour at byte 56: 0x40 makes pixel 1 of the first row
  // blue, 0x80 pixel 0 of the second.
  const Object mono =
      BitmapOf({2, 2}, 1, 2, {0x40, 0}).Then(32, Bytes().Fill(8).U8(0x80, 0)).Stroked(kRed).Set(56, Bytes().U32(kBlue));
  const PictureElement two_colours = Read(mono).value();
  EXPECT_EQ(PixelOf(two_colours, 0, 0), kRed);
  EXPECT_EQ(PixelOf(two_colours, 1, 0), kBlue);
  EXPECT_EQ(PixelOf(two_colours, 0, 1), kBlue);
  EXPECT_TRUE(two_colours.As<BitmapData>()->dib->IsTransparent());
  EXPECT_FALSE(Read(Object(mono).Flagged(0x80)).value().As<BitmapData>()->dib->IsTransparent());

  // Each row holds one pixel of three bytes, stored red first, and three bytes of padding.
  const PictureElement direct = Read(BitmapOf({1, 2}, 24, 6, {1, 2, 3, 0, 0, 0, 4, 5, 6, 0, 0, 0})).value();
  EXPECT_EQ(PixelOf(direct, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(PixelOf(direct, 0, 1), RGB(4, 5, 6));

  EXPECT_EQ(PixelOf(Read(BitmapOf({2, 2}, 4, 1, {0x12, 0x3E}).Then(35, Palette(16))).value(), 1, 1), RGB(14, 1, 2));

  // Each row stores its four planes one after another, two bytes each, with plane 0 as the lowest
  // bit of the palette index. At x = 9 the first row has planes 0, 2 and 3 set: 1 + 4 + 8 = 13. At
  // x = 0 the second row has plane 1 only, giving 2.
  const Bytes planes = Bytes().U8(0, 0x40, 0, 0, 0, 0x40, 0, 0x40).U8(0, 0, 0x80, 0, 0, 0, 0, 0);
  const PictureElement planar = Read(BitmapOf({10, 2}, 1, 2, planes, 4).Then(36, Palette(16))).value();
  EXPECT_EQ(PixelOf(planar, 9, 0), RGB(13, 1, 2));
  EXPECT_EQ(PixelOf(planar, 0, 1), RGB(2, 1, 2));
}

// Unlike the malformed elements, these are still read; only the dib stays null. Three rows of six
// bytes, say, need 18 bytes where 12 are given.
TEST(ElementBitmap, MakesNoneOfRowsThatGiveNoPicture) {
  const Bytes rows = Bytes().Fill(12);
  for (const Object& object :
       {BitmapOf({2, 2}, 8, 2, rows), BitmapOf({1, 1}, 24, 4, rows, 3), BitmapOf({2, 3}, 24, 6, rows),
        BitmapOf({2, -1}, 1, 2, rows), BitmapOf({32767, 32767}, 1, 0, rows)}) {
    EXPECT_FALSE(Read(object).value().As<BitmapData>()->dib);
  }
}

// The bytes stored at 62 and, for text, at 51 must be ignored at level 1, where defaults stand in
// for them. The box is 10 high under a pen of 30, so it grows to 30 about its middle at 5: from
// -10 to 20.
TEST(ElementDefaults, CompleteTheFirstLevel) {
  const PictureElement box =
      Read(Object::Rectangle({0, 0, 100, 10}, 11).Flagged(0x12).Filled(0x40, kWhite).Set(62, {9}), 1).value();
  EXPECT_EQ(box.pen_width, 30);
  EXPECT_EQ(box.flags.bits(), 0x82);
  EXPECT_EQ(box.bounds, (IntRect{0, -10, 100, 20}));  // too flat for its pen, so it grows about its middle
  EXPECT_EQ(box.second_colour, kBlack);
  EXPECT_EQ(box.line_ends, 0);
  EXPECT_EQ(box.As<BoxData>()->corner_radius, 120);
  EXPECT_EQ(Read(Box().Flagged(0xF8), 1).value().pen_width, 0);

  const PictureElement text = Read(Object::Text({}, "old", 70).Set(0, {12, 0xF3}).Set(51, {9}), 1).value();
  EXPECT_EQ(text.type, ElementType::Text);
  EXPECT_EQ(text.flags.bits(), 3);
  EXPECT_EQ(text.As<SimpleTextData>()->text, "old");
  EXPECT_EQ(text.As<SimpleTextData>()->font_width, 40);
  EXPECT_EQ(text.As<SimpleTextData>()->alignment, 0);
}

// The inner box is the bounds less the position: 1000 - 1050 = -50 and 1150 - 1050 = 100. That
// agrees with the child's span from -100 to 200 shown at half its width.
TEST(ElementDefaults, RecomputeAStretchedOldGroup) {
  const Object stored =
      Object::Group({Object::Rectangle({-100, 0, 200, 50})}).Set(2, Bytes().I16(1050, 20, 1000, 20, 1150, 70, 0, 150));
  const PictureElement group = Read(stored, 1).value();
  EXPECT_EQ(group.position, (IntPoint{1050, 20}));
  EXPECT_EQ(group.bounds, (IntRect{1000, 20, 1150, 70}));
  EXPECT_EQ(group.As<GroupData>()->inner, (IntRect{-50, 0, 100, 50}));
}

TEST(ElementDefaults, AShortRecordLowersLevelFourForGood) {
  const Object arrow = Object::Line({0, 0}, {9, 9}).Stroked(kRed, 21).Set(62, {0x10, 7}).Set(73, {99});
  EXPECT_EQ(Read(arrow, 4).value().insets.left, 99);

  // A record cut to 62 bytes comes first, and both reads must use this one reader, as the lowered
  // level lives in it. The second record is complete, yet its stored 99 is no longer used: its
  // insets are 17, the 10 of the short record plus the 7 at byte 63.
  OpenImporter open(LegacyFile().Add(7, Bytes(arrow.record).First(62)).Add(arrow).Write());
  open.reader().SetElementFormatLevel(4);
  EXPECT_EQ(ReadPictureElement(open.reader())->insets, (IntRect{10, 10, 10, 10}));
  EXPECT_EQ(ReadPictureElement(open.reader())->insets, (IntRect{17, 17, 17, 17}));
}

}  // namespace
}  // namespace vrt::test
