/*
 * Checks how a render state carries coordinates from symbol space to the device, and how it looks
 * after clip rectangles, render units, current attributes and its device. A symbol point goes
 * through the stack of pushed transforms into drawing space, through the drawing transform into
 * units space, and through the units transform to the device. The scoped objects change the state
 * for a block and put it back when they are destroyed, so the braces decide what is in force at an
 * expectation.
 */
#include <gtest/gtest.h>

#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/geometry_printers.h"

namespace vrt::test {
namespace {

TEST(CoordinateMapping, EachSpaceAddsItsTransform) {
  CRenderState state;
  state.SetDrawingTransform(Transform::Scaling(3, 3));
  state.SetUnitsTransform({0.5, 0, 0, -0.5, 100, 200});
  const ScopedTransform outer(state, Transform::Scaling(2, 2));
  const ScopedTransform inner(state, Transform::Translation(10, 0));

  // The transform pushed last applies first: x = 1 becomes 1 + 10 = 11, then 11 * 2 = 22 in
  // drawing space, 22 * 3 = 66 in units space and 66 * 0.5 + 100 = 133 on the device.
  EXPECT_EQ(state.MapSymbolPointToDrawing({1, 4}), (IntPoint{22, 8}));
  EXPECT_EQ(state.MapSymbolPointToUnits({1, 4}), (IntPoint{66, 24}));
  EXPECT_EQ(state.MapSymbolPointToDevice({1, 4}), (IntPoint{133, 188}));
  // Vectors and extents take the scales but not the offsets: y = 4 gives 4 * 2 * 3 * -0.5 = -12,
  // without the 200.
  EXPECT_EQ(state.MapSymbolVectorToDevice({1, 4}), (IntPoint{3, -12}));
  EXPECT_EQ(state.MapSymbolExtentToUnits({0, 0, 1, 4}), (IntRect{0, 0, 6, 24}));

  const IntRect rect{1, 4, 5, 6};
  // The units transform flips y, so the bottom edge 6 lands on 200 - 18 = 182 and has to become
  // the top for the rectangle to stay in order.
  EXPECT_EQ(state.MapSymbolRectToDevice(rect), (IntRect{133, 182, 145, 188}));
  EXPECT_EQ(state.MapDeviceRectToSymbol({133, 182, 145, 188}), rect);
  EXPECT_EQ(state.MapUnitsRectToSymbol({66, 24, 90, 36}), rect);
  EXPECT_EQ(state.MapDrawingRectToSymbol({22, 8, 30, 12}), rect);

  state.SetOutputBounds(rect);
  EXPECT_EQ(state.GetOutputBoundsInSymbol(), rect);
  EXPECT_EQ(state.GetOutputBoundsInUnits(), (IntRect{66, 24, 90, 36}));
  EXPECT_EQ(state.GetOutputBoundsInDevice(), (IntRect{133, 182, 145, 188}));
}

TEST(CoordinateMapping, NoProductOutlivesAChangeOfTheStack) {
  CRenderState state;
  // Goes through three mappings at each step, so a matrix product kept from before a push or pop
  // would show as a stale x.
  const auto expect_x = [&](int32_t x) {
    EXPECT_EQ(state.MapSymbolPointToDevice({}).x, x);
    EXPECT_EQ(state.MapSymbolPointToDrawing({}).x, x);
    EXPECT_EQ(state.MapSymbolPointToUnits({}).x, x);
  };
  expect_x(0);
  const ScopedTransform outer(state, Transform::Translation(1, 0));
  expect_x(1);
  {
    const ScopedTransform inner(state, Transform::Translation(10, 0));
    expect_x(11);
    {
      const ScopedPoppedTransform popped(state);
      expect_x(1);
    }
    {
      const ScopedEmptyTransformStack emptied(state);
      // Popping an empty stack must do nothing, both here and when the scope ends and would put an
      // entry back.
      const ScopedPoppedTransform nothing_to_pop(state);
      expect_x(0);
    }
    expect_x(11);
  }
  expect_x(1);
}

TEST(CoordinateMapping, OnlyPointsAndShapesFollowWarps) {
  CRenderState state;
  state.SetUnitsTransform(Transform::Scaling(2, 2));
  TransformEntry entry;
  InitWarpRecordGrid(entry.warps.emplace_back(), {0, 0, 100, 100}, 1, 1, WarpMode::Bilinear);
  // Moves the far corner of the single grid cell, so (100, 100) goes to (150, 130) and, doubled by
  // the units transform, to (300, 260).
  entry.warps[0].points.back() = {150, 130};
  const ScopedTransform warped(state, entry);

  EXPECT_EQ(state.MapSymbolPointToDrawing({100, 100}), (IntPoint{150, 130}));
  EXPECT_EQ(state.MapSymbolPointToDevice({100, 100}), (IntPoint{300, 260}));
  // A rectangle is mapped by the matrices alone, 100 * 2 = 200, whereas the points of a shape list
  // follow the warp.
  EXPECT_EQ(state.MapSymbolRectToDevice({0, 0, 100, 100}), (IntRect{0, 0, 200, 200}));
  ShapeList shapes(InitRectShape(ShapeKind::Rectangle, {0, 0, 100, 100}));
  state.MapShapeListToDevice(shapes);
  EXPECT_EQ(GetShapeListBounds(shapes), (IntRect{0, 0, 300, 260}));
}

TEST(CoordinateMapping, TheClipSetLastStaysWhenTheViewChanges) {
  CRenderState state;
  state.SetDeviceClipRect({0, 0, 100, 100});
  state.SetDrawingTransform(Transform::Scaling(2, 2));
  EXPECT_EQ(state.GetDeviceClipRect(), (IntRect{0, 0, 100, 100}));
  EXPECT_EQ(state.GetDrawingClipRect(), (IntRect{0, 0, 50, 50}));

  { const ScopedIdentityView measuring(state); }
  // The device rectangle was set last, so it stays 100 wide and the drawing clip is derived from
  // it: 100 / 4 = 25. The identity view must not have changed which of the two is the fixed one.
  state.SetDrawingTransform(Transform::Scaling(4, 4));
  EXPECT_EQ(state.GetDrawingClipRect(), (IntRect{0, 0, 25, 25}));

  state.SetDrawingClipRect({0, 0, 10, 10});
  // Now the drawing rectangle is the fixed one: 10 * 4 * 2 = 80 on the device.
  state.SetUnitsTransform(Transform::Scaling(2, 2));
  EXPECT_EQ(state.GetDeviceClipRect(), (IntRect{0, 0, 80, 80}));
}

TEST(RenderState, RenderUnitsComeFromThePageRoundedToWholeUnits) {
  CRenderState state;
  EXPECT_FALSE(state.SetRenderUnits(25400));
  state.AttachDevice(MakeRef<CDevice>());
  EXPECT_FALSE(state.SetRenderUnits(25400));
  EXPECT_EQ(state.units_transform(), Transform());

  state.device()->set_record({.horz_res = 1024,
                              .vert_res = 120000,
                              .log_pixels_x = 96,
                              .log_pixels_y = 2400,
                              .printing_offset_x = 7,
                              .printing_offset_y = 9});
  // The page is 1024 / 96 inches wide, which is 270933.33 units at 25400 to the inch and is
  // rounded to 270933 before the scale is formed. The height is 120000 / 2400 = 50 inches, or
  // 1270000 units.
  const Transform expected(1024.0 / 270933, 0, 0, 120000.0 / 1270000, -7, -9);
  EXPECT_TRUE(state.SetRenderUnits(25400));
  EXPECT_EQ(state.units_transform(), expected);
  // 10000 to the centimetre is 25400 to the inch, hence the same transform.
  EXPECT_TRUE(state.SetRenderUnits(10000, RenderUnit::PerCentimetre));
  EXPECT_EQ(state.units_transform(), expected);
  EXPECT_FALSE(state.SetRenderUnits(0));
}

TEST(CurrentAttributes, ClonesOnlyWhatDiffersAndScopesGiveOwnershipBack) {
  CRenderState state;
  const CSolidFill red(ColourValue{Rgb{255, 0, 0}});
  state.SetCurrentFill(&red, Install::Copy);
  const CFill* clone = &state.fill();
  EXPECT_NE(clone, &red);
  state.SetCurrentFill(&red, Install::Copy);
  // Lending the state the clone it already owns must not make it give up ownership, which is
  // checked after the scope.
  state.SetCurrentFill(clone, Install::Borrowed);
  {
    const ScopedAttributes restore(state);
    state.SetCurrentFill(&StockWhiteFill(), Install::Copy);
    state.SetCurrentPen(&StockNullPen());
  }
  EXPECT_EQ(&state.fill(), clone);
  EXPECT_TRUE(state.Owns<CFill>() && state.fill().IsEqual(red));
  EXPECT_EQ(&state.pen(), &StockBlackPen());

  state.SetCurrentFill(nullptr, Install::Copy);
  EXPECT_EQ(&state.fill(), &StockBlackFill());
  EXPECT_FALSE(state.Owns<CFill>());

  // It does not even equal itself.
  const CFillPen without_fill;
  state.SetCurrentPen(&without_fill, Install::Copy);
  // The pen passed in is the one being replaced, and no equality check can cut the copy short, so
  // it must be cloned before the old one is released.
  state.SetCurrentPen(&state.pen(), Install::Copy);
  EXPECT_EQ(state.pen().type(), PenType::Fill);
}

TEST(RenderState, ACopyOwnsItsAttributesAndDeviceButHasNoTransforms) {
  CRenderState source;
  EXPECT_EQ(CRenderState(source).device(), nullptr);
  source.AttachDevice(MakeRef<CDevice>());
  source.SetDrawingTransform(Transform::Scaling(2, 2));
  source.SetDeviceClipRect({0, 0, 10, 10});
  source.SetCurrentPen(&StockWhitePen());
  source.raster_operation = R2_XORPEN;
  const ScopedTransform pushed(source, Transform::Translation(5, 5));

  const CRenderState copy(source);
  EXPECT_TRUE(copy.device() && copy.device() != source.device());
  EXPECT_TRUE(copy.Owns<CPen>() && copy.pen().IsEqual(StockWhitePen()));
  EXPECT_EQ(copy.raster_operation, R2_XORPEN);
  EXPECT_EQ(copy.GetSymbolToDeviceMatrix(), Transform());
  // The clip is carried over in drawing units, 10 / 2 = 5, although the transforms are not.
  EXPECT_EQ(copy.GetDrawingClipRect(), (IntRect{0, 0, 5, 5}));
}

}  // namespace
}  // namespace vrt::test
