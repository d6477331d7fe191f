/*
 * Builds dimension and callout symbols in code or from hand-made records, then compares their
 * label placement, bounds, pictures and converted shapes with worked numbers. `Picture` draws a
 * symbol and `Pieces` takes apart the shapes it converts to, so that one symbol can be judged both
 * ways. `Read` and `ReadTagged` open a stream over given bytes, and give null unless a symbol of
 * the wanted type comes out and uses up those bytes. Lengths are thousandths of a millimetre,
 * drawn at 96 pixels to 25400, and angles are tenths of a degree, counted anticlockwise with y
 * growing downwards.
 */
#include <gtest/gtest.h>

#include "render/gdi/drawing_context.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/motifs/custom_line_end.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"
#include "symbols/annotations/callout_symbol.h"
#include "symbols/annotations/dimension_symbol.h"
#include "symbols/core/group_symbol.h"
#include "symbols/core/symbol_readers.h"
#include "text/block/text_exchange.h"

namespace vrt::test {
namespace {

using enum AnnotationKind;

RefPtr<CTextBlock> Block() {
  const FontRecord font = InitFontRecord({0, 6000}, FW_NORMAL, 0, {}, "Arial", ANSI_CHARSET);
  return MakeRef<CTextBlock>(CTextBlock::Settings{
      .text = "Label", .attributes = {.font = &font, .fill = &StockBlackFill(), .pen = &StockNullPen()}});
}

RefPtr<CDimensionSymbol> Dimension(AnnotationKind kind, IntPoint first, IntPoint second, LabelPlacement placement,
                                   DimensionStyle style = {}) {
  const auto dimension =
      MakeRef<CDimensionSymbol>(kind, first, second, placement, MakeRef<CLabelTextSymbol>(Block()), style);
  const CCustomLineEnd arrows(LineEndKind::TriangleArrow, LineEndKind::TriangleArrow);
  dimension->SetLineEnd(&arrows, {});
  return dimension;
}

constexpr LabelPlacement Centred(IntPoint point) {
  return {point, LabelOrientation::AlongUpright, 0, LabelPosition::InMiddle, LabelLevel::Above};
}

// Drawing must leave the transform stack empty again, so a push without its pop fails whichever
// test draws through here.
Canvas Picture(CSymbol& symbol) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  context.state().SetRenderUnits(25400);
  EXPECT_TRUE(symbol.Draw(context.state(), {}));
  EXPECT_TRUE(context.state().transform_stack().empty());
  return canvas;
}

// The list is copied out before the temporary group is released, so the pieces outlive it.
SymbolList Pieces(CAnnotationSymbol& annotation) {
  return AsGroupSymbol(annotation.ConvertToShapes().get())->children();
}

// --- The compressed form, version 0x500 ---

Bytes CommonPart() { return PositionalCommonPart({}, 0x500); }
Bytes LabelRecord(int type = 2) { return Bytes().Record(Bytes().I32(0).U8(type).Append(CommonPart()).U8(0)); }

// A shown label that is turned by 30 degrees, and stands at (5000, -5000).
Bytes SymbolRecord(int type, const Bytes& label, const Bytes& rest) {
  return Bytes().Record(Bytes()
                            .I32(1)
                            .U8(type)
                            .Append(CommonPart())
                            .Append(PositionalAttributes({}, 0x500))
                            .U8(1, 4, 0, 2)
                            .I16(300)
                            .I32(5000, -5000)
                            .Append(label)
                            .Append(rest));
}

// `AtEnd` is asked only after a successful read, because it tries to read on and can use up a
// byte. A symbol of another type gives null too.
template <class Symbol>
RefPtr<Symbol> Read(const Bytes& record) {
  PositionalStream stream(record);
  RefPtr<CSymbol> symbol;
  return ReadSymbol(stream, symbol) && stream.AtEnd() ? dynamic_cast<Symbol*>(symbol.get()) : nullptr;
}

// The record holds four points whatever `count` says, so a wrong count is the only fault in it.
// With a count of 3 the leader ends at (25000, 30000). The 2000 is the distance from there to the
// label, and 500 the margin of the frame. In `flags`, 1 asks for the frame and 2 for the bar.
RefPtr<CCalloutSymbol> ReadCallout(int flags, uint32_t count, const Bytes& label = LabelRecord()) {
  const Bytes points = Bytes().I32(5000, 50000, 15000, 30000, 25000, 30000, 0, 0);
  return Read<CCalloutSymbol>(SymbolRecord(110, label, Bytes().U8(flags).Append(points).U32(count, 2000, 500)));
}

RefPtr<CCalloutSymbol> LabelledCallout(int flags) {
  const auto callout = ReadCallout(flags, 3);
  const_cast<CLabelTextSymbol*>(callout->label())->AttachTextBlock(Block());
  // Replaces the 30 degrees that the record gave, so that the text box lies square to the axes.
  callout->SetLabelOrientation(LabelOrientation::Horizontal, 0);
  return callout;
}

// The first point is the far one, (4000, 4000), so the line runs leftwards or upwards. `Along`
// keeps that direction: 1800 with its start at x = 4000. `AlongUpright` turns the text to 0, and
// its start becomes the other end, x = 0. For the aligned rows the placement shifts the line
// sideways: (0, 1000) moves it by (-500, 500), so the start at (4000, 4000) becomes (3500, 4500).
TEST(Dimension, TurnsAndAnchorsItsLabel) {
  using enum LabelOrientation;
  using LabelPosition::AtEnd, LabelPosition::AtPlacement, LabelPosition::AtStart, LabelPosition::InMiddle;
  const struct {
    AnnotationKind kind;
    IntPoint placement;
    LabelOrientation orientation;
    LabelPosition position;
    AngleTenths angle;
    IntPoint anchor;
  } cases[] = {{HorizontalDimension, {7, 500}, AlongUpright, AtStart, 0, {0, 500}},
               {HorizontalDimension, {7, 500}, Along, AtStart, 1800, {4000, 500}},
               {HorizontalDimension, {7, -500}, Along, AtEnd, 0, {4000, -500}},
               {HorizontalDimension, {7, 500}, Fixed, AtPlacement, 123, {7, 500}},
               {VerticalDimension, {500, 7}, AlongUpright, AtStart, 900, {500, 4000}},
               {VerticalDimension, {500, 7}, VerticalOnly, AtStart, 2700, {500, 0}},
               {VerticalDimension, {-500, 7}, VerticalOnly, AtStart, 900, {-500, 4000}},
               {VerticalDimension, {-500, 7}, Horizontal, InMiddle, 0, {-500, 2000}},
               {AlignedDimension, {0, 1000}, AlongUpright, AtStart, 3150, {-500, 500}},
               {AlignedDimension, {0, 1000}, Along, AtStart, 4950, {3500, 4500}},
               {AlignedDimension, {1000, 0}, VerticalOnly, InMiddle, 0, {2500, 1500}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    // The angle starts as 123 in each row, and only `Fixed` keeps it. The 4950 is 1350 plus a full
    // turn, so angles are not brought back below 3600.
    const auto dimension = Dimension(c.kind, {4000, 4000}, {0, 0}, {c.placement, c.orientation, 123, c.position});
    dimension->UpdateAnnotation();
    EXPECT_EQ(dimension->placement().angle, c.angle);
    EXPECT_EQ(dimension->anchor(), c.anchor);
  }
}

// The small dimension reaches the expected points by the move and the scaling: x = -6000 becomes
// -7000 and then 14000, and y = 30000 becomes 60000. Equal pictures then show that arrows and gaps
// were not scaled along with the points.
TEST(Dimension, AGroupMovesItsPointsButLeavesItsSizes) {
  const auto expected = Dimension(AlignedDimension, {14000, 60000}, {60000, 40000}, Centred({20000, 30000}));
  const auto small = Dimension(AlignedDimension, {-6000, 30000}, {-29000, 20000}, Centred({-9000, 15000}));
  small->Move({-1000, 0});
  CGroupSymbol group({small});
  group.ScaleAbout({}, -2, 2);
  EXPECT_EQ(group.GetSymbolBounds(), expected->GetSymbolBounds());
  const Canvas picture = Picture(*expected);
  EXPECT_GT(picture.Count(kBlack), 400);
  EXPECT_EQ(CountDifferences(Picture(group), picture), 0);
  EXPECT_EQ(CountDifferences(Picture(*expected->ConvertToShapes()), picture), 0);
}

TEST(Dimension, ArrowsOutsideStandAtTheExtensionLines) {
  const DimensionStyle style{.extension_lines = false, .arrows_outside = true};
  const auto dimension = Dimension(HorizontalDimension, {25400, 0}, {38100, 0}, Centred({0, 25400}), style);
  // The line is at y = 25400, which is pixel row 96. Row 97 just below it is reached by the
  // arrowheads but not by the line, so black there means an arrow.
  const Canvas picture = Picture(*dimension);
  // The feet are at x = 96 and 144, and the tails 48 pixels further out.
  for (const int x : {91, 149}) EXPECT_EQ(picture.At(x, 97), kBlack) << x;
  // 53 and 187 lie near the tails, where an arrow at the wrong end would show, and 120 lies
  // between the feet, where nothing is drawn.
  for (const int x : {53, 120, 187}) EXPECT_EQ(picture.At(x, 97), kWhite) << x;
  EXPECT_EQ(picture.At(96, 40), kWhite);
  EXPECT_EQ(Pieces(*dimension).size(), 3u);
}

// An arrow longer than its outer piece reaches beyond that piece's far end.
TEST(Dimension, TheBoundsHoldTheArrowsOfShortOuterPieces) {
  // A length of 1270 is under 5 pixels, so arrows of 45 pixels stick out far beyond the tails.
  const DimensionStyle style{.outside_length = 1270, .extension_lines = false, .arrows_outside = true};
  const auto dimension = Dimension(HorizontalDimension, {25400, 0}, {38100, 0}, Centred({0, 25400}), style);
  CCustomLineEnd large(LineEndKind::TriangleArrow, LineEndKind::TriangleArrow);
  large.sizing.width_floor = 12000;  // arrows of 45 pixels
  dimension->SetLineEnd(&large, {});
  const IntRect bounds = dimension->GetSymbolBounds();
  const RECT ink = Picture(*dimension).InkBox().value();
  // The division drops fractions, so the comparisons below allow 2 pixels.
  const auto pixel = [](int32_t units) { return units * 96 / 25400; };
  EXPECT_LE(pixel(bounds.left) - 2, ink.left);
  EXPECT_GE(pixel(bounds.right) + 2, ink.right);
}

// A clone shares its label with the original until a setter really changes something. The first
// half changes the copy and checks that the original keeps its black fill and centred text.
TEST(Dimension, ACopyGetsItsOwnLabelWhenThatChanges) {
  const auto dimension = Dimension(HorizontalDimension, {}, {9000, 0}, Centred({}));
  const RefPtr<CDimensionSymbol> copy = CloneOf(*dimension);
  EXPECT_EQ(copy->label(), dimension->label());
  copy->SetFill(&StockGreyFill(), {});
  copy->SetFirstAlignment(LabelPosition::AtEnd);
  // A plain line end does not replace the arrows, so both symbols still have equal line ends
  // below.
  copy->SetLineEnd(&StockPlainLineEnd(), {});
  EXPECT_TRUE(copy->label()->GetFill()->IsEqual(StockGreyFill()));
  EXPECT_FALSE(copy->style().fill);
  EXPECT_TRUE(copy->GetLineEnd()->IsEqual(*dimension->GetLineEnd()));
  EXPECT_TRUE(dimension->GetFill()->IsEqual(StockBlackFill()));
  EXPECT_FALSE(dimension->label()->NeedsAlignment(TextAlignment::Centre));
  EXPECT_FALSE(copy->label()->NeedsAlignment(TextAlignment::EndVariant));

  // These setters pass the values that the dimension already has, so the label must stay shared.
  const RefPtr<CDimensionSymbol> same = CloneOf(*dimension);
  same->SetFirstAlignment(LabelPosition::InMiddle);
  same->SetSecondAlignment(LabelLevel::Above);
  EXPECT_EQ(same->label(), dimension->label());
}

// Within each kind, the low eight bits of `i` are four base-4 digits that run through all 256
// mixes of the two measured points. For `i` = 228 the digits from the lowest are 0, 1, 2, 3, which
// gives the points (INT32_MIN, 0) and (1, INT32_MAX). The placement and the sizes reuse bits of
// the same number.
TEST(Dimension, ExtremeNumbersDraw) {
  constexpr int32_t kNumbers[] = {INT32_MIN, 0, 1, INT32_MAX};
  for (int i = 0; i < 3 * 256; ++i) {
    const auto n = [&](int shift) { return kNumbers[i >> shift & 3]; };
    const auto dimension = Dimension(static_cast<AnnotationKind>(1 + i / 256), {n(0), n(2)}, {n(4), n(6)},
                                     Centred({n(1), n(5)}), {n(3), n(0), n(4), true, i % 3 == 0});
    EXPECT_FALSE(dimension->GetSymbolBounds().IsEmpty());
    // Seven shares no factor with 4 or 256, so the drawn samples still vary in all digits.
    if (i % 7 == 0) Picture(*dimension);
  }
}

// The value 25400 shows as 25.4 mm. The text goes into a block of the label's own, so the shared
// one still says "Label".
TEST(DimensionLabel, ShowsAValueBetweenPrefixAndSuffix) {
  const RefPtr<CTextBlock> shared = Block();
  const auto label = MakeRef<CDimensionLabel>(shared, LoadUnitDescriptor(UnitIndex::Millimetres), "R", " max");
  label->SetValue(25400);
  EXPECT_EQ(GetContentString(*label->text_block()), "R25.4 mm max");
  EXPECT_EQ(GetContentString(*shared), "Label");
}

TEST(DimensionLabel, RichTextChangesInACopyOfItsBlock) {
  RefPtr<CTextBlock> shared = Block();
  // Laying out the text ends its plain form, which the next line makes sure of.
  shared->BuildTextLayout();
  ASSERT_FALSE(shared->content.plain);
  // The starting values must differ from those set below, or the later checks would prove nothing.
  ASSERT_EQ(std::pair(shared->content.GetContentAlignment(), shared->content.GetContentLayoutKind()),
            std::pair(TextAlignment::Default, TextLayoutKind::Top));
  const auto label = MakeRef<CDimensionLabel>(shared, LoadUnitDescriptor(UnitIndex::Millimetres), "R", " max");
  label->SetLabelAlignment(TextAlignment::EndVariant);
  label->SetLabelLayoutKind(TextLayoutKind::Bottom);
  label->SetValue(25400);
  const CTextBlock& own = *label->text_block();
  EXPECT_FALSE(own.content.plain);
  EXPECT_EQ(GetContentString(own), "R25.4 mm max");
  EXPECT_EQ(own.content.GetContentAlignment(), TextAlignment::EndVariant);
  EXPECT_EQ(own.content.GetContentLayoutKind(), TextLayoutKind::Bottom);
  EXPECT_EQ(GetContentString(*shared), "Label");
  EXPECT_EQ(std::pair(shared->content.GetContentAlignment(), shared->content.GetContentLayoutKind()),
            std::pair(TextAlignment::Default, TextLayoutKind::Top));

  // The copy stands on its own once the block it came from is gone.
  shared = nullptr;
  const auto dimension = [&](bool show_label) {
    return MakeRef<CDimensionSymbol>(HorizontalDimension, IntPoint{0, 20000}, IntPoint{60000, 20000},
                                     Centred({30000, 30000}), label, DimensionStyle{}, show_label);
  };
  // The two pictures differ only in whether the label is shown, so enough differing pixels mean
  // that its text was really drawn.
  EXPECT_GT(CountDifferences(Picture(*dimension(true)), Picture(*dimension(false))), 100);
}

Bytes TaggedDimension(uint32_t class_tag, const Bytes& labelled_part) {
  const Bytes data = Bytes().I32(0, 0, 30000, 40000, 100, 200, 300).U8(2, 1, 1, 0).Fill(3);
  // The qualified name reaches the function of the support code, which the one defined here would
  // otherwise hide.
  return Bytes().I32(0).Append(test::TaggedDimension(class_tag, data, labelled_part)).U32(0xc0000051);
}

RefPtr<CDimensionSymbol> ReadTagged(const Bytes& record) {
  TaggedStream stream(record);
  RefPtr<CSymbol> symbol;
  return CreateSymbolFromTag(stream, symbol) && stream.AtEnd() ? dynamic_cast<CDimensionSymbol*>(symbol.get())
                                                               : nullptr;
}

// The length of 3 is given because the text has a null inside. The prefix ends at that null, so
// "R\0x" is read as "R".
Bytes TaggedLabel() { return TaggedDimensionLabel("2", {"R\0x", 3}, "!", Bytes().Group(0x8000005e, {})); }

// Writes the same dimension in both forms and expects equal results. The points are (0, 0) and
// (30000, 40000), so the horizontal, vertical and aligned kinds measure 30000, 40000 and 50000,
// which is 30000 + 10000 * i.
TEST(DimensionReaders, BothFormsGiveTheSameDimension) {
  const Bytes label = Bytes().CountedText("2").CountedText({"R\0x", 3}).CountedText("!").Append(LabelRecord());
  const Bytes labelled_part = Bytes()
                                  .Group(0x800000b0, Bytes().Group(0x800000c0, {}))
                                  .Leaf(0xb2, Bytes().I32(5000, -5000).I16(4, 300, 0, 2).Fill(2))
                                  .Append(TaggedLabel())
                                  .Leaf(0xb3, Bytes().U16(1));
  for (int i = 0; i < 3; ++i) {
    const Bytes tagged = TaggedDimension(0x800000b6 + 2 * i, labelled_part);
    // This form has the three sizes before the two points, while the tagged one has the points
    // first.
    const Bytes positional = SymbolRecord(104 + i, label, Bytes().U8(2).I32(100, 200, 300, 0, 0, 30000, 40000));
    for (const RefPtr<CDimensionSymbol>& dimension : {ReadTagged(tagged), Read<CDimensionSymbol>(positional)}) {
      ASSERT_TRUE(dimension);
      dimension->UpdateAnnotation();
      EXPECT_EQ(dimension->GetMeasuredValue(), 30000 + 10000 * i);
      EXPECT_EQ(dimension->anchor(), (IntPoint{5000, -5000}));
      EXPECT_EQ(dimension->placement().angle, 300);
      EXPECT_EQ(dimension->placement().level, LabelLevel::Below);
      // The names are bound by position, so they must follow the order of the members of the
      // style.
      const auto [overshoot, gap, outside_length, extension_lines, arrows_outside] = dimension->dimension_style();
      EXPECT_EQ(std::tuple(overshoot, gap, outside_length, extension_lines, arrows_outside),
                std::tuple(100, 200, 300, false, true));
      const auto& text = dynamic_cast<const CDimensionLabel&>(*dimension->label());
      EXPECT_EQ(text.prefix() + text.units().abbreviation + text.suffix(), "Rmm!");
    }
    // A record cut short must be refused wherever the cut falls; every third length is tried.
    for (size_t size = 0; size < tagged.size(); size += 3) EXPECT_FALSE(ReadTagged(tagged.First(size))) << size;
  }
}

// The point and the four 16-bit numbers take 16 bytes. With 15 the placement is ignored and the
// dimension has no label, but it still reads and draws. With 16 a label is expected, and both a
// missing and a malformed one fail.
TEST(DimensionReaders, AShortPlacementMakesNoLabelButAWrongLabelFails) {
  const auto bare = ReadTagged(TaggedDimension(0x800000b6, Bytes().Leaf(0xb2, Bytes().Fill(15, 1))));
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->label());
  EXPECT_EQ(bare->placement().orientation, LabelOrientation::Unset);
  Picture(*bare);

  const Bytes placement = Bytes().Leaf(0xb2, Bytes().Fill(16));
  const Bytes endless_prefix = Bytes().U32(0x800000b4).Leaf(0xb0, Bytes().Raw("2")).U32(0xFFFFFFFF);
  EXPECT_FALSE(ReadTagged(TaggedDimension(0x800000b6, placement)));
  EXPECT_FALSE(ReadTagged(TaggedDimension(0x800000b6, Bytes(placement).Append(endless_prefix))));
}

// The label stands 2381 beyond the last point, in the direction of the last segment. An elbow
// bends halfway, and half of -10001 is rounded to -5000. A return goes 12700 past its end and
// comes back, so for an end at x = 10000 it turns at 22700 and the label is at 10000 - 2381 =
// 7619. When both ends have the same x, it turns on the left.
TEST(Callout, BendsItsLeaderAndPlacesTheLabelBeyondIt) {
  const struct {
    LeaderForm form;
    PointBuffer points;
    int32_t label_x;
  } cases[] = {{LeaderForm::Straight, {{0, 0}, {0, 5000}}, 2381},
               {LeaderForm::Elbow, {{0, 0}, {5000, 5000}, {10000, 5000}}, 12381},
               {LeaderForm::Elbow, {{0, 0}, {-5000, 5000}, {-10001, 5000}}, -12382},
               {LeaderForm::Return, {{0, 0}, {22700, 2500}, {22700, 5000}, {10000, 5000}}, 7619},
               {LeaderForm::Return, {{0, 0}, {-12700, 2500}, {-12700, 5000}, {0, 5000}}, 2381}};
  for (const auto& c : cases) {
    CCalloutSymbol callout;
    callout.SetCalloutPoints(c.points.front(), c.points.back(), c.form);
    EXPECT_TRUE(std::ranges::equal(callout.points(), c.points));
    EXPECT_EQ(callout.placement().point, (IntPoint{c.label_x, 5000}));
  }
}

// Turning (10000, 5000) by 20 degrees gives (11107, 1278). The last segment must still be level
// and the one before it upright, so the bends are worked out again from the turned ends and not
// turned themselves.
TEST(Callout, TheLastSegmentsStayOnTheAxesWhenTurned) {
  CCalloutSymbol callout;
  callout.SetCalloutPoints({}, {10000, 5000}, LeaderForm::Return);
  callout.Rotate({}, 200);
  callout.GetSymbolBounds();
  const SymbolList pieces = Pieces(callout);
  const PointSpan points = AsPathGeometry(pieces.at(0)->GetSymbolGeometry())->points();
  EXPECT_EQ(points[3], (IntPoint{11107, 1278}));
  EXPECT_EQ(points[2], (IntPoint{points[1].x, 1278}));
}

TEST(Callout, FrameAndBarSurroundTheLabel) {
  const auto callout = LabelledCallout(3);
  const Canvas picture = Picture(*callout);
  for (const bool rightward : {true, false}) {
    // With its start at x = 60000 the leader arrives from the right, so the label moves to the
    // left of x = 25000.
    if (!rightward) callout->SetCalloutPoints({60000, 0}, {25000, 30000}, LeaderForm::Elbow);
    const SymbolList pieces = Pieces(*callout);
    ASSERT_EQ(pieces.size(), 4u);
    // The bounds of the label are relative to its anchor, so they are moved there before they are
    // compared.
    const IntRect text = callout->label()->MakeCopy()->GetSymbolBounds().Translated(callout->anchor());
    EXPECT_NEAR(rightward ? text.left : text.right, rightward ? 27000 : 23000, 600);
    const IntRect frame = dynamic_cast<CRectGeometry&>(*pieces[0]->GetSymbolGeometry()).rect();
    // The margin is 500 on each side but the one away from the leader, where it is 1000.
    EXPECT_EQ(frame, (IntRect{text.left - (rightward ? 500 : 1000), text.top - 500,
                              text.right + (rightward ? 1000 : 500), text.bottom + 500}));
    EXPECT_EQ(AsLineGeometry(pieces[1]->GetSymbolGeometry())->second(), (IntPoint{25000, frame.bottom}));
    EXPECT_TRUE(callout->GetSymbolBounds().Contains(frame));
  }
  // `callout` has been moved by now, so a copy of a fresh one is compared with the first picture.
  EXPECT_EQ(CountDifferences(Picture(*LabelledCallout(3)->MakeCopy()), picture), 0);
  EXPECT_EQ(Pieces(*LabelledCallout(1)).at(0)->GetSymbolGeometry()->type(), GeometryType::Rect);
  EXPECT_EQ(Pieces(*LabelledCallout(2)).at(0)->GetSymbolGeometry()->type(), GeometryType::Line);
}

// The flags ask for both frame and bar. The leader covers x from 5000 to 25000 and y from 30000 to
// 50000, and bounds within 1000 of that leave no room for a frame around a label further out.
TEST(Callout, ALabelWithoutTextGetsNoFrameOrBar) {
  for (const Bytes& label : {LabelRecord(), Bytes().Record(Bytes().I32(-4))}) {
    const auto callout = ReadCallout(3, 3, label);
    ASSERT_TRUE(callout);
    callout->SetSecondAlignment(LabelLevel::Centred);
    EXPECT_TRUE((IntRect{4000, 29000, 26000, 51000}).Contains(callout->GetSymbolBounds()));
    EXPECT_GT(Picture(*callout).Count(kBlack), 100);
  }
}

// A leader needs 2 to 4 points. The last check has a valid count, so it is the type of the label
// that makes the read fail.
TEST(Callout, RefusesImpossibleLeadersAndLabels) {
  for (const uint32_t count : {0u, 1u, 5u, 0xFFFFFFFFu}) EXPECT_FALSE(ReadCallout(0, count)) << count;
  EXPECT_FALSE(ReadCallout(0, 2, LabelRecord(1)));
}

}  // namespace
}  // namespace vrt::test
