/*
 * Checks blends from building and drawing to reading and limits. A blend holds source symbols and
 * links; rebuilding turns each usable link into children, the shown ends with the steps between
 * them, and the tests compare these children with shapes worked out by hand. Changes go to the
 * blend or its sources, after which the children must be rebuilt before they are looked at, which
 * the Shown helper does. The last tests measure what a blend would cost, since nesting and sharing
 * multiply the work.
 */
#include "symbols/blends/blend_symbol.h"

#include <gtest/gtest.h>

#include "geometry/warp.h"
#include "render/gdi/drawing_context.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"
#include "symbols/blends/blend_cost.h"
#include "symbols/blends/blend_shape.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/arc_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt::test {
namespace {

RefPtr<CSymbol> Filled(RefPtr<CGeometry> outline, COLORREF colour) {
  const auto shape = MakeRef<CShapeSymbol>(std::move(outline));
  const CSolidFill fill(ColourFromCOLORREF(colour));
  shape->SetFill(&fill, {});
  shape->SetPen(&StockBlackPen(), {});
  return shape;
}

// The i-th of five boxes that move, grow and change colour evenly.
RefPtr<CSymbol> NthBox(int i) {
  // Every value is linear in i, so three steps between boxes 0 and 4 must land on boxes 1 to 3.
  // Box 2, for example, is {50, 30, 70, 62} in RGB(120, 120, 0).
  const IntRect rect{10 + 20 * i, 10 + 10 * i, 22 + 24 * i, 30 + 16 * i};
  return Filled(MakeRef<CRectGeometry>(rect), RGB(60 * i, 200 - 40 * i, 0));
}

BlendLink Link(int32_t start, int32_t end, int32_t steps) { return {{start}, {end}, steps}; }

RefPtr<CBlendSymbol> Blend(SymbolList sources, std::vector<BlendLink> links) {
  return MakeRef<CBlendSymbol>(std::move(sources), std::move(links));
}

// The list belongs to the blend. With a temporary blend it must be used within the same
// expression.
const SymbolList& Shown(CBlendSymbol& blend) {
  blend.RebuildBlendSteps();
  return blend.children();
}

Canvas Picture(CSymbol& symbol) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  EXPECT_TRUE(symbol.Draw(context.state(), {}));
  return canvas;
}

TEST(BlendSymbol, EqualsHandBuiltShapesWhetherMeasuredOrDrawnFirst) {
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    const bool measure_first = variant & 1;
    const bool in_group = variant & 2;
    // The same five boxes twice: once as two sources with three steps, once as a plain group.
    const RefPtr<CSymbol> inner[] = {
        Blend({NthBox(0), NthBox(4)}, {Link(0, 1, 3)}),
        MakeRef<CGroupSymbol>(SymbolList{NthBox(0), NthBox(1), NthBox(2), NthBox(3), NthBox(4)})};
    RefPtr<CSymbol> outer[] = {inner[0], inner[1]};
    for (RefPtr<CSymbol>& symbol : outer) {
      symbol->Move({7, 9});
      if (!in_group) continue;
      symbol = MakeRef<CGroupSymbol>(SymbolList{symbol, NthBox(0)});
      symbol->ScaleAbout({}, 2, 2);
    }
    const auto expect_alike = [&] {
      for (const RefPtr<CSymbol>& symbol : outer) symbol->SetSymbolDirty();
      // Asking for bounds before any drawing shows that measuring builds the steps by itself.
      if (measure_first) {
        EXPECT_EQ(outer[0]->GetSymbolBounds(), outer[1]->GetSymbolBounds());
      }
      const Canvas expected = Picture(*outer[1]);
      // The colour of box 2 must be present, or two empty canvases would count as alike.
      EXPECT_GT(expected.Count(RGB(120, 120, 0)), 100);
      EXPECT_EQ(CountDifferences(Picture(*outer[0]), expected, /*slack=*/1), 0);
      EXPECT_EQ(outer[0]->GetSymbolBounds(), outer[1]->GetSymbolBounds());
    };
    expect_alike();
    // The blend keeps no transform of its own after a move, so the move has to reach what it
    // holds.
    EXPECT_TRUE(inner[0]->HasIdentityTransform());
    // This changes the inner symbols behind the back of their groups; expect_alike then marks only
    // the outer ones as dirty.
    for (const RefPtr<CSymbol>& symbol : inner) symbol->Rotate({60, 60}, 900);
    expect_alike();
  }
}

// If only the transforms differ, a step takes the outline of the start and a mixed transform: (1 +
// 3) / 2 = 2 and 100 / 2 = 50. Otherwise it gets an outline of its own and the identity. Point 1
// is the first point, so it changes nothing, while point 2 or a reversal does.
TEST(BlendSymbol, StepsShareAnOutlineOnlyWhenTheEndsDifferInNothingElse) {
  const RefPtr<CSymbol> start = NthBox(0);
  const RefPtr<CSymbol> end = start->MakeCopy();
  end->SetTransform({Transform(3, 0, 0, 1, 100, 0)});
  const struct {
    int32_t end_point;
    bool reversed, shares;
  } cases[] = {{0, false, true}, {1, false, true}, {2, false, false}, {0, true, false}};
  for (const auto& [end_point, reversed, shares] : cases) {
    const RefPtr<CSymbol> step = Shown(*Blend({start, end}, {{{0}, {1, end_point}, 1, reversed}})).at(1);
    EXPECT_EQ(step->GetSymbolGeometry() == start->GetSymbolGeometry(), shares);
    EXPECT_EQ(step->GetTransform().transform, shares ? Transform(2, 0, 0, 1, 50, 0) : Transform());
  }
}

TEST(BlendSymbol, LinksThatCannotBeBlendedShowFewerSteps) {
  const auto line = [](int32_t dx) { return MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(IntPoint{}, IntPoint{dx})); };
  const SymbolList sources{NthBox(0), NthBox(4), MakeRef<CGroupSymbol>(), line(40), line(-40)};
  // An unusable step count or a group leaves the two ends, and an index past the list only the
  // start. Between the lines of 40 and -40 the middle step would have length 0, which leaves three
  // children instead of five. With both ends hidden only the steps remain.
  const std::pair<BlendLink, size_t> cases[] = {
      {Link(0, 1, 0), 2}, {Link(0, 1, -3), 2}, {Link(0, 1, 32768), 2}, {Link(0, 1, INT32_MAX), 2},
      {Link(0, 2, 3), 2}, {Link(0, 5, 3), 1},  {Link(3, 4, 3), 3},     {{{0, 0, false}, {1, 0, false}, 3}, 3}};
  for (const auto& [link, shown] : cases) EXPECT_EQ(Shown(*Blend(sources, {link})).size(), shown);
}

TEST(BlendSymbol, LinksAreReorderedOnlyWhenAnIndexWasOff) {
  const SymbolList s{NthBox(0), NthBox(1), NthBox(2)};
  // All indices fit, so the children follow the links, and source 0 appears twice: as an end and
  // as the next start.
  EXPECT_EQ(Shown(*Blend(s, {Link(1, 0, 0), Link(0, 2, 0)})), (SymbolList{s[1], s[0], s[0], s[2]}));
  EXPECT_EQ(Shown(*Blend(s, {Link(1, -1, 0), Link(0, 2, 0), Link(1, 2, 0)})), (SymbolList{s[0], s[1], s[1], s[2]}));
}

TEST(BlendSymbol, AChangeReachesEveryStepButNoCopy) {
  const auto blend = Blend({NthBox(0), NthBox(4)}, {Link(0, 1, 3)});
  blend->Move({5, 5});
  const RefPtr<CSymbol> copy = blend->MakeCopy();
  // Box 4 ends at 22 + 24 * 4 = 118 and 30 + 16 * 4 = 94; the move adds 5 to each.
  EXPECT_EQ(blend->GetSymbolBounds(), (IntRect{15, 15, 123, 99}));
  blend->SetFill(&StockGreyFill(), {});
  for (const RefPtr<CSymbol>& child : Shown(*blend)) EXPECT_TRUE(child->GetFill()->IsEqual(StockGreyFill()));
  // This is still the colour of box 4, the last source.
  EXPECT_EQ(ColourToCOLORREF(copy->GetFill()->GetColour()), RGB(240, 40, 0));
  EXPECT_EQ(copy->GetSymbolBounds(), (IntRect{15, 15, 123, 99}));

  blend->sources().push_back(NthBox(2));
  blend->SetFill(&StockWhiteFill(), {});
  // With an unlinked source at the end of the list, the step still has the grey of the earlier
  // call.
  EXPECT_TRUE(Shown(*blend).at(2)->GetFill()->IsEqual(StockGreyFill()));
  EXPECT_EQ(CBlendSymbol().GetFill(), nullptr);
}

ModelSymbol StoredBlend(const ModelSymbols& sources, const std::vector<BlendLink>& links) {
  // The body runs after this function has returned, once for each version written, so it captures
  // copies. 0xBAD fills a word of each end that BlendLink has no member for.
  const auto body = [=](uint16_t version) {
    Bytes bytes = PositionalCommonPart({}, version);
    bytes.Append(PositionalAttributes({}, version)).Number(sources.size());
    for (const ModelSymbol& source : sources) bytes.Append(PositionalSymbol(source, version));
    bytes.Number(links.size());
    for (const auto& [start, end, steps, reversed] : links) {
      bytes.I32(start.index, start.point, 0xBAD, start.shown, end.index, end.point, 0xBAD, end.shown, steps, reversed);
    }
    return bytes;
  };
  return {.content = StoredSymbol{8, body}};
}

TEST(BlendSymbol, IsReadInEveryVersion) {
  // The reference in the middle resolves to nothing and is dropped, so index 1 of the link means
  // the white box.
  const ModelSymbol model = StoredBlend({Box({0, 0, 10, 10}, kBlack), Reference(99), Box({40, 0, 50, 30}, kWhite)},
                                        {{{0, 0, false}, {1}, 3}});
  for (const uint16_t version : {0x400, 0x500, 0x510}) {
    PositionalStream stream(PositionalSymbol(model, version), version);
    RefPtr<CSymbol> symbol;
    ASSERT_TRUE(ReadSymbol(stream, symbol) && symbol);
    EXPECT_TRUE(stream.AtEnd());
    ASSERT_EQ(symbol->type(), SymbolType::Blend);
    const SymbolList& shown = Shown(static_cast<CBlendSymbol&>(*symbol));
    // Three steps and the end, as the start is hidden. shown[1] is therefore halfway, and shown[2]
    // at three quarters, where 255 * 3 / 4 gives 191.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1]->GetSymbolBounds(), (IntRect{20, 0, 30, 20}));
    EXPECT_EQ(ColourToCOLORREF(shown[2]->GetFill()->GetColour()), RGB(191, 191, 191));
  }
}

TEST(BlendSymbol, AFileCannotMultiplyBlendsWithoutBound) {
  const auto is_refused = [](const ModelSymbol& model) {
    PositionalStream stream(PositionalSymbol(model, 0x500));
    RefPtr<CSymbol> symbol;
    return !ReadSymbol(stream, symbol) || stream.HasError();
  };
  const ModelSymbols ends{Box({0, 0, 10, 10}, kRed), Shape(EllipseOutline{{0, 0, 900, 900}})};
  const ModelSymbol longest = StoredBlend(ends, {Link(0, 1, kMaxBlendSteps)});
  EXPECT_FALSE(is_refused(longest));
  EXPECT_TRUE(is_refused(StoredBlend(ends, std::vector(3, Link(0, 1, kMaxBlendSteps)))));
  // Each use of a shared blend counts, although it is stored once.
  EXPECT_TRUE(is_refused(Group({longest.SharedAs(5), Reference(5), Reference(5)})));

  ModelSymbol nested = ends[0];
  // Each level shows its only source twice, so 30 levels multiply it by 2^30, over a billion, from
  // a small file.
  for (int depth = 0; depth < 30; ++depth) nested = StoredBlend({nested}, {Link(0, 0, 0)});
  EXPECT_TRUE(is_refused(nested));
}

TEST(BlendSymbol, AWarpMovedIntoBlendsAmongTheSourcesCountsAgainstTheFile) {
  TransformEntry warped;
  WarpRecord& warp = warped.warps.emplace_back();
  ASSERT_TRUE(InitWarpRecordGrid(warp, {-200000, -200000, 1200000, 1200000}, 16, 16, WarpMode::Bilinear));
  for (int i = 0; i < std::ssize(warp.points); ++i) warp.points[i] += IntPoint{i % 2 ? 40000 : -40000, i % 3 * 30000};
  const RefPtr<CSymbol> ends[] = {Filled(MakeRef<CArcGeometry>(IntRect{0, 0, 1000000, 1000000}), RGB(0, 0, 0)),
                                  Filled(MakeRef<CRectGeometry>(IntRect{0, 0, 900000, 500000}), RGB(0, 0, 0))};
  // Makes sure that the warp really adds points, as the checks below depend on a costlier outline.
  ASSERT_GT(CollectBlendPaths(ends[0]->GetSymbolGeometry(), warped).paths.at(0).GetPathPointCount(), 50u);

  const auto is_charged_in_full = [](const RefPtr<CSymbol>& source, const TransformEntry& entry) {
    PositionalStream stream(Bytes{});
    const uint64_t objects[] = {1};
    // No link is passed, so any charge comes from blends found among the sources. A failed charge
    // gives true.
    return !ChargeBlendLinks(stream, {}, SymbolList{source}, objects, entry);
  };
  const RefPtr<CSymbol> inner = Blend({ends[0], ends[1]}, {Link(0, 1, kMaxBlendSteps)});
  EXPECT_FALSE(is_charged_in_full(inner, {}));
  // Scaling adds no points, so the cost stays within the limit.
  EXPECT_FALSE(is_charged_in_full(inner, {Transform::Scaling(3, 3)}));
  EXPECT_TRUE(is_charged_in_full(inner, warped));
  EXPECT_TRUE(is_charged_in_full(Blend({Blend({inner}, {})}, {}), warped));

  // Shared blends would be visited more often than there are atoms in the world.
  RefPtr<CSymbol> doubled = Blend({ends[0]}, {});
  // There are just 201 blend objects but 2^200 ways down to the innermost, so the call must give
  // up early to return at all.
  for (int depth = 0; depth < 200; ++depth) doubled = Blend({doubled, doubled}, {});
  EXPECT_TRUE(is_charged_in_full(doubled, warped));
}

}  // namespace
}  // namespace vrt::test
