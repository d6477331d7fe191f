/*
 * Checks the readers that turn stored bytes into fills, pens, line ends and shadows, and the
 * equality and cloning of the results. Each class is stored in two layouts, a tagged one with
 * 16-bit codes and a positional one with 8-bit codes, so most records are built twice and compared
 * with one expected object. ExpectTagged and ExpectPositional read the whole record, then its
 * truncations, which must all fail.
 */
#include <gtest/gtest.h>

#include <functional>

#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/test_streams.h"

namespace vrt::test {
namespace {

// Three different components reveal a wrong order, and 128 and 129 would turn negative if read as
// signed bytes.
constexpr ColourValue kTeal{Rgb{1, 128, 129}};
Bytes TaggedTeal() { return Bytes().U8(0, 0).U16(0).U8(1, 128, 129); }
Bytes PositionalTeal() { return Bytes().U8(0, 1, 128, 129); }

// The byte 0xCA packs the cap, the join and both switches of kNib. Its height of 70000 does not
// fit into 16 bits, and its angle is negative, so a field read at the wrong width or sign shows.
constexpr uint8_t kNibFlags = 0x80 | 0x40 | 1 << 3 | 2;
constexpr PenNib kNib{{300, 70000}, -450, StrokeCap::Square, StrokeJoin::Bevel, true, true};
// The 7 is the dash index and has to agree with the default in TealPen.
Bytes TaggedNib() { return Bytes().I32(300, 70000).I16(-450).U16(7).U8(kNibFlags); }

CFillPen TealPen(const PenNib& nib = kNib, int32_t dashes = 7) {
  return {nib, dashes, std::make_unique<CSolidFill>(kTeal, FillRule::Winding)};
}

// A reader returns false when the stream fails. True does not promise an object: an unknown type
// code also gives true, with a null pointer.
template <typename Attribute>
using Reader = bool (*)(CRecordStream&, std::unique_ptr<Attribute>&);

// The whole record gives `expected`, and every shorter one fails.
template <typename Attribute>
void ExpectTagged(Reader<Attribute> read, const Bytes& record, const Attribute& expected, bool sized = true) {
  std::unique_ptr<Attribute> out;
  TaggedStream stream(record);
  ASSERT_TRUE(read(stream, out));
  EXPECT_TRUE(stream.AtEnd());
  ASSERT_TRUE(out);
  // Comparing a clone tests Clone along with the reader, as a field it forgot would make the two
  // unequal.
  EXPECT_TRUE(out->Clone()->IsEqual(expected));
  EXPECT_TRUE(!sized || out->Clone()->GetStreamSize() == record.size());
  for (size_t size = 1; size < record.size(); ++size) {
    TaggedStream cut(record.First(size));
    EXPECT_FALSE(read(cut, out)) << size;
  }
}

// `body` makes the bytes for a stream version; the old version frames them with a length.
template <typename Attribute>
void ExpectPositional(Reader<Attribute> read, const std::function<Bytes(uint16_t)>& body, const Attribute& expected) {
  // The body is a function of the version because a record nested in it is framed too when the
  // version is old.
  std::unique_ptr<Attribute> out;
  for (const uint16_t version : {kStreamVersion400, kStreamVersion500}) {
    PositionalStream stream(Bytes().Record(version, 1, body(version)), version);
    ASSERT_TRUE(read(stream, out));
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_TRUE(out && out->IsEqual(expected));
  }
  const Bytes whole = body(kStreamVersion500);
  for (size_t size = 0; size < whole.size(); ++size) {
    PositionalStream cut(whole.First(size));
    EXPECT_FALSE(read(cut, out)) << size;
  }
}

template <typename Attribute>
void ExpectPositional(Reader<Attribute> read, const Bytes& body, const Attribute& expected) {
  ExpectPositional<Attribute>(
      read, [&](uint16_t) { return body; }, expected);
}

TEST(AttributeReaders, ReadEveryTaggedClass) {
  // The attribute type is named in each call, since it cannot be deduced: the reader would give
  // CFill and the expected object CSolidFill.
  const Bytes fill = Bytes().U16(2, 2).Append(TaggedTeal());
  ExpectTagged<CFill>(ReadTaggedFill, fill, CSolidFill(kTeal, FillRule::Winding));
  ExpectTagged<CFill>(ReadTaggedFill, Bytes().U16(6, 1, 9), CNullFill());
  ExpectTagged<CPen>(ReadTaggedPen, Bytes().U16(2).Append(TaggedTeal()).U16(300), CColourPen(300, kTeal));
  ExpectTagged<CPen>(ReadTaggedPen, Bytes().U16(4, 0).Append(fill).Append(TaggedNib()), TealPen());
  ExpectTagged<CPen>(ReadTaggedPen, Bytes().U16(5, 7), CNullPen());
  ExpectTagged<CLineEnd>(ReadTaggedLineEnd, Bytes().U16(1), CPlainLineEnd());
  ExpectTagged<CShadow>(ReadTaggedShadow, Bytes().U16(4, 1), CNullShadow());
}

TEST(AttributeReaders, ConvertTheOldTypeCodes) {
  ExpectTagged<CPen>(ReadTaggedPen, Bytes().U16(1), CNullPen());
  ExpectTagged<CFill>(ReadTaggedFill, Bytes().U16(1, 1), CNullFill());
  ExpectTagged<CShadow>(ReadTaggedShadow, Bytes().U16(1), CNullShadow());
  // Code 3 is followed directly by the fill, without the word that code 4 has in between. The
  // record is thus 2 bytes shorter than the same pen under code 4, and the size comparison is
  // switched off.
  ExpectTagged<CPen>(ReadTaggedPen, Bytes().U16(3, 2, 2).Append(TaggedTeal()).Append(TaggedNib()), TealPen(), false);
}

TEST(AttributeReaders, ReadEveryPositionalClass) {
  const Bytes fill = Bytes().U8(2, 2).Append(PositionalTeal());
  ExpectPositional<CFill>(ReadPositionalFill, fill, CSolidFill(kTeal, FillRule::Winding));
  ExpectPositional<CFill>(ReadPositionalFill, Bytes().U8(6, 1), CNullFill());
  ExpectPositional<CPen>(ReadPositionalPen, Bytes().U8(2, 200).Append(PositionalTeal()), CColourPen(200, kTeal));
  ExpectPositional<CPen>(ReadPositionalPen, Bytes().U8(5), CNullPen());
  ExpectPositional<CLineEnd>(ReadPositionalLineEnd, Bytes().U8(1), CPlainLineEnd());
  ExpectPositional<CShadow>(ReadPositionalShadow, Bytes().U8(4), CNullShadow());
  // Here the fill comes last, while the tagged layout has it before the nib. It is a record of its
  // own, so its framing depends on the version.
  const auto wide_pen = [&](uint16_t version) -> Bytes {
    return Bytes().U8(4, kNibFlags, 1, 7).I16(-450).I32(300, 70000).Record(version, 1, fill);
  };
  ExpectPositional<CPen>(ReadPositionalPen, wide_pen, TealPen());
}

TEST(AttributeReaders, AFillPenMayHaveNoFill) {
  std::unique_ptr<CPen> tagged, positional;
  // The two layouts mark a missing fill in opposite ways: the tagged word is 1 when there is none
  // and 0 when one follows, the positional byte is 0 when there is none and 1 when one follows.
  TaggedStream tagged_stream(Bytes().U16(4, 1).Append(TaggedNib()));
  PositionalStream positional_stream(Bytes().U8(4, kNibFlags, 0, 7).I16(-450).I32(300, 70000));
  ASSERT_TRUE(ReadTaggedPen(tagged_stream, tagged) && ReadPositionalPen(positional_stream, positional));
  for (CPen* pen : {tagged.get(), positional.get()}) {
    EXPECT_EQ(AsFillPen(*pen)->nib(), kNib);
    // The stock fill itself is returned, not a copy, hence the comparison of addresses. SetColour
    // has no fill to change and must report that, and GetColour answers white although the
    // substitute fill is black.
    EXPECT_EQ(&AsFillPen(*pen)->GetPenFill(), &StockBlackFill());
    EXPECT_FALSE(pen->SetColour(kTeal));
    EXPECT_TRUE(ColoursEqual(pen->GetColour(), StockWhiteColour));
  }
}

TEST(AttributeReaders, AnUnknownCodeGivesNothing) {
  // 0x102 would pass for the solid fill's code 2 if only its low byte were looked at. The fill
  // starts out set, so a null afterwards shows that the reader cleared it.
  for (const int code : {0, 7, 9, 255, 0x102, 0xFFFF}) {
    std::unique_ptr<CFill> fill = StockWhiteFill().Clone();
    TaggedStream stream(Bytes().U16(code));
    EXPECT_TRUE(ReadTaggedFill(stream, fill));
    EXPECT_FALSE(fill) << code;
  }
  std::unique_ptr<CPen> pen = StockWhitePen().Clone();
  // The length that frames an old record lets the reader pass over the three bytes of a body it
  // does not know.
  PositionalStream stream(Bytes().Record(Bytes().U8(3, 1, 2, 3)), kStreamVersion400);
  EXPECT_TRUE(ReadPositionalPen(stream, pen));
  EXPECT_FALSE(pen);
  EXPECT_TRUE(stream.AtEnd());
}

TEST(AttributeReaders, AFailedBodyStaysWithoutItsLastFields) {
  std::unique_ptr<CPen> pen;
  // The record stops after the type code of the fill. The angle and the dash index were read
  // before the size, yet they are still 0 in the pen, because they are stored only once the fill
  // has been read. A pen that is not null therefore does not mean success.
  PositionalStream stream(Bytes().U8(4, kNibFlags, 1, 7).I16(-450).I32(300, 70000).U8(2));
  EXPECT_FALSE(ReadPositionalPen(stream, pen));
  ASSERT_TRUE(pen);
  EXPECT_EQ(AsFillPen(*pen)->nib().size, kNib.size);
  EXPECT_EQ(AsFillPen(*pen)->nib().angle, 0);
  EXPECT_EQ(pen->dash_index(), 0);
}

TEST(Attributes, EveryFieldOfAFillPenCountsForEquality) {
  // Each change touches one field, so a field left out of the comparison fails its own round.
  const std::function<void(PenNib&)> changes[] = {[](PenNib& nib) { ++nib.size.width; },
                                                  [](PenNib& nib) { ++nib.size.height; },
                                                  [](PenNib& nib) { ++nib.angle; },
                                                  [](PenNib& nib) { nib.cap = StrokeCap::Butt; },
                                                  [](PenNib& nib) { nib.join = StrokeJoin::Miter; },
                                                  [](PenNib& nib) { nib.in_symbol_units = false; },
                                                  [](PenNib& nib) { nib.behind_fill = false; }};
  for (const auto& change : changes) {
    PenNib nib = kNib;
    change(nib);
    EXPECT_FALSE(TealPen().IsEqual(TealPen(nib)));
  }
  EXPECT_FALSE(TealPen().IsEqual(TealPen(kNib, 8)));
  EXPECT_FALSE(TealPen().IsEqual(CColourPen(7, kTeal)));

  const CFillPen without_fill(kNib, 0, nullptr);
  // The comparison is not symmetric. A pen without a fill on the left gives false even against
  // itself, while on the right its missing fill counts as the black stock fill.
  EXPECT_FALSE(without_fill.IsEqual(without_fill));
  EXPECT_TRUE(CFillPen(kNib, 0, StockBlackFill().Clone()).IsEqual(without_fill));
}

TEST(Attributes, ACloneHasItsOwnFill) {
  const CFillPen pen = TealPen();
  // Copies the pen with another size; this way of copying must not share the fill either, or
  // recolouring a clone would change its source.
  const CFillPen resized(pen, IntSize{2, 2});
  for (const CFillPen* source : {&pen, &resized}) {
    const std::unique_ptr<CPen> clone = source->Clone();
    EXPECT_TRUE(clone->SetColour(StockBlackColour));
    EXPECT_FALSE(clone->IsEqual(*source));
    EXPECT_TRUE(ColoursEqual(source->GetColour(), kTeal));
  }
  EXPECT_FALSE(StockBlackFill().IsEqual(StockInvertFill()));
}

}  // namespace
}  // namespace vrt::test
