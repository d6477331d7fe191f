/*
 * Checks units of measure: converting between whole-number lengths or angles and unit values,
 * formatting them, and storing a unit record as text. Built-in units are loaded by index, and a
 * custom one is made relative to a built-in unit. The record text is the common form for storage,
 * and the stream functions wrap that same text in a tagged leaf or a counted string. Number
 * parsing and formatting also depend on the user's decimal character in the registry, which one
 * test replaces for the length of a block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/scratch_registry.h"
#include "support/test_streams.h"
#include "units/measurement_format.h"
#include "units/unit_text.h"
#include "units/units_io.h"

namespace vrt::test {
namespace {

UnitsRecord Unit(int32_t index) { return LoadUnitDescriptor(static_cast<UnitIndex>(index)); }

// A hundred links of 0.5 / 11 yards each.
UnitsRecord Chains() {
  return MakeCustomUnit({"chains", 0.5, 11, "ch", 100, "li", 1, UnitFlag::Linear}, UnitIndex::Yards);
}

TEST(Units, LengthsAgreeWithTheirDefinitions) {
  // Lengths are rounded to whole micrometres, so a point is 353 instead of 352.78; that's why the
  // way back allows an error of 1e-3. Index 11 is an angle, held in tenths of a degree.
  const std::pair<int32_t, int32_t> micrometres_per_unit[] = {
      {0, 25400},  {1, 10000},    {2, 1000},    {3, 353},     {4, 4233},        {6, 4511},        {8, 304800},
      {9, 914400}, {10, 1000000}, {13, 304800}, {14, 914400}, {15, 1609344000}, {17, 1000000000}, {11, 10}};
  for (const auto& [index, size] : micrometres_per_unit) {
    EXPECT_EQ(Unit(index).FromUnits(1), size) << index;
    EXPECT_NEAR(Unit(index).ToUnits(size), 1, 1e-3) << index;
  }
  // One inch is 1/12 of a foot, and the result is rounded to four decimals.
  EXPECT_EQ(Unit(8).ToUnits(25400), 0.0833);
  // 4 * 304800 + 6 * 25400 = 1371600.
  EXPECT_EQ(Unit(13).FromCompoundUnits(4, 6), 1371600);
  // A value beyond the 32-bit range is held at its limit.
  EXPECT_EQ(Unit(15).FromUnits(-1e300), INT32_MIN);
}

TEST(Units, FormatsWithPlacesAndAbbreviations) {
  using enum FractionMode;
  // The mode acts on the smaller part of a compound unit: 6 in against 6.00 in, while plain
  // millimetres print 25.4 even as Whole. The smaller part is rounded without a carry: 1520000 is
  // 4 ft and 11.84 in, which prints as 4 ft 12 in.
  const struct {
    int32_t unit, length;
    FractionMode mode;
    const char* text;
  } cases[] = {{2, 25400, Whole, "25.4 mm"},
               {2, -25450, Whole, "-25.5 mm"},
               {11, 900, Whole, "90.0"},
               {12, 1800, Whole, "3.14 rad"},
               {13, 1371600, Whole, "4 ft 6 in"},
               {13, 1371600, WithPlaces, "4 ft 6.00 in"},
               {13, 1520000, Whole, "4 ft 12 in"},
               {5, 26458, WithPlaces, "6 P 3 p"},
               {33, 1000000000, Whole, "120000000.00 cent"}};
  for (const auto& c : cases) EXPECT_EQ(Unit(c.unit).FormatNumberWithUnits(c.length, c.mode), c.text);
}

TEST(Units, EveryUnitSurvivesWritingAndReading) {
  for (int32_t index = 0; index < kBuiltInUnitCount; ++index) {
    UnitsRecord unit = Unit(index);
    // Varies the places from 0 to 4, so the text has to carry them and can't rely on the unit's
    // defaults.
    unit.places = static_cast<uint8_t>(index % 5);
    EXPECT_EQ(ParseUnitsRecord(WriteUnitsRecord(unit)), unit) << unit.name;
  }
  const UnitsRecord chain = Chains();
  // The byte after the second abbreviation is the number of places plus one, here 2 for 1. A
  // fraction is written without a zero before its point.
  EXPECT_EQ(WriteUnitsRecord(chain), "A41~chains~.5000000000000000~11.0000000000000000~ch~100~li~\x02~\x69");
  EXPECT_EQ(ParseUnitsRecord(WriteUnitsRecord(chain)), chain);
  // The record holds units per yard as 0.5 / 11, so one chain is 11 / 0.5 = 22 yards of 914400
  // each.
  EXPECT_EQ(chain.FromUnits(1), 22 * 914400);
}

TEST(Units, TextsTakeTheUsersDecimalCharacterButStoreAPoint) {
  {
    // Lives until the end of the block, and the comma counts as the decimal character for just as
    // long.
    ScratchRegistry registry(HKEY_CURRENT_USER);
    registry.SetText(R"(Control Panel\International)", "sDecimal", ",");
    EXPECT_EQ(ParseNumberText("2,5"), 2.5);
    // A point is accepted besides the user's character, and a second decimal character ends the
    // number, so "1,5,5" gives 1.5.
    EXPECT_EQ(ParseNumberText("2.5"), 2.5);
    EXPECT_EQ(ParseNumberText("1,5,5"), 1.5);
    EXPECT_EQ(Unit(2).FormatNumberWithUnits(25400, FractionMode::Whole), "25,4 mm");
    // Stored text keeps the point whatever the setting, so it reads the same for another user;
    // reading accepts the comma as well.
    EXPECT_EQ(WriteUnitsRecord(Chains()), "A41~chains~.5000000000000000~11.0000000000000000~ch~100~li~\x02~\x69");
    EXPECT_EQ(ParseUnitsRecord("A41~chains~0,5~11~ch~100~li~\x02~\x69"), Chains());
  }
  // With the comma no longer set, it ends the number.
  EXPECT_EQ(ParseNumberText("2,5"), 2);
}

TEST(Units, ReadsOlderAndDamagedTexts) {
  EXPECT_FALSE(ParseUnitsRecord(""));
  // A bare number is the index of a built-in unit.
  EXPECT_EQ(ParseUnitsRecord("2"), Unit(2));
  // The last byte means 0 places, so 762000 / 304800 = 2.5 is rounded to 3.
  EXPECT_EQ(ParseUnitsRecord("B41~8~\x01")->FormatNumberWithUnits(762000, FractionMode::Whole), "3 ft");
  // Without the A41 mark there is no denominator field, and 1 is taken. A space, a sign and an
  // exponent are accepted in the number. The last byte supplies flags without its top bit: F8
  // gives 78.
  EXPECT_EQ(ParseUnitsRecord("rods~ +2.5e0~rd~3~x~\xF8"),
            (UnitsRecord{"rods", 2.5, 1, "rd", 3, "x", 2, UnitFlags::FromBits(0x78)}));
  // Unlike the empty text, each of these must still give a record, which the dereference below
  // relies on. Neither factor may come out as zero, NaN or infinity, and even the lowest length
  // must format within 119 characters.
  for (const char* text : {"35", "-1", "B41~99999999999~", "~", "A41~", "A41~n~0~0~a~0~~\xFF~\x7F",
                           "A41~n~1e308~1e-15~a~-1~~\xFF~\x5D", "A41~n~nan~inf~a~0~~\x01~\x40"}) {
    const UnitsRecord unit = *ParseUnitsRecord(text);
    EXPECT_TRUE(std::isnormal(unit.numerator) && std::isnormal(unit.denominator)) << text;
    EXPECT_LE(unit.FormatNumberWithUnits(INT32_MIN, FractionMode::WithPlaces).size(), 119u);
  }
}

TEST(Units, AFailedReadLeavesTheRecordAlone) {
  UnitsRecord unit;
  // The text ends at the zero, so only the 9 counts, yet the whole leaf has to be consumed for the
  // stream to be at its end. This read also gives the record the value that the failing reads must
  // not disturb.
  TaggedStream good(Bytes().Leaf(0xb0, Bytes().Raw("9").U8(0).Raw("~junk")));
  EXPECT_TRUE(ReadUnitsRecordA(good, unit) && good.AtEnd());
  // The first has a different tag; the second claims far more bytes than follow it.
  for (const Bytes& bytes : {Bytes().Leaf(0xb1, Bytes().Raw("2")), Bytes().U32(0xb0, 0xFFFFFFFF).Raw("2")}) {
    TaggedStream stream(bytes);
    EXPECT_FALSE(ReadUnitsRecordA(stream, unit));
  }
  // The count can be read, but an empty text describes no unit.
  PositionalStream empty(Bytes().CountedText(""));
  EXPECT_FALSE(ReadUnitsRecordB(empty, unit));
  EXPECT_EQ(unit, Unit(9));
}

// Keeps what is written to it; numbers of the compressed form in their stored form.
class WrittenStream : public PositionalStream {
 public:
  // The base gets no input, since this stream is only written to; tests read the bytes back
  // through a separate stream.
  WrittenStream() : PositionalStream(Bytes()) {}

  bool Write(std::span<const uint8_t> bytes) override {
    written.Append(ByteVector(bytes.begin(), bytes.end()));
    return true;
  }
  bool WriteNumber(uint32_t value) override {
    written.Number(value);
    return true;
  }

  Bytes written;
};

TEST(Units, WrittenRecordsReadBack) {
  const UnitsRecord chain = Chains();
  UnitsRecord feet_and_inches = Unit(13);
  // Differs from the built-in unit, which prints two places, so a reader that only restored the
  // unit by its index would be caught.
  feet_and_inches.places = 0;
  for (const UnitsRecord& unit : {feet_and_inches, chain}) {
    const std::string text = WriteUnitsRecord(unit);
    WrittenStream tagged;
    WrittenStream counted;
    ASSERT_TRUE(WriteUnitsRecordTagged(tagged, unit) && WriteUnitsRecordToStream(counted, unit));
    // Both forms carry the same text: one as a leaf with tag b0, the other behind its count.
    EXPECT_EQ(tagged.written.data(), Bytes().Leaf(0xb0, Bytes().Raw(text)).data());
    EXPECT_EQ(counted.written.data(), Bytes().CountedText(text).data());

    UnitsRecord read;
    TaggedStream tagged_in(tagged.written);
    EXPECT_TRUE(ReadUnitsRecordA(tagged_in, read) && tagged_in.AtEnd());
    EXPECT_EQ(read, unit);
    // Cleared so that the second reader can't pass on what the first one left.
    read = {};
    PositionalStream counted_in(counted.written);
    EXPECT_TRUE(ReadUnitsRecordB(counted_in, read) && counted_in.AtEnd());
    EXPECT_EQ(read, unit);
  }
  // The library's own streams save nothing.
  PositionalStream own{Bytes()};
  // The second call runs only if the first returned false, so the expectation holds only when both
  // refuse.
  EXPECT_FALSE(WriteUnitsRecordTagged(own, chain) || WriteUnitsRecordToStream(own, chain));
}

TEST(Units, ServesAnEditor) {
  // A label is the name, the abbreviations in parentheses and a kind number. One name contains a
  // comma and another a parenthesis, so cutting the label at the first of either would lose part
  // of the name.
  const struct {
    int32_t unit, nudge, tolerance, divisions;
    const char* label;
  } cases[] = {{0, 2540, 253, 16, "inches (in),1"},
               {3, 176, 3, 10, "points (p),1"},
               {11, 10, 0, 10, "degrees (deg),0"},
               {12, 11, 5, 10, "radians (rad),0"},
               {14, 304800, 304799, 3, "yards, feet (yd,ft),3"},
               {16, 2540, 253, 16, "miles (scaled) (mi),3"}};
  for (const auto& c : cases) {
    const UnitsRecord unit = Unit(c.unit);
    EXPECT_EQ(std::tuple(unit.GetNudgeStep(), unit.GetSnapTolerance(), unit.GetRulerDivisions()),
              std::tuple(c.nudge, c.tolerance, c.divisions));
    EXPECT_EQ(unit.GetUnitListLabel(), c.label);
    EXPECT_EQ(GetNameOfUnitListLabel(c.label), unit.name);
  }
  EXPECT_EQ(GetKindOfUnitListLabel("yards, feet (yd,ft),3"), 3);
  // -3601 plus two turns of 3600 is 3599. For radians the same angle, a tenth of a degree short of
  // a full turn, comes out as 0.
  EXPECT_EQ(Unit(11).WrapAngleTenths(-3601), 3599);
  EXPECT_EQ(Unit(12).WrapAngleTenths(-3601), 0);
}

TEST(MeasurementHook, FormatsByCode) {
  const auto format = GetHandler(MeasurementFormatHookId);
  ASSERT_TRUE(format);
  // The first number divided by 25400 and multiplied by the second gives the value in several
  // rows: 38100 is 1.5, and 1.5 * 3 = 4.5 feet prints as 4' 6.00". For code 28 the product is
  // divided by the fourth number: 1000000 * 10000 / 50 = 200000000. Dividing by 1 exceeds 32 bits
  // and stops at 2147483647, while 0 gives no text, as do codes 0 and 29.
  const std::pair<Measurement, std::optional<std::string>> cases[] = {{{38100, 1, 6}, "1 ft 6.00 in"},
                                                                      {{38100, 3, 2}, "4' 6.00\""},
                                                                      {{15000, 10, 8, 1, true}, "15.00 km"},
                                                                      {{31750, 1, 19}, "1 min 15.00 sec"},
                                                                      {{25400, 72, 27}, "72.00 points"},
                                                                      {{1000000, 10000, 28, 50}, "200000000"},
                                                                      {{1000000, 10000, 28, 1}, "2147483647"},
                                                                      {{1, 1, 28, 0}, std::nullopt},
                                                                      {{1, 1, 0}, std::nullopt},
                                                                      {{1, 1, 29}, std::nullopt}};
  for (const auto& [measurement, text] : cases) EXPECT_EQ(format(measurement), text);
}

}  // namespace
}  // namespace vrt::test
