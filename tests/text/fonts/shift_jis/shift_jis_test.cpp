/*
 * Checks double-byte text at the level of single fonts: splitting bytes into characters,
 * measuring, drawing, outlines, vertical faces and the choice of a replacement face. The fixture
 * puts a Shift-JIS font into the render state; a test then changes that record and calls the
 * drawing or realising function, which has to notice the change. Where pictures or extents are
 * compared, GDI supplies the reference.
 */
#include <algorithm>

#include "text/fonts/charsets.h"
#include "text/fonts/font_catalog.h"
#include "text/fonts/font_fixture.h"
#include "text/fonts/font_substitution.h"
#include "text/fonts/log_font.h"
#include "text/fonts/shift_jis/shift_jis_text.h"

namespace vrt::test {
namespace {

// What IPAGothic is called in this locale.
constexpr std::string_view kJapaneseName = "IPA\x83\x53\x83\x56\x83\x62\x83\x4E";

class ShiftJis : public TextOnCanvas {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so nothing is compared under
    // another code page.
    ASSERT_EQ(GetACP(), 932u);
    state.font = Font("IPAGothic", 100, 0, SHIFTJIS_CHARSET);
  }
};

TEST_F(ShiftJis, IsDoubleByte) {
  EXPECT_TRUE(IsDbcsCharset(SHIFTJIS_CHARSET));
  EXPECT_FALSE(IsDbcsCharset(SYMBOL_CHARSET));
  // 256 + 128 = 384 has the Shift-JIS charset in its low byte, so a value cut to eight bits would
  // be taken for it.
  EXPECT_FALSE(IsDbcsCharset(256 + SHIFTJIS_CHARSET));
  EXPECT_EQ(FirstCharacter(kShiftJisText, true).code, 0x955Cu);
  EXPECT_EQ(FirstCharacter(kShiftJisText.substr(0, 1), true).size, 1u);
}

TEST_F(ShiftJis, MeasuresAndDrawsLikeGdi) {
  state.font.width = 50;
  const GdiFont gdi(expected.dc(), "IPAGothic", 100, 50, 0, SHIFTJIS_CHARSET);
  EXPECT_EQ(GetTextExtent(state, kShiftJisText), gdi.Extent(kShiftJisText));
  // Advances go by byte, not by character: the kanji has 100 and 30, the letter 70, the kana 0 and
  // 100.
  const int32_t advances[] = {100, 30, 70, 0, 100};
  DrawString(state, {10, 10}, kShiftJisText, advances);
  gdi.Draw({10, 10}, kShiftJisText, advances);
  ExpectSamePicture();
}

TEST_F(ShiftJis, OutlinesTakeTwoBytesAndTheirAdvances) {
  const GdiFont gdi(expected.dc(), "IPAGothic", 100, 0, 0, SHIFTJIS_CHARSET);
  const int32_t advances[] = {100, 30, 70, 0, 100};
  for (const TextAdvances given : {TextAdvances(), TextAdvances(advances)}) {
    ShapeList shapes;
    StringToOutlines(state, shapes, {10, 10}, kShiftJisText, given);
    state.RenderShapeList(shapes);
    gdi.FillPath({10, 10}, kShiftJisText, given.data());
    ExpectSamePicture(2);
  }
}

TEST_F(ShiftJis, VerticalFormsAreKeptApart) {
  constexpr uint32_t kLongVowelBar = 0x815B;
  const auto bar = [&] {
    RealizeFont(state, FontUse::Outlines);
    return GetGlyphOutlines(state, kLongVowelBar, OutlineFormat::Beziers).contours;
  };
  const PolylineList horizontal = bar();
  state.font.style = FontStyle::Vertical;
  EXPECT_NE(bar(), horizontal);
  DrawString(state, {}, "");
  EXPECT_EQ(state.font.Face(), "@IPAGothic");
  // The same code was just fetched in its vertical form, so getting the first contours back shows
  // that the two forms do not share a cached glyph.
  state.font.style = {};
  EXPECT_EQ(bar(), horizontal);

  const auto listed = [](const FontCatalogEntry& entry) {
    return entry.description.font.Face() == kJapaneseName && entry.metrics.charset == SHIFTJIS_CHARSET;
  };
  EXPECT_EQ(std::ranges::count_if(InstalledFonts().entries(), listed), 1);
}

TEST_F(ShiftJis, AVerticalFaceThatFillsItsFieldIsCutToFit) {
  // The name fills all 32 bytes and leaves no room for a terminator. The result is the @ and 30
  // letters, 31 characters in all, with the last byte left for the null.
  const std::string full(LF_FACESIZE, 'x');
  state.font = Font(full, 100, 0, SHIFTJIS_CHARSET);
  state.font.style = FontStyle::Vertical;
  const LOGFONTA description = LogFontFromFontRecord(state.font);
  EXPECT_EQ(std::string_view(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE)),
            "@" + full.substr(2));
}

TEST_F(ShiftJis, AMissingFaceIsReplacedWithinTheCharset) {
  state.font = Font("@No Such Face", 100, 0, SHIFTJIS_CHARSET);
  state.font.style = FontStyle::Vertical;
  RealizeFont(state);
  const FontRecord& realised = state.realised_font.font;
  EXPECT_TRUE(IsVerticalFace(realised.Face(), realised.charset));
  EXPECT_NE(realised.Face(), state.font.Face());
  EXPECT_TRUE(IsFontFaceAvailable(LogFontFromFontRecord(realised)));
}

}  // namespace
}  // namespace vrt::test
