/*
 * Checks CTransformShadow by recording what a shape with such a shadow paints, by comparing
 * shadows, and by reading one shadow from its tagged and its positional bytes. The tests share no
 * state, and the bytes are spelled out by hand, so the readers are held against a layout of its
 * own.
 */
#include "styles/shadows/transform_shadow.h"

#include <gtest/gtest.h>

#include "render/state/drawing.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/geometry_printers.h"
#include "support/recording_device.h"
#include "support/test_streams.h"

namespace vrt::test {
namespace {

TEST(TransformShadow, IsPaintedFirstAndActsAboutItsAnchor) {
  const Transform half = Transform::Scaling(0.5, 0.5);
  // The anchor's high digit picks the horizontal place and the low one the vertical: 0 is left or
  // top, 1 the middle, 2 right or bottom. With 0x02 the point (100, 400) stays put, so halving
  // gives {100, 300, 300, 400}, which the outer scaling doubles to {200, 600, 600, 800}.
  const struct {
    uint32_t anchor;
    Transform matrix;
    IntRect expected;
  } cases[] = {
      {0x22, Transform::Translation(200, 300), {600, 1000, 1400, 1400}},
      {0x02, half, {200, 600, 600, 800}},
      {0x20, half, {600, 400, 1000, 600}},
      {0x11, half, {400, 500, 800, 700}},
  };
  for (const auto& [anchor, matrix, expected] : cases) {
    const auto device = MakeRef<RecordingDevice>();
    device->draws = DeviceDraws::Fill | DeviceDraws::Pen;
    const CTransformShadow shadow(anchor, matrix, nullptr, nullptr);
    CRenderState state;
    state.AttachDevice(device);
    state.SetCurrentFill(&StockWhiteFill());
    state.SetCurrentShadow(&shadow);
    const ScopedTransform symbol(state, Transform::Scaling(2, 2));
    ASSERT_TRUE(DrawRectShape(state, {100, 200, 500, 400}));

    ASSERT_EQ(device->calls.size(), 2u);
    EXPECT_EQ(device->calls[0].shapes.front().rect, expected);
    // The shadow was made without fill and pen, so it is painted in black and without an outline.
    EXPECT_TRUE(device->calls[0].fill->IsEqual(StockBlackFill()));
    EXPECT_EQ(device->calls[0].pen->type(), PenType::Null);
    EXPECT_EQ(device->calls[1].shapes.front().rect, (IntRect{200, 400, 1000, 800}));
    EXPECT_TRUE(device->calls[1].fill->IsEqual(StockWhiteFill()));
  }
}

TEST(TransformShadow, EqualityIsStrict) {
  const auto make = [](double dx) {
    return CTransformShadow(0x11, Transform::Translation(dx, 1), StockBlackFill().Clone(), StockNullPen().Clone());
  };
  const CTransformShadow bare(0x11, Transform::Translation(0, 1), nullptr, nullptr);
  EXPECT_TRUE(make(0).Clone()->IsEqual(make(0)));
  // Zero and minus zero are equal as doubles, yet these shadows differ.
  EXPECT_FALSE(make(0).IsEqual(make(-0.0)));
  EXPECT_TRUE(make(0).IsEqual(bare));
  // Missing parts in the argument match the stock ones, but a shadow that lacks its own does not
  // even equal itself.
  EXPECT_FALSE(bare.IsEqual(bare));
  EXPECT_FALSE(make(0).IsEqual(StockNullShadow()));
}

TEST(TransformShadow, ReadsBothForms) {
  const CTransformShadow expected(0x21, {1, 0, -0.5, 1, 0, 30}, std::make_unique<CSolidFill>(ColourValue{Rgb{1, 2, 3}}),
                                  StockNullPen().Clone());
  // 0x24 has bits 2 and 5 set, so only those two of the six matrix elements are stored; the others
  // come from the identity.
  const Bytes tagged = Bytes().U16(2, 0x21).U8(0x24).F64(-0.5, 30).U16(2, 1).U32(0).U8(1, 2, 3).U16(5, 1);
  std::unique_ptr<CShadow> shadow;
  TaggedStream tagged_stream(tagged);
  ASSERT_TRUE(ReadTaggedShadow(tagged_stream, shadow));
  EXPECT_TRUE(shadow->IsEqual(expected));
  EXPECT_EQ(shadow->GetStreamSize(), tagged.size());

  const Bytes without_pen = Bytes().U8(2, 0x21, 0x24).F64(-0.5, 30).U8(2, 1, 0, 1, 2, 3);
  PositionalStream positional(Bytes(without_pen).U8(5));
  ASSERT_TRUE(ReadPositionalShadow(positional, shadow));
  EXPECT_TRUE(shadow->IsEqual(expected));

  PositionalStream cut_short(without_pen);
  EXPECT_FALSE(ReadPositionalShadow(cut_short, shadow));
  // The failed read still leaves a transform shadow behind, which the unchecked cast relies on.
  EXPECT_EQ(static_cast<const CTransformShadow&>(*shadow).anchor_mode(), 2u);
}

}  // namespace
}  // namespace vrt::test
