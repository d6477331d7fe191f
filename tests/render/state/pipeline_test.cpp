// What reaches the device, and in which order.
#include <gtest/gtest.h>

#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"

namespace vrt::test {
namespace {

// Takes what GDI takes: solid fills and plain thin pens.
class ThinPenDevice : public RecordingDevice {
 public:
  ThinPenDevice() : RecordingDevice(DeviceClass::Display, DeviceCaps::PlaysMetafiles) {}

  // Answers which parts the device draws by itself. What it turns down is left to the pipeline: a
  // hatch fill paints itself, and a pen of type Fill arrives as an outline or as a hairline.
  Flags<DeviceDraws> SelectFillAndPen(const CFill* fill, const CPen* pen, AttributeQuery) const override {
    return Flags<DeviceDraws>()
        .With(DeviceDraws::Fill, fill->type() == FillType::Solid || fill->type() == FillType::Null)
        .With(DeviceDraws::Pen, pen->type() != PenType::Fill);
  }
  bool PlayMetafile(HMETAFILE, const IntRect& to, const IntRect* from) override {
    // Notes an empty rectangle when no source frame is passed, so that a test can tell that case
    // apart.
    played = {to, from ? *from : kEmptyIntRect};
    return true;
  }
  // Accepts as many regions as clips_left says and refuses from then on, since the counter goes on
  // below zero.
  bool SetClipRegion(const RegionObject&) override { return clips_left-- > 0; }
  bool ResetClipRegion() override { return ++resets; }

  std::pair<IntRect, IntRect> played;
  int clips_left = 0;
  int resets = 0;
};

// Shortens by 10 and 20, and draws a dot on each end.
class DotEnds : public CLineEnd {
 public:
  DotEnds() : CLineEnd(LineEndType::Shaped) {}
  std::unique_ptr<CLineEnd> Clone() const override { return std::make_unique<DotEnds>(); }
  // The insets are lengths along the line, 10 at its start and 20 at its end; they differ so that
  // swapped ends would be noticed.
  std::optional<LineEndInsets> GetInsets(CRenderState&, const PathEnds&, const CPen&) const override {
    return LineEndInsets{10, 20};
  }
  bool DrawEnds(CRenderState& state, const PathEnds& ends, const CPen& pen, bool) const override {
    // Draws the dots with the line's own pen and no fill, and gives the state its attributes back
    // afterwards.
    const ScopedAttributes plain(state, pen, StockNullFill());
    return DrawCircleAroundPoint(state, ends.start, 2) && DrawCircleAroundPoint(state, ends.end, 2);
  }
};

class DropShadow : public CShadow {
 public:
  DropShadow() : CShadow(ShadowType::Transform) {}
  std::unique_ptr<CShadow> Clone() const override { return std::make_unique<DropShadow>(); }
  bool Paint(CRenderState& state, ShapeList& shapes) const override {
    // The shapes arrive already shortened by the line ends, so plain ends are set here to keep the
    // shadow from getting dots of its own.
    const ScopedLineEnd no_ends(state, StockPlainLineEnd());
    // The shapes are still in symbol coordinates, so pushing a transform is enough to move the
    // shadow by 50.
    const ScopedTransform offset(state, Transform::Translation(0, 50));
    return state.RenderShapeList(shapes);
  }
};

// Notes what it is asked to paint.
class ProbeFill : public CFill {
 public:
  ProbeFill() : CFill(FillType::Hatch) {}
  std::unique_ptr<CFill> Clone() const override { return std::make_unique<ProbeFill>(); }
  bool Paint(CRenderState& state, ShapeList& shapes) const override {
    // The bounds are valid only while the fill paints, as they are empty again afterwards, so they
    // are copied here.
    symbol_bounds = state.TopPaintBounds();
    device_bounds = GetShapeListBounds(shapes);
    return answer;
  }

  bool answer = true;
  mutable IntRect symbol_bounds;
  mutable IntRect device_bounds;
};

// Strokes pens that are painted with a fill, and notes the matrix that it is to apply to their nibs.
class StrokeMatrixDevice : public RecordingDevice {
 public:
  // Claims pens but no fills, so the fill paints itself before the device strokes the outline.
  StrokeMatrixDevice() : RecordingDevice(DeviceClass::Display, DeviceCaps::StrokeMatrix) { draws = DeviceDraws::Pen; }
  bool DrawShape(const ShapeList& shapes) override {
    // Copies the matrix and not the pointer, because the pointer is null again once the drawing is
    // over.
    matrices.push_back(drawing.stroke_matrix ? std::optional(*drawing.stroke_matrix) : std::nullopt);
    return RecordingDevice::DrawShape(shapes);
  }

  std::vector<std::optional<Transform>> matrices;
};

// Paints itself under a transform of its own.
class ShiftedFill : public CFill {
 public:
  ShiftedFill() : CFill(FillType::Hatch) {}
  std::unique_ptr<CFill> Clone() const override { return std::make_unique<ShiftedFill>(); }
  bool Paint(CRenderState& state, ShapeList&) const override {
    const ScopedTransform shifted(state, Transform::Translation(7, 0));
    // Asking for the matrix makes the state work out its product under the shifted stack, which
    // would disturb a stroke matrix that merely pointed into the state.
    return state.GetSymbolToDeviceMatrix().dx != 0;
  }
};

class Pipeline : public testing::Test {
 protected:
  Pipeline() { state_.AttachDevice(device_); }

  // The bounds of each DrawShape call since the last time.
  std::vector<IntRect> TakeBoxes() {
    std::vector<IntRect> boxes;
    // Empties the device's list while reading it, so that the next call starts from nothing.
    for (const DeviceCall& call : std::exchange(device_->calls, {})) boxes.push_back(GetShapeListBounds(call.shapes));
    return boxes;
  }

  const DotEnds ends_;
  const DropShadow shadow_;
  // The state uses this very object and not a clone, so tests can read its notes and change its
  // answer after it was set. It is declared before state_ and therefore outlives it.
  ProbeFill probe_;
  const RefPtr<ThinPenDevice> device_ = MakeRef<ThinPenDevice>();
  CRenderState state_;
};

using Boxes = std::vector<IntRect>;

TEST_F(Pipeline, ShadowThenShortenedLineThenEndsAtTheTrueEnds) {
  state_.SetCurrentLineEnd(&ends_);
  state_.SetCurrentShadow(&shadow_);
  DrawLineSegment(state_, {0, 0}, {100, 0});
  // Without the LineEnds flag the line keeps its full length and gets no dots, though a line end
  // is set.
  EXPECT_EQ(TakeBoxes(), (Boxes{{0, 50, 100, 50}, {0, 0, 100, 0}}));

  const ScopedOutputFlags flags(state_, RenderOutput::LineEnds | RenderOutput::Bounds);
  EXPECT_TRUE(DrawLineSegment(state_, {0, 0}, {100, 0}));
  // The shadow and the line run from 0 + 10 to 100 - 20 = 80, while the dots of radius 2 sit
  // around the true ends 0 and 100.
  EXPECT_EQ(TakeBoxes(), (Boxes{{10, 50, 80, 50}, {10, 0, 80, 0}, {-2, -2, 2, 2}, {98, -2, 102, 2}}));
  // The bounds take in the shadow at y = 50 as well as the dots.
  EXPECT_EQ(state_.output_bounds, (IntRect{-2, -2, 102, 50}));

  const ScopedOutputFlags reversed(state_, RenderOutput::FrontToBack);
  DrawLineSegment(state_, {0, 0}, {100, 0});
  // Front to back puts the dots before the line, but the shadow still comes directly ahead of the
  // line it belongs to.
  EXPECT_EQ(TakeBoxes(), (Boxes{{-2, -2, 2, 2}, {98, -2, 102, 2}, {10, 50, 80, 50}, {10, 0, 80, 0}}));
}

TEST_F(Pipeline, InsetsStopAtTheNeighbouringPoint) {
  state_.SetCurrentLineEnd(&ends_);
  const ScopedOutputFlags flags(state_, RenderOutput::LineEnds);
  // In the first case the segment is 5 long, so an inset of 10 stops at (3, 4). In the second the
  // first segment is 50 long, so 10 is a fifth of it and gives (-6, -8), while the last one is 5
  // long and its inset of 20 stops at (-30, -40). A single point and an empty list stay as they
  // are.
  const std::pair<PointBuffer, PointBuffer> cases[] = {
      {{{0, 0}, {3, 4}, {3, 4}}, {{3, 4}, {3, 4}, {3, 4}}},
      {{{0, 0}, {-30, -40}, {-30, -45}}, {{-6, -8}, {-30, -40}, {-30, -40}}},
      {{{7, 7}}, {{7, 7}}},
      {{}, {}}};
  for (const auto& [points, shortened] : cases) {
    device_->calls.clear();
    EXPECT_TRUE(DrawPolygonShape(state_, points, false));
    // The line is the first call because the dots follow it; even an empty list reaches the device
    // as a shape.
    EXPECT_EQ(device_->calls.at(0).shapes.front().points, shortened);
  }
}

TEST_F(Pipeline, MeasuringTouchesNeitherTheDeviceNorTheView) {
  state_.SetUnitsTransform(Transform::Scaling(0.1, 0.1));
  const IntRect clip = state_.GetDrawingClipRect();
  const ScopedTransform moved(state_, Transform::Translation(100000, 0));
  const ScopedOutputFlags flags(state_, RenderOutput::Bounds, RenderOutput::Device);
  DrawRectShape(state_, {-500, -500, 0, 0});
  DrawSquareShape(state_, {10, 10}, {7, 15});
  // The bounds are those of the last drawing call, without the rectangle before it, and are not
  // scaled by the units transform. The square takes the larger distance from its centre, 15 - 10 =
  // 5, and so spans 5 to 15 before the move.
  EXPECT_EQ(state_.output_bounds, (IntRect{100005, 5, 100015, 15}));
  EXPECT_TRUE(device_->calls.empty());
  EXPECT_EQ(state_.GetDrawingClipRect(), clip);
  // The view is as it was before measuring: 100000 * 0.1 = 10000.
  EXPECT_EQ(state_.MapSymbolPointToDevice({}), (IntPoint{10000, 0}));
}

TEST_F(Pipeline, AFillThatPaintsItselfGetsDeviceShapesAndSymbolBounds) {
  state_.SetCurrentFill(&probe_);
  const ScopedTransform scaled(state_, Transform::Scaling(2, 2));
  DrawLineSegment(state_, {0, 0}, {9, 9});
  // An open line has no inside, so the fill was not asked to paint.
  EXPECT_EQ(probe_.device_bounds, IntRect{});

  EXPECT_TRUE(DrawRectShape(state_, {1, 2, 3, 4}));
  EXPECT_EQ(probe_.symbol_bounds, (IntRect{1, 2, 3, 4}));
  EXPECT_EQ(probe_.device_bounds, (IntRect{2, 4, 6, 8}));
  // Only the outline is left for the device, which therefore gets a null fill.
  EXPECT_EQ(device_->calls.back().fill->type(), FillType::Null);

  ScopedRegionCapture figure(state_, kClosedRegion);
  DrawRectShape(state_, {1, 2, 3, 4});
  {
    const ScopedTransform member(state_, Transform::Translation(10, 0));
    DrawRectShape(state_, {1, 2, 3, 4});
  }
  EXPECT_TRUE(figure.End());
  // Symbol bounds are measured in the space around the figure, not in that of its moved member: 3
  // + 10 = 13 at the right, which the scale of 2 turns into 26 on the device.
  EXPECT_EQ(probe_.symbol_bounds, (IntRect{1, 2, 13, 4}));
  EXPECT_EQ(probe_.device_bounds, (IntRect{2, 4, 26, 8}));
  EXPECT_EQ(state_.TopPaintBounds(), IntRect{});

  device_->calls.clear();
  probe_.answer = false;
  // A fill that fails ends the drawing before the outline is sent.
  EXPECT_FALSE(DrawRectShape(state_, {1, 2, 3, 4}));
  EXPECT_TRUE(device_->calls.empty());
}

TEST_F(Pipeline, AWidePenIsScaledToTheDeviceOrBecomesAHairline) {
  CFillPen pen({.size = {10, 10}, .cap = StrokeCap::Butt}, 0, StockGreyFill().Clone());
  state_.SetCurrentPen(&pen);
  state_.SetUnitsTransform(Transform::Scaling(2, 2));
  const ScopedTransform scaled(state_, Transform::Scaling(3, 3));
  DrawLineSegment(state_, {0, 0}, {10, 0});
  // The nib is in drawing units and takes the units scale alone: 10 * 2 = 20, half on either side.
  // The line itself takes both scales, 10 * 6 = 60, and the butt cap adds nothing to it.
  EXPECT_EQ(TakeBoxes(), (Boxes{{0, -10, 60, 10}}));
  pen.nib().in_symbol_units = true;
  DrawLineSegment(state_, {0, 0}, {10, 0});
  // In symbol units the nib takes both scales as well: 10 * 6 = 60, or 30 on either side.
  EXPECT_EQ(TakeBoxes(), (Boxes{{0, -30, 60, 30}}));

  pen.set_dash_index(2);
  state_.SetUnitsTransform(Transform::Scaling(0.04, 0.04));
  DrawLineSegment(state_, {0, 0}, {1000, 0});
  // The nib is now 10 * 3 * 0.04 = 1.2 device units wide, so the device gets a thin pen that keeps
  // the dash index and the colour of the pen's fill.
  EXPECT_TRUE(device_->calls.at(0).pen->IsEqual(CColourPen(2, StockGreyFill().GetColour())));
  EXPECT_EQ(device_->drawing.pen, nullptr);
}

TEST(StrokeMatrix, ADeviceThatMapsNibsGetsTheMatrixOfTheNibsSpace) {
  const auto device = MakeRef<StrokeMatrixDevice>();
  CRenderState state;
  state.AttachDevice(device);
  CFillPen pen({.size = {10, 10}}, 0, nullptr);
  const ShiftedFill fill;
  state.SetCurrentPen(&pen);
  state.SetCurrentFill(&fill);
  state.SetUnitsTransform(Transform::Scaling(2, 2));
  const ScopedTransform scaled(state, Transform::Scaling(3, 3));
  DrawRectShape(state, {0, 0, 10, 10});
  pen.nib().in_symbol_units = true;
  DrawRectShape(state, {0, 0, 10, 10});

  // The fill has moved the state's matrices in the meantime.
  EXPECT_EQ(device->matrices,
            (std::vector<std::optional<Transform>>{Transform::Scaling(2, 2), Transform::Scaling(6, 6)}));
  ASSERT_EQ(device->calls.size(), 2u);
  // The nib keeps its size of 10, because the device applies the matrix itself; a nib scaled
  // beforehand would be scaled twice.
  for (const DeviceCall& call : device->calls) EXPECT_EQ(AsFillPen(*call.pen)->nib().size, (IntSize{10, 10}));
  EXPECT_EQ(device->drawing.stroke_matrix, nullptr);
}

TEST_F(Pipeline, AWidePenMayGoBehindTheFill) {
  CFillPen pen({.size = {4, 4}}, 0, nullptr);
  state_.SetCurrentPen(&pen);
  state_.SetCurrentFill(&StockWhiteFill());
  DrawRectShape(state_, {0, 0, 20, 20});
  // Half of the pen's width of 4 lies outside the rectangle, which tells the stroke's box from the
  // fill's.
  EXPECT_EQ(TakeBoxes(), (Boxes{{0, 0, 20, 20}, {-2, -2, 22, 22}}));
  pen.nib().behind_fill = true;
  DrawRectShape(state_, {0, 0, 20, 20});
  EXPECT_EQ(TakeBoxes(), (Boxes{{-2, -2, 22, 22}, {0, 0, 20, 20}}));
}

TEST_F(Pipeline, ACapturedFigureIsMeasuredWholeAndPaintedWithoutShadowOrEnds) {
  const CFillPen pen({.size = {4, 4}}, 0, nullptr);
  state_.SetCurrentPen(&pen);
  state_.SetCurrentFill(&probe_);
  state_.SetCurrentShadow(&shadow_);
  state_.SetCurrentLineEnd(&ends_);
  state_.SetUnitsTransform(Transform::Scaling(2, 2));
  const ScopedOutputFlags flags(state_, RenderOutput::Bounds | RenderOutput::LineEnds);

  // BeginRegion returns the depth of nesting. The shapes of the inner region join the outer one,
  // so nothing is painted until the outermost EndRegion, and one more EndRegion fails.
  EXPECT_EQ(state_.BeginRegion(kClosedRegion, RegionMode::Paint), 1u);
  DrawRectShape(state_, {0, 0, 20, 20});
  EXPECT_EQ(state_.BeginRegion(kOpenRegion, RegionMode::Clip), 2u);
  DrawRectShape(state_, {100, 0, 120, 20});
  EXPECT_TRUE(state_.EndRegion());
  EXPECT_TRUE(device_->calls.empty());
  EXPECT_TRUE(state_.EndRegion());
  EXPECT_FALSE(state_.EndRegion());

  // The bounds cover both rectangles and half the pen's width of 4, but no shadow, which would
  // have reached down to 72.
  EXPECT_EQ(state_.output_bounds, (IntRect{-2, -2, 122, 22}));
  // Units are doubled: 20 * 2 + 4 = 44 with half of the 8 wide pen. The probe fill sends nothing
  // to the device, so both boxes are strokes.
  EXPECT_EQ(TakeBoxes(), (Boxes{{-4, -4, 44, 44}, {196, -4, 244, 44}}));
}

TEST_F(Pipeline, ACaptureCanBeCollectedAndDropped) {
  ShapeList shapes;
  {
    const ScopedRegionCapture capture(state_, kClosedRegion);
    const ScopedTransform moved(state_, Transform::Translation(5, 0));
    DrawRectShape(state_, {0, 0, 20, 20});
    // The shapes come back with the transform they were drawn under, at x = 5, although that
    // transform is still pushed here.
    EXPECT_TRUE(state_.CollectRegionShapes(shapes, RegionForm::Beziers, 1));
  }
  EXPECT_EQ(GetShapeListBounds(shapes), (IntRect{5, 0, 25, 20}));
  EXPECT_FALSE(state_.CollectRegionShapes(shapes, RegionForm::Beziers, 1));
  EXPECT_TRUE(device_->calls.empty());
}

TEST_F(Pipeline, OnlyAClipThatWasAppliedIsRemoved) {
  // Succeeds without calling the device, since no clip was applied; the count of resets below
  // confirms it.
  EXPECT_TRUE(state_.ResetClip());
  device_->clips_left = 1;
  {
    const ScopedClip on_device(state_, IntRect{0, 0, 50, 50});
    EXPECT_EQ(state_.raster_sink(), nullptr);
    {
      const ScopedRegionCapture capture(state_, kClosedRegion);
      const ScopedClip captured(state_, IntRect{0, 0, 9, 9});
      // During a capture neither this call nor the end of the captured clip may remove the clip
      // that is on the device.
      state_.ResetClip();
    }
    ShapeList shapes(InitRectShape(ShapeKind::Ellipse, {0, 0, 9, 9}));
    // DeviceClipOnly rules out clipping in software, so when the device refuses, the clip is not
    // applied at all.
    EXPECT_FALSE(ScopedClip(state_, shapes, kClosedRegion | RegionFlag::DeviceClipOnly).applied());
    {
      // The device refuses its second region, so clipping goes through a raster sink. Leaving this
      // scope must remove the sink and leave the device's own clip alone.
      const ScopedClip in_software(state_, IntRect{0, 0, 9, 9});
      EXPECT_NE(state_.raster_sink(), nullptr);
    }
    EXPECT_EQ(state_.raster_sink(), nullptr);
    EXPECT_EQ(device_->resets, 0);
  }
  EXPECT_EQ(device_->resets, 1);
}

TEST_F(Pipeline, AMetafileIsPlayedUnmirroredWithAFrameInItsOwnUnits) {
  const ScopedTransform mirrored(state_, Transform::Scaling(-0.001, 0.001));
  PlayMetafileInRect(state_, nullptr, {2540000, 0, 5080000, 25400}, 2540);
  // Scaling by -0.001 would swap left and right, so the edges are put in order. The frame is a
  // tenth of the symbol rectangle at 2540, and since 2540000 * 2540 exceeds 32 bits it cannot be
  // formed as a plain int32_t product.
  EXPECT_EQ(device_->played, std::pair(IntRect{-5080, 0, -2540, 25}, IntRect{254000, 0, 508000, 2540}));
  PlayMetafileInRect(state_, nullptr, {0, 0, 1000, 1000}, 0);
  EXPECT_EQ(device_->played.second, kEmptyIntRect);
}

TEST_F(Pipeline, FillSamplesAreDrawnInDeviceCoordinates) {
  const ScopedTransform scaled(state_, Transform::Scaling(2, 2));
  IntRect rect{0, 0, 20, 40};
  // The rectangle goes in as device coordinates and comes back in symbol coordinates, halved by
  // the scale of 2.
  EXPECT_TRUE(StockGreyFill().FillRect(state_, rect, &StockWhitePen()));
  EXPECT_EQ(rect, (IntRect{0, 0, 10, 20}));
  EXPECT_EQ(TakeBoxes(), (Boxes{{0, 0, 20, 40}}));
  EXPECT_EQ(&state_.fill(), &StockNullFill());

  EXPECT_TRUE(StockNullFill().FillRect(state_, rect, &StockWhitePen()));
  // The halved rectangle is read as device coordinates again, and a null fill is shown by a
  // diagonal from its top right to its bottom left corner.
  EXPECT_EQ(device_->calls.at(2).shapes.front().points, (PointBuffer{{10, 0}, {0, 20}}));
  // FillRect puts the pen back but leaves a stock fill in the state, so a caller that needs its
  // own fill has to set it again.
  EXPECT_EQ(&state_.fill(), &StockWhiteFill());
  EXPECT_EQ(&state_.pen(), &StockBlackPen());
}

}  // namespace
}  // namespace vrt::test
