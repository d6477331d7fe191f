// What text records carry besides their characters and spacing arrays: the default height, opaque backgrounds,
// letter spacing, vertical advances and unsmoothed type. Recorded by DrawPageAsMetafile, each looks as GDI plays it.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

// Shown at 12.5 units a pixel.
constexpr SIZE kWindow{4000, 2000};
constexpr PictureFrame kFrame{{40, 40, 360, 200}, 400, 240};
constexpr Tolerance kPlaced{.slack = 1, .reach = 1, .percent = 4};

struct Font {
  int height = -300;
  int width = 0;
  const char* face = "Arial";
  BYTE quality = DEFAULT_QUALITY;
  int escapement = 0;
};

using Drawing = std::function<void(HDC)>;

// Draws with `font` selected, in a transparent background unless `draw` sets another.
ByteVector Record(const Font& font, const Drawing& draw) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kWindow.cx, kWindow.cy, nullptr);
    SetBkMode(dc, TRANSPARENT);
    const UniqueFont handle(CreateFontA(font.height, font.width, font.escapement, font.escapement, FW_NORMAL, 0, 0, 0,
                                        ANSI_CHARSET, 0, 0, font.quality, 0, font.face));
    SelectObject(dc, handle.get());
    draw(dc);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

void Text(HDC dc, int x, int y, std::string_view text, UINT options = 0, const RECT* box = nullptr,
          const INT* advances = nullptr) {
  ExtTextOutA(dc, x, y, options, box, text.data(), static_cast<UINT>(text.size()), advances);
}

// Cells filled by opaque rectangles without characters, as class libraries draw tables, and white text on them.
void Table(HDC dc) {
  const COLORREF fills[] = {RGB(0, 0, 128), RGB(192, 192, 192), RGB(255, 255, 0)};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      SetBkColor(dc, fills[(row + column) % 3]);
      const RECT cell{200 + 1800 * column, 200 + 500 * row, 1950 + 1800 * column, 650 + 500 * row};
      Text(dc, 0, 0, "", ETO_OPAQUE, &cell);
    }
  }
  SetTextColor(dc, RGB(255, 255, 255));
  Text(dc, 300, 250, "Header");
  Text(dc, 2100, 250, "Totals");
}

struct Case {
  const char* name;
  Font font;
  Drawing draw;
  Tolerance tolerance = kPlaced;
  Drawing as_played = nullptr;  // the same drawing where GDI reads beyond a record of `draw` for what it shows
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

const Case kCases[] = {
    {"a font of the default height", {.height = 0}, [](HDC dc) { Text(dc, 200, 300, "Default height"); }},
    // GDI takes no width for a font of the default height, however large or small.
    {"a font of the default height with a wide width",
     {.height = 0, .width = 2500},
     [](HDC dc) { Text(dc, 200, 300, "Default height"); }},
    {"a font of the default height with a negative width",
     {.height = 0, .width = -2500},
     [](HDC dc) { Text(dc, 200, 300, "Wide"); }},
    {"a font of the default height from the baseline, centred",
     {.height = 0, .face = "Times New Roman"},
     [](HDC dc) {
       SetTextAlign(dc, TA_CENTER | TA_BASELINE);
       Text(dc, 2000, 1000, "Centred on the baseline");
     },
     // At this small size the run's baseline, laid out by the engine, lands up to a pixel above GDI's.
     {.slack = 2, .reach = 1, .percent = 7}},
    {"a table of opaque rectangles without characters", {}, Table},
    {"an opaque rectangle about its characters",
     {},
     [](HDC dc) {
       SetBkColor(dc, RGB(0, 128, 0));
       SetTextColor(dc, RGB(255, 255, 255));
       const RECT box{100, 400, 3000, 1200};
       Text(dc, 300, 600, "Boxed", ETO_OPAQUE, &box);
     }},
    {"highlighted text in the opaque background mode",
     {},
     [](HDC dc) {
       SetBkMode(dc, OPAQUE);
       SetBkColor(dc, RGB(255, 255, 0));
       Text(dc, 200, 300, "Highlighted line");
       SetBkColor(dc, RGB(0, 0, 0));
       SetTextColor(dc, RGB(255, 255, 255));
       SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
       Text(dc, 3800, 1800, "White on black");
     }},
    {"turned text in the opaque background mode",
     {.escapement = 300},
     [](HDC dc) {
       SetBkMode(dc, OPAQUE);
       SetBkColor(dc, RGB(0, 0, 255));
       SetTextColor(dc, RGB(255, 255, 255));
       Text(dc, 400, 1700, "Turned");
     }},
    // Where the run advances to the left, GDI fills no cells at all.
    {"text turned about in the opaque background mode",
     {.escapement = 1800},
     [](HDC dc) {
       SetBkMode(dc, OPAQUE);
       SetBkColor(dc, RGB(0, 0, 255));
       Text(dc, 2000, 600, "Upside down");
       SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
       Text(dc, 1000, 1400, "Right");
     }},
    {"letter spacing",
     {},
     [](HDC dc) {
       SetTextCharacterExtra(dc, 80);
       Text(dc, 200, 200, "Twelve lette");
       SetTextAlign(dc, TA_RIGHT);
       Text(dc, 3800, 800, "Right");
     }},
    {"letter spacing with a spacing array",
     {.face = "Times New Roman"},
     [](HDC dc) {
       SetTextCharacterExtra(dc, 120);
       const INT advances[] = {200, 300, 200, 300, 200};
       Text(dc, 200, 300, "Array", 0, nullptr, advances);
     }},
    // GDI rounds the squeezed places its own way, so that a glyph may stand a pixel off; and where glyphs overlap,
    // their smoothed edges darken one another by other amounts in the recorded picture.
    {"letters squeezed by a negative extra",
     {.face = "Times New Roman"},
     [](HDC dc) {
       SetTextCharacterExtra(dc, -40);
       Text(dc, 200, 1200, "Squeezed letters");
     },
     {.slack = 1, .reach = 1, .percent = 8}},
    // The recording keeps the first half of the pairs, and GDI reads past the record for the rest: spaces here.
    {"vertical advances",
     {},
     [](HDC dc) {
       const INT pairs[] = {300, 150, 300, 150, 300, -300, 0, 0, 0, 0, 0, 0};
       Text(dc, 300, 1000, "Step  ", ETO_PDY, nullptr, pairs);
     }},
    // With an odd count, the record holds the advance across of the middle character too, and GDI takes it. It reads
    // the advance down beyond the record, which a record of one more character holds as none.
    {"vertical advances of an odd count",
     {},
     [](HDC dc) {
       const INT pairs[] = {300, 150, 900, 0, 0, 0};
       Text(dc, 300, 1000, "HHH", ETO_PDY, nullptr, pairs);
     },
     kPlaced,
     [](HDC dc) {
       const INT pairs[] = {300, 150, 900, 0, 0, 0, 0, 0};
       Text(dc, 300, 1000, "HHH ", ETO_PDY, nullptr, pairs);
     }},
    {"unsmoothed type",
     {.height = -400, .face = "Times New Roman", .quality = NONANTIALIASED_QUALITY},
     [](HDC dc) { Text(dc, 200, 300, "Sharp edges"); }},
};

class TextDetails : public testing::TestWithParam<Case> {};

TEST_P(TextDetails, RecordedAsGdiPlaysIt) {
  const Case& item = GetParam();
  const ByteVector bits = Record(item.font, item.draw);
  ExpectDrawnAndRecordedAs("details_" + NameOf(item.name), bits,
                           item.as_played ? Record(item.font, item.as_played) : bits, kFrame, item.tolerance);
}

INSTANTIATE_TEST_SUITE_P(EachDetail, TextDetails, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& tested) { return NameOf(tested.param.name); });

}  // namespace
}  // namespace vrt::test
