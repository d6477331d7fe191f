/*
 * Font records are read from tagged and positional bytes that carry the same common fields, which
 * ExpectCommonFields checks for both. What differs is the treatment of the style bits and of the
 * face name, which holds at most 31 characters in the positional form and 32 in the tagged one.
 */
#include <gtest/gtest.h>

#include "render/state/font_readers.h"
#include "support/test_streams.h"

namespace vrt::test {
namespace {

Bytes TaggedFont(std::string_view face, uint16_t styles) {
  // The face fills a field of 32 bytes; a longer one would make the padding size wrap round.
  return Bytes().I32(10, 420).I16(700, -900).U8(128).U16(styles).Raw(face).Fill(32 - face.size()).U16(2);
}

void ExpectCommonFields(const FontRecord& font) {
  EXPECT_EQ(std::tuple(font.width, font.height, font.weight, font.escapement, font.charset),
            std::tuple(10, 420, 700, -900, 128));
  EXPECT_EQ(font.group, FontGroup::TypeManager);
}

TEST(FontReaders, TaggedKeepsTheUnderlineStyleAndTurnsAnAtSignIntoVerticalWriting) {
  const std::string longest(31, 'x');
  const std::tuple<std::string, std::string, uint16_t> cases[] = {{"Arial", "Arial", 0x15},
                                                                  {"@Mincho", "Mincho", 0x1D},
                                                                  {"@" + longest, longest, 0x1D},
                                                                  {longest + "y", longest + "y", 0x15}};
  for (const auto& [stored, face, styles] : cases) {
    FontRecord font;
    font.style = Flags<FontStyle>::FromBits(0x12);
    TaggedStream stream(TaggedFont(stored, 0xFFE5));
    ASSERT_TRUE(ReadTaggedFontRecord(font, stream));
    EXPECT_TRUE(stream.AtEnd());
    ExpectCommonFields(font);
    EXPECT_EQ(font.Face(), face);
    // Of the old 0x12 only 0x10 survives, and of the stored 0xFFE5 only 0x05, which gives 0x15. A
    // leading @ is removed and adds 0x08, hence 0x1D.
    EXPECT_EQ(font.style.bits(), styles);
  }

  FontRecord font;
  TaggedStream cut(TaggedFont("@A", 1).First(GetFontRecordStreamSize() - 1));
  EXPECT_FALSE(ReadTaggedFontRecord(font, cut));
  EXPECT_EQ(font.style, FontStyle::Vertical);
}

TEST(FontReaders, PositionalCutsALongFaceAndStaysInStep) {
  for (const std::string& face : {std::string("Ab"), std::string(200, 'x')}) {
    PositionalStream stream(Bytes().U8(0xF9, 128, 2).I16(700, -900).I32(10, 420).CountedText(face));
    std::unique_ptr<FontRecord> font;
    ASSERT_TRUE(ReadPositionalFontRecord(stream, font));
    EXPECT_TRUE(stream.AtEnd());
    ExpectCommonFields(*font);
    // All 200 characters must be consumed although 31 are kept, or the next read would start
    // inside the name.
    EXPECT_EQ(font->Face(), face.substr(0, 31));
    EXPECT_EQ(font->style.bits(), 9);
  }
}

}  // namespace
}  // namespace vrt::test
