/*
 * Feeds hand-built byte sequences to the geometry readers and compares what they return, what they
 * leave in the output and how many bytes the size functions report. One stream often holds several
 * values in a row, so a reader that takes a byte too many or too few spoils the reads after it.
 * Output objects are reused between calls to show what a read replaces, keeps or clears, on
 * failure too.
 */
#include "geometry/geometry_io.h"

#include <gtest/gtest.h>

#include "support/geometry_printers.h"
#include "support/test_streams.h"

namespace vrt {
namespace {

using test::Bytes;
using test::PositionalStream;
using test::TaggedStream;

// The points run (0, 0), (1, -1), (2, -2), so a read that is shifted by one or swaps x and y shows
// up in the values.
Bytes CountingPoints(int count) {
  Bytes points;
  for (int i = 0; i < count; ++i) points.I32(i, -i);
  return points;
}

TEST(GeometryReaders, MatrixHoldsOnlyTheFlaggedElements) {
  // Of 0xE6 the bits 0x02, 0x04 and 0x20 announce m12, m21 and dy. The two top bits announce
  // nothing and are gone from the 0x26 computed back. The size is the flag byte and three doubles,
  // 1 + 3 * 8 = 25.
  TaggedStream stream(Bytes().U8(0xE6).F64(2, 3, 4).U8(0x38).F64(5).U8(0).U8(0x03).F64(7));
  Transform matrix(9, 9, 9, 9, 9, 9);
  EXPECT_TRUE(ReadTransform(stream, matrix));
  EXPECT_EQ(matrix, Transform(1, 2, 3, 1, 0, 4));
  EXPECT_EQ(GetTransformFlags(matrix).bits(), 0x26);
  EXPECT_EQ(GetTransformStreamSize(matrix), 25u);
  EXPECT_EQ(GetLinearTransformStreamSize(matrix), 17u);

  EXPECT_TRUE(ReadLinearTransform(stream, matrix));
  // Bits 0x10 and 0x20 of 0x38 belong to the translation, so the linear reader takes one double,
  // m22, and keeps the old dy of 4.
  EXPECT_EQ(matrix, Transform(1, 0, 0, 5, 0, 4));
  EXPECT_TRUE(ReadMaskedMatrix(stream, matrix));
  EXPECT_EQ(matrix, Transform());
  EXPECT_FALSE(ReadTransform(stream, matrix));
  EXPECT_EQ(matrix, Transform::Scaling(7, 1));
}

TEST(GeometryReaders, PolylineListKeepsWhatWasReadWhole) {
  const Bytes stored = Bytes().U16(3).U16(1).I32(5, -6).U16(0).U16(2).Append(CountingPoints(2));
  PolylineList list(9);
  TaggedStream whole(stored);
  EXPECT_TRUE(ReadPolylineList(whole, list));
  EXPECT_EQ(list, (PolylineList{{{5, -6}}, {}, {{0, 0}, {1, -1}}}));
  EXPECT_EQ(GetPolylineListStreamSize(list), stored.size());

  // Two bytes less cut the last y in half. The third polyline loses its whole first point as well,
  // but its empty place in the list stays.
  TaggedStream cut(stored.First(stored.size() - 2));
  EXPECT_FALSE(ReadPolylineList(cut, list));
  EXPECT_EQ(list, (PolylineList{{{5, -6}}, {}, {}}));
}

TEST(GeometryReaders, PositionalCountIsNotTrusted) {
  // The second count promises far more points than the single one that follows. The read fails and
  // also drops the 300 points of the first read.
  PositionalStream stream(Bytes().Number(300).Append(CountingPoints(300)).Number(0x3FFFFFFF).I32(1, 2));
  PointBuffer points;
  EXPECT_TRUE(ReadPointBufferPositional(stream, points));
  EXPECT_EQ(points.back(), (IntPoint{299, -299}));
  EXPECT_FALSE(ReadPointBufferPositional(stream, points));
  EXPECT_TRUE(points.empty());
}

TEST(GeometryReaders, WarpsReadAlikeInBothForms) {
  const Bytes area = Bytes().I32(600, 400, -10, 20);
  // Two by one cubic patches take 3 * 2 + 1 = 7 columns and 3 * 1 + 1 = 4 rows, hence 28 points.
  // The second record has no patches across, so no points follow its area.
  const Bytes tagged =
      Bytes().U16(2).U16(2, 1, 7, 99).Append(area).Append(CountingPoints(28)).U16(0, 5, 0, 0).Append(area);
  TaggedStream tagged_stream(tagged);
  WarpArray warps;
  ASSERT_TRUE(ReadWarpArray(tagged_stream, warps));
  ASSERT_EQ(warps.size(), 2u);
  EXPECT_EQ(warps[0].mode, WarpMode::Cubic);
  EXPECT_EQ(warps[0].Columns(), 7u);
  EXPECT_EQ(warps[0].size, (IntSize{600, 400}));
  EXPECT_EQ(warps[0].origin, (IntPoint{-10, 20}));
  EXPECT_EQ(GetWarpArrayStreamSize(warps), tagged.size());

  for (const uint16_t version : {0x400, 0x500}) {
    const Bytes body = Bytes().U8(0x81).U32(99).Number(2).Number(1).Append(area).Append(CountingPoints(28));
    PositionalStream stream(Bytes().Number(1).Record(version, 1, body), version);
    WarpArray positional;
    ASSERT_TRUE(ReadWarpArrayPositional(stream, positional));
    EXPECT_TRUE(WarpRecordsEqual(positional.at(0), warps[0]));
    EXPECT_TRUE(stream.AtEnd());
  }
}

TEST(GeometryReaders, BrokenWarpWarpsNothing) {
  // Cut short, and with 65536 * 65536 points, which is 0 in 32 bits.
  for (const int patches : {1, 65535}) {
    // One patch each way needs 2 * 2 = 4 points and three are stored. The failed record stays in
    // the array, but without a grid.
    TaggedStream stream(Bytes().U16(1).U16(patches, patches, 0, 0).I32(9, 9, 0, 0).Append(CountingPoints(3)));
    WarpArray warps;
    EXPECT_FALSE(ReadWarpArray(stream, warps));
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_TRUE(IsWarpArrayEmpty(warps));
    EXPECT_EQ(warps[0].Columns(), 0u);
  }

  // 24 bytes are the fixed part of a record, four 16-bit and four 32-bit numbers, so the stream
  // has room for each announced record and the count alone is too high.
  TaggedStream too_long(Bytes().U16(kMaxStoredWarps + 1).Fill(24 * (kMaxStoredWarps + 1)));
  WarpArray warps;
  EXPECT_FALSE(ReadWarpArray(too_long, warps));
}

}  // namespace
}  // namespace vrt
