/*
 * Edits drawings through the library's API and checks the outcome by reading the drawing back or
 * painting it on a canvas. RandomEditor applies one random edit at a time both to a drawing and to
 * two plain vectors, and its Compare then walks both layers and holds handles, order and bounds
 * against the vectors. EditAtRandom alternates the two calls, so a divergence shows at the step
 * that caused it. The other tests pin single rules with worked numbers: refused targets, fitting,
 * the pixel scale of transforms, colours, bitmaps and gradients.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/heap_check.h"
#include "support/host_drawing.h"

namespace vrt::test {
namespace {

// A square symbol as the test expects it to be, in pixels.
struct Square {
  HVRTSYMBOL handle;
  // The centre and half the side, so a box runs from x - half to x + half. Quarter turns and
  // uniform scaling keep a square upright, which is why three numbers are enough.
  double x, y, half;
};
using Squares = std::vector<Square>;

// Makes random edits to a page of two layers, and the same to two vectors.
class RandomEditor {
 public:
  explicit RandomEditor(const HostDrawing& drawing) : drawing_(drawing) {
    for (int layer = 0; layer < 2; ++layer) {
      // Walk reads the current layer, so that is chosen first; the API counts layers from 1,
      // layers_ from 0. The start values hold for symbols that fill 30 to 70 pixels both ways:
      // centre 50, half 20.
      SetCurrentLayer(drawing, layer + 1);
      for (const HVRTSYMBOL symbol : drawing.Walk()) layers_[layer].push_back({symbol, 50, 50, 20});
    }
  }

  void Edit() {
    const int layer = Below(2);
    Squares& list = layers_[layer];
    SetCurrentLayer(drawing_, layer + 1);
    // The list must not be empty, or Below would divide by zero. Exchange never removes a list's
    // last symbol, which keeps this valid.
    const auto at = list.begin() + Below(static_cast<int>(list.size()));
    switch (Below(3)) {
      case 0: return Restack(list, at);
      case 1: return Transform(*at);
      default: return Exchange(list, at);
    }
  }

  // A failed ASSERT returns from this method alone, so the caller must check for a fatal failure
  // to stop.
  void Compare() const {
    for (int layer = 0; layer < 2; ++layer) {
      SetCurrentLayer(drawing_, layer + 1);
      const Symbols symbols = drawing_.Walk();
      ASSERT_TRUE(std::ranges::equal(symbols, layers_[layer], {}, {}, &Square::handle));
      for (const Square& square : layers_[layer]) {
        const RECT box = drawing_.Bounds(square.handle);
        // The model keeps doubles while a RECT holds whole units, so half a pixel is allowed for
        // rounding that adds up over the steps.
        ASSERT_NEAR(box.left, Px(square.x - square.half), Px(0.5));
        ASSERT_NEAR(box.bottom, Px(square.y + square.half), Px(0.5));
      }
    }
  }

 private:
  // Gives 0 to limit - 1; limit must be above zero.
  int Below(int limit) { return static_cast<int>(random_() % limit); }

  // The end of the list is the top of the stack. A move is expected to report success just when
  // the position changes: with three symbols, moving the one at index 2 to the top gives false.
  void Restack(Squares& list, Squares::iterator at) {
    const ptrdiff_t from = at - list.begin(), last = std::ssize(list) - 1;
    const struct {
      decltype(&StepSymbolUp) move;
      ptrdiff_t to;
    } moves[] = {{MoveSymbolToTop, last},
                 {MoveSymbolToBottom, 0},
                 {StepSymbolUp, std::min(from + 1, last)},
                 {StepSymbolDown, std::max<ptrdiff_t>(from - 1, 0)}};
    const auto& [move, to] = moves[Below(4)];
    // Copied before the erase, which invalidates the iterator. The target index counts in the list
    // without the symbol: stepping up a in "abc" erases it to "bc" and inserts at 1, giving "bac".
    const Square square = *at;
    EXPECT_EQ(move(drawing_, square.handle), to != from);
    list.erase(at);
    list.insert(list.begin() + to, square);
  }

  // The point is an offset for a move but the fixed centre for a turn or a scaling.
  void Transform(Square& square) {
    const POINT point{Below(100) - 50, Below(100) - 50};
    const double dx = square.x - point.x, dy = square.y - point.y;
    if (const int kind = Below(3); kind == 0) {
      EXPECT_TRUE(MoveSymbol(drawing_, square.handle, &point));
      square = {square.handle, square.x + point.x, square.y + point.y, square.half};
    } else if (kind == 1) {
      EXPECT_TRUE(RotateSymbol(drawing_, square.handle, 900, &point));
      // 900 tenths of a degree turn the offset (dx, dy) into (dy, -dx): a centre at (50, 50)
      // turned about (40, 50) goes to (40, 40), which is counterclockwise as y runs down.
      square = {square.handle, point.x + dy, point.y - dx, square.half};
    } else {
      // Halving what is above 20 and doubling the rest keeps half at either 20 or 40, however many
      // steps run.
      const double scale = square.half > 20 ? 0.5 : 2;
      EXPECT_TRUE(ScaleSymbol(drawing_, square.handle, &point, scale, scale));
      square = {square.handle, point.x + dx * scale, point.y + dy * scale, square.half * scale};
    }
  }

  // Only an append goes by the layer that is named.
  void Exchange(Squares& list, Squares::iterator at) {
    // Drawn apart from the layer being edited, so removal, insertion and replacement are also
    // tried with a layer number that does not hold the symbol; the handle decides there.
    const int named = Below(2);
    // A list of more than eight symbols can only lose one here, which holds growth back.
    const int kind = list.size() > 8 ? 0 : Below(4);
    if (kind == 0) {
      if (list.size() == 1) return;
      EXPECT_TRUE(RemoveSymbol(drawing_, 1, named + 1, at->handle));
      EXPECT_FALSE(IsValidSymbol(drawing_, at->handle));
      list.erase(at);
      return;
    }
    // The source may lie on either layer. The copy starts with the source's place and size but a
    // handle of its own.
    Square copy = layers_[Below(2)].front();
    copy.handle = CopySymbol(copy.handle);
    if (kind == 1) {
      EXPECT_TRUE(AppendSymbol(drawing_, 1, named + 1, copy.handle));
      layers_[named].push_back(copy);
    } else if (kind == 2) {
      EXPECT_TRUE(InsertSymbol(drawing_, 1, named + 1, copy.handle, at->handle));
      // The new symbol goes directly below the reference, as the list runs from bottom to top.
      list.insert(at, copy);
    } else {
      const bool fit = Below(2);
      EXPECT_TRUE(ReplaceSymbol(drawing_, 1, named + 1, at->handle, copy.handle, fit));
      *at = {copy.handle, at->x, at->y, fit ? at->half : copy.half};
    }
  }

  const HostDrawing& drawing_;
  // The fixed seed makes each run repeat the same edits, so a failing step number can be
  // reproduced.
  std::mt19937 random_{7};
  Squares layers_[2];
};

void EditAtRandom() {
  const ModelSymbol square = Box(Px(30, 30, 70, 70), kRed);
  // The group wraps the same square, so its bounds equal those of the plain symbols, as
  // RandomEditor's start values require.
  const ModelLayer layer{.symbols = {square, Group({square}), square}};
  const HostDrawing drawing(ModelDrawing{.pages = {{.layers = {layer, layer}}}});
  RandomEditor editor(drawing);
  for (int step = 0; step < 600; ++step) {
    editor.Edit();
    ASSERT_NO_FATAL_FAILURE(editor.Compare()) << "step " << step;
  }
}

// The drawing and the editor live and die within one call, so memory still held after a repeat was
// left behind by the edits.
TEST(Editing, RandomEditsAgreeWithAPlainModelAndLeakNothing) { ExpectNoHeapGrowthOnRepeat(EditAtRandom); }

TEST(Editing, APageOrLayerThatIsMissingChangesNothing) {
  const ModelSymbol box = Box({0, 0, 900, 900}, kRed);
  const ModelPage page{.layers = {{.symbols = {box.Named("a"), box.Named("B").Hidden(), box.Named("c")}}, {}}};
  const HostDrawing drawing(ModelDrawing{.pages = {page, {.layers = {{}, {}}, .current_layer = 1}}});
  const HVRTSYMBOL a = drawing["a"];
  EXPECT_FALSE(AppendSymbol(drawing, 3, 1, a));
  EXPECT_FALSE(AppendSymbol(drawing, 2, 3, a));
  EXPECT_FALSE(AppendSymbol(drawing, 1, 1, nullptr));
  // The page has to be the symbol's own, unlike the layer: the removal further down names layer 2
  // for a symbol on layer 1 and succeeds.
  EXPECT_FALSE(RemoveSymbol(drawing, 2, 1, a));
  EXPECT_FALSE(ReplaceSymbol(drawing, 1, 1, a, nullptr, FALSE));
  // B lies between a and c, so it is not refused for being at the top already; it is hidden.
  EXPECT_FALSE(MoveSymbolToTop(drawing, drawing["B"]));
  EXPECT_EQ(drawing.Names(drawing.Walk()), "aBc");

  EXPECT_TRUE(InsertSymbol(drawing, 2, 2, a, drawing["c"]));  // the reference is on another page
  EXPECT_TRUE(ReplaceSymbol(drawing, 1, 1, a, a, TRUE));
  EXPECT_TRUE(RemoveSymbol(drawing, 1, 2, a));
  // Edits that name another page or layer leave the current ones alone.
  EXPECT_EQ(std::pair(GetCurrentPage(drawing), GetCurrentLayer(drawing)), std::pair(1, 1));
  EXPECT_EQ(GetLayerSymbolCount(drawing, 2, 2, 0), 1);
  EXPECT_EQ(drawing["a"], a);
}

TEST(Editing, AReplacementIsFittedByTheSidesThatItHas) {
  // The smaller ratio of the sides wins: 10000 / 1000 = 10 and 5000 / 1000 = 5 give 5. A side of
  // zero length is passed over, so 5000 / 500 = 10 counts alone, and with no sides the scale stays
  // 1.
  const std::pair<RECT, double> cases[] = {{{0, 0, 1000, 1000}, 5}, {{0, 0, 0, 500}, 10}, {{70, 70, 70, 70}, 1}};
  for (const auto& [rect, scale] : cases) {
    const HostDrawing drawing(OneLayer({Box({0, 0, 10000, 5000}, kRed).Named("old"), Box(rect, kRed).Named("new")}));
    ASSERT_TRUE(ReplaceSymbol(drawing, 1, 1, drawing["old"], drawing["new"], TRUE));
    double matrix[6];
    ASSERT_TRUE(GetTransform(drawing, drawing["new"], matrix));
    EXPECT_EQ(std::pair(matrix[0], matrix[3]), std::pair(scale, scale));
  }

  // A symbol of a class that the library does not know has nothing to draw, and so no place.
  const StoredSymbol unknown{.type = 6, .positional = [](uint16_t) { return Bytes().Fill(20); }};
  const RECT box{1000, 2000, 5000, 3000};
  const HostDrawing drawing(OneLayer({{.content = unknown}, Box(box, kRed).Named("new")}));
  ASSERT_TRUE(ReplaceSymbol(drawing, 1, 1, drawing.Walk().at(0), drawing["new"], TRUE));
  EXPECT_EQ(drawing.Bounds(drawing["new"]), box);
}

TEST(Editing, TransformsAreGivenInThePixelsOfTheLastView) {
  const HostDrawing drawing(OneLayer({Box({0, 0, 10000, 10000}, kRed).Named("box")}));
  const HVRTSYMBOL box = drawing["box"];
  const POINT ten{10, 0}, origin{};
  MoveSymbol(drawing, box, &ten);
  // Before any drawing a pixel is 1/96 inch, and 10 of them are 2645.8 units, rounded to 2646.
  EXPECT_EQ(drawing.Bounds(box), (RECT{2646, 0, 12646, 10000}));

  // At 200 % a pixel covers half as many units, so 96 pixels are 12700. The matrix replaces the
  // earlier move instead of adding to it, and 96.9 loses its fraction: the answer is 96, not 97.
  drawing.Draw(Canvas(), 200);
  const std::array<double, 6> matrix{2, 0, 0, 3, 96.9, 192};
  std::array<double, 6> answer;
  ASSERT_TRUE(SetTransform(drawing, box, matrix.data()));
  EXPECT_EQ(drawing.Bounds(box), (RECT{12700, 25400, 32700, 55400}));
  ASSERT_TRUE(GetTransform(drawing, box, answer.data()));
  EXPECT_EQ(answer, (std::array<double, 6>{2, 0, 0, 3, 96, 192}));

  ShearSymbol(drawing, box, 100, &origin, VRT_SHEAR_HORIZONTAL);
  // The factor is 10 degrees in radians, not the tangent 0.1763, which would land about 100 units
  // away. The bottom edge, furthest from the origin, shifts most and sets the left side.
  EXPECT_NEAR(drawing.Bounds(box).left, 12700 - 55400 * 0.174533, 2);
  EXPECT_EQ(drawing.Bounds(box).top, 25400);
}

TEST(Editing, ColoursChangeOnTheCanvasAndAGroupCanForceThem) {
  const ModelSymbol disc = Shape(EllipseOutline{Px(10, 10, 90, 90)}).With(Solid(kRed)).With(WidePen(kBlack, Px(8)));
  const HostDrawing drawing(OneLayer({disc.Named("disc"), Group({disc}).Moved(Px(100), 0).Named("group")}));
  const auto colour_at = [&](int x) {
    const Canvas canvas;
    drawing.Draw(canvas);
    return canvas.At(x, 50);
  };
  EXPECT_TRUE(SetSolidSymbolFill(drawing, drawing["disc"], kBlue, FALSE));
  EXPECT_TRUE(SetSymbolLineColor(drawing, drawing["disc"], kGreen, FALSE));
  // The pen is 8 pixels wide on an outline that starts at 10, so x = 10 falls on the line and x =
  // 50 on the fill.
  EXPECT_EQ(std::pair(colour_at(50), colour_at(10)), std::pair(kBlue, kGreen));
  EXPECT_TRUE(SetInvisibleSymbolFill(drawing, drawing["disc"], FALSE));
  EXPECT_EQ(colour_at(50), kWhite);

  EXPECT_FALSE(SetSymbolLineColor(drawing, drawing["group"], kGreen, TRUE));  // it has no pen
  // Without the last argument the group's member keeps its own red; with it the colour reaches the
  // member.
  SetSolidSymbolFill(drawing, drawing["group"], kBlue, FALSE);
  EXPECT_EQ(colour_at(150), kRed);
  SetSolidSymbolFill(drawing, drawing["group"], kBlue, TRUE);
  EXPECT_EQ(colour_at(150), kBlue);
}

TEST(Editing, ABitmapKeepsItsColoursAndItsTurn) {
  // Bytes run blue, green, red, and two zeros pad the row of six to a multiple of four.
  const Bytes pixels = Bytes().U8(0, 0, 255, 255, 0, 0, 0, 0);  // red and blue, side by side
  const Bytes image = Bytes().U16(2).I32(2, 1).U16(24, 0).Fill(16).Append(pixels);
  const Bytes placement = Bytes().U32(SRCCOPY).I32(0, 0, 1, 0).I32(Px(10), Px(10), Px(50), Px(30)).Fill(4);
  const StoredSymbol bitmap{.type = 3, .tagged = TaggedBitmap(placement, TaggedBitmapReference(0, image))};
  const HostDrawing drawing(WriteRiff(OneLayer({{.content = bitmap}})));
  const HVRTSYMBOL symbol = drawing.Walk().at(0);
  int type = 0;
  ASSERT_TRUE(GetSymType(drawing, symbol, &type));
  ASSERT_EQ(type, VRT_SYMBOL_BITMAP);
  const RECT bounds = drawing.Bounds(symbol);
  const POINT centre{30, 20};
  const VRTGRADIENTINFO fade{.first_colour = kGreen};

  EXPECT_FALSE(SetSolidSymbolFill(drawing, symbol, kGreen, FALSE));
  EXPECT_FALSE(SetGradientSymbolFill(drawing, symbol, &fade, TRUE));
  EXPECT_FALSE(SetInvisibleSymbolFill(drawing, symbol, FALSE));
  EXPECT_FALSE(SetSymbolLineColor(drawing, symbol, kGreen, FALSE));
  EXPECT_FALSE(RotateSymbol(drawing, symbol, 900, &centre));
  EXPECT_FALSE(GetSymbolFillType(drawing, symbol, &type));
  EXPECT_EQ(drawing.Bounds(symbol), bounds);
  Canvas canvas;
  ASSERT_TRUE(drawing.Draw(canvas));
  // Two pixels stretched over 10 to 50 are 20 wide each, so 20 and 40 are their middles.
  EXPECT_EQ(std::pair(canvas.At(20, 20), canvas.At(40, 20)), std::pair(kRed, kBlue));
  // The canvas is used again, and colours left from the first drawing would be counted.
  canvas.Clear();
  ASSERT_TRUE(drawing.Draw(canvas, 100, 0));  // a draft shows a frame in its place
  EXPECT_EQ(canvas.Count(kRed) + canvas.Count(kBlue), 0);
  EXPECT_EQ(canvas.InkBox(), (RECT{10, 10, 50, 30}));
}

TEST(Editing, AGradientIsDescribedAndSetAsItsFirstColour) {
  // Callers share this struct in binary form, so its size and offsets must not shift.
  static_assert(sizeof(VRTGRADIENTINFO) == 28 && offsetof(VRTGRADIENTINFO, x_percent) == 20);
  const ModelFill fade{.kind = ModelFill::Kind::Gradient,
                       .colour = kRed,
                       .end_colour = kBlue,
                       .angle = 450,
                       .centre_x = 20,
                       .centre_y = 70};
  const ModelDrawing model = OneLayer({Box({0, 0, 900, 900}, 0).With(fade).Named("box")});
  for (const ByteVector& file : {WriteCompressed(model), WriteRiff(model)}) {
    const HostDrawing drawing(file);
    // The 99 must come back unchanged, which shows that the query leaves the reserved field alone.
    VRTGRADIENTINFO info{.reserved1 = 99};
    ASSERT_TRUE(GetGradientSymbolFill(drawing, drawing["box"], &info));
    EXPECT_EQ(std::tuple(info.second_colour, info.reserved1, info.angle, info.x_percent, info.y_percent),
              std::tuple(kBlue, 99u, 450, 20u, 70u));
    COLORREF colour = 0;
    EXPECT_FALSE(GetSolidSymbolFill(drawing, drawing["box"], &colour));
    // Setting the gradient succeeds but leaves a solid fill in its first colour, so the solid
    // query that failed just before now answers red.
    ASSERT_TRUE(SetGradientSymbolFill(drawing, drawing["box"], &info, FALSE));
    EXPECT_TRUE(GetSolidSymbolFill(drawing, drawing["box"], &colour));
    EXPECT_EQ(colour, kRed);
  }
}

}  // namespace
}  // namespace vrt::test
