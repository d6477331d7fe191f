#include "import/legacy_styles.h"

#include <gtest/gtest.h>

#include "import/picture_element.h"
#include "import/record_dispatcher.h"
#include "open_importer.h"
#include "styles/attributes/fill_pen.h"
#include "styles/fills/gradient_fill.h"
#include "styles/fills/hatch_fill.h"
#include "support/canvas.h"

namespace vrt::test {
namespace {

class LegacyStyles : public testing::Test {
 protected:
  LegacyStyles() {
    EXPECT_TRUE(ReadLegacyRecords(open_.importer));
    element_.fill.colour = kRed;
    element_.second_colour = kBlue;
  }

  const CPen& Pen(uint8_t flags, int16_t width) {
    element_.flags = ElementFlags::FromBits(flags);
    element_.pen_width = width;
    ApplyLegacyPen(open_.importer, element_, styled_);
    return *styled_.GetPen();
  }
  const CFill& Fill(uint8_t byte) {
    element_.fill.byte = byte;
    ApplyLegacyFill(open_.importer, element_, styled_);
    return *styled_.GetFill();
  }

  OpenImporter open_{LegacyFile()
                         .Add(30, Bytes().U8(1, 7, 150, 20).U16(900))
                         .Add(30, Bytes().U8(64, 1, 1, 1).U16(1))
                         .Add(28, Bytes().U8(33).U16(0xFF40, 0, 0, 0, 0, 0, 0, 0x01))
                         .Add(28, Bytes().U8(1).Fill(16, 0xFF))
                         .Write()};
  PictureElement element_{ElementType::Rectangle};
  StyleOwner<CStyledElement> styled_;
};

TEST_F(LegacyStyles, Pens) {
  EXPECT_EQ(Pen(5, 30).type(), PenType::Null);
  EXPECT_EQ(Pen(2, -1).type(), PenType::Colour);
  EXPECT_EQ(Pen(2, 0).dash_index(), 2);
  EXPECT_EQ(Pen(7, 3).dash_index(), 4);

  element_.cap_and_join = 0x29;
  const CFillPen& wide = *AsFillPen(Pen(8, 3));
  EXPECT_EQ(wide.nib(), (PenNib{.size = {158, 158}, .cap = StrokeCap::Butt, .join = StrokeJoin::Miter}));
  EXPECT_EQ(wide.GetPenFill().rule(), FillRule::Winding);
}

TEST_F(LegacyStyles, Fills) {
  EXPECT_EQ(Fill(0x3F).type(), FillType::Null);
  EXPECT_EQ(Fill(0x40).type(), FillType::Solid);
  EXPECT_EQ(AsHatchFill(Fill(0xC7))->GetHatchFillKind(), HatchKind::DiagonalCross);
  const GradientData gradient = AsGradientFill(Fill(0x41))->data();
  EXPECT_EQ(std::tuple(gradient.kind, gradient.centre_x, gradient.centre_y, gradient.angle),
            std::tuple(GradientKind::Rectangular, 100, 20, 900));

  element_.flags = ElementFlag::Winding;
  for (const uint8_t byte : {0x41, 0x85, 0xA1, 0xC0}) {
    const CFill& fill = Fill(byte);
    EXPECT_EQ(fill.rule(), FillRule::Winding);
    EXPECT_EQ(ColourToCOLORREF(fill.GetColour()), kRed);
    EXPECT_EQ(ColourToCOLORREF(fill.GetSecondColour()), kBlue);
  }
}

TEST_F(LegacyStyles, AFilesPatternStandsUpright) {
  const CBitmapObject& tile = *Fill(0xA1).GetPatternBrush()->bitmap;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool set = (x == 1 && y == 0) || (x == 7 && y == 7);
      EXPECT_EQ(ColourToCOLORREF(tile.GetPixel({x, y})), set ? kBlue : kRed) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace vrt::test
