// Glyphs of tens of thousands of pixels and more, drawn far zoomed in, against the same picture drawn at half the zoom.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/byte_builder.h"
#include "support/deep_view.h"
#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

// Shown as 900 x 270 pixels at 100 %, 0.9 pixels a unit: at 25,600 % a font of 300 units has an em of 69,120 pixels,
// more than GDI traces, and at 12,800 % the outlines of one of 450 reach further than GDI's fixed point holds.
constexpr SIZE kWindow{1000, 300};

enum class View { AcrossAnEdge, Inked, Blank };

struct GlyphRun {
  std::string_view face;
  int em = 300;   // units
  int width = 0;  // of the font's average character, in units; none for the face's own
  BYTE charset = ANSI_CHARSET;
  bool italic = false;
  int escapement = 0;  // tenths of a degree
  POINT at;            // on the baseline, in units of the window
  std::string_view text;
  std::vector<INT> advances;  // none for the font's own
  bool opaque = false;        // on a yellow background
  bool one_by_one = false;    // each character placed by the current position, where the one before moved it
};

ByteVector RunMetafile(const GlyphRun& run) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kWindow.cx, kWindow.cy, nullptr);
    SetBkMode(dc, run.opaque ? OPAQUE : TRANSPARENT);
    SetBkColor(dc, RGB(255, 255, 0));
    SetTextAlign(dc, TA_BASELINE | (run.one_by_one ? TA_UPDATECP : 0));
    LOGFONTA font{};
    font.lfHeight = -run.em;
    font.lfWidth = run.width;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = run.italic;
    font.lfCharSet = run.charset;
    font.lfEscapement = font.lfOrientation = run.escapement;
    run.face.copy(font.lfFaceName, LF_FACESIZE - 1);
    const UniqueFont selected(CreateFontIndirectA(&font));
    SelectObject(dc, selected.get());
    if (run.one_by_one) {
      MoveToEx(dc, run.at.x, run.at.y, nullptr);
      for (const char c : run.text) ExtTextOutA(dc, 0, 0, 0, nullptr, &c, 1, nullptr);
    } else {
      ExtTextOutA(dc, run.at.x, run.at.y, 0, nullptr, run.text.data(), static_cast<UINT>(run.text.size()),
                  run.advances.empty() ? nullptr : run.advances.data());
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

// Stops at the first face listed.
int CALLBACK StopAtFirstFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM) { return 0; }

bool HasFace(const char* face, BYTE charset) {
  LOGFONTA wanted{};
  wanted.lfCharSet = charset;
  std::string_view(face).copy(wanted.lfFaceName, LF_FACESIZE - 1);
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  return EnumFontFamiliesExA(dc.get(), &wanted, StopAtFirstFace, 0, 0) == 0;
}

// The middle half of `half`, twice as large.
void Magnify(const Canvas& half, Canvas& out) {
  const ScopedSavedDC saved(out.dc());
  SetStretchBltMode(out.dc(), COLORONCOLOR);
  StretchBlt(out.dc(), 0, 0, out.width(), out.height(), half.dc(), half.width() / 4, half.height() / 4,
             half.width() / 2, half.height() / 2, SRCCOPY);
}

// That `inked` of the view's `all` pixels are as much as `view` shows.
void ExpectInkedAs(View view, int inked, int all) {
  switch (view) {
    case View::AcrossAnEdge:
      EXPECT_GT(inked, all / 20);
      EXPECT_LT(inked, all - all / 20);
      break;
    case View::Inked: EXPECT_EQ(inked, all); break;
    case View::Blank: EXPECT_EQ(inked, 0); break;
  }
}

// Wine's GDI draws nothing of glyphs this large: each view is held to the view at half the zoom, whose middle half it
// shows magnified. The views lie across a glyph's edge, within its ink, and between glyphs, of upright and turned
// text, on a background, and of glyphs placed by the current position, as a formula's pictures put them.
TEST(HugeGlyph, ShowsWhatHalfTheZoomShowsMagnified) {
  const struct {
    const char* what;
    GlyphRun run;
    View view;
  } cases[] = {
      {"the bowl of an italic",
       {.face = "Times New Roman", .italic = true, .at = {362, 218}, .text = "b"},
       View::AcrossAnEdge},
      {"a stem", {.face = "Arial", .at = {467, 250}, .text = "l"}, View::Inked},
      // At 12,800 % its outline wraps in GDI's fixed point.
      {"a tall stem", {.face = "Arial", .em = 450, .at = {450, 300}, .text = "l"}, View::Inked},
      {"spaced stems", {.face = "Arial", .at = {300, 250}, .text = "ll", .advances = {300, 300}}, View::Blank},
      {"spaced stems on their background",
       {.face = "Arial", .at = {300, 250}, .text = "ll", .advances = {300, 300}, .opaque = true},
       View::Inked},
      {"stems placed one by one",
       {.face = "Arial", .at = {413, 250}, .text = "ll", .one_by_one = true},
       View::AcrossAnEdge},
      {"a stem turned", {.face = "Arial", .escapement = 450, .at = {556, 235}, .text = "l"}, View::AcrossAnEdge},
      {"a symbol",
       {.face = "Symbol", .charset = SYMBOL_CHARSET, .at = {484, 187}, .text = "S\xe5"},
       View::AcrossAnEdge},
      // Their em is laid out whole however wide, though at 25,600 % too high to lay out as mapped.
      {"a wide stem", {.face = "Arial", .width = 3000, .at = {157, 250}, .text = "l"}, View::AcrossAnEdge},
      {"a narrow stem", {.face = "Arial", .width = 20, .at = {498, 250}, .text = "l"}, View::AcrossAnEdge},
  };
  const char* save = std::getenv("VRT_SAVE_PICTURES");
  Canvas played(1024, 768), half(1024, 768), expected(1024, 768);
  const int all = played.width() * played.height();
  for (const auto& [what, run, view] : cases) {
    if (run.charset == SYMBOL_CHARSET && !HasFace(run.face.data(), run.charset)) continue;
    const HostDrawing drawing(DeepPicturePage(RunMetafile(run)));
    for (const UINT percent : {6400u, 12800u, 25600u}) {
      SCOPED_TRACE(std::string(what) + " at " + std::to_string(percent) + " %");
      const DeepOutcome outcome = DrawDeep(drawing, played, percent);
      ASSERT_TRUE(DrawDeep(drawing, half, percent / 2).drawn);
      expected.Clear();
      Magnify(half, expected);
      const int inked = CountInk(expected), apart = CountDifferences(played, expected, 1);
      ExpectInkedAs(view, inked, all);
      EXPECT_TRUE(outcome.drawn);
      EXPECT_LE(apart, all / 500) << inked << " inked";
      if (save) {
        const std::string stem = std::string(save) + "/" + NameOf(what) + "-" + std::to_string(percent);
        played.SavePng(stem + "-drawn.png");
        expected.SavePng(stem + "-half.png");
        std::printf("%s at %u %%: %d apart, %d inked of %d\n", what, percent, apart, inked, all);
      }
    }
  }
}

// Where a point of the window lies from the picture's middle, in pixels at `percent`: even, so that at half the zoom
// it lies half as far.
POINT ShiftTo(double x, double y, UINT percent) {
  const double unit = 1.0 * kDeepPictureSize.cx / kWindow.cx * percent / 100;
  const auto even = [](double pixels) { return 2 * static_cast<LONG>(std::lround(pixels / 2)); };
  return {even((x - kWindow.cx / 2.0) * unit), even((y - kWindow.cy / 2.0) * unit)};
}

// Glyphs of a font that sets their width far beyond their height: GDI makes them as wide as their height in whole
// pixels gives, so traced lower they stray across, and their outlines wrap in GDI's fixed point long before their em
// is too large to lay out. Each view is held to the same view at half the zoom, magnified, or where GDI draws the
// glyph itself, to GDI's own drawing.
TEST(HugeGlyph, WideGlyphsShowWhatHalfTheZoomShowsMagnified) {
  // Arial of -30 units and 1,500 wide, and an "m" on the baseline at (0, 160), as reported: 224 bytes.
  const ByteVector reported =
      Bytes::FromBase64(
          "AQAJAAADcAAAAAIAHAAAAAAABQAAAAsCAAAAAAUAAAAMAiwB6AMEAAAAAgEBAAUAAAABAv//AAAFAAAALgEYAAAAHAAAAPsC4v/cBQAAAACQ"
          "AQAAAAAAAAAAQXJpYWwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAAAALQEAAAgAAAAyCqAAAAABAAAAbQAcAAAA+wIQAAcAAAAAALwC"
          "AAAAAAAAACJTeXN0ZW0AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAQAAAAtAQEABAAAAPABAAADAAAAAAA=")
          .data();
  ASSERT_EQ(reported.size(), 224u);
  struct Look {
    double x, y;  // the view's middle, in units of the window
    View view;
    bool by_gdi = false;  // held to GDI's own drawing at the same zoom, where GDI draws the glyph whole
  };
  const struct {
    const char* what;
    ByteVector bits;
    UINT percent;
    std::vector<Look> looks;
  } cases[] = {
      // Its arch spans about 145 to 147 units where the first view is, and its first stem about 178 to 409 units:
      // there, no further than 32,767 pixels from the glyph's origin, GDI draws it itself, and a little narrower at
      // half the zoom.
      {"the reported m",
       reported,
       12800,
       {{500, 148, View::AcrossAnEdge},
        {190, 146, View::AcrossAnEdge},
        {300, 155, View::Inked},
        {178, 155, View::AcrossAnEdge, true}}},
      {"an m of 60 by 600",
       RunMetafile({.face = "Arial", .em = 60, .width = 600, .at = {0, 160}, .text = "m"}),
       19200,
       {{585, 129, View::AcrossAnEdge},
        {71, 150, View::AcrossAnEdge},
        {428, 150, View::Inked},
        {585, 150, View::Blank}}},
      // Turned, GDI draws it itself at this zoom; deeper in, its own layouts of the glyph differ by a few pixels
      // from one zoom to the next.
      {"a wide stem turned",
       RunMetafile({.face = "Arial", .width = 6000, .escapement = 450, .at = {89, 702}, .text = "l"}),
       3200,
       {{500, 150, View::AcrossAnEdge, true}}},
  };
  const char* save = std::getenv("VRT_SAVE_PICTURES");
  Canvas played(1024, 768), half(1024, 768), expected(1024, 768);
  const int all = played.width() * played.height();
  for (const auto& [what, bits, percent, looks] : cases) {
    const HostDrawing drawing(DeepPicturePage(bits));
    for (const auto& [x, y, view, by_gdi] : looks) {
      SCOPED_TRACE(std::string(what) + " about (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      const POINT shift = ShiftTo(x, y, percent);
      const DeepOutcome outcome = DrawDeep(drawing, played, percent, shift);
      if (by_gdi) {
        PlayDeepByGdi(bits, expected, percent, shift);
      } else {
        ASSERT_TRUE(DrawDeep(drawing, half, percent / 2, {shift.x / 2, shift.y / 2}).drawn);
        expected.Clear();
        Magnify(half, expected);
      }
      // GDI smooths the edges of some glyphs that it renders itself in greys, which lie nearer one or the other.
      const int inked = CountInk(expected), apart = CountDifferences(played, expected, 2, by_gdi ? 127 : 0);
      ExpectInkedAs(view, inked, all);
      EXPECT_TRUE(outcome.drawn);
      EXPECT_LE(apart, all / 500) << inked << " inked";
      if (save) {
        const std::string stem = std::string(save) + "/" + NameOf(what) + "-" + std::to_string(std::lround(x)) + "-" +
                                 std::to_string(std::lround(y));
        played.SavePng(stem + "-drawn.png");
        expected.SavePng(stem + "-expected.png");
        std::printf("%s about (%g, %g): %d apart, %d inked of %d\n", what, x, y, apart, inked, all);
      }
    }
  }
}

}  // namespace
}  // namespace vrt::test
