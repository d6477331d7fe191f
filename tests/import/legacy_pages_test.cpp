/*
 * Checks how symbols are spread over the pages of a tiled plane and how the page layout is worked
 * out at the end. Place puts an empty group with chosen bounds on the tiles, so the outcome rests
 * on the bounds alone. Placed then reads back which pages got a copy and how far each was moved.
 * FinishLegacyDrawing comes after the placing, since it sizes the pages that placing made. The
 * last tests check that huge inputs are refused.
 */
#include "import/legacy_pages.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "open_importer.h"
#include "support/geometry_printers.h"
#include "symbols/core/group_symbol.h"

namespace vrt::test {
namespace {

class LegacyPages : public testing::Test, public OpenImporter {
 protected:
  // For each page that has symbols, how far each was moved.
  using Moves = std::map<int, std::vector<IntPoint>>;

  LegacyPages() { importer.grid.tile = {1000, 800}; }

  Placement Place(const IntRect& bounds) { return PlaceTopLevelSymbol(importer, MakeRef<CGroupSymbol>(), bounds); }

  Moves Placed() const {
    Moves moves;
    for (int page = 0; drawing.PageAt(page); ++page) {
      for (const auto& layer : drawing.PageAt(page)->layers()) {
        // The map entry is made here, at a symbol, so pages without any do not appear.
        for (const RefPtr<CSymbol>& symbol : layer->symbols()) moves[page].push_back(MoveOf(*symbol));
      }
    }
    return moves;
  }

  static IntPoint MoveOf(const CSymbol& symbol) {
    const Transform& matrix = symbol.GetTransform().transform;
    return {static_cast<int32_t>(matrix.dx), static_cast<int32_t>(matrix.dy)};
  }
};

TEST_F(LegacyPages, TilingAgreesWithTryingEveryTile) {
  importer.units.count = 1000;
  std::mt19937 random(7);
  const auto coordinate = [&] {
    // Multiples of 200 plus 0 to 2 put many sides exactly on a tile's edge or just beside it,
    // where mistakes are likeliest.
    return static_cast<int32_t>(random() % 25) * 200 + static_cast<int32_t>(random() % 3);
  };
  Moves expected;
  for (int i = 0; i < 300; ++i) {
    IntRect box = IntRect{coordinate(), coordinate(), coordinate(), coordinate()}.Normalized();
    box = {box.left - 1, box.top - 1, box.right, box.bottom};
    // A box that ends on the plane's own edge overlaps no tile, yet it is placed; the next test
    // covers that.
    if (box.right == 0 || box.bottom == 0) continue;
    ASSERT_EQ(Place(box), Placement::Placed);
    for (int x = 0; x < 6000; x += 1000) {
      for (int y = 0; y < 6400; y += 800) {
        if (box.left >= x + 1000 || box.right <= x || box.top >= y + 800 || box.bottom <= y) continue;
        // Pages are numbered down the columns, 40 to a column, so the tile at x = 2000, y = 800 is
        // page 2 * 40 + 1 = 81.
        expected[x / 1000 * 40 + y / 800].push_back({static_cast<int32_t>(-x * 25.4), static_cast<int32_t>(-y * 25.4)});
      }
    }
  }
  EXPECT_EQ(Placed(), expected);
}

TEST_F(LegacyPages, EdgesOfThePlaneAndOfTiles) {
  EXPECT_EQ(Place({-3000, 100, -1500, 300}), Placement::Dropped);
  EXPECT_EQ(Place({-50, 100, 0, 300}), Placement::Placed);
  EXPECT_EQ(Place({1000, 100, 1000, 300}), Placement::Placed);  // a hairline on a tile's edge
  // A tile without a positive size cannot divide the plane, so the symbol stays unmoved on the
  // first page.
  for (const IntSize tile : {IntSize{0, 800}, {1000, 0}, {1000, -800}}) {
    importer.grid.tile = tile;
    EXPECT_EQ(Place({5000, 5000, 9000, 9000}), Placement::Placed);
  }
  // By default there are 480 units to the inch, so 1000 units are 52,916 after truncation.
  EXPECT_EQ(Placed(), (Moves{{0, std::vector<IntPoint>(4)}, {40, {{-52916, 0}}}}));
}

TEST_F(LegacyPages, TheHostIsAskedOnceAndMayPutAllOnOnePage) {
  static int asked;
  asked = 0;
  importer.tiling_hook = [] { return ++asked, TilingFlags(TilingFlag::AllOnFirstPage); };
  importer.units.count = 2540;
  importer.grid.margins = {10, 20, 30, 40};
  Place({0, 0, 1000, 800});
  // The first box fits one tile, so there was nothing to ask about.
  EXPECT_EQ(asked, 0);
  Place({900, 0, 1100, 10});
  Place({2000, 0, 2100, 10});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Placed(), (Moves{{0, std::vector<IntPoint>(3)}}));

  FinishLegacyDrawing(importer);
  const PageLayout& layout = drawing.PageAt(0)->layout();
  // Three columns, each a tile with its margins: 3 * (1000 + 10 + 30) = 3120 units, and 800 + 20 +
  // 40 = 860 for the height, both times ten. The printable area leaves out just the outer margins.
  EXPECT_EQ(layout.size, (IntSize{31200, 8600}));
  EXPECT_EQ(layout.printable, (IntRect{100, 200, 30900, 8200}));
  EXPECT_EQ(layout.orientation, 1);
}

TEST_F(LegacyPages, TheHostMayKeepSymbolsOnTheirFirstTile) {
  importer.tiling_hook = [] { return TilingFlags(TilingFlag::FirstTileOnly); };
  Place({900, 700, 1100, 900});
  Place({0, 800, 5000, 5000});
  EXPECT_EQ(Placed(), (Moves{{0, {{0, 0}}}, {1, {{0, -42333}}}}));
}

TEST_F(LegacyPages, AMarginOffThePaperMirrorsItsOpposite) {
  importer.units.count = 25400;
  Place({0, 0, 1, 1});
  const std::pair<IntRect, IntRect> cases[] = {
      {{-10, 30, 50, -20}, {50, 30, 990, 780}},
      {{-900, 900, 800, -850}, {0, 0, 100, 850}},
  };
  for (const auto& [margins, printable] : cases) {
    importer.grid.margins = margins;
    FinishLegacyDrawing(importer);
    EXPECT_EQ(drawing.PageAt(0)->layout().printable, printable);
  }
}

TEST_F(LegacyPages, RefusesEndlessPages) {
  importer.grid.tile = {1, 1};
  // The width of this box does not fit in an int32_t, and the refusal has to come before a page is
  // made.
  EXPECT_EQ(Place({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}), Placement::Failed);
  EXPECT_FALSE(importer.ok);
  EXPECT_TRUE(drawing.pages().empty());
}

TEST_F(LegacyPages, RefusesEndlessCopies) {
  importer.grid.tile = {1, 1};
  int placed = 0;
  while (placed < 100 && Place({0, 0, 1, 30000}) == Placement::Placed) ++placed;
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, 5);
  EXPECT_FALSE(importer.ok);
}

TEST_F(LegacyPages, RefusesEndlessLayerNames) {
  importer.grid.tile = {1, 1};
  // This name on 30,000 pages would take 1.8 billion characters. Placing succeeds, and it is
  // finishing that refuses.
  importer.GetLayerRecord().name = std::string(60000, 'x');
  ASSERT_EQ(Place({0, 0, 1, 30000}), Placement::Placed);
  FinishLegacyDrawing(importer);
  EXPECT_FALSE(importer.ok);
}

}  // namespace
}  // namespace vrt::test
