// Metafiles that GDI writes itself, one kind of record each, drawn and recorded as a host does, against GDI's own
// playing of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

// The window of most fixtures, which its box shows at one pixel a unit.
constexpr int kSide = 150;
constexpr int kCorner = 76;  // of the box, in pixels of the page
constexpr PictureFrame kFrame{{kCorner, kCorner, kCorner + kSide, kCorner + kSide}};
const RECT kBox = kFrame.page_box();
const SIZE kExtents = kFrame.extents();
constexpr int kCanvasSide = 256;

// Which of its window's origin and extent a picture sets before it draws.
enum class WindowRecords { OriginAndExtent, Extent, None };

// Where a fixture is recorded and played.
struct Frame {
  SIZE window{kSide, kSide};  // in units of the picture
  SIZE box{kSide, kSide};     // in pixels of the page, from (kCorner, kCorner)
  SIZE canvas{kCanvasSide, kCanvasSide};
  WindowRecords records = WindowRecords::OriginAndExtent;

  constexpr PictureFrame Picture() const {
    return {{kCorner, kCorner, kCorner + box.cx, kCorner + box.cy}, canvas.cx, canvas.cy};
  }
};

using Drawing = std::function<void(HDC)>;

ByteVector Record(const Drawing& draw, const Frame& frame = {}) {
  return RecordMetafile([&](HDC dc) {
    if (frame.records == WindowRecords::OriginAndExtent) SetWindowOrgEx(dc, 0, 0, nullptr);
    if (frame.records != WindowRecords::None) SetWindowExtEx(dc, frame.window.cx, frame.window.cy, nullptr);
    draw(dc);
  });
}

// The engine dashes lines itself, in steps of the recording's resolution, and so with other lengths and phases.
constexpr Tolerance kDashes{.slack = 3, .percent = 3};
// Text is recorded in the font that GDI chooses, each character where GDI puts it, give or take a pixel.
constexpr Tolerance kText{.slack = 1, .reach = 1, .percent = 1};

// GDI keeps a wide pen inside the frame in whole pixels; the converted outline is moved in by half the pen's width.
constexpr Tolerance kInsideFrame{.slack = 1, .percent = 5};

// A window of 240 units in a box of two and a half inches, whose round corners are wider than 32,767 micrometres.
constexpr Frame kLargeFrame{.window = {240, 240}, .box = {240, 240}, .canvas = {324, 324}};

struct Case {
  const char* name;
  Drawing draw;
  Tolerance tolerance = {};
  Frame frame = {};
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

// Selects a new object and answers it, so that the caller can delete it after the drawing.
template <class Handle>
Handle Selected(HDC dc, Handle object) {
  SelectObject(dc, object);
  return object;
}

void WithPen(HDC dc, int style, int width, COLORREF colour, const Drawing& draw) {
  const UniquePen pen(Selected(dc, CreatePen(style, width, colour)));
  draw(dc);
  SelectObject(dc, GetStockObject(BLACK_PEN));
}

void WithBrush(HDC dc, HBRUSH brush, const Drawing& draw) {
  const UniqueBrush owner(Selected(dc, brush));
  draw(dc);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

void Shapes(HDC dc) {
  Rectangle(dc, 10, 10, 60, 50);
  Ellipse(dc, 80, 10, 140, 60);
  RoundRect(dc, 10, 70, 70, 130, 20, 20);
  const POINT triangle[] = {{90, 80}, {140, 90}, {110, 140}};
  Polygon(dc, triangle, 3);
}

void Star(HDC dc) {
  const POINT star[] = {{75, 5}, {115, 140}, {10, 55}, {140, 55}, {35, 140}};
  Polygon(dc, star, 5);
}

// An 8 x 8 checker of red and green squares of two pixels, in a DIB of `bits` bits a pixel.
struct Checker {
  explicit Checker(int bits) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colours[256];
    } info{{sizeof(BITMAPINFOHEADER), 8, 8, 1, static_cast<WORD>(bits), BI_RGB, 0, 0, 0, 0, 0}, {}};
    info.colours[0] = {0, 0, 255, 0};
    info.colours[1] = {0, 255, 0, 0};
    void* pixels = nullptr;
    bitmap.reset(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0));
    dc.reset(CreateCompatibleDC(nullptr));
    SelectObject(dc.get(), bitmap.get());
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) SetPixel(dc.get(), x, y, (x / 2 + y / 2) % 2 ? kGreen : kRed);
    }
  }

  UniqueBitmap bitmap;
  UniqueDC dc;
};

void Pixels(HDC dc) {
  for (int i = 0; i < 100; ++i) SetPixel(dc, 20 + i, 20 + i % 7 * 15, RGB(255, i * 2, 0));
}

// A grid of 90 x 65 dots, 20 units apart.
void PixelGrid(HDC dc) {
  for (int row = 0; row < 65; ++row) {
    for (int column = 0; column < 90; ++column) SetPixel(dc, 10 + 20 * column, 10 + 20 * row, kRed);
  }
}

void Stretched(HDC dc, int bits) { StretchBlt(dc, 10, 10, 120, 120, Checker(bits).dc.get(), 0, 0, 8, 8, SRCCOPY); }

// The same checker, given to GDI as a packed DIB of four bits.
struct PackedChecker {
  PackedChecker() {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; x += 2) rows[y * 4 + x / 2] = (x / 2 + y / 2) % 2 ? 0x11 : 0x00;
    }
  }

  struct {
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 8, 8, 1, 4, BI_RGB, 32, 0, 0, 2, 0};
    RGBQUAD colours[2]{{0, 0, 255, 0}, {0, 255, 0, 0}};
  } info;
  uint8_t rows[32]{};
};

void Text(HDC dc, int height, int weight, bool italic, bool underline, bool strike, int escapement, UINT align,
          const char* text) {
  const UniqueFont font(Selected(dc, CreateFontA(height, 0, escapement, escapement, weight, italic, underline, strike,
                                                 ANSI_CHARSET, 0, 0, 0, 0, "Arial")));
  SetTextAlign(dc, align);
  TextOutA(dc, 75, 75, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

const Case kCases[] = {
    {"lines",
     [](HDC dc) {
       MoveToEx(dc, 10, 10, nullptr);
       LineTo(dc, 140, 30);
       LineTo(dc, 20, 140);
       const POINT zigzag[] = {{30, 60}, {60, 100}, {90, 60}, {120, 100}, {140, 60}};
       ::Polyline(dc, zigzag, 5);
     }},
    {"star", [](HDC dc) { WithBrush(dc, CreateSolidBrush(kBlue), Star); }},
    {"winding star",
     [](HDC dc) {
       SetPolyFillMode(dc, WINDING);
       WithBrush(dc, CreateSolidBrush(kBlue), Star);
     }},
    {"polypolygon",
     [](HDC dc) {
       WithBrush(dc, CreateSolidBrush(kRed), [](HDC inner) {
         const POINT ring[] = {{10, 10}, {140, 10}, {140, 140}, {10, 140}, {40, 40}, {110, 40}, {75, 110}};
         const int counts[] = {4, 3};
         PolyPolygon(inner, ring, counts, 2);
       });
     }},
    {"rectangle", [](HDC dc) { Rectangle(dc, 10, 20, 140, 130); }},
    {"round rectangle", [](HDC dc) { RoundRect(dc, 10, 20, 140, 130, 60, 60); }},
    {"round rectangle of long corners", [](HDC dc) { RoundRect(dc, 10, 20, 140, 130, 80, 30); }},
    {"ellipse", [](HDC dc) { Ellipse(dc, 10, 30, 140, 120); }},
    {"arc", [](HDC dc) { Arc(dc, 10, 10, 140, 140, 140, 75, 75, 10); }},
    {"pie",
     [](HDC dc) {
       WithBrush(dc, CreateSolidBrush(kGreen), [](HDC inner) { Pie(inner, 10, 10, 140, 140, 140, 30, 10, 75); });
     }},
    {"chord",
     [](HDC dc) {
       WithBrush(dc, CreateSolidBrush(kGreen), [](HDC inner) { Chord(inner, 10, 10, 140, 140, 140, 30, 10, 75); });
     }},
    {"pixels", Pixels},
    {"round rectangle of wide corners", [](HDC dc) { RoundRect(dc, 10, 10, 230, 230, 200, 200); }, {}, kLargeFrame},
    // GDI keeps the pen inside the frame, and the corners' ellipses as they are.
    {"inside-frame pen on round corners",
     [](HDC dc) {
       WithPen(dc, PS_INSIDEFRAME, 16, kBlue, [](HDC inner) { RoundRect(inner, 20, 20, 220, 220, 100, 100); });
     },
     {},
     kLargeFrame},
    {"inside-frame pen on long corners",
     [](HDC dc) {
       WithPen(dc, PS_INSIDEFRAME, 16, kBlue, [](HDC inner) { RoundRect(inner, 20, 20, 220, 220, 160, 60); });
     },
     {},
     kLargeFrame},
    {"pattern blit",
     [](HDC dc) {
       WithBrush(dc, CreateSolidBrush(kBlue), [](HDC inner) { PatBlt(inner, 20, 30, 100, 60, PATCOPY); });
     }},
    {"text",
     [](HDC dc) {
       SetTextColor(dc, kBlue);
       Text(dc, -24, FW_NORMAL, false, false, false, 0, TA_LEFT | TA_TOP, "Hog");
     },
     kText},
    {"centred bold text on its baseline",
     [](HDC dc) { Text(dc, -24, FW_BOLD, false, false, false, 0, TA_CENTER | TA_BASELINE, "Wax"); }, kText},
    {"italic text of a cell height from the right",
     [](HDC dc) { Text(dc, 30, FW_NORMAL, true, false, false, 0, TA_RIGHT | TA_BOTTOM, "Kit"); }, kText},
    {"underlined and struck text",
     [](HDC dc) { Text(dc, -24, FW_NORMAL, false, true, true, 0, TA_LEFT | TA_TOP, "Lid"); }, kText},
    {"turned text", [](HDC dc) { Text(dc, -24, FW_NORMAL, false, false, false, 450, TA_LEFT | TA_TOP, "Rut"); }, kText},
    {"extended text",
     [](HDC dc) {
       SetTextColor(dc, kRed);
       const UniqueFont font(
           Selected(dc, CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New")));
       ExtTextOutA(dc, 10, 60, 0, nullptr, "Jam", 3, nullptr);
       SelectObject(dc, GetStockObject(SYSTEM_FONT));
     },
     kText},
    {"text from the current position",
     [](HDC dc) {
       const UniqueFont font(
           Selected(dc, CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial")));
       SetTextAlign(dc, TA_UPDATECP);
       MoveToEx(dc, 10, 40, nullptr);
       TextOutA(dc, 0, 0, "Hop", 3);
       ExtTextOutA(dc, 0, 0, 0, nullptr, "Elk", 3, nullptr);
       TextOutA(dc, 0, 0, "Wig", 3);
       // From the right, each run before the one after it.
       SetTextAlign(dc, TA_UPDATECP | TA_RIGHT);
       MoveToEx(dc, 140, 100, nullptr);
       TextOutA(dc, 0, 0, "Rye", 3);
       TextOutA(dc, 0, 0, "Fig", 3);
       SelectObject(dc, GetStockObject(SYSTEM_FONT));
     },
     kText},
    {"dashed pen", [](HDC dc) { WithPen(dc, PS_DASH, 1, kRed, Shapes); }, kDashes},
    {"dotted pen", [](HDC dc) { WithPen(dc, PS_DOT, 1, kRed, Shapes); }, kDashes},
    {"dash-dot pen", [](HDC dc) { WithPen(dc, PS_DASHDOT, 1, kRed, Shapes); }, kDashes},
    {"dash-dot-dot pen", [](HDC dc) { WithPen(dc, PS_DASHDOTDOT, 1, kRed, Shapes); }, kDashes},
    {"null pen",
     [](HDC dc) {
       WithPen(dc, PS_NULL, 1, kRed, [](HDC inner) { WithBrush(inner, CreateSolidBrush(kBlue), Shapes); });
     }},
    {"wide pen", [](HDC dc) { WithPen(dc, PS_SOLID, 6, kBlue, Shapes); }},
    {"inside-frame pen", [](HDC dc) { WithPen(dc, PS_INSIDEFRAME, 6, kBlue, Shapes); }, kInsideFrame},
    {"solid brush", [](HDC dc) { WithBrush(dc, CreateSolidBrush(RGB(200, 100, 0)), Shapes); }},
    {"hatched brush", [](HDC dc) { WithBrush(dc, CreateHatchBrush(HS_DIAGCROSS, kRed), Shapes); }},
    {"null brush", [](HDC dc) { WithBrush(dc, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), Shapes); }},
    {"checker of 1 bit", [](HDC dc) { Stretched(dc, 1); }},
    {"checker of 4 bits", [](HDC dc) { Stretched(dc, 4); }},
    {"checker of 8 bits", [](HDC dc) { Stretched(dc, 8); }},
    {"checker of 24 bits", [](HDC dc) { Stretched(dc, 24); }},
    {"checker of 32 bits", [](HDC dc) { Stretched(dc, 32); }},
    {"checker blitted as it is",
     [](HDC dc) {
       // Wine records the blit of 4 and 8 bits without the colour table, and then plays it in one colour.
       for (const int bits : {1, 24, 32}) BitBlt(dc, bits * 4, bits * 4, 8, 8, Checker(bits).dc.get(), 0, 0, SRCCOPY);
     }},
    {"checker to the device",
     [](HDC dc) {
       const PackedChecker dib;
       const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib.info);
       SetDIBitsToDevice(dc, 20, 30, 8, 8, 0, 0, 0, 8, dib.rows, info, DIB_RGB_COLORS);
       StretchDIBits(dc, 40, 40, 96, 64, 0, 0, 8, 8, dib.rows, info, DIB_RGB_COLORS, SRCCOPY);
     }},
    {"mapping changes",
     [](HDC dc) {
       SetWindowOrgEx(dc, -50, -20, nullptr);
       Rectangle(dc, -40, -10, 0, 30);
       OffsetWindowOrgEx(dc, 20, 0, nullptr);
       Ellipse(dc, 0, 0, 40, 40);
       ScaleWindowExtEx(dc, 2, 1, 1, 1, nullptr);
       Rectangle(dc, 0, 60, 100, 100);
       ScaleWindowExtEx(dc, 1, 2, 3, 2, nullptr);
       Ellipse(dc, 60, 100, 140, 140);
     }},
    {"window of no origin",
     [](HDC dc) { WithBrush(dc, CreateSolidBrush(kRed), Shapes); },
     {},
     {.records = WindowRecords::Extent}},
    {"no window", [](HDC dc) { WithBrush(dc, CreateSolidBrush(kRed), Shapes); }, {}, {.records = WindowRecords::None}},
    {"saved and restored states",
     [](HDC dc) {
       const UniqueBrush red(CreateSolidBrush(kRed));
       const UniquePen wide(CreatePen(PS_SOLID, 4, kGreen));
       SaveDC(dc);
       SelectObject(dc, red.get());
       SelectObject(dc, wide.get());
       SetWindowOrgEx(dc, -30, 0, nullptr);
       Rectangle(dc, 0, 10, 50, 60);
       RestoreDC(dc, -1);
       Rectangle(dc, 10, 80, 60, 130);
     }},
};

class Oracle : public testing::TestWithParam<Case> {};

TEST_P(Oracle, RecordedAndDrawnAsGdiPlaysIt) {
  const Case& item = GetParam();
  ExpectDrawnAndRecordedAsPlayed(NameOf(item.name), Record(item.draw, item.frame), item.frame.Picture(),
                                 item.tolerance);
}

// GDI sets one pixel of the device for each dot, however small a unit of the picture is.
TEST(MetafilePictureOracle, EachPixelIsRecordedAsOnePixelWhereGdiSetsIt) {
  const struct {
    const char* name;
    Drawing draw;
    Frame frame;
  } cases[] = {
      {"pixels_one_a_unit", Pixels, {}},
      {"pixels_of_a_smaller_unit", PixelGrid, {.window = {2000, 1500}, .box = {760, 570}, .canvas = {850, 660}}},
  };
  for (const auto& [name, draw, frame] : cases) {
    SCOPED_TRACE(name);
    PictureRenderings seen(frame.Picture());
    ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, name, Record(draw, frame), frame.Picture()));
    EXPECT_EQ(CountDifferences(seen.played, seen.drawn), 0);
    EXPECT_EQ(CountDifferences(seen.played, seen.recorded, 1, 16), 0) << "pixels apart";
    EXPECT_EQ(CountInk(seen.recorded), CountInk(seen.played)) << "ink";
  }
}

// GDI no longer writes this record, and Wine plays it from other offsets, so the oracle is GDI's blit of the same
// bitmap: its clear bits in the text colour, the others in the background colour.
TEST(MetafilePictureOracle, AMonochromeDeviceBitmapIsRecordedAsGdiBlitsIt) {
  Bytes checker;
  for (int y = 0; y < 8; ++y) checker.U8(y / 2 % 2 ? 0x33 : 0xCC, 0);
  const Bytes records =
      Meta(META_SETWINDOWEXT, Bytes().I16(kSide, kSide))
          .Append(Meta(META_SETTEXTCOLOR, Bytes().U32(kRed)))
          .Append(Meta(META_SETBKCOLOR, Bytes().U32(kGreen)))
          .Append(
              Meta(META_STRETCHBLT,
                   Bytes().U32(SRCCOPY).I16(8, 8, 0, 0, 120, 120, 10, 10).Append(DeviceBitmap(8, 8, 2, 1, checker))));
  const HostDrawing drawing(PageWith(Picture(MetafileOf(records).data(), kBox, kExtents)));

  const Canvas blitted(kCanvasSide, kCanvasSide), recorded(kCanvasSide, kCanvasSide);
  SetTextColor(blitted.dc(), kRed);
  SetBkColor(blitted.dc(), kGreen);
  const UniqueDC source(CreateCompatibleDC(blitted.dc()));
  const UniqueBitmap bitmap(CreateBitmap(8, 8, 1, 1, checker.data().data()));
  SelectObject(source.get(), bitmap.get());
  StretchBlt(blitted.dc(), kCorner + 10, kCorner + 10, 120, 120, source.get(), 0, 0, 8, 8, SRCCOPY);
  ASSERT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr)));
  SaveForLooking("device_bitmap_blitted", blitted);
  SaveForLooking("device_bitmap_recorded", recorded);
  EXPECT_EQ(blitted.Count(kGreen), 60 * 120);
  EXPECT_LE(CountDifferences(blitted, recorded, 1, 16) * 100, CountInk(blitted) * 3);
}

TEST(MetafilePictureOracle, IsRecordedWhereItIsDrawnWhenItsSymbolIsMovedAndScaled) {
  const ByteVector bits = Record([](HDC dc) { WithBrush(dc, CreateSolidBrush(kRed), Shapes); });
  const double dx = Px(-40), dy = Px(30);
  const HostDrawing drawing(PageWith(Picture(bits, kBox, kExtents, 0, {1.5, 0, 0, 0.75, dx, dy})));
  const Canvas drawn(320, 320), recorded(320, 320);
  ASSERT_TRUE(drawing.Draw(drawn));
  ASSERT_TRUE(PlayRecorded(recorded, DrawPageAsMetafile(drawing, nullptr)));
  SaveForLooking("moved_and_scaled_drawn", drawn);
  SaveForLooking("moved_and_scaled_recorded", recorded);

  const RECT expected = drawn.InkBox().value(), found = recorded.InkBox().value_or(RECT{});
  EXPECT_NEAR(expected.left, (kCorner + 10) * 1.5 - 40, 1);
  EXPECT_NEAR(expected.bottom, (kCorner + 140) * 0.75 + 30, 1);
  for (const auto side : {&RECT::left, &RECT::top, &RECT::right, &RECT::bottom}) {
    EXPECT_NEAR(found.*side, expected.*side, 1);
  }
  EXPECT_LE(CountDifferences(drawn, recorded, 1, 16) * 100, CountInk(drawn) * 3);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfRecord, Oracle, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& tested) { return NameOf(tested.param.name); });

}  // namespace
}  // namespace vrt::test
