/*
 * Checks that the bitmap classes agree with one another and with plain arrays on fills,
 * inversions, copies, conversions and masks. BlankDib supplies black images, which the tests turn
 * into the other kinds through the conversion methods and read back through At. At the default
 * width of 21 a row ends inside a byte in 1 and in 4 bits, so errors in its last bits show up.
 */
#include <gtest/gtest.h>

#include <random>

#include "raster/bitmaps/bitmap_holder.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "raster/bitmaps/masked_dib.h"
#include "support/canvas.h"
#include "support/gdi_objects.h"

namespace vrt {
namespace {

using namespace test;

COLORREF At(const CBitmapObject& bitmap, int x, int y) { return ColourToCOLORREF(bitmap.GetPixel({x, y})); }

// Black, with a palette that holds the complement of each of its colours.
CDib BlankDib(uint16_t bits, IntSize size = {21, 5}) {
  std::vector<ColourValue> colours;
  // In 8 bits, flipping the bits of index 0 would give 255, a black entry of the padding, so an
  // inversion has to find white by its colour.
  for (const COLORREF colour : {kBlack, kWhite, kRed, kRed ^ kWhite}) colours.push_back(ColourFromCOLORREF(colour));
  CDib dib({size, bits}, {}, colours);
  dib.AllocateDibBits();
  return dib;
}

TEST(BitmapObjects, FillsInversionsAndCopiesAgreeWithAnArrayOfPixels) {
  std::mt19937 random(7);
  const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
  for (const uint16_t bits : {1, 4, 8, 24}) {
    for (const bool as_frame : {false, true}) {
      BitmapHolder holder(as_frame ? BlankDib(bits).ToFrameBitmap() : BlankDib(bits).Clone());
      COLORREF model[5][21] = {};
      for (int round = 0; round < 300; ++round) {
        // Left may exceed right and top may exceed bottom; such a rectangle contains no point and
        // must change nothing.
        const IntRect rect{between(-9, 30), between(-2, 6), between(-9, 30), between(-2, 6)};
        const COLORREF colour = std::array{kBlack, kWhite, kRed}[between(0, bits == 1 ? 1 : 2)];
        const bool invert = !as_frame && round % 3 == 0;
        invert ? holder->InvertRect(rect) : FillHeldBitmapRect(holder, rect, ColourFromCOLORREF(colour));
        const std::unique_ptr<CDib> part = holder->ToDib()->CopyDibRect({3, 1, 20, 4});
        for (int y = 0; y < 5; ++y) {
          for (int x = 0; x < 21; ++x) {
            // The model carries over from round to round, as the bitmap does. Flipping all 24 bits
            // turns red 0x0000FF into 0xFFFF00, the fourth palette entry.
            if (rect.Contains(IntPoint{x, y})) model[y][x] = invert ? model[y][x] ^ kWhite : colour;
            ASSERT_EQ(At(*holder, x, y), model[y][x]) << bits << " bits, round " << round;
            // The part starts at column 3 and row 1, so smaller coordinates become negative, and
            // reading outside a bitmap gives white.
            ASSERT_EQ(At(*part, x - 3, y - 1), x >= 3 && y >= 1 ? model[y][x] : kWhite);
          }
        }
      }
    }
  }
}

TEST(BitmapObjects, DibColourRules) {
  CDib mono = BlankDib(1);
  mono.SetPixel({0, 0}, {Rgb{1, 1, 1}});
  mono.SetPixel({1, 0}, {Rgb{1, 0, 0}});
  // One bit does not go to the nearest colour: {1, 1, 1} sets it and {1, 0, 0} does not, which
  // leaves 0x80, the leftmost pixel alone.
  EXPECT_EQ(mono.Line(0)[0], 0x80);

  CDib indexed = BlankDib(8);
  indexed.SetPixel({0, 0}, {Rgb{9, 9, 9}});
  EXPECT_EQ(indexed.Line(0)[0], 255);  // The last of the black entries that pad the palette.

  for (const DibFormat& format : {DibFormat{{8, 8}, 8, BI_RLE8, 2}, DibFormat{{8, 8}, 40}}) {
    CDib dib(format);
    ASSERT_TRUE(dib.AllocateDibBits());
    const CDib before = dib;
    // Neither run-length data nor 40 bits per pixel can be written pixel by pixel, so both calls
    // must leave the bits as they are.
    dib.FillRect({0, 0, 7, 7}, StockWhiteColour);
    dib.InvertRect({0, 0, 3, 3});
    EXPECT_TRUE(dib.IsEqual(before));
    EXPECT_EQ(At(dib, 7, 0), format.compression == BI_RGB ? kBlack : kWhite);
  }

  // The masks of bit fields are not stored, so the pixels cannot be told apart from them.
  CDib bit_fields({{4, 4}, 16, BI_BITFIELDS, 44});
  ASSERT_TRUE(bit_fields.AllocateDibBits());
  // The conversion still returns an object, so a caller has to test its width and not just the
  // pointer.
  EXPECT_EQ(bit_fields.ToFrameBitmap()->width(), 0);
}

TEST(BitmapObjects, CopiesAreIndependentAndMovesTakeThePixels) {
  const CDib dib = BlankDib(1);
  // The holders live in the block below, so an equal count after it shows that their GDI bitmaps
  // were deleted.
  const int gdi_objects = CountGdiObjects(OBJ_BITMAP);
  {
    BitmapHolder holders[] = {BitmapHolder(dib.Clone()), BitmapHolder(dib.ToFrameBitmap()),
                              BitmapHolder(dib.ToGdiBitmap()), BitmapHolder(dib.ToMaskedDib())};
    for (BitmapHolder& holder : holders) {
      const bool can_be_equal = holder->type() != BitmapTypeCode::MaskedDib;
      BitmapHolder copy = holder;
      EXPECT_EQ(copy->IsEqual(*holder), can_be_equal);
      copy->SetPixel({20, 4}, StockWhiteColour);
      EXPECT_FALSE(copy->IsEqual(*holder));
      EXPECT_EQ(At(*holder, 20, 4), kBlack);

      holder->Assign(*copy);
      // The bitmap moved from keeps its type and must bear further calls. Filling it black shows
      // that it shares no pixels with the new one.
      const BitmapHolder moved(holder->MoveToClone());
      holder->FillRect({0, 0, 99, 99}, StockBlackColour);
      EXPECT_EQ(moved->type(), holder->type());
      EXPECT_EQ(At(*moved, 20, 4), kWhite);
    }
  }
  EXPECT_EQ(CountGdiObjects(OBJ_BITMAP), gdi_objects);
}

TEST(BitmapObjects, PatternsAreTheSameAsDibAndAsGdiBitmap) {
  CDib dib;
  CGdiBitmap gdi;
  ASSERT_TRUE(dib.MakePatternDib(31, StockBlackColour, StockWhiteColour));
  // The two calls take their colours in opposite order for the same picture.
  ASSERT_TRUE(gdi.SelectPatternBitmap(31, StockWhiteColour, StockBlackColour));
  EXPECT_FALSE(dib.MakePatternDib(32, {}, {}) || gdi.SelectPatternBitmap(32, {}, {}));
  EXPECT_EQ(dib.Line(0)[0], 0x00);
  EXPECT_EQ(dib.Line(7)[0], 0xAA);
  EXPECT_TRUE(gdi.IsEqual(*dib.ToGdiBitmap()));

  gdi.FillRect({0, 0, 2, 1}, StockWhiteColour);
  gdi.InvertRect({0, 0, 1, 1});
  // A GDI bitmap leaves out the right edge of the rectangle: white goes to columns 0 and 1, the
  // inversion to column 0, and column 2 keeps the black of the pattern.
  EXPECT_EQ((std::array{At(gdi, 0, 0), At(gdi, 1, 0), At(gdi, 2, 0)}), (std::array{kBlack, kWhite, kBlack}));
  EXPECT_FALSE(BlankDib(1, {32768, 1}).ToGdiBitmap());
}

TEST(BitmapObjects, MasksFollowColoursCopiesAndTheImageSize) {
  CMaskedDib dib(BlankDib(24));
  dib.FillRect({9, 1, 10, 1}, {Rgb{11, 0, 0}});
  dib.MakeMaskFromColourRange({0, 0, 0}, {10, 10, 10}, true);
  const std::unique_ptr<CMaskedDib> part = dib.CopyMaskedDibRect({8, 1, 11, 2});
  // A clear mask bit means transparent, and rows are stored bottom up in 4 bytes each. Image row 1
  // thus comes second, and 0x60 sets the bits of columns 9 and 10, whose red of 11 lies just
  // outside the range.
  EXPECT_TRUE(std::ranges::equal(part->mask().bits(), std::array{0, 0, 0, 0, 0x60, 0, 0, 0}));

  dib.SetMaskEnabled(false);
  EXPECT_FALSE(dib.TestMaskAt({0, 0}) || dib.CopyMaskedDibRect({0, 0, 1, 1})->TestMaskAt({1, 1}));
  dib.SetMaskEnabled(true);
  EXPECT_TRUE(dib.TestMaskAt({0, 0}));
  // The mask now has 2 rows for an image of 5; row 3 lies beyond it and counts as not masked.
  dib.SetDibMaskBits(4, 2, part->mask().bits());
  EXPECT_FALSE(dib.TestMaskAt({1, 3}));

  // 2^29 columns take 2^26 bytes, and 64 such rows make 2^32, which wraps to 0 in 32 bits. A
  // refused size leaves the present mask in place.
  EXPECT_FALSE(dib.mask().ResizeMask(0x20000000, 64) || dib.mask().ResizeMask(1, -1));
  EXPECT_TRUE(dib.HasDibMask());
  dib.Assign(BlankDib(24, {40, 40}));
  EXPECT_FALSE(dib.HasDibMask());
}

TEST(BitmapObjects, FramesAreCopiedAndHalvedAsFarAsTheSourceReaches) {
  for (const FrameDataType type : {FrameDataType::Rgb, FrameDataType::Grey}) {
    CFrameBitmap source(type, {4, 3}, 0);
    source.FillRect({1, 0, 3, 0}, {Rgb{200, 200, 200}});
    source.FillRect({0, 2, 3, 2}, StockWhiteColour);

    CFrameBitmap target(type, {50, 50}, 0);
    target.HalveFrameInto(source, 10);
    // The first 2 x 2 pixels are 0, 200, 0 and 0, so their mean is 50. The third source row has no
    // partner and is averaged alone, which keeps it white.
    EXPECT_EQ(
        (std::array{At(target, 0, 10), At(target, 1, 10), At(target, 2, 10), At(target, 1, 11), At(target, 1, 12)}),
        (std::array{RGB(50, 50, 50), RGB(100, 100, 100), kBlack, kWhite, kBlack}));
    target.CopyFrameRows(source, -2);
    EXPECT_EQ((std::array{At(target, 3, 0), At(target, 4, 0), At(target, 3, 1)}), (std::array{kWhite, kBlack, kBlack}));

    std::array<uint8_t, 1> bits{};
    source.ConvertFrameRow(0, 8, FrameDataType::Mono, bits);
    // Eight pixels are asked of a row of 4: columns 1 to 3 give 0x70, and the bits past the row
    // stay clear.
    EXPECT_EQ(bits[0], 0x70);
  }
}

}  // namespace
}  // namespace vrt
