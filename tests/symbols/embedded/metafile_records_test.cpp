#include "symbols/embedded/metafile_records.h"

#include <gtest/gtest.h>

#include <random>

#include "support/canvas.h"
#include "support/metafile_writer.h"

namespace vrt {
namespace {

using namespace test;

// What is left of `records`, without the header and the closing record.
ByteVector Kept(const Bytes& records) {
  const ByteVector bits = KeepSoundRecords(MetafileOf(records).data());
  return {bits.begin() + 18, bits.end() - 6};
}

TEST(MetafileRecords, SoundOnesStayAsTheyAre) { EXPECT_EQ(Kept(SampleRecords()), SampleRecords().data()); }

TEST(MetafileRecords, HostileOnesGoAndTheNextStays) {
  const auto stretch = [](int32_t width, int32_t height, uint32_t compression) {
    return Meta(META_STRETCHDIB, Bytes().Fill(22).U32(40, width, height).U16(1, 32).U32(compression).Fill(20 + 16));
  };
  // Two rows of one pixel each, in both forms of the header, of which the record holds `held` bytes: a band of rows
  // set to the device needs only its own.
  const auto set_rows = [](uint16_t rows, bool core, size_t held = 8) {
    const Bytes dib = core ? Bytes().U32(12).U16(1, 2, 1, 24) : Bytes().U32(40, 1, -2).U16(1, 24).Fill(24);
    return Meta(META_SETDIBTODEV, Bytes().U16(DIB_RGB_COLORS, rows).Fill(14).Append(dib).Fill(held));
  };
  const std::pair<const char*, Bytes> cases[] = {
      {"escape", Meta(META_ESCAPE, Bytes().U16(PASSTHROUGH, 2, 0))},
      {"unknown", Meta(0x0177, Bytes().U16(0))},
      {"short rectangle", Meta(META_RECTANGLE, Bytes().U16(1, 2, 3))},
      {"missing point", Meta(META_POLYGON, Bytes().U16(2, 0, 0, 0))},
      {"negative count", Meta(META_POLYLINE, Bytes().I16(-1, 0, 0))},
      {"missing polygon", Meta(META_POLYPOLYGON, Bytes().U16(2, 1, 1, 0, 0))},
      {"missing text", Meta(META_TEXTOUT, Bytes().U16(500, 0, 0, 0))},
      {"missing advance", Meta(META_EXTTEXTOUT, Bytes().U16(0, 0, 2, 0).Raw("ab").U16(1))},
      {"missing colours", Meta(META_SETPALENTRIES, Bytes().U16(0, 200, 0, 0))},
      {"missing row", stretch(2, 3, BI_RGB)},
      {"size that wraps", stretch(0x40000000, INT32_MIN, BI_RGB)},
      {"foreign encoding", stretch(1, 1, BI_PNG)},
      {"more rows set than there are", set_rows(3, false)},
      {"band without its last row", set_rows(2, false, 4)},
      {"index past any table", Meta(META_SELECTOBJECT, Bytes().U16(0xFFFF))},
      {"restore of the host's state", Meta(META_RESTOREDC, Bytes().I16(-1))},
  };
  const Bytes next = Meta(META_LINETO, Bytes().I16(5, 5));
  for (const auto& [what, record] : cases) EXPECT_EQ(Kept(Bytes(record).Append(next)), next.data()) << what;
  EXPECT_EQ(Kept(stretch(2, 2, BI_RGB)), stretch(2, 2, BI_RGB).data());
  for (const bool core : {false, true}) {
    EXPECT_EQ(Kept(set_rows(2, core)), set_rows(2, core).data()) << core;
    EXPECT_EQ(Kept(set_rows(1, core, 4)), set_rows(1, core, 4).data()) << core;
  }
  for (const uint32_t size : {0u, 2u, 1000u, UINT32_MAX}) {
    EXPECT_EQ(Kept(Bytes(next).U32(size).U16(META_SAVEDC).Append(next)), next.data()) << size;
  }
}

// A DIB of 16 rows whose header claims `height`, in every record that holds one: kept only where it holds every row
// that it claims. `encoded` makes it 4,096 pixels of a run-length encoding as wide, which may be 1,024 times smaller.
TEST(MetafileRecords, DibRecordsHoldEveryRowThatTheyClaim) {
  constexpr int32_t kRows = 16;
  const auto dib = [](int32_t height, bool encoded) {
    const int32_t width = encoded ? 4096 : 1;
    const Bytes header = Bytes().U32(40, width, height).U16(1, encoded ? 8 : 24).U32(encoded ? BI_RLE8 : BI_RGB);
    const size_t pixels = encoded ? width * kRows / 1024 : 4 * kRows;
    return Bytes(header).U32(pixels).Fill(16).Fill(encoded ? 256 * 4 : 0).Fill(pixels);
  };
  const std::pair<uint16_t, Bytes> records[] = {
      {META_DIBBITBLT, Bytes().U32(SRCCOPY).Fill(12)},
      {META_DIBSTRETCHBLT, Bytes().U32(SRCCOPY).Fill(16)},
      {META_STRETCHDIB, Bytes().U32(SRCCOPY).U16(DIB_RGB_COLORS).Fill(16)},
      {META_SETDIBTODEV, Bytes().U16(DIB_RGB_COLORS, kRows).Fill(14)},
      {META_DIBCREATEPATTERNBRUSH, Bytes().U16(BS_DIBPATTERN, DIB_RGB_COLORS)},
  };
  const Bytes stand_in = Meta(META_CREATEBRUSHINDIRECT, Bytes().U16(BS_NULL, 0, 0, 0));
  // Past the low word, past the high word, and negative.
  const int32_t claims[] = {0x10000 + kRows, 0x7FFF0000 + kRows, -0x10000 - kRows, INT32_MIN + kRows, INT32_MIN};
  for (const auto& [function, parameters] : records) {
    for (const bool encoded : {false, true}) {
      for (const int32_t height : {kRows, -kRows}) {
        const Bytes record = Meta(function, Bytes(parameters).Append(dib(height, encoded)));
        EXPECT_EQ(Kept(record), record.data()) << function << " " << encoded << " " << height;
      }
      for (const int32_t height : claims) {
        const Bytes record = Meta(function, Bytes(parameters).Append(dib(height, encoded)));
        // Rows set to the device are read as a band of their own, which the DIB's height only places.
        const bool band_of_tall = function == META_SETDIBTODEV && height != INT32_MIN;
        const Bytes left = band_of_tall ? record : function == META_DIBCREATEPATTERNBRUSH ? stand_in : Bytes();
        EXPECT_EQ(Kept(record), left.data()) << function << " " << encoded << " " << height;
      }
    }
  }
}

TEST(MetafileRecords, ObjectsKeepTheirPlacesAndRestoresTheirTargets) {
  const Bytes damaged = Meta(META_DIBCREATEPATTERNBRUSH, Bytes().Fill(8));
  EXPECT_EQ(Kept(damaged), Meta(META_CREATEBRUSHINDIRECT, Bytes().U16(BS_NULL, 0, 0, 0)).data());

  const ByteVector bits = KeepSoundRecords(MetafileOf(Meta(META_DELETEOBJECT, Bytes().U16(99)), 0).data());
  EXPECT_EQ(bits.at(10), 100);  // the size of the object table

  const Bytes saves = Meta(META_SAVEDC).Append(Meta(META_SAVEDC));
  const Bytes to_first = Meta(META_RESTOREDC, Bytes().I16(1));
  EXPECT_EQ(Kept(Bytes(saves).Append(to_first).Append(to_first)),
            Bytes(saves).Append(Meta(META_RESTOREDC, Bytes().I16(-2))).data());
}

TEST(MetafileRecords, WhatIsLeftOfADamagedPicturePlaysAndIsSound) {
  std::mt19937 random(7);
  const Canvas canvas(32, 32);
  for (int round = 0; round < 300; ++round) {
    ByteVector bits = MetafileOf(SampleRecords()).data();
    for (int i = 0; i < 4; ++i) bits[18 + random() % (bits.size() - 18)] = static_cast<uint8_t>(random());
    const ByteVector sound = KeepSoundRecords(bits);
    ASSERT_EQ(KeepSoundRecords(sound), sound) << round;
    Play(canvas.dc(), sound);
  }
}

}  // namespace
}  // namespace vrt
