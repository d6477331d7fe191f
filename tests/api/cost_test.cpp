// Small files that ask for a great deal of work.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/test_drawings.h"
#include "support/formula_metafile.h"
#include "support/host_drawing.h"
#include "support/legacy_writer.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

// The goal is 2 s. This leaves room for sanitizers, emulation and a busy machine: unbounded, the cases take hours.
constexpr double kMaxSeconds = 60;
constexpr uint8_t kFillKind = 2;
constexpr uint8_t kPatternFillKind = 101;
constexpr RECT kPage{0, 0, 270000, 200000};
constexpr RECT kVast{-1'000'000'000, -1'000'000'000, 1'000'000'000, 1'000'000'000};

Bytes Colour(COLORREF colour) { return Bytes().U8(0, GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

ModelSymbol Filled(const RECT& rect, uint8_t attribute_kind, const Bytes& fill) {
  ModelSymbol symbol = Shape(RectOutline{rect}).With(NoPen());
  symbol.style.more = {{attribute_kind, [=](uint16_t) { return fill; }}};
  return symbol;
}

// Slanting custom lines.
ModelSymbol Hatched(const RECT& rect, uint32_t spacing, int width, int dashes) {
  Bytes fill = Bytes().U8(3, 0, 0).U16(100, 100).U32(0).Append(Colour(kRed)).Append(Colour(kWhite)).Number(1);
  return Filled(rect, kFillKind, fill.U8(6, dashes).U16(width, 0, 300).U32(spacing));
}

// Rows of `motif` at its own size.
ModelSymbol Patterned(const RECT& rect, const ModelSymbol& motif) {
  const Bytes settings = Bytes().U8(1, 0, 0, 0, 0, 0).U16(100, 100).Fill(12);
  Bytes body = Bytes().U8(0).Append(settings).Append(Colour(kRed)).Append(Colour(kWhite));
  return Filled(rect, kPatternFillKind, Bytes().Record(body.Append(PositionalSymbol(Group({motif}), 0x500))));
}

ModelSymbol NestedPatterns(int levels, LONG side, LONG shrink) {
  const RECT rect{0, 0, side, side};
  return levels == 0 ? Box(rect, kRed) : Patterned(rect, NestedPatterns(levels - 1, side / shrink, shrink));
}

// A row of `width` red and blue pixels, tiled at `percent` of its size. GDI tiles it with a patterned brush where
// `by_gdi`, the engine otherwise.
ModelSymbol BitmapFilled(const RECT& rect, int width, uint16_t percent, bool by_gdi) {
  constexpr uint16_t kVersion = 0x500;
  constexpr uint8_t kBitmapFill = 4, kDeviceMayTile = 1, kFollowsTransforms = 2, kDib = 2, kDepth = 24;
  const auto part = [](const Bytes& body) { return Bytes().Record(kVersion, 1, body); };
  Bytes pixels;
  for (int x = 0; x < width; ++x) pixels.U8(x % 2 ? 255 : 0, 0, x % 2 ? 0 : 255);  // blue, green, red
  pixels.Fill((4 - pixels.size() % 4) % 4);
  const Bytes dib = part(Bytes().U8(kDepth, 0).Number(0).Number(0).I32(0, 0, 0, width, 1).Append(pixels));
  const uint8_t options = kFollowsTransforms | (by_gdi ? kDeviceMayTile : 0);
  return Filled(rect, kFillKind,
                Bytes().U8(kBitmapFill, 0, options).U16(percent).Append(part(Bytes().U8(kDib).Append(dib))));
}

ModelFill Gradient(ModelFill::Spread spread) {
  return {ModelFill::Kind::Gradient, kRed, false, kBlue, spread, 300, 50, 50};
}

ModelSymbol Graded(const RECT& rect, ModelFill::Spread spread) {
  return Shape(EllipseOutline{rect}).With(Gradient(spread)).With(NoPen());
}

// A gradient that is painted on a bitmap of its own and copied in, as GDI cannot clip to it.
ModelSymbol GradedRing(const RECT& rect) {
  const LONG dx = (rect.right - rect.left) / 4, dy = (rect.bottom - rect.top) / 4;
  const RECT hole{rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
  return Compound({Shape(EllipseOutline{rect}), Shape(EllipseOutline{hole})}, Gradient(ModelFill::Spread::Linear));
}

ModelSymbol Zigzag(int corners, const RECT& rect) {
  std::vector<POINT> points;
  for (int i = 0; i < corners; ++i) {
    points.push_back({i % 4 < 2 ? rect.left + i : rect.right - i, i % 2 ? rect.top : rect.bottom});
  }
  return Shape(ClosedPolygon(points)).With(NoFill());
}

// 2 to the power of `levels` showings of `symbol`.
ModelSymbol Doubled(const ModelSymbol& symbol, int levels) {
  return levels == 0 ? symbol : Group({Doubled(symbol, levels - 1).SharedAs(levels), Reference(levels)});
}

struct Outcome {
  bool loaded;
  bool drawn;
};

// The host may let the drawing paint only the rows from `first_row` down.
Outcome LoadAndDraw(const ModelSymbol& symbol, UINT percent, int first_row = 0) {
  const ByteVector file = WriteCompressed(OneLayer({symbol}));
  EXPECT_LT(file.size(), 4096u);
  const Canvas canvas(1024, 768);
  if (first_row > 0) {
    const UniqueRegion rows(CreateRectRgn(0, first_row, canvas.width(), canvas.height()));
    SelectClipRgn(canvas.dc(), rows.get());
  }
  const auto start = std::chrono::steady_clock::now();
  const HostDrawing drawing(file);
  const Outcome outcome{HVRTDRAWING{drawing} != nullptr, drawing.Draw(canvas, percent)};
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_LT(taken.count(), kMaxSeconds);
  return outcome;
}

bool DrawnAsMetafile(const ModelSymbol& symbol) {
  const HostDrawing drawing(OneLayer({symbol}));
  const UniqueGlobal block(DrawPageAsMetafile(drawing, nullptr));
  const ScopedGlobalLock lock(block.get());
  if (block) DeleteMetaFile(reinterpret_cast<const METAFILEPICT*>(lock.bytes().data())->hMF);
  return block != nullptr;
}

TEST(Cost, TheCostliestSymbolsAreDrawnAtAnyZoom) {
  using enum ModelFill::Spread;
  const std::pair<const char*, ModelSymbol> cases[] = {
      {"hatch far below a pixel", Hatched(kVast, 1, 0, 0)},
      {"wide dashed hatch", Hatched(kPage, 600, 550, 2)},
      {"pattern cells far below a pixel", Patterned(kVast, Box({0, 0, 2, 2}, kRed))},
      {"fine pattern", Patterned(kPage, Box({0, 0, 2000, 2000}, kRed))},
      {"patterns in patterns", NestedPatterns(8, 260000, 4)},
      {"long thin dashes", Zigzag(100, kVast).With(ModelPen{.colour = kRed, .dashes = 6})},
      {"long wide dashes", Zigzag(100, kVast).With(ModelPen{ModelPen::Kind::Wide, kRed, 600, 2})},
      {"vast sweep", Zigzag(100, kVast).With(WidePen(kRed, 100'000'000))},
      {"vast linear gradient", Graded(kVast, Linear)},
      {"vast radial gradient", Graded(kVast, Radial)},
      {"vast rectangular gradient", Graded(kVast, Rectangular)},
      {"vast conical gradient", Graded(kVast, Conical)},
      {"bitmap tiles far below a pixel", BitmapFilled(kVast, 2, 1, false)},
      {"bitmap tiles as GDI's brush far below a pixel", BitmapFilled(kVast, 2, 1, true)},
      // At 10000 % the tiles that can be seen are only a few of those across the shape.
      {"bitmap tiles three times their size", BitmapFilled(kPage, 2, 300, false)},
  };
  for (const auto& [what, symbol] : cases) {
    for (const UINT percent : {100, 10000}) {
      SCOPED_TRACE(std::string(what) + " at " + std::to_string(percent));
      EXPECT_TRUE(LoadAndDraw(symbol, percent).drawn);
    }
  }
}

TEST(Cost, DrawingStopsWhenAFewBytesRepeatACostlySymbol) {
  using enum ModelFill::Spread;
  const struct {
    const char* what;
    ModelSymbol symbol;
    UINT percent = 100;
    int first_row = 0;
  } cases[] = {
      {"box x65536", Doubled(Box(kPage, kRed), 16)},
      {"hatch x65536", Doubled(Hatched(kPage, 100, 0, 0), 16)},
      {"radial gradient x65536", Doubled(Graded(kPage, Radial), 16)},
      {"conical gradient x1024", Doubled(Graded(kPage, Conical), 10)},
      // GDI makes each clip into a region, scanning all its rows, and scans every band from its top.
      {"zoomed radial gradient x16384", Doubled(Graded(kPage, Radial), 14), 10000},
      {"zoomed rectangular gradient x1024", Doubled(Graded(kPage, Rectangular), 10), 10000},
      {"zoomed conical gradient x1024", Doubled(Graded(kPage, Conical), 10), 10000},
      // Painted on bitmaps as large as the few rows that can be seen, whose own rows are above them.
      {"gradient on a bitmap x256", Doubled(GradedRing(kPage), 8), 100, 700},
      // GDI copies a patterned brush into each row one pattern at a time.
      {"one-pixel brush x1024", Doubled(BitmapFilled(kPage, 1, 100, true), 10)},
      {"zoomed bitmap tiles far below a pixel x1024", Doubled(BitmapFilled(kPage, 2, 1, false), 10), 10000},
      // A figure is scanned through all its members' edges on every row.
      {"radial figure of boxes x65536", Compound({Doubled(Box(kPage, kRed), 16)}, Gradient(Radial))},
      {"conical figure of boxes x65536", Compound({Doubled(Box(kPage, kRed), 16)}, Gradient(Conical))},
  };
  for (const auto& [what, symbol, percent, first_row] : cases) {
    SCOPED_TRACE(what);
    const Outcome outcome = LoadAndDraw(symbol, percent, first_row);
    EXPECT_TRUE(outcome.loaded);
    EXPECT_FALSE(outcome.drawn);
  }
  EXPECT_TRUE(LoadAndDraw(Doubled(Box({0, 0, 8000, 8000}, kRed), 15), 100).drawn);
}

// A figure's members are all drawn before it is filled: the allowance may run out in the only shape of a draw.
TEST(Cost, ADrawThatRanOutFailsEvenInItsLastShape) {
  const Canvas canvas(1024, 768);
  const RECT all{0, 0, canvas.width(), canvas.height()};
  for (const int levels : {8, 16}) {
    const HostDrawing drawing(OneLayer({Compound({Doubled(Box(kPage, kRed), levels)}, ModelFill{.colour = kRed})}));
    EXPECT_EQ(DrawSymbol(drawing, drawing.Walk().at(0), canvas.dc(), &all, VRT_DRAW_STYLED, VRT_VIEW_CURRENT, TRUE),
              levels == 8);
  }
}

// A metafile keeps each dash that the engine steps by itself as a record of its own, and a copy of each image blitted:
// four of these dashes took 200 MB as a record for each pixel, 2 MB as one for each dash; eight of these bitmap fills
// took 210 MB.
TEST(Cost, AMetafileStopsBeforeItFillsMemory) {
  const std::pair<ModelSymbol, int> cases[] = {
      {Zigzag(100, kVast).With(ModelPen{.colour = kRed, .dashes = 6}), 4},
      {BitmapFilled(kPage, 2, 100, false), 3},
      // Every run of a ring is a fill that the metafile records, brush and all.
      {Graded(kPage, ModelFill::Spread::Radial), 7},
  };
  for (const auto& [symbol, levels] : cases) {
    EXPECT_TRUE(DrawnAsMetafile(symbol));
    EXPECT_FALSE(DrawnAsMetafile(Doubled(symbol, levels)));
  }
  EXPECT_FALSE(DrawnAsMetafile(Compound({Doubled(Box(kPage, kRed), 16)}, Gradient(ModelFill::Spread::Linear))));
}

// A poster's lines of large type, zoomed in on: nearly all their glyphs miss the screen, and cost next to nothing.
TEST(Cost, TextThatCannotBeSeenCostsLittle) {
  constexpr int kHeight = 400;  // about 115 points
  LegacyFile file;
  file.Level(4).Units(254).Font(0, "Arial");
  std::string line;
  for (int i = 0; i < 80; ++i) line += static_cast<char>('a' + i % 26);
  std::vector<LegacyLine> lines;
  for (int i = 0; i < 40; ++i) {
    file.Add(LegacyObject::Text({50, 50 + i * kHeight, 5050, 50 + (i + 1) * kHeight}, line, kHeight));
    lines.push_back({{0, i * kHeight, 5000, (i + 1) * kHeight}, LegacyRun(line + "\r")});
  }
  const HostDrawing drawing(
      file.Add(LegacyObject::TextBlock({50, 50, 5050, 50 + 40 * kHeight}, lines, kHeight)).Write());
  EXPECT_TRUE(drawing.Draw(Canvas(1024, 768), 10000));
}

// A picture of 900 x 270 pixels at 100 %.
ModelSymbol Formula(const ByteVector& metafile) {
  return Picture(metafile, Px(0, 0, 900, 270), {Px(900) / 10, Px(270) / 10});
}

// A picture recorded into a metafile is converted anew wherever it is shown, and GDI realises the font of each of its
// text records several times over to place it: unbounded, a thousand copies of this picture of short runs took 15 s.
// GDI gives a font of the default height a size of its own whatever its width: where the conversion kept the width, it
// realised the font at 33 sizes for each record, and a thousand copies took 215 s.
TEST(Cost, AConvertedPictureCountsItsTextRecords) {
  const UniqueFont wide_default(CreateFontA(0, 2500, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
  for (const HFONT font : {HFONT{}, wide_default.get()}) {
    const ByteVector runs = RecordText({9000, 2700}, 100, "Arial", [&](HDC dc) {
      if (font) SelectObject(dc, font);
      for (int i = 0; i < 800; ++i) TextOutA(dc, i % 40 * 220, i / 40 * 130, "xy", 2);
    });
    EXPECT_TRUE(DrawnAsMetafile(Formula(runs)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(DrawnAsMetafile(Doubled(Formula(runs), 10)));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kMaxSeconds);
  }
}

// Arcs, pies and chords in boxes three pixels high, whose rays meet the outline at its tip: on one line, or from the
// centre's row to the row below it. The conversion takes the whole outline where the rays coincide on the pixels, and
// steps along the outline's pixels as GDI does where they do not: looked for with sines and cosines, and unbounded,
// 512,000 of them took 77 s to convert.
TEST(Cost, AConvertedPictureCountsItsArcsInThinBoxes) {
  for (const POINT apart : {POINT{0, 0}, POINT{100, 0}, POINT{100, 1}}) {
    SCOPED_TRACE(std::to_string(apart.x) + " " + std::to_string(apart.y));
    const ByteVector arcs = RecordMetafile([&](HDC dc) {
      SetWindowOrgEx(dc, 0, 0, nullptr);
      SetWindowExtEx(dc, 900, 270, nullptr);
      for (int i = 0; i < 2000; ++i) {
        const int x = i % 7 * 100, y = i % 25 * 10;
        const POINT ray{x + 700, y + 1};
        (i % 3 == 0   ? Arc
         : i % 3 == 1 ? Pie
                      : Chord)(dc, x, y, x + 200, y + 3, ray.x, ray.y, ray.x - apart.x, ray.y + apart.y);
      }
    });
    EXPECT_TRUE(DrawnAsMetafile(Formula(arcs)));
    const auto start = std::chrono::steady_clock::now();
    // Stepping along a pixel costs far less than drawing the shape.
    EXPECT_TRUE(DrawnAsMetafile(Doubled(Formula(arcs), 8)));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kMaxSeconds);
  }
}

// A picture of 100 x 100 pixels whose window is one unit, of `count` blits of `source` in a DIB of one pixel over
// 1,000,000 pixels a side.
ModelSymbol LongBlits(int count, const RECT& source) {
  const Bytes dib = PackedDib(1, 1, 1, Bytes().U8(0, 0, 0, 0, 255, 255, 255, 0), Bytes().U8(0x80, 0, 0, 0));
  const auto [left, top, right, bottom] = source;
  const Bytes blit =
      Meta(META_DIBSTRETCHBLT,
           Bytes().U32(SRCCOPY).I16(bottom - top, right - left, top, left, 10000, 10000, 0, 0).Append(dib));
  Bytes records = Meta(META_SETWINDOWORG, Bytes().I16(0, 0)).Append(Meta(META_SETWINDOWEXT, Bytes().I16(1, 1)));
  for (int i = 0; i < count; ++i) records.Append(blit);
  return Picture(MetafileOf(records).data(), Px(0, 0, 100, 100), {Px(100) / 10, Px(100) / 10});
}

double SecondsToRecord(const ModelSymbol& symbol, bool drawn) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DrawnAsMetafile(symbol), drawn);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where the source is part of the DIB, GDI is asked how it cuts it, by stretching a numbered row and column: as long
// as the destination, a million pixels, a hundred of these took 3 s to record, against 4 ms for the whole DIB, which
// needs no asking.
TEST(Cost, APartOfADibBlitMuchLargerIsRecordedSoon) {
  const double whole = SecondsToRecord(LongBlits(100, {0, 0, 1, 1}), true);
  EXPECT_LT(SecondsToRecord(LongBlits(100, {0, 0, 2, 1}), true), whole + 0.5);
}

// A source as long as a record can give, beyond the DIB so that nothing is drawn, is asked about with a row and a
// column of 65,534 pixels: unbounded, 40,960 of these took 7 s.
TEST(Cost, AskingHowABlitIsCutCounts) {
  const ModelSymbol picture = LongBlits(10, {1, 1, 32768, 32768});
  SecondsToRecord(picture, true);
  EXPECT_LT(SecondsToRecord(Doubled(picture, 12), false), kMaxSeconds);
}

struct Zoomed {
  bool drawn;
  std::optional<RECT> ink;
  double seconds;
};

// About the middle of the drawing, on a screen.
Zoomed DrawZoomed(const HostDrawing& drawing, UINT percent) {
  const Canvas canvas(1024, 768);
  const RECT all = canvas.rect();
  const POINT origin{};
  const auto start = std::chrono::steady_clock::now();
  const bool drawn = DrawPage(drawing, canvas.dc(), &all, nullptr, &origin, VRT_DRAW_STYLED,
                              VRT_VIEW_SCALE | VRT_VIEW_CENTRE, percent);
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  return {drawn, canvas.InkBox(), taken.count()};
}

// GDI renders each glyph of a played picture whole, however little of it can be seen: unbounded, this took 15 s at
// the largest zoom.
TEST(Cost, AnEmbeddedFormulaIsDrawnAtAnyZoom) {
  const ByteVector metafile = FormulaMetafile();
  ASSERT_LT(metafile.size(), 1200u);
  const HostDrawing drawing(OneLayer({Formula(metafile)}));
  for (const UINT percent : {100, 400, 1600, 6400, 25600}) {
    SCOPED_TRACE(percent);
    const Zoomed zoomed = DrawZoomed(drawing, percent);
    EXPECT_TRUE(zoomed.drawn);
    EXPECT_TRUE(zoomed.ink);
    EXPECT_LT(zoomed.seconds, kMaxSeconds);
  }
}

// At `em` logical units, each glyph on top of the one before, and a black box in the middle.
ByteVector StackedGlyphs(std::string_view glyphs, int em, POINT at) {
  return RecordText(kFormulaWindow, em, "Times New Roman", [&](HDC dc) {
    const std::vector<INT> stacked(glyphs.size(), 0);
    ExtTextOutA(dc, at.x, at.y, 0, nullptr, glyphs.data(), static_cast<UINT>(glyphs.size()), stacked.data());
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 1900, 500, 2100, 700);
  });
}

// GDI renders each glyph of a played picture whole, however little of it can be seen, and keeps it: unbounded, two
// hundred glyphs 30,000 pixels high that could not be seen took more than a minute and 20 GB. At 25,600 %, glyphs
// 4,000 pixels high that cannot be seen are left out, in a fraction of the time that GDI takes to play as many others;
// 5,000 pixels high and in view, they are filled from their outlines.
TEST(Cost, TextOfAPictureCostsWhatCanBeSeen) {
  constexpr UINT kPercent = 25600;
  constexpr POINT kAside{100, 100}, kAcross{1960, 560};
  std::string glyphs;
  for (char c = '!'; c <= '~'; ++c) glyphs += c;
  const std::string_view first = std::string_view(glyphs).substr(0, glyphs.size() / 2);
  const std::string_view second = std::string_view(glyphs).substr(first.size());

  const ByteVector bits = StackedGlyphs(first, 70, kAside);
  const UniqueMetafile others(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
  const Canvas canvas(1024, 768);
  const SIZE size{900 * kPercent / 100, 270 * kPercent / 100};
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportOrgEx(canvas.dc(), (canvas.width() - size.cx) / 2, (canvas.height() - size.cy) / 2, nullptr);
  SetViewportExtEx(canvas.dc(), size.cx, size.cy, nullptr);
  const auto start = std::chrono::steady_clock::now();
  PlayMetaFile(canvas.dc(), others.get());
  const std::chrono::duration<double> by_gdi = std::chrono::steady_clock::now() - start;

  const Zoomed left_out = DrawZoomed(HostDrawing(OneLayer({Formula(StackedGlyphs(second, 70, kAside))})), kPercent);
  EXPECT_TRUE(left_out.drawn);
  EXPECT_TRUE(left_out.ink);
  EXPECT_LT(left_out.seconds, by_gdi.count() / 4);

  const Zoomed outlined = DrawZoomed(HostDrawing(OneLayer({Formula(StackedGlyphs(glyphs, 87, kAcross))})), kPercent);
  EXPECT_TRUE(outlined.drawn);
  EXPECT_TRUE(outlined.ink);
  EXPECT_LT(outlined.seconds, kMaxSeconds);
}

TEST(Cost, MeasuringStopsToo) {
  const ModelSymbol dashes = Zigzag(16, kVast).With(ModelPen{ModelPen::Kind::Wide, kRed, 600, 2});
  const HostDrawing drawing(OneLayer({Doubled(dashes, 15)}));
  ASSERT_NE(HVRTDRAWING{drawing}, nullptr);
  RECT rect;
  EXPECT_FALSE(GetSymbolUnionLogical(drawing, &rect, FALSE));

  const HostDrawing again(OneLayer({Doubled(dashes, 15)}));
  EXPECT_FALSE(GetSymbolRectLogical(again, again.Walk().at(0), &rect));
  EXPECT_EQ(rect, (RECT{-2, -2, -2, -2}));
}

TEST(Cost, ARepeatedPathCountsByItsLength) {
  const RECT small{0, 0, 2000, 2000};
  EXPECT_TRUE(LoadAndDraw(Doubled(Zigzag(8, small), 14), 100).loaded);
  EXPECT_FALSE(LoadAndDraw(Doubled(Zigzag(1000, small), 14), 100).loaded);
}

}  // namespace
}  // namespace vrt::test
