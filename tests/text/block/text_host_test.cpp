/*
 * Compares the measures that the text host hands to the engine with what GDI reports, and checks
 * how the host keeps, rebases, looks up and saves character styles. A test changes the fixture's
 * font, position or paragraph and then wraps them in a new style, which the host keeps and the
 * engine calls take as a handle. Measured fonts sit in a cache that outlives a single test, so the
 * tests that depend on its contents empty it themselves. The saving tests put a stream that
 * records its bytes in the place of a real one.
 */
#include "streams/record_tags.h"
#include "support/recording_device.h"
#include "support/test_streams.h"
#include "text/block/measuring.h"
#include "text/block/rich_text_fixture.h"
#include "textengine/engine.h"

namespace vrt::test {
namespace {

class TextHostTest : public RichTextOnCanvas {
 protected:
  // Takes a copy of the attributes as they stand: a later change to the fixture does not reach a
  // style made before it, so set the fields first and call this after.
  TlStyle Style() { return host.KeepStyle(MakeRef<CCharStyle>(Attributes())); }
  // Large fonts are measured at 1000 units and scaled.
  int32_t ScaledWidth(std::string_view text, int height) { return GdiWidth(text, 1000) * height / 1000; }

  TextHost host{nullptr};
};

TEST_F(TextHostTest, MeasuresLikeGdiWhateverIsCached) {
  // Twelve heights are more than the ten fonts the cache has room for, so the second round also
  // asks for fonts that were pushed out in the meantime.
  for (int round = 0; round < 2; ++round) {
    for (int height = 1000; height <= 12000; height += 1000) {
      font.height = height;
      const TEXTMETRICA gdi = GdiMetrics(1000);
      EXPECT_EQ(host.GetStyleCharWidth(Style(), 'W'), ScaledWidth("W", height));
      EXPECT_EQ(host.HostStyleLineHeight(Style()), (gdi.tmAscent + gdi.tmDescent) * height / 1000);
      // The descent is negative and counts in thousandths of the whole cell height: 216 of 1107
      // gives -195, cut towards zero.
      EXPECT_EQ(host.GetFontEmMetrics(Style()).descent, -gdi.tmDescent * 1000 / gdi.tmHeight);
    }
  }
}

TEST_F(TextHostTest, MeasuringInAStateLeavesItAsItWas) {
  // Measuring works on the caller's own state, so its font and its output flags must read the same
  // afterwards as before.
  const FontRecord before = state.font;
  EXPECT_EQ(GetCharAdvance('m', font, &state).width, GdiWidth("m", font.height));
  EXPECT_EQ(state.font, before);
  EXPECT_FALSE(state.output_flags.Has(RenderOutput::DeviceCoordinates));
  FreeFontMetricsCache();
}

// What is cached stays measurable once the state has lost its device; anything measured again comes out empty.
TEST_F(TextHostTest, TenFontsStayMeasuredUntilTheLeastRecentlyUsedMakesRoom) {
  // Fonts left over from other tests would take up some of the ten places and shift which one is
  // dropped.
  FreeFontMetricsCache();
  CRenderState measuring;
  measuring.AttachDevice(MakeRef<RecordingDevice>());
  const auto sized = [this](int32_t height) {
    FontRecord sized_font = font;
    sized_font.height = height;
    return sized_font;
  };
  const auto width = [&](const FontRecord& measured) { return GetCharAdvance('W', measured, &measuring).width; };
  for (int32_t height = 1000; height <= 10000; height += 1000) ASSERT_GT(width(sized(height)), 0) << height;
  EXPECT_GT(width(sized(1000)), 0);   // used again: now the most recent
  EXPECT_GT(width(sized(11000)), 0);  // the eleventh takes the place of 2000
  measuring.ReleaseDevice();

  // These nine heights and 1000 are the ten that remain. With the device gone, a width above zero
  // can come from the cache alone.
  for (int32_t height = 3000; height <= 11000; height += 1000) EXPECT_GT(width(sized(height)), 0) << height;
  FontRecord trailing = sized(1000);
  // The name ends at its terminator, at index size(). The byte set here lies behind that, so the
  // record must still count as the same font.
  trailing.face[trailing.Face().size() + 1] = 'x';
  EXPECT_GT(width(trailing), 0);
  EXPECT_EQ(width(sized(2000)), 0);
  FontRecord vertical = sized(1000);
  // The style belongs to what a cached font is found by: the same face at the same height is
  // another font once it is vertical.
  vertical.style.Set(FontStyle::Vertical);
  EXPECT_EQ(width(vertical), 0);
  FreeFontMetricsCache();
}

TEST_F(TextHostTest, ScriptsAndSmallCapitalsAreMeasuredInTheirOwnSize) {
  position.flags = CharPositionFlag::Subscript;
  // The fixture's font is 4000 high, and a subscript is measured at 58.3 percent of that, which is
  // 2332.
  EXPECT_EQ(host.GetStyleCharWidth(Style(), 'a'), ScaledWidth("a", 2332));
  position.flags = CharPositionFlag::SmallCapitals;
  // Small capitals measure a lower-case letter as its capital at 70 percent, 2800 of 4000. Digits
  // shrink as well, while real capitals keep the full height.
  EXPECT_EQ(host.GetStyleCharWidth(Style(), 'i'), ScaledWidth("I", 2800));
  EXPECT_EQ(host.GetStyleCharWidth(Style(), '7'), ScaledWidth("7", 2800));
  EXPECT_EQ(host.GetStyleCharWidth(Style(), 'M'), ScaledWidth("M", 4000));
  // A hidden mark takes no room, whatever size the flags choose.
  EXPECT_EQ(host.GetStyleCharWidth(Style(), kTlHiddenMark), 0);
}

TEST(CharStyleCodes, AlignmentsAndRisesReachTheEngineAsItsOwnCodes) {
  using enum TextAlignment;
  // The last two rows are no enumerators. Such values, which a cast can produce, get the code of
  // Start, as Default does, and EndVariant shares the code of End.
  const std::pair<TextAlignment, uint16_t> alignments[] = {{Centre, 0},
                                                           {Start, 1},
                                                           {End, 2},
                                                           {Justified, 3},
                                                           {EndVariant, 2},
                                                           {Default, 1},
                                                           {FullyJustified, 19},
                                                           {TextAlignment{7}, 1},
                                                           {TextAlignment{-1}, 1}};
  for (const auto& [alignment, code] : alignments)
    EXPECT_EQ(MapAlignmentToEngine(alignment), code) << ToNumber(alignment);
  // Kinds 1 and 2 raise and 4 and 5 lower by the same amounts; 3 and a kind beyond 5 give no
  // offset. The first element spells out its type because the braced ones after it cannot supply
  // one.
  for (const auto& [kind, offset] : {std::pair(1, 8), {2, 5}, {3, 0}, {4, -5}, {5, -8}, {6, 0}}) {
    EXPECT_EQ(GetRiseKindOffset(100, static_cast<int16_t>(kind)), offset) << kind;
  }
  // A kind outside 0 to 5 becomes 0, not the nearest bound: 6 gives 0 rather than 5.
  for (const auto& [kind, clamped] : {std::pair(0, 0), {5, 5}, {6, 0}, {-1, 0}})
    EXPECT_EQ(ClampRiseKind(kind), clamped);
}

TEST_F(TextHostTest, NextTabIsTheFirstBeyondThePositionOrElseTheLast) {
  EXPECT_EQ(host.HostStyleNextTab(Style(), 7).leader, ' ');
  paragraph.tab_stops = {{500, 1, '.'}, {900, 2, '-'}};
  // A stop at the position itself does not count, so 500 leads on to 900. Past the last stop there
  // is none to find, and 2000 gets 900 again.
  for (const auto& [from, stop] : {std::pair(0, 500), {500, 900}, {2000, 900}}) {
    EXPECT_EQ(host.HostStyleNextTab(Style(), from).position, stop);
  }
}

TEST_F(TextHostTest, ExtremeFontsAndEmptySymbolsHaveSoundMeasures) {
  paragraph.embedded_symbol = EmbeddedSymbol(MakeRef<CGroupSymbol>().get());
  paragraph.embedded_value_b = 30;
  // The heights cover zero, a negative one and both ends of the range. INT32_MIN has no positive
  // counterpart in 32 bits, so turning its sign round would overflow.
  for (const int32_t height : {0, -4000, 3'000'000, INT32_MAX, INT32_MIN}) {
    font.height = height;
    position.font = font;
    const TlStyle style = Style();
    AsCharStyle(style)->embedded = EmbeddedObject::Inline | EmbeddedObject::Unmeasured;
    EXPECT_EQ(TlSelectStyle(host.context(), style), TlStatus::Ok);
    // An empty group adds no width of its own, which leaves twice the 30 set above, at whatever
    // font height.
    EXPECT_EQ(host.GetStyleCharWidth(style, kTlInlineObject), 60);
    const TlTextElement letter{'A', {}, 0};
    EXPECT_TRUE(host.HostInlineGlyphBox(style, INT32_MAX, INT32_MIN, {&letter, 1}));
  }
  // 3000000 * 1000 is beyond 32 bits, so the product needs a wider type before the division by
  // 4000000 brings it to 750.
  EXPECT_EQ(ToEmUnits(3'000'000, {.height = 4'000'000, .flags = {}}), 750);
}

TEST_F(TextHostTest, RebasingCopiesOnlyAStyleWhoseParagraphDiffers) {
  const TlStyle style = Style();
  font.height = 9000;
  // The two styles differ in font height but not in paragraph, so the first comes back itself and
  // not a copy.
  EXPECT_EQ(host.RebaseStyle(style, Style()), style);
  paragraph.left_indent = 700;
  // The copy joins the paragraph of the second style to the font of the first, hence 4000 and not
  // 9000. The first style keeps its indent of 0, since other text may refer to it.
  const CCharStyle& rebased = *AsCharStyle(host.RebaseStyle(style, Style()));
  EXPECT_EQ(rebased.paragraph.left_indent, 700);
  EXPECT_EQ(rebased.font.height, 4000);
  EXPECT_EQ(AsCharStyle(style)->paragraph.left_indent, 0);
}

TEST_F(TextHostTest, HoldsAStyleForAsLongAsTheContextUsesIt) {
  const auto used = MakeRef<CCharStyle>(Attributes()), unused = MakeRef<CCharStyle>(Attributes());
  host.KeepStyle(unused);
  TlNewParagraph(host.context(), used.get(), nullptr, 0);
  // Takes a reference to the style the context now uses and lets go of the one kept before. The
  // counts show it: the test's own reference plus the host's for one, the test's alone for the
  // other.
  host.KeepContextStyles();
  EXPECT_EQ(used->ref_count(), 2u);
  EXPECT_EQ(unused->ref_count(), 1u);
}

TEST_F(TextHostTest, AStoredInlineStyleIsMeasuredWhenItIsLookedUp) {
  paragraph.embedded_symbol = EmbeddedSymbol(RedBox(3000, 2000).get());
  paragraph.embedded_code = EmbeddedObjectCode::Inline;
  const RefPtr<CTextBlock> block = Block("x");
  CCharStyle& style = FirstStyle(*block);
  style.id = 77;
  // Puts the style in the state of one whose object has no size yet. Looking it up by its id has
  // to fill in the box and clear the flag.
  style.embedded = EmbeddedObject::Inline | EmbeddedObject::Unmeasured;
  EXPECT_EQ(block->host->FindCharStyleById(78), nullptr);
  EXPECT_EQ(block->host->FindCharStyleById(77), &style);
  EXPECT_EQ(style.embedded, EmbeddedObject::Inline);
  EXPECT_EQ(style.object_box.Width(), 3000);
}

// Takes every write; a record shows as its kind between braces.
class WrittenStream : public PositionalStream {
 public:
  explicit WrittenStream(uint16_t version) : PositionalStream(Bytes(), version) {}

  bool Write(std::span<const uint8_t> bytes) override {
    written.insert(written.end(), bytes.begin(), bytes.end());
    return true;
  }
  std::optional<OpenRecord> BeginWriteRecord(RecordKind kind) override {
    Bytes opening;
    // A record opens with five bytes here, the brace and the kind as 32 bits, so expected bytes
    // can be built the same way.
    opening.U8('{').U32(ToNumber(kind));
    written.insert(written.end(), opening.data().begin(), opening.data().end());
    return OpenRecord{};
  }
  bool EndWriteRecord(const OpenRecord&) override {
    written.push_back('}');
    return true;
  }

  ByteVector written;
};

TEST_F(TextHostTest, SavedStylesAreNumberedAndDefinedUpToTheirFirstRecordWithoutAWriter) {
  paragraph.embedded_symbol = EmbeddedSymbol(RedBox(300, 200).get());
  const TlStyle first = Style(), second = Style();
  AsCharStyle(second)->background_fill = StockBlackFill().Clone();
  constexpr uint8_t kHasSymbol = 1, kHasBackground = 2;
  // Host and styles are the same in both rounds, yet each new stream must get both definitions in
  // full, under the same numbers.
  for (const uint16_t version : {0x400, 0x500}) {
    WrittenStream stream(version);
    host.save_stream = &stream;
    host.save_positional = true;
    EXPECT_EQ(host.SaveCharStyleId(nullptr), 0u);
    EXPECT_TRUE(stream.written.empty());
    EXPECT_EQ(host.SaveCharStyleId(first), 1u);
    EXPECT_EQ(host.SaveCharStyleId(second), 2u);
    Bytes expected;
    // The parts are bits: the second style has a symbol and a background, 1 | 2 = 3. Before 0x500
    // a definition stands in a record of its own; from there on a plain byte of 1 leads it.
    for (const auto& [parts, id] : {std::pair(kHasSymbol, 1u), {kHasSymbol | kHasBackground, 2u}}) {
      if (version < 0x500) {
        expected.U8('{').U32(ToNumber(RecordKind::TextStyle)).U8(parts).U32(id).U8('}');
      } else {
        expected.U8(1).U8(parts).U32(id);
      }
    }
    EXPECT_EQ(stream.written, expected.data()) << version;
  }

  WrittenStream stream(0x500);
  // The streams of the loop are gone by now, so the host needs a new one before it saves again.
  host.save_stream = &stream;
  host.save_positional = false;
  EXPECT_EQ(host.SaveCharStyleId(first), 1u);
  const ByteVector& tagged = stream.written;
  // Tag, number and end tag take four bytes each, which makes 12 the least that the slices below
  // can be cut from.
  ASSERT_GE(tagged.size(), 12u);
  EXPECT_EQ(ByteVector(tagged.begin(), tagged.begin() + 8), Bytes().U32(kTagTextStyle).U32(1).data());
  EXPECT_EQ(ByteVector(tagged.end() - 4, tagged.end()), Bytes().U32(EndTagOf(kTagTextStyle)).data());
  // The host belongs to the fixture and outlives this local stream, so it must not keep the
  // pointer.
  host.save_stream = nullptr;
}

TEST_F(TextHostTest, EngineDataReadsShortAtItsEnd) {
  host.engine_data = {1, 2, 3, 4, 5};
  std::vector<uint8_t> out(3);
  EXPECT_EQ(host.ReadEngineDataBlock(out), 3u);
  EXPECT_EQ(host.ReadEngineDataBlock(out), 2u);
  // The short read replaced two bytes and left the third, so 3 is still there from the first read.
  // Callers have to go by the returned count.
  EXPECT_EQ(out, (std::vector<uint8_t>{4, 5, 3}));
  EXPECT_EQ(host.ReadEngineDataBlock(out), 0u);
}

}  // namespace
}  // namespace vrt::test
