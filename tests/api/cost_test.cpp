// Small files that ask for a great deal of work.
#include <gtest/gtest.h>

#include <chrono>

#include "support/host_drawing.h"
#include "support/legacy_writer.h"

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

ModelSymbol Graded(const RECT& rect, ModelFill::Spread spread) {
  const ModelFill fill{ModelFill::Kind::Gradient, kRed, false, kBlue, spread, 300, 50, 50};
  return Shape(EllipseOutline{rect}).With(fill).With(NoPen());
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

Outcome LoadAndDraw(const ModelSymbol& symbol, UINT percent) {
  const ByteVector file = WriteCompressed(OneLayer({symbol}));
  EXPECT_LT(file.size(), 4096u);
  const Canvas canvas(1024, 768);
  const auto start = std::chrono::steady_clock::now();
  const HostDrawing drawing(file);
  const Outcome outcome{HVRTDRAWING{drawing} != nullptr, drawing.Draw(canvas, percent)};
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  EXPECT_LT(taken.count(), kMaxSeconds);
  return outcome;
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
  };
  for (const auto& [what, symbol] : cases) {
    for (const UINT percent : {100, 10000}) {
      SCOPED_TRACE(std::string(what) + " at " + std::to_string(percent));
      EXPECT_TRUE(LoadAndDraw(symbol, percent).drawn);
    }
  }
}

TEST(Cost, DrawingStopsWhenAFewBytesRepeatACostlySymbol) {
  for (const ModelSymbol& symbol :
       {Box(kPage, kRed), Hatched(kPage, 100, 0, 0), Graded(kPage, ModelFill::Spread::Radial)}) {
    const Outcome outcome = LoadAndDraw(Doubled(symbol, 16), 100);
    EXPECT_TRUE(outcome.loaded);
    EXPECT_FALSE(outcome.drawn);
  }
  EXPECT_TRUE(LoadAndDraw(Doubled(Box({0, 0, 8000, 8000}, kRed), 15), 100).drawn);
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
