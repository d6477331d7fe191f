/*
 * Checks frames against GDI and against values worked out by hand. Packed DIBs are built in
 * memory, turned into frames by DIBToFrame, compared pixel by pixel with GDI's drawing of the same
 * bytes, then written out by FrameToDIB and compared again. ColourAt reads a pixel of whatever
 * type the frame has, so one comparison serves them all. The remaining tests cover refused sizes,
 * sampling along a row and conversion between types.
 */
#include "platform/frames/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/frames/frame_dib.h"
#include "platform/frames/frame_type_convert.h"
#include "support/byte_builder.h"
#include "support/canvas.h"

namespace vrt {
namespace {

using namespace test;

COLORREF ColourAt(const Frame& frame, int x, int y) {
  FrameRgb rgb;
  FrameGetRGB(frame, FramePointer(frame, x, y), {&rgb, 1});
  return RGB(rgb.red, rgb.green, rgb.blue);
}

Bytes Noise(size_t count) {
  // Seeding with the count gives the same bytes for the same size on each run, so a failure can be
  // repeated.
  std::mt19937 random(static_cast<uint32_t>(count));
  Bytes bytes;
  while (bytes.size() < count) bytes.U8(random());
  return bytes;
}

Bytes Header(int width, int height, int bits, int compression = BI_RGB, int colours = 0, int image_size = 0) {
  // 11811 pixels a metre is 300 an inch (11811 x 0.0254 = 299.999), the resolution expected of
  // these DIBs below.
  return Bytes().I32(40, width, height).U16(1, bits).I32(compression, image_size, 11811, 11811, colours, 0);
}

// Compares the frame, from `origin` on, with what GDI makes of the DIB.
void ExpectSameAsGdi(const Frame& frame, IntPoint origin, IntSize size, const ByteVector& dib, size_t bits_offset) {
  Canvas canvas(size.width, size.height);
  ASSERT_TRUE(StretchDIBits(canvas.dc(), 0, 0, size.width, size.height, 0, 0, size.width, size.height,
                            &dib[bits_offset], reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS,
                            SRCCOPY));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      ASSERT_LE(ColourDistance(ColourAt(frame, origin.x + x, origin.y + y), canvas.At(x, y)), 1) << x << ", " << y;
    }
  }
}

TEST(Frames, EveryKindOfDibComesInAndGoesOutAsGdiShowsIt) {
  // Three rows of 11 pixels: a run of 11, then four literal pixels and a run of 7, then another
  // run of 11. The pair 0, 0 ends a row and 0, 1 the bitmap.
  const Bytes runs = Bytes().U8(11, 0x12, 0, 0, 0, 4, 1, 2, 3, 4, 7, 5, 0, 0, 11, 9, 0, 1);
  const std::pair<Bytes, Bytes> dibs[] = {
      {Header(11, 3, 1).U32(0, 0xFFFFFF), Noise(12)},
      {Header(11, 3, 1).Append(Noise(8)), Noise(12)},
      {Header(11, -3, 4).Append(Noise(64)), Noise(24)},
      {Header(11, 3, 8, BI_RGB, 3).Append(Noise(12)), Bytes().Fill(13, 2).Fill(9, 0).Fill(14, 1)},
      {Header(11, 3, 8, BI_RLE8, 0, static_cast<int>(runs.size())).Append(Noise(1024)), runs},
      {Header(11, 3, 16), Noise(72)},
      {Header(11, 3, 16, BI_BITFIELDS).U32(0xF800, 0x7E0, 0x1F), Noise(72)},
      {Header(11, 3, 24), Noise(108)},
      {Header(11, 3, 32), Noise(132)},
      {Bytes().U32(12).U16(11, 3, 1, 4).Append(Noise(48)), Noise(24)},
  };
  for (const auto& entry : dibs) {
    // The entry must stay a reference into the array, as its address gives the index shown on
    // failure.
    SCOPED_TRACE(&entry - dibs);
    const Bytes packed = Bytes(entry.first).Append(entry.second);
    const UniqueFrame frame = DIBToFrame(packed.data());
    ASSERT_TRUE(frame);
    EXPECT_EQ(FrameResolution(*frame), packed.data()[0] == 40 ? 300 : 75);
    ExpectSameAsGdi(*frame, {}, {11, 3}, packed.data(), entry.first.size());

    const size_t table[] = {8, 1024, 0, 0};
    // The rectangle includes its right and bottom edges and is clipped to the frame: columns 3 to
    // 10 and rows 1 to 2 leave 8 by 2. The pixels follow the 40-byte header and a colour table of
    // 2 or 256 four-byte entries, or none.
    ExpectSameAsGdi(*frame, {3, 1}, {8, 2}, FrameToDIB(*frame, IntRect{3, 1, 50, 2}), 40 + table[FrameDepth(*frame)]);
    EXPECT_TRUE(FrameToDIB(*frame, IntRect{11, 0, 12, 2}).empty());

    // Only the run-length data is 18 bytes long, and for it just the header and colour table must
    // be complete; cuts within the runs are not tested.
    const size_t needed = entry.second.size() == runs.size() ? entry.first.size() : packed.size();
    for (size_t size = 0; size < needed; ++size) ASSERT_FALSE(DIBToFrame(packed.First(size).data())) << size;
  }
}

TEST(Frames, ImpossibleFramesAreRefused) {
  EXPECT_FALSE(FrameOpen(static_cast<FrameDataType>(5), 1, 1, 0));
  EXPECT_FALSE(FrameOpen(FrameDataType::Rgb, -1, -1, 0));
  // At four bytes a pixel this row takes 0x100000004 bytes, which would wrap to 4 in 32 bits.
  EXPECT_FALSE(FrameOpen(FrameDataType::Cmyk, 0x40000001, 1, 0));
  for (Bytes header : {Header(30000, 30000, 8, BI_RLE8), Header(1, INT32_MIN, 24), Header(INT32_MAX, 4, 32),
                       Header(1, 1, 8, BI_RGB, -1), Header(1, 1, 0), Header(1, 1, 24, BI_RLE8)}) {
    // The filler keeps the one-pixel DIBs from being refused merely for lack of data.
    EXPECT_FALSE(DIBToFrame(header.Fill(2000).data()));
  }
}

TEST(Frames, SamplingTakesTheNearestPixelAndStaysInTheRow) {
  const UniqueFrame mono = FrameOpen(FrameDataType::Mono, 12, 1, 0);
  FrameSetRGB(*mono, {255, 255, 255}, FramePointer(*mono, 7, 0), 2);
  ByteVector out(6, 7);
  // The expected bytes fit samples taken at the middle of each step: 0.375, 1.125, 1.875, 2.625
  // and 3.375 from pixel 6 fall in pixels 6, 7, 7, 8 and 9, of which 7 and 8 are white. The sixth
  // byte must stay untouched.
  FrameSample(*mono, FramePointer(*mono, 6, 0), out, 5, 0.75);
  EXPECT_EQ(out, (ByteVector{0, 255, 255, 255, 0, 7}));

  const UniqueFrame rgb = FrameOpen(FrameDataType::Rgb, 4, 1, 0);
  FrameSetRGB(*rgb, {1, 2, 3}, FramePointer(*rgb, 3, 0), 100);
  // Even the first sample lies far past the row and takes its last pixel; of the 100 asked for,
  // only two fit in six bytes.
  FrameSample(*rgb, FramePointer(*rgb, 0, 0), out, 100, 1e300);
  EXPECT_EQ(out, (ByteVector{1, 2, 3, 1, 2, 3}));
  FrameSample(*rgb, FramePointer(*rgb, 0, 0), out, 2, std::nan(""));
  EXPECT_EQ(out, ByteVector(6, 0));
}

TEST(Frames, ConversionGivesTheNearestColourOfEachType) {
  const UniqueFrame frame = FrameOpen(FrameDataType::Rgb, 2, 1, 0);
  FrameSetRGB(*frame, {.blue = 10, .green = 130, .red = 250}, FramePointer(*frame, 1, 0), 1);
  // The grey is 0.299 x 250 + 0.587 x 130 + 0.114 x 10 = 152.2, rounded to 152.
  for (const auto& [type, colour] : {std::pair(FrameDataType::Mono, kWhite),
                                     {FrameDataType::Grey, RGB(152, 152, 152)},
                                     {FrameDataType::Mapped, RGB(255, 128, 0)},
                                     {FrameDataType::Cmyk, RGB(250, 130, 10)}}) {
    const UniqueFrame converted = FrameConvert(*frame, type);
    EXPECT_EQ(ColourAt(*converted, 0, 0), kBlack);
    EXPECT_EQ(ColourAt(*converted, 1, 0), colour);
    EXPECT_EQ(ColourAt(*DIBToFrame(FrameToDIB(*converted)), 1, 0), colour);
  }

  const FrameColourMap map{.entries = {{1, 2, 3}}};
  CFrameTypeConvert converter;
  ASSERT_TRUE(converter.Init({FrameDataType::Mapped, &map}, {FrameDataType::Rgb}, 3));
  ByteVector out(7, 9);
  // Index 200 has no entry in the map and gives black; the third pixel does not fit in the one
  // byte left, which keeps its 9.
  converter.ConvertData(ByteVector{0, 200, 0}, out, 3);
  EXPECT_EQ(out, (ByteVector{1, 2, 3, 0, 0, 0, 9}));
}

}  // namespace
}  // namespace vrt
