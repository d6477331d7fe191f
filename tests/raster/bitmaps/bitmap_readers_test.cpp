/*
 * Writes one small picture as bytes in many stored layouts, loads them and compares the pixels
 * with the formula they came from. IndexAt and Entry give the colour of a pixel, Rows and Palette
 * turn colours into bytes, further helpers put headers and records around them, and AllLayouts
 * lists the results. Load picks ReadHeldBitmap for tagged streams and ReadBitmapObjectRef for
 * positional ones. The later tests feed wrong sizes, types and bytes, which have to fail or to
 * leave a bitmap that still works.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "raster/bitmaps/bitmap_holder.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "raster/bitmaps/masked_dib.h"
#include "support/canvas.h"
#include "support/test_streams.h"

namespace vrt {
namespace {

using namespace test;

// One picture of 10 x 3 pixels in up to 16 colours, stored in every layout.
constexpr int kWidth = 10;
constexpr int kHeight = 3;

// At x = 4, y = 1 the sum is 16 / 3 + 5 = 10, which is index 10 in 4 bits or more and 0 in 1 bit.
// Column 10, read by tests that look past the edge, gives 0.
int IndexAt(int x, int y, int bits) { return x < kWidth ? (x * x / 3 + 5 * y) % (bits == 1 ? 2 : 16) : 0; }
// 15 is odd, so the reds of 256 entries all differ and a wrong index shows. No red of the 16
// colours in use equals the blue of 7, so exchanged channels show too.
COLORREF Entry(int index) { return RGB(index * 15 % 256, 200 - index % 100, 7); }

enum Order { kRedFirst, kBlueFirst };

Bytes Colour(int index, Order order) {
  const COLORREF colour = Entry(index);
  return order == kRedFirst ? Bytes().U8(colour, colour >> 8, colour >> 16)
                            : Bytes().U8(colour >> 16, colour >> 8, colour);
}

// `before` and `after` pad an entry of 3 bytes: 4 bytes before it make 7, and 1 after it makes 4.
Bytes Palette(int count, const Bytes& before, Order order = kRedFirst, const Bytes& after = {}) {
  Bytes palette;
  for (int i = 0; i < count; ++i) palette.Append(before).Append(Colour(i, order)).Append(after);
  return palette;
}

// The first pixel takes the highest bits: in 4 bits x = 3 goes to byte 12 / 8 = 1 with a shift of
// 8 - 4 - 4 = 0, the low half. `size` must cover the 10 pixels; what lies beyond them stays 0.
Bytes PackedRow(int bits, size_t size, const std::function<int(int)>& value) {
  ByteVector row(size);
  for (int x = 0; x < kWidth; ++x) row[x * bits / 8] |= static_cast<uint8_t>(value(x) << (8 - bits - x * bits % 8));
  return row;
}

Bytes Rows(int bits, size_t size, bool bottom_up, Order order = kBlueFirst) {
  Bytes rows;
  for (int i = 0; i < kHeight; ++i) {
    const int y = bottom_up ? kHeight - 1 - i : i;
    if (bits != 24) {
      rows.Append(PackedRow(bits, size, [&](int x) { return IndexAt(x, y, bits); }));
      continue;
    }
    for (int x = 0; x < kWidth; ++x) rows.Append(Colour(IndexAt(x, y, bits), order));
    // Padding other than 0 gives away a reader that takes it for pixels. `size` must be at least
    // 30 here, or the unsigned count wraps.
    rows.Fill(size - 3 * kWidth, 0xEE);
  }
  return rows;
}

// Rows are rounded up to a multiple of 4 bytes: 4, 8, 12 and 32 for 1, 4, 8 and 24 bits.
Bytes DibBody(int bits, const Bytes& colour_head) {
  return Palette(bits == 24 ? 0 : 1 << bits, colour_head).Append(Rows(bits, (kWidth * bits + 31) / 32 * 4, true));
}

Bytes TaggedDib(int type, int bits) {
  // "Colours used" is below the size of the stored palette.
  return Bytes().U16(type).I32(kWidth, kHeight).U16(bits, 0).I32(0, 0, 0).U16(2, 0).Append(DibBody(bits, {0, 0, 0, 0}));
}

Bytes OldHeader(int type, int planes, int bits, int row_size, IntSize size = {kWidth, kHeight}) {
  return Bytes().U16(type).I32(1, size.width, size.height).U8(planes, bits).U32(row_size).Fill(type == 5 ? 4 : 0, 0xEE);
}

// A row of the picture is four rows of 1 bit with 3 bytes each, hence the row size of 12 in its
// header. Plane 0 holds the lowest bit of the index: 10 is 1010 in binary and sets planes 1 and 3.
Bytes FourPlaneRows() {
  Bytes rows;
  for (int y = 0; y < kHeight; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      rows.Append(PackedRow(1, 3, [&](int x) { return IndexAt(x, y, 4) >> plane & 1; }));
    }
  }
  return rows;
}

// Stops before the colour map and the rows, which the caller appends; U16(0) stands for no map.
Bytes TaggedFrame(int type, int byte_width, IntSize size = {kWidth, kHeight}) {
  return Bytes().U16(3).I32(byte_width * kHeight + 1, size.width, size.height).U16(type).I32(byte_width, 150);
}

Bytes Part(uint16_t version, const Bytes& body) { return Bytes().Record(version, 1, body); }

// With a `flag` of 0x80 the pixels of index 1 in a 1-bit picture are transparent.
Bytes PositionalDib(uint16_t version, int bits, int flag = 0) {
  return Part(version,
              Bytes().U8(bits | flag, 0).Number(0).Number(0).I32(0, 0, 0, kWidth, kHeight).Append(DibBody(bits, {0})));
}

Bytes PositionalFrame(uint16_t version, int type, int byte_width, const Bytes& map, const Bytes& rows) {
  const Bytes header = Bytes().U8(type).I32(byte_width, 150, kWidth, kHeight);
  return Part(version, Bytes().U8(3).Append(Part(version, Bytes().Number(1).Append(header).Append(map).Append(rows))));
}

// Records nest here: after the type byte 6 comes one that holds the DIB and the mask, both again
// records of their own.
Bytes PositionalMasked(uint16_t version, const Bytes& mask) {
  const Bytes body = Bytes().U8(1).Append(PositionalDib(version, 24)).Append(Part(version, mask));
  return Part(version, Bytes().U8(6).Append(Part(version, body)));
}

struct Stored {
  const char* name;
  // The depth expected after reading; the layout in planes gives 4, though its header says 4
  // planes of 1 bit.
  int bits;
  Bytes bytes;
  uint16_t version = 0x500;
  bool positional = false;
};

std::vector<Stored> AllLayouts() {
  // The old 1-bit record stores the colour of bit 1 before that of bit 0.
  const Bytes exchanged = Colour(1, kRedFirst).U8(0).Append(Colour(0, kRedFirst)).U8(0);
  // The transparency test takes the first element, so "old 1" has to stay in front. Row sizes such
  // as 17 for 10 bytes of pixels, or 31 for 30, check that the stored size is used and not one
  // derived from the width.
  std::vector<Stored> all = {
      {"old 1", 1, OldHeader(4, 0x81, 1, 2).Append(exchanged).Append(Rows(1, 2, false))},
      {"old planes", 4, OldHeader(4, 4, 1, 12).Append(Palette(16, {}, kRedFirst, {0})).Append(FourPlaneRows())},
      {"old 8, wide rows", 8,
       OldHeader(5, 1, 8, 17).Append(Palette(256, {}, kRedFirst, {0})).Append(Rows(8, 17, false))},
      {"old 24", 24, OldHeader(5, 1, 24, 30).Append(Rows(24, 30, false, kRedFirst))},
      {"masked", 4, TaggedDib(6, 4)},
      {"frame, wide rows", 24, TaggedFrame(3, 40).U16(0).Append(Rows(24, 40, true))},
      {"early frame", 24, TaggedFrame(3, 31).U16(0).Append(Rows(24, 31, true, kRedFirst)), 0x300},
      {"mapped frame", 8, TaggedFrame(2, 10).U16(20, 16).Fill(5).Append(Palette(20, {})).Append(Rows(8, 10, true))},
  };
  for (const int bits : {1, 4, 8, 24}) all.push_back({"DIB", bits, TaggedDib(2, bits)});
  for (const uint16_t version : {0x300, 0x400, 0x510}) {
    // Before version 0x400 a frame has red first in its pixels and its map. The palette of a DIB
    // is written with red first in all three versions.
    const Order order = version < 0x400 ? kRedFirst : kBlueFirst;
    const Bytes map = Bytes().Number(16).Append(Palette(16, {}, order));
    all.push_back({"DIB", 4, Part(version, Bytes().U8(5).Append(PositionalDib(version, 4))), version, true});
    all.push_back({"frame", 24, PositionalFrame(version, 3, 32, {0}, Rows(24, 32, true, order)), version, true});
    all.push_back({"mapped", 8, PositionalFrame(version, 2, 12, map, Rows(8, 12, true)), version, true});
    all.push_back({"masked", 24, PositionalMasked(version, Bytes().I32(10, 3, 4).Fill(12)), version, true});
  }
  return all;
}

// Answers whether the read succeeded and used up the bytes.
bool Load(BitmapHolder& holder, const Bytes& bytes, uint16_t version = 0x500, bool positional = false) {
  if (positional) {
    PositionalStream stream(bytes, version);
    // Bytes left over would shift whatever follows in a stream, so reading too few is a failure
    // too.
    return ReadBitmapObjectRef(holder, stream) && stream.AtEnd();
  }
  TaggedStream stream(bytes, version);
  return ReadHeldBitmap(holder, stream) && stream.AtEnd();
}

TEST(StoredBitmaps, EveryLayoutGivesThePictureAlsoThroughGdi) {
  for (const auto& [name, bits, bytes, version, positional] : AllLayouts()) {
    SCOPED_TRACE(testing::Message() << name << ", " << bits << " bits, version " << std::hex << version);
    BitmapHolder holder;
    ASSERT_TRUE(Load(holder, bytes, version, positional));
    EXPECT_EQ(holder->GetBitsPerPixel(), bits);

    const UniqueGlobal packed = holder->ToDib()->CopyDibToGlobal();
    const ScopedGlobalLock lock(packed.get());
    // GDI interprets the packed DIB by itself here, which checks its header, palette and rows
    // independently of GetPixel. The 10 x 3 pattern fills the canvas exactly once.
    const UniqueBrush brush(CreateDIBPatternBrushPt(lock.bytes().data(), DIB_RGB_COLORS));
    Canvas canvas(kWidth, kHeight);
    const RECT all = canvas.rect();
    FillRect(canvas.dc(), &all, brush.get());
    const BitmapHolder as_frame(holder->ToFrameBitmap());
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const COLORREF expected = Entry(IndexAt(x, y, bits));
        ASSERT_EQ(ColourToCOLORREF(holder->GetPixel({x, y})), expected) << x << ", " << y;
        ASSERT_EQ(ColourToCOLORREF(as_frame->GetPixel({x, y})), expected) << x << ", " << y;
        ASSERT_EQ(canvas.At(x, y), expected) << x << ", " << y;
      }
    }
    if (!positional && bytes.data()[0] == 2) {
      EXPECT_EQ(GetHeldBitmapStreamSize(holder), bytes.size());
    }
    // One byte short must fail, and the holder, which still has the picture from above, must keep
    // neither that nor a half-read one.
    EXPECT_FALSE(Load(holder, bytes.First(bytes.size() - 1), version, positional));
    EXPECT_TRUE(!holder || holder->width() == 0);
  }
}

TEST(StoredBitmaps, TransparencyComesFromTheFlagOrFromAMaskOfTheRightSize) {
  BitmapHolder holder;
  for (const Stored& stored :
       {AllLayouts()[0], {"", 1, Bytes().U8(2).Append(PositionalDib(0x500, 1, 0x80)), 0x500, true}}) {
    ASSERT_TRUE(Load(holder, stored.bytes, stored.version, stored.positional));
    for (int x = 0; x <= kWidth; ++x) EXPECT_EQ(holder->TestMaskAt({x, 1}), IndexAt(x, 1, 1) == 1) << x;
  }

  ASSERT_TRUE(Load(holder, PositionalMasked(0x500, Bytes().I32(10, 3, 4).Append(Rows(1, 4, true))), 0x500, true));
  // In a mask a clear bit means transparent. Column 10 is past the picture but within the 4 bytes
  // of the row, where its bit is clear, so it reads as masked, unlike in the loop above.
  for (int x = 0; x <= kWidth; ++x) EXPECT_EQ(holder->TestMaskAt({x, 0}), IndexAt(x, 0, 1) == 0) << x;
  // A mask of 2 rows does not fit a picture of 3 and is dropped, but its 8 bytes must still be
  // read.
  ASSERT_TRUE(Load(holder, PositionalMasked(0x500, Bytes().I32(10, 2, 4).Fill(8)), 0x500, true));
  EXPECT_FALSE(holder->IsTransparent());
  EXPECT_FALSE(Load(holder, PositionalMasked(0x500, Bytes().I32(10, 3, 2).Fill(12)), 0x500, true));
  // 0x40000000 rows of 4 bytes make 2^32, which wraps to 0 in 32 bits.
  EXPECT_FALSE(Load(holder, PositionalMasked(0x500, Bytes().I32(32, 0x40000000, 4)), 0x500, true));
}

TEST(StoredBitmaps, EmptyRecordsAreEmptyBitmaps) {
  BitmapHolder holder;
  for (const int type : {3, 4, 5}) EXPECT_TRUE(Load(holder, Bytes().U16(type).U32(0)) && holder->width() == 0);
  // Type 0 is a valid record for no bitmap: the read succeeds and empties the holder.
  EXPECT_TRUE(Load(holder, {0}, 0x500, true) && !holder);
  for (const uint8_t type : {1, 4, 7}) EXPECT_FALSE(Load(holder, Bytes{type}.Fill(50), 0x500, true) || holder);
}

TEST(StoredBitmaps, RunsCannotStandForAVastImage) {
  const auto format = [](int32_t side) {
    return DibFormat{.size = {side, side}, .bits_per_pixel = 8, .compression = BI_RLE8, .image_size = 4'000'000};
  };
  // A run in RLE8 covers at most 255 pixels with 2 bytes, so 4'000'000 bytes of runs reach 510
  // million. A side of 8000 needs 64 million, one of 30000 needs 900 million.
  EXPECT_TRUE(DibByteCount(format(8000)));
  EXPECT_FALSE(DibByteCount(format(30000)));
}

TEST(StoredBitmaps, HostileHeadersFail) {
  const auto dib = [](int width, int height, int bits, int compression, int image_size) {
    return Bytes().U16(2).I32(width, height).U16(bits, compression).I32(image_size, 0, 0, 0);
  };
  // Some miss by one: 10 rows of 24 bits take 320 bytes, not 319, and a row of the old layout
  // takes 30, not 29. Others overflow: 0x10000 squared at 4 bytes is 2^34, which is 0 in 32 bits.
  const Bytes cases[] = {
      Bytes().U16(0),
      Bytes().U16(1),
      dib(-1, 1, 24, 0, 4),
      dib(1, -1, 24, 0, 4),
      dib(0x10000, 0x10000, 32, 0, 0),
      dib(20000, 20000, 24, 0, 0),
      dib(10, 10, 24, 0, 319),
      dib(20000, 20000, 4, BI_RLE4, 2),
      OldHeader(4, 1, 16, 20),
      OldHeader(4, 1, 24, 29),
      OldHeader(4, 4, 1, 11),
      OldHeader(4, 1, 1, 0, {100000, 100000}),
      OldHeader(4, 1, 8, 4, {4, -4}),
      TaggedFrame(3, 0, {20000, 20000}).U16(0),
      TaggedFrame(3, -1).U16(0),
      TaggedFrame(9, 10).U16(0),
      TaggedFrame(2, 10).U16(2, 3),
      TaggedFrame(2, 10).U16(2, -1),
  };
  for (const Bytes& header : cases) {
    BitmapHolder holder;
    // The filling gives the small images bytes enough, so it is the header that must be refused
    // and not the end of the data.
    TaggedStream stream(Bytes(header).Fill(2000));
    EXPECT_FALSE(ReadHeldBitmap(holder, stream)) << &header - cases;
  }
}

TEST(StoredBitmaps, AWrittenColourMapReadsBack) {
  class WritingStream : public TaggedStream {
   public:
    WritingStream() : TaggedStream({}) {}
    bool Write(std::span<const uint8_t> bytes) override {
      written.insert(written.end(), bytes.begin(), bytes.end());
      return true;
    }
    ByteVector written;
  };
  FrameColourMap map{.entries = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, .stored_bytes = {10, 11, 12}, .stored_value = -2};
  TaggedStream library_stream({});
  // The plain stream refuses to write, and that failure has to reach the caller.
  EXPECT_FALSE(WriteFrameColourMap(&map, library_stream));

  for (const bool with_map : {true, false}) {
    WritingStream stream;
    ASSERT_TRUE(WriteFrameColourMap(with_map ? &map : nullptr, stream));
    BitmapHolder holder;
    // The rows use indices up to 15 while the map has 3 entries, which must not fail the read.
    ASSERT_TRUE(Load(holder, TaggedFrame(2, 10).Append(stream.written).Append(Rows(8, 10, true))));
    const FrameColourMap* read = static_cast<const CFrameBitmap&>(*holder).GetFrameBitmapColourMap();
    ASSERT_EQ(read != nullptr, with_map);
    if (!with_map) continue;
    EXPECT_EQ(read->entries, map.entries);
    EXPECT_EQ(read->stored_bytes, map.stored_bytes);
    EXPECT_EQ(read->stored_value, map.stored_value);
  }
}

// For the sanitizers: whatever a damaged record yields must be safe to use, and small.
TEST(StoredBitmaps, DamagedRecordsAreSafeToUse) {
  std::mt19937 random(1);
  for (const auto& [name, bits, bytes, version, positional] : AllLayouts()) {
    for (int round = 0; round < 60; ++round) {
      ByteVector damaged = bytes.data();
      // The damage falls in the first 30 bytes, so a record must have that many. Odd rounds take
      // any byte, even ones a value up to 8, small enough to pass for another type or depth.
      damaged[random() % 30] = static_cast<uint8_t>(round % 2 ? random() : random() % 9);
      BitmapHolder holder;
      Load(holder, damaged, version, positional);
      if (!holder) continue;
      // Its width does not fit in 32 bits, so measuring it before clipping it to the bitmap would
      // overflow.
      const IntRect everything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
      holder->FillRect(everything, StockBlackColour);
      holder->InvertRect(everything);
      holder->GetPixel(holder->PixelBounds().BottomRight());
      holder->TestMaskAt(holder->PixelBounds().BottomRight());
      holder->IsEqual(*holder->Clone());
      holder->ToGdiBitmap();
      const std::unique_ptr<CDib> dib = holder->ToFrameBitmap()->ToDib();
      EXPECT_LT(dib ? dib->bits().size() : 0, 100000u) << name;
    }
  }
}

}  // namespace
}  // namespace vrt
