// Text in metafiles as formula editors and other programs write it: spacing arrays, fonts of a set width, runs from
// the current position, turned and aligned runs, double-byte text whatever the system's code page. Recorded by
// DrawPageAsMetafile, each looks as GDI plays it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/formula_metafile.h"
#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"
#include "text/fonts/shift_jis/shift_jis_text.h"

namespace vrt::test {
namespace {

// The window of most fixtures, shown at 12.5 units a pixel.
constexpr SIZE kWindow{4000, 2000};
constexpr PictureFrame kFrame{{40, 40, 360, 200}, 400, 240};
// The formula's window, at the same scale.
constexpr PictureFrame kFormulaFrame{{40, 40, 360, 136}, 400, 176};

// Each character stands where GDI puts it, give or take a pixel.
constexpr Tolerance kPlaced{.slack = 1, .reach = 1, .percent = 4};
// Where glyphs overlap, their smoothed edges darken one another by other amounts in the recorded picture.
constexpr Tolerance kOverlapping{.slack = 1, .reach = 1, .percent = 5};
// Recorded, a turned run lies on the baseline of its layout; GDI draws the turned glyphs from whole pixels, up to one
// off it across the run.
constexpr Tolerance kTurnedGlyphs{.slack = 1, .reach = 1, .percent = 5};

struct Font {
  int height = -260;
  int width = 0;
  const char* face = "Times New Roman";
  int weight = FW_NORMAL;
  bool italic = false;
  int escapement = 0;
  BYTE charset = ANSI_CHARSET;
  BYTE quality = DEFAULT_QUALITY;
};

UniqueFont MakeFont(const Font& font) {
  return UniqueFont(CreateFontA(font.height, font.width, font.escapement, font.escapement, font.weight, font.italic, 0,
                                0, font.charset, 0, 0, font.quality, 0, font.face));
}

// Draws `text` with a spacing array of `advances`, repeated as far as the text goes; none for an empty one.
void Run(HDC dc, const Font& font, int x, int y, std::string_view text, const std::vector<INT>& advances = {}) {
  const UniqueFont handle = MakeFont(font);
  SelectObject(dc, handle.get());
  std::vector<INT> spacing;
  for (size_t i = 0; !advances.empty() && i < text.size(); ++i) spacing.push_back(advances[i % advances.size()]);
  ExtTextOutA(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
              spacing.empty() ? nullptr : spacing.data());
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

using Drawing = std::function<void(HDC)>;

ByteVector Record(const Drawing& draw, SIZE window = kWindow, POINT origin = {}) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    SetWindowExtEx(dc, window.cx, window.cy, nullptr);
    SetBkMode(dc, TRANSPARENT);
    draw(dc);
  });
}

// Runs of several fonts, each from where the one before ended, as a formula editor writes f(x) = 2x².
void FormulaRuns(HDC dc) {
  SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
  MoveToEx(dc, 200, 1200, nullptr);
  const Font italic{.height = -400, .italic = true};
  const Font symbol{.height = -400, .face = "Symbol", .charset = SYMBOL_CHARSET};
  Run(dc, italic, 0, 0, "f", {180});
  Run(dc, symbol, 0, 0, "(", {160});
  Run(dc, italic, 0, 0, "x", {220});
  Run(dc, symbol, 0, 0, ")=", {200, 320});
  Run(dc, {.height = -400}, 0, 0, "2");
  Run(dc, italic, 0, 0, "x");
  MoveToEx(dc, 1420, 1000, nullptr);
  Run(dc, {.height = -240, .face = "Arial"}, 0, 0, "2", {140});
}

// Shift-JIS in a font of that character set, which GDI reads by the font's code page, not by the system's.
constexpr Font Gothic(int escapement = 0, BYTE quality = DEFAULT_QUALITY) {
  return {
      .height = -300, .face = "IPAGothic", .escapement = escapement, .charset = SHIFTJIS_CHARSET, .quality = quality};
}
const std::string kJapanese = std::string(kShiftJisText) + std::string(kShiftJisText) + "\x82\xA2\x82\xA4";

// One advance for each byte: a double-byte character advances by those of both its bytes.
std::vector<INT> DoubleByteSpacing(std::string_view text) {
  std::vector<INT> advances;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lead = IsDBCSLeadByteEx(932, text[i]);
    advances.push_back(lead ? 300 : 200);
    if (lead) advances.push_back(80);
    i += lead;
  }
  return advances;
}

// As the font spaces it and by an array, from bytes and from wide characters, which the recording turns into bytes
// of the system's code page.
void JapaneseRuns(HDC dc, const Font& font) {
  Run(dc, font, 200, 300, kJapanese);
  Run(dc, font, 200, 1200, kJapanese, DoubleByteSpacing(kJapanese));
  const UniqueFont handle = MakeFont(font);
  SelectObject(dc, handle.get());
  const WCHAR wide[] = {0x8868, 0x3042, 0x0041, 0x6F22};
  TextOutW(dc, 200, 700, wide, 4);
  const INT spaced[] = {300, 300, 200, 300};
  ExtTextOutW(dc, 200, 1600, 0, nullptr, wide, 4, spaced);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

struct Case {
  const char* name;
  std::function<ByteVector()> bits;
  Tolerance tolerance = kPlaced;
  PictureFrame frame = kFrame;
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

Case Drawn(const char* name, Drawing draw, Tolerance tolerance = kPlaced) {
  return {name, [draw] { return Record(draw); }, tolerance};
}

// A formula editor's picture of 2 by 1.5 inches at 1,000 units an inch, shown 1,024 pixels wide: half a pixel a unit.
constexpr SIZE kEditorWindow{2000, 1500};
constexpr PictureFrame kEditorFrame{{8, 8, 1032, 776}, 1040, 784};

Case Edited(const char* name, Drawing draw, Tolerance tolerance = kPlaced) {
  return {name, [draw] { return Record(draw, kEditorWindow); }, tolerance, kEditorFrame};
}

// Drawn at the same place in the box from a window that starts at `origin`. Shown at half a pixel a unit, a window
// that starts an odd unit off the origin starts half a pixel off GDI's whole pixels, and GDI maps the font's ascent
// from there.
using PlacedDrawing = void (*)(HDC, POINT);

Case Edited(const char* name, PlacedDrawing draw, Tolerance tolerance = kPlaced, POINT origin = {}) {
  return {name, [=] { return Record([&](HDC dc) { draw(dc, origin); }, kEditorWindow, origin); }, tolerance,
          kEditorFrame};
}

void RightAlignedFromTheTop(HDC dc, POINT origin) {
  SetTextAlign(dc, TA_RIGHT | TA_TOP);
  Run(dc, {.height = -240, .weight = FW_BOLD}, origin.x + 1900, origin.y + 900, "Lemma 2.1", {150});
}

void TurnedRuns(HDC dc, POINT origin) {
  const auto run = [&](int escapement, int x, int y, std::string_view text) {
    Run(dc, {.height = -220, .face = "Arial", .escapement = escapement}, origin.x + x, origin.y + y, text);
  };
  run(900, 200, 1400, "Upwards");
  run(2700, 1800, 100, "Downwards");
  run(300, 500, 1200, "Sloping up");
}

// An ExtTextOut record with a spacing array and one word after it, which GDI plays as if it had no array, then a run
// from where it left the current position.
ByteVector LongRecord() {
  const Bytes text = Bytes().I16(0, 0, 5, 0).Raw("Loose").Fill(1).I16(500, 500, 500, 500, 500);
  const Bytes records = Meta(META_SETWINDOWORG, Bytes().I16(0, 0))
                            .Append(Meta(META_SETWINDOWEXT, Bytes().I16(kWindow.cy, kWindow.cx)))
                            .Append(Meta(META_SETBKMODE, Bytes().U16(TRANSPARENT)))
                            .Append(Meta(META_CREATEFONTINDIRECT, LogFont16(-300, "Arial")))
                            .Append(Meta(META_SELECTOBJECT, Bytes().U16(0)))
                            .Append(Meta(META_SETTEXTALIGN, Bytes().U16(TA_UPDATECP)))
                            .Append(Meta(META_MOVETO, Bytes().I16(500, 200)))
                            .Append(Meta(META_EXTTEXTOUT, Bytes(text).U16(0)))
                            .Append(Meta(META_EXTTEXTOUT, text));
  return MetafileOf(records).data();
}

const Case kCases[] = {
    Drawn("spread digits", [](HDC dc) { Run(dc, {}, 200, 300, "12345", {420}); }),
    Drawn(
        "squeezed letters", [](HDC dc) { Run(dc, {.height = -300, .face = "Arial"}, 200, 800, "Squeezed", {110}); },
        kOverlapping),
    Drawn("alternating spacing on the baseline",
          [](HDC dc) {
            SetTextAlign(dc, TA_BASELINE);
            Run(dc, {}, 200, 1500, "ABABABAB", {150, 450});
          }),
    Drawn("narrow bold type",
          [](HDC dc) { Run(dc, {.height = 700, .width = 110, .weight = FW_BOLD}, 200, 300, "Narrow words"); }),
    Drawn("wide type", [](HDC dc) { Run(dc, {.height = -300, .width = 400, .face = "Arial"}, 200, 1200, "Wide"); }),
    Drawn("type of a set width under a stretched axis",
          [](HDC dc) {
            SetWindowExtEx(dc, kWindow.cx / 2, kWindow.cy, nullptr);
            Run(dc, {.height = -300, .width = 100, .face = "Arial"}, 100, 800, "Set width");
          }),
    Drawn("several fonts from the current position", FormulaRuns),
    Drawn("turned spread digits", [](HDC dc) { Run(dc, {.escapement = 300}, 300, 1700, "12345", {420}); }),
    Drawn("centred spread text",
          [](HDC dc) {
            SetTextAlign(dc, TA_CENTER | TA_BASELINE);
            Run(dc, {.height = -300}, 2000, 1000, "Centred", {300});
          }),
    Drawn("right-aligned spread text from the bottom",
          [](HDC dc) {
            SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
            Run(dc, {.height = -300, .face = "Arial"}, 3800, 1800, "Right", {350});
          }),
    Drawn(
        "turned runs from the current position under a mirrored axis",
        [](HDC dc) {
          SetWindowOrgEx(dc, 0, kWindow.cy, nullptr);
          SetWindowExtEx(dc, kWindow.cx, -kWindow.cy, nullptr);
          SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
          MoveToEx(dc, 300, 400, nullptr);
          const Font turned{.height = -300, .escapement = 300};
          Run(dc, turned, 0, 0, "Up", {260});
          Run(dc, turned, 0, 0, "hill");
          Run(dc, turned, 0, 0, "!!", {200});
        },
        kTurnedGlyphs),
    Drawn(
        "turned runs from the current position under a stretched axis",
        [](HDC dc) {
          SetWindowExtEx(dc, kWindow.cx / 2, kWindow.cy, nullptr);
          SetTextAlign(dc, TA_UPDATECP);
          MoveToEx(dc, 100, 1400, nullptr);
          const Font turned{.height = -300, .face = "Arial", .escapement = 450};
          Run(dc, turned, 0, 0, "Up", {130});
          Run(dc, turned, 0, 0, "hill");
          Run(dc, turned, 0, 0, "!!", {100});
        },
        // Each glyph lands on GDI's pixel, two of them just past its edge, and the recording, whose window is two
        // units larger than the page that it shows, moves those back across it.
        kTurnedGlyphs),
    {"a spacing array in a record of a word more", LongRecord},
    Drawn("Shift-JIS", [](HDC dc) { JapaneseRuns(dc, Gothic()); }),
    Drawn(
        "turned Shift-JIS", [](HDC dc) { JapaneseRuns(dc, Gothic(300)); }, kTurnedGlyphs),
    Drawn("unsmoothed Shift-JIS", [](HDC dc) { JapaneseRuns(dc, Gothic(0, NONANTIALIASED_QUALITY)); }),
    Drawn("Shift-JIS from the current position",
          [](HDC dc) {
            SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
            MoveToEx(dc, 200, 1000, nullptr);
            Run(dc, Gothic(), 0, 0, kShiftJisText);
            Run(dc, Gothic(), 0, 0, kJapanese.substr(kShiftJisText.size()));
            Run(dc, Gothic(), 0, 0, kJapanese, DoubleByteSpacing(kJapanese));
          }),
    Drawn("centred Shift-JIS",
          [](HDC dc) {
            SetTextAlign(dc, TA_CENTER | TA_BASELINE);
            Run(dc, Gothic(), 2000, 800, kJapanese);
            Run(dc, Gothic(), 2000, 1600, kJapanese, DoubleByteSpacing(kJapanese));
          }),
    Edited("centred spread type of a set pitch from the bottom",
           [](HDC dc) {
             SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
             Run(dc, {.height = -240, .face = "Courier New"}, 1000, 600, "f(x)=y+1", {200});
           }),
    Edited("right-aligned spread bold type from the top", RightAlignedFromTheTop),
    Edited("runs turned up, down and a little", TurnedRuns, kTurnedGlyphs),
    Edited("right-aligned spread bold type from the top of a window a unit down", RightAlignedFromTheTop, kPlaced,
           {0, 1}),
    Edited("runs turned up, down and a little in a window a unit up and left", TurnedRuns, kTurnedGlyphs, {-1, -1}),
    {"formula placed run by run", [] { return FormulaMetafile(false); }, kPlaced, kFormulaFrame},
    {"formula from the current position", [] { return FormulaMetafile(true); }, kPlaced, kFormulaFrame},
};

class TextOracle : public testing::TestWithParam<Case> {};

TEST_P(TextOracle, RecordedAsGdiPlaysIt) {
  ExpectDrawnAndRecordedAsPlayed("text_" + NameOf(GetParam().name), GetParam().bits(), GetParam().frame,
                                 GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(EachWayOfSettingText, TextOracle, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& tested) { return NameOf(tested.param.name); });

// A title as slides set it: a cell of 2,200 units or more in a window of 4,493, which the picture's own size shows 278
// pixels or more high.
constexpr SIZE kTitleWindow{4493, 2400};
constexpr PictureFrame kTitleFrame{{10, 10, 578, 313}, 600, 330};
// Large glyphs have long smoothed edges, which a run that stands a fraction of a pixel off shades otherwise.
constexpr Tolerance kLargeGlyphs{.slack = 1, .reach = 1, .percent = 5};

struct Title {
  const char* name;
  Font font;
};

const Title kTitles[] = {
    {"bold title", {.height = 2200, .face = "Arial", .weight = FW_BOLD}},
    {"narrow serif title", {.height = 2600, .width = 700}},
};

ByteVector RecordTitle(const Font& font) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kTitleWindow.cx, kTitleWindow.cy, nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kRed);
    Run(dc, font, 200, 100, "Title");
  });
}

TEST(LargeTitle, RecordedAsGdiPlaysIt) {
  ExpectDrawnAndRecordedAsPlayed("title", RecordTitle(kTitles[0].font), kTitleFrame, kLargeGlyphs);
}

// On a screen and at the sizes that printers play it, and drawn by DrawPage as large. The recording keeps the font's
// size in whole pixels of the screen and the spacing that the engine lays out, which leaves the end of a title up to
// 4 pixels of the screen from where GDI draws it at a printer's size.
TEST(LargeTitle, RecordedAndDrawnAtEachSizeAsGdiPlaysIt) {
  for (const auto& [name, font] : kTitles) {
    const ByteVector bits = RecordTitle(font);
    const HostDrawing drawing(PageWith(Picture(bits, kTitleFrame.page_box(), kTitleFrame.extents())));
    for (const int dpi : {96, 300, 600}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(dpi) + " dpi");
      const int percent = MulDiv(100, dpi, 96);
      const int width = MulDiv(kTitleFrame.canvas_width, dpi, 96), height = MulDiv(kTitleFrame.canvas_height, dpi, 96);
      const Canvas played(width, height), recorded(width, height);
      PlayScaled(played, bits, kTitleFrame, dpi / 96.0);
      ASSERT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr), dpi));
      const LONG recorded_off = ExpectInkedAlike(played, recorded, 3, MulDiv(4, dpi, 96));

      // DrawPage fills glyphs more than 2048 pixels high or wide from their outlines, a little thinner at their edges.
      const Canvas played_as_drawn(width, height), drawn(width, height);
      PlayScaled(played_as_drawn, bits, kTitleFrame, percent / 100.0);
      ASSERT_TRUE(drawing.Draw(drawn, percent));
      const LONG drawn_off = ExpectInkedAlike(played_as_drawn, drawn, 2, 1 + dpi / 150);
      if (std::getenv("VRT_SAVE_PICTURES")) {
        const std::string file = "title_" + NameOf(name) + "_" + std::to_string(dpi);
        SaveForLooking(file + "_played", played);
        SaveForLooking(file + "_recorded", recorded);
        SaveForLooking(file + "_drawn", drawn);
        std::printf("%s: recorded %d inked, played %d, ink box %ld px apart; drawn %d, played %d, %ld px apart\n",
                    file.c_str(), CountInk(recorded), CountInk(played), static_cast<long>(recorded_off),
                    CountInk(drawn), CountInk(played_as_drawn), static_cast<long>(drawn_off));
      }
    }
  }
}

// A chart's title and labels in a face that the system does not have, as a chart program writes them: GDI plays
// them in the installed face that stands for it, which the family asked for picks where the name does not. A unit is
// a pixel of the screen.
constexpr PictureFrame kChartFrame{{20, 20, 420, 270}, 440, 290};

struct ChartFace {
  const char* name;
  const char* face;
  BYTE pitch_and_family;
};

const ChartFace kChartFaces[] = {
    {"serif alias", "Times", FF_ROMAN},
    {"serif alias of variable pitch", "Times", FF_ROMAN | VARIABLE_PITCH},
    {"unknown serif face", "Garamondish", FF_ROMAN | VARIABLE_PITCH},
};

ByteVector RecordChart(const ChartFace& face) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kChartFrame.size().cx, kChartFrame.size().cy, nullptr);
    SetBkMode(dc, TRANSPARENT);
    const auto text = [&](int height, int x, int y, std::string_view characters) {
      const UniqueFont font(CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, DEFAULT_QUALITY,
                                        face.pitch_and_family, face.face));
      SelectObject(dc, font.get());
      TextOutA(dc, x, y, characters.data(), static_cast<int>(characters.size()));
      SelectObject(dc, GetStockObject(SYSTEM_FONT));
    };
    text(-27, 60, 10, "Regional sales, 1998");
    int y = 60;
    for (const char* label : {"North", "South", "East", "West", "Abroad"}) {
      text(-21, 20, y, label);
      y += 34;
    }
    int x = 110;
    for (const char* label : {"Q1", "Q2", "Q3", "Q4"}) {
      text(-21, x, 225, label);
      x += 75;
    }
  });
}

// At the screen's size and at the sizes that printers play it, the recording shows the glyphs of the face that GDI
// plays: the installed face that stood in for the missing one, not the engine's default, which inks a fifth more. At
// a printer's size the characters stand where the screen puts them, up to 2 of its pixels from GDI's.
TEST(ChartInMissingFace, RecordedAtEachSizeInTheFaceGdiPlays) {
  for (const ChartFace& face : kChartFaces) {
    const ByteVector bits = RecordChart(face);
    const HostDrawing drawing(PageWith(Picture(bits, kChartFrame.page_box(), kChartFrame.extents())));
    for (const int dpi : {96, 300, 600}) {
      SCOPED_TRACE(std::string(face.name) + " at " + std::to_string(dpi) + " dpi");
      const int width = MulDiv(kChartFrame.canvas_width, dpi, 96), height = MulDiv(kChartFrame.canvas_height, dpi, 96);
      const Canvas played(width, height), recorded(width, height);
      PlayScaled(played, bits, kChartFrame, dpi / 96.0);
      ASSERT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr), dpi));
      ExpectInkedAlike(played, recorded, 3, MulDiv(2, dpi, 96));
      const int ink = CountInk(played);
      const int apart = CountDifferences(played, recorded, MulDiv(2, dpi, 96), 16);
      EXPECT_LE(apart * 100, ink * (dpi == 96 ? 1 : 14)) << apart << " of " << ink;
      if (std::getenv("VRT_SAVE_PICTURES")) {
        const std::string file = "chart_" + NameOf(face.name) + "_" + std::to_string(dpi);
        SaveForLooking(file + "_played", played);
        SaveForLooking(file + "_recorded", recorded);
        std::printf("%s: %.1f %% of %d pixels apart, %d inked\n", file.c_str(), 100.0 * apart / ink, ink,
                    CountInk(recorded));
      }
    }
  }
}

struct RecordedFont {
  std::string face;
  BYTE pitch_and_family = 0;
};

// GDI hands over each record where it lies in the bits, which aligns it to 2 bytes only.
int CALLBACK CollectFont(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM fonts) {
  constexpr size_t kPitchAndFamily = 17, kFace = 18;  // offsets in a 16-bit LOGFONT
  const auto* const bytes = reinterpret_cast<const char*>(record);
  DWORD words = 0;
  WORD function = 0;
  std::memcpy(&words, bytes + offsetof(METARECORD, rdSize), sizeof words);
  std::memcpy(&function, bytes + offsetof(METARECORD, rdFunction), sizeof function);
  if (function != META_CREATEFONTINDIRECT || words < 3 + (kFace + LF_FACESIZE) / 2) return 1;
  const char* const font = bytes + offsetof(METARECORD, rdParm);
  const std::string_view face(font + kFace, LF_FACESIZE);
  reinterpret_cast<std::vector<RecordedFont>*>(fonts)->push_back(
      {std::string(face.substr(0, face.find('\0'))), static_cast<BYTE>(font[kPitchAndFamily])});
  return 1;
}

// The fonts that DrawPageAsMetafile records.
std::vector<RecordedFont> RecordedFonts(HGLOBAL block) {
  std::vector<RecordedFont> fonts;
  if (!block) return fonts;
  const UniqueGlobal owner(block);
  METAFILEPICT picture;
  std::memcpy(&picture, ScopedGlobalLock(block).bytes().data(), sizeof picture);
  const UniqueMetafile metafile(picture.hMF);
  EnumMetaFile(nullptr, metafile.get(), CollectFont, reinterpret_cast<LPARAM>(&fonts));
  return fonts;
}

// What the recording should name for the chart's font, from what GDI realises on the screen: the installed family.
// Where GDI names the font otherwise, by the missing face that the family stands for, the recording keeps the pitch
// and family of the installed face; else none.
RecordedFont ExpectedRecordedFont(const ChartFace& face) {
  const UniqueFont font(CreateFontA(-21, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, DEFAULT_QUALITY,
                                    face.pitch_and_family, face.face));
  const ScopedWindowDC screen;
  const ScopedSelection selected(screen.get(), font.get());
  char named[LF_FACESIZE]{};
  GetTextFaceA(screen.get(), LF_FACESIZE, named);
  std::vector<char> block(GetOutlineTextMetricsA(screen.get(), 0, nullptr));
  auto* const metrics = reinterpret_cast<OUTLINETEXTMETRICA*>(block.data());
  if (block.size() < sizeof *metrics || !GetOutlineTextMetricsA(screen.get(), block.size(), metrics)) return {};
  const std::string family = block.data() + reinterpret_cast<uintptr_t>(metrics->otmpFamilyName);
  const BYTE realised = metrics->otmTextMetrics.tmPitchAndFamily;
  const BYTE pitch = realised & TMPF_FIXED_PITCH ? VARIABLE_PITCH : FIXED_PITCH;
  return {family, family == named ? BYTE{0} : static_cast<BYTE>((realised & 0xF0) | pitch)};
}

// A player that lacks the installed face too picks one of its family. A face that GDI names as it is asked for is
// recorded by its name alone, as it always was.
TEST(ChartInMissingFace, RecordsTheSubstituteWithItsPitchAndFamily) {
  std::vector<ChartFace> faces(std::begin(kChartFaces), std::end(kChartFaces));
  faces.push_back({"installed serif", "Times New Roman", FF_ROMAN | VARIABLE_PITCH});
  faces.push_back({"installed sans serif", "Arial", FF_SWISS});
  for (const ChartFace& face : faces) {
    SCOPED_TRACE(face.name);
    const RecordedFont expected = ExpectedRecordedFont(face);
    const HostDrawing drawing(PageWith(Picture(RecordChart(face), kChartFrame.page_box(), kChartFrame.extents())));
    const std::vector<RecordedFont> fonts = RecordedFonts(DrawPageAsMetafile(drawing, nullptr));
    ASSERT_FALSE(fonts.empty());
    for (const RecordedFont& font : fonts) {
      if (font.face == "System") continue;  // the stock font, selected back in before the text font is deleted
      EXPECT_EQ(font.face, expected.face);
      EXPECT_EQ(font.pitch_and_family, expected.pitch_and_family);
    }
  }
}

}  // namespace
}  // namespace vrt::test
