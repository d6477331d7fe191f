/*
 * Checks the chunked file format from the outside in: header, chunk tree, blocks within a data
 * chunk, and writing. Most inputs go through ForBothSources, which opens the same bytes from
 * global memory and from a file, so that both must behave alike. An opened stream stands at depth
 * 1 and has to ascend before it can enter the next chunk. Walk and ReadAll then turn whatever the
 * stream yields into text or bytes to compare.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "support/temp_file.h"

namespace vrt::test {
namespace {

constexpr BlockKind kBlockKinds[] = {BlockKind::Stored, BlockKind::RunLength, BlockKind::Lzw11, BlockKind::Lzw12};

// Runs `check` on `bytes` opened from memory and from a file.
void ForBothSources(const ByteVector& bytes, const std::function<void(CRiffStream&, bool opened)>& check) {
  const UniqueGlobal block = GlobalCopyOf(bytes);
  const TempFile file(bytes, ".a+b");
  for (const bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "file" : "memory");
    CRiffStream stream;
    check(stream, from_file ? stream.OpenRiffStreamForRead(file.path()) : stream.OpenRiffStreamForRead(block.get()));
  }
}

bool EnterNext(CRiffStream& stream) {
  RiffChunk chunk;
  return stream.AscendChunk() && stream.DescendChunk(chunk) == ChunkDescent::Entered;
}

// Reads every chunk below the current one, and answers their ids and contents as text.
std::string Walk(CRiffStream& stream) {
  std::string text;
  // The chunk is cleared after each round because DescendChunk takes a filled one as a search for
  // that id; an empty one accepts whatever comes next.
  for (RiffChunk chunk; stream.DescendChunk(chunk) == ChunkDescent::Entered; chunk = {}) {
    const ByteVector id = Bytes().U32(chunk.id).data();
    const ByteVector data = chunk.is_list ? Bytes().Raw(Walk(stream)).data() : ReadAll(stream);
    text.append(id.begin(), id.end()).append("(").append(data.begin(), data.end()).append(")");
    stream.AscendChunk();
    // Gives up a level whose text keeps growing, so that a chunk size leading backwards ends in a
    // failed test and not in a hang.
    if (text.size() > 1'000'000) return "endless";
  }
  // A descent that finds nothing still adds a level, so it needs an ascent like a successful one.
  stream.AscendChunk();
  return text;
}

// The top 4 bits of the block header are the kind and the lower 28 the stored size: kind 2 with 7
// bytes gives 0x20000007.
Bytes Block(uint32_t kind, const Bytes& stored) { return Bytes().U32(kind << 28 | stored.size()).Append(stored); }

TEST(RiffStream, EveryBlockKindGivesThePayloadBack) {
  // Noise fills the code tables; a whole block of one byte builds the longest strings.
  Bytes payload = Bytes().Fill(8192, 7);
  for (std::mt19937 random; payload.size() < 16384;) payload.U8(random() % 90);
  payload.Append(MixedPayload(20'001));
  for (const BlockKind kind : kBlockKinds) {
    for (const size_t block_size : {5, 8192}) {
      ForBothSources(RiffForm(DataChunk("drst", payload, kind, block_size)), [&](CRiffStream& stream, bool opened) {
        ASSERT_TRUE(opened && EnterNext(stream));
        EXPECT_EQ(ReadInPieces(stream, payload.size()), payload.data()) << ToNumber(kind) << " " << block_size;
        EXPECT_EQ(stream.Tell(), payload.size());
        // Running into the end makes the call fail but is no error, so the status below is still
        // Ok.
        EXPECT_FALSE(stream.Skip(1));
        EXPECT_TRUE(stream.CloseRiffStream());
        EXPECT_EQ(stream.status(), StreamStatus::Ok);
      });
    }
  }
}

TEST(RiffStream, BlocksWorkedOutByHand) {
  using enum StreamStatus;
  Bytes long_runs;
  // 65 runs of 255 make 16575 bytes, more than the 16385 that are already too many for a stored
  // block.
  for (int i = 0; i < 65; ++i) long_runs.U8(0xFE, 255, 1);
  // Runs are marker, count, byte, so FE 3 42 gives BBB and a count of 0 gives nothing. The 12-bit
  // codes 041 042 100 102 FFF give A, B, AB, ABA and the end: 100 is the first string defined, and
  // 102 is used just as it is being defined, so it is the previous string plus its own first byte.
  // In "code not yet defined", 101 comes where only 100 could be next. A cut stored block yields
  // the bytes there are, while a cut encoded one yields nothing.
  const struct {
    const char* name;
    Bytes blocks;
    std::string_view text;
    StreamStatus status;
  } cases[] = {
      {"runs", Block(2, {0x41, 0xFE, 3, 0x42, 0xFE, 0, 0x43}), "ABBB", Ok},
      {"an empty block first", Block(2, {}).Append(Block(1, {0x41})), "A", Ok},
      {"codes 41 42 100 102 end", Block(0, {0x04, 0x10, 0x42, 0x10, 0x01, 0x02, 0xFF, 0xF0}), "ABABABA", Ok},
      {"11-bit codes 41 end", Block(3, {0x08, 0x3F, 0xFC}), "A", Ok},
      {"cut stored block", Bytes().U32(0x10000009).Raw("AB"), "AB", Ok},
      {"cut encoded block", Bytes().U32(0x20000009).Raw("AB"), "", Ok},
      {"unknown kind", Block(1, {0x41}).Append(Block(5, {1})).Append(Block(1, {0x42})), "A", UnknownBlockKind},
      {"cut run", Block(2, {0x41, 0xFE, 3}), "", ReadFailed},
      {"runs beyond the buffer", Block(2, long_runs), "", ReadFailed},
      {"stored beyond the buffer", Block(1, Bytes().Fill(16385)), "", ReadFailed},
      {"encoded beyond the buffer", Bytes().U32(0x0FFFFFFF), "", ReadFailed},
      {"no end code", Block(0, {0x04, 0x10, 0x42}), "", ReadFailed},
      {"first code no byte", Block(0, {0x10, 0x0F, 0xFF}), "", ReadFailed},
      {"code not yet defined", Block(0, {0x04, 0x11, 0x01, 0xFF, 0xF0}), "", ReadFailed},
      {"string too long", Blocks(Bytes().Fill(9000), BlockKind::Lzw12, 9000), "", ReadFailed},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ForBothSources(RiffForm(Chunk("drst", test.blocks)), [&](CRiffStream& stream, bool opened) {
      ASSERT_TRUE(opened && EnterNext(stream));
      EXPECT_EQ(ReadAll(stream), Bytes().Raw(test.text).data());
      EXPECT_FALSE(stream.Skip(1));
      EXPECT_EQ(stream.status(), test.status);
    });
  }
}

TEST(RiffStream, ViewsSpanBlocks) {
  const Bytes payload = MixedPayload(20'000);
  for (const size_t block_size : {3, 8192}) {
    TaggedStream stream(payload, 0x500, BlockKind::Lzw11, block_size);
    EXPECT_FALSE(stream.PeekBytes(CRecordStream::kMaxViewSize + 1));
    size_t at = 0;
    // With blocks of 8192 the view of 12 bytes covers 8187 to 8198 and so crosses the first
    // boundary, and the view of 8192 crosses the second. The counts add up to 19991, leaving 9
    // bytes.
    for (const size_t count : {8187, 12, 0, 8192, 3600}) {
      const auto view = stream.TakeBytes(count);
      ASSERT_TRUE(view);
      EXPECT_TRUE(std::ranges::equal(*view, std::span(payload.data()).subspan(at, count))) << at;
      at += count;
    }
    uint32_t peeked[2] = {}, read[2] = {};
    // Asking for 10 of the 9 remaining bytes fails without consuming any, so the 8 bytes below can
    // still be peeked and read.
    EXPECT_FALSE(stream.TakeBytes(10));
    ASSERT_TRUE(stream.Peek(peeked[0], peeked[1]) && stream.Read(read));
    EXPECT_TRUE(std::ranges::equal(peeked, read));
  }
}

TEST(RiffStream, ChecksTheHeader) {
  using enum StreamStatus;
  const auto form = [](std::string_view type, const Bytes& chunks) {
    return Chunk("RIFF", Bytes().Raw(type).Append(chunks)).data();
  };
  const Bytes header = Chunk("itpd", Bytes().U32(0x100));
  // A newer minor version opens with a warning, a newer major one is refused. Other chunks may
  // precede the header, but a header of only 2 bytes refuses the file even if a good one follows.
  // Whatever is not a file of this format fails to open with the status left at Ok.
  const struct {
    ByteVector file;
    std::optional<StreamVersion> version;
    StreamStatus status;
  } cases[] = {
      {RiffForm({}, 0x501), 0x501, UnexpectedMinorVersion},
      {RiffForm({}, 0x600), {}, NewerMajorVersion},
      {form("VRT ", Chunk("junk", {1}).Append(header)), 0x100, Ok},
      {form("VRT ", Chunk("itpd", {0, 5}).Append(header)), {}, Ok},
      {form("WAVE", header), {}, Ok},
      {Bytes().Raw("junk").U32(-8).Fill(20).data(), {}, Ok},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    ForBothSources(test.file, [&](CRiffStream& stream, bool opened) {
      EXPECT_EQ(opened ? std::optional(stream.version()) : std::nullopt, test.version);
      EXPECT_EQ(stream.depth(), opened ? 1 : -1);
      EXPECT_EQ(stream.status(), test.status);
    });
  }
  CRiffStream stream;
  EXPECT_FALSE(stream.OpenRiffStreamForRead("no such file"));
  EXPECT_EQ(stream.status(), ReadFailed);
}

Bytes Tree(BlockKind kind) {
  // "odd" makes a stored chunk of 7 bytes, 4 of them block header, so the walk has to step over a
  // padding byte. The empty chunk and the empty list must appear too.
  const auto data = [&](std::string_view id, std::string_view text) { return DataChunk(id, Bytes().Raw(text), kind); };
  return data("prop", "odd")
      .Append(List("dipl", data("palt", "aaaaaa")))
      .Append(List("dids", data("drst", "even").Append(data("drad", ""))))
      .Append(List("ditb", {}));
}

TEST(RiffStream, WalksAndSearchesTheChunkTree) {
  ForBothSources(RiffForm(Tree(BlockKind::Stored)), [](CRiffStream& stream, bool opened) {
    ASSERT_TRUE(opened && stream.AscendChunk(CRiffStream::kFormDepth));
    EXPECT_EQ(Walk(stream), "prop(odd)dipl(palt(aaaaaa))dids(drst(even)drad())ditb()");
    EXPECT_EQ(stream.status(), StreamStatus::Ok);
  });
  const ByteVector file = RiffForm(Tree(BlockKind::Stored));
  ForBothSources(file, [&](CRiffStream& stream, bool opened) {
    RiffChunk list{RiffChunkId::Drawing, true}, data, missing{RiffChunkId::Ditb, true};
    ASSERT_TRUE(opened && stream.AscendChunk() && stream.DescendChunk(list) == ChunkDescent::Entered);
    const RiffChunkInfo info = stream.GetChunkInfo().value();
    ByteVector stored;
    // The size reaches beyond the data, so the read must fail. Neither this call nor the next
    // moves the stream: the descent after them still finds the list's first chunk.
    EXPECT_EQ(stream.ReadStoredBytes({info.data_offset, 0xFFFFFFFF}, stored), StoredRead::Failed);
    EXPECT_EQ(stream.ReadStoredBytes(info, stored), StoredRead::Done);
    // Stored bytes come undecoded, with the list type, chunk headers and block header: size 8 is
    // the 4 bytes of 0x10000004 plus the 4 of "even".
    EXPECT_EQ(stored, Bytes().Raw("dids").Raw("drst").U32(8, 0x10000004).Raw("even").Raw("drad").U32(0).data());

    ASSERT_EQ(stream.DescendChunk(data), ChunkDescent::Entered);
    EXPECT_EQ(ReadAll(stream), Bytes().Raw("even").data());
    stream.AscendChunk();
    EXPECT_EQ(stream.DescendChunk(missing), ChunkDescent::NotFound) << "it lies outside the current list";
    // The failed descent counts as a level although there is no chunk to describe.
    EXPECT_EQ(stream.depth(), 2);
    EXPECT_FALSE(stream.GetChunkInfo());
    stream.AscendChunk(-2);
    EXPECT_EQ(Walk(stream), "ditb()");
  });
}

TEST(RiffStream, ChunkSizesCannotLeadBackwards) {
  // A chunk header takes 8 bytes, and 8 + 0xFFFFFFF8 is 0 in 32 bits, which would lead back to the
  // same chunk. 0xFFFFFFFF wraps once it is padded to an even size, and the other two lie on
  // either side of the signed limit.
  for (const uint32_t size : {0xFFFFFFF8u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
    ForBothSources(RiffForm(Bytes().Raw("loop").U32(size).Append(Block(1, {'x', 'y'}))), [](CRiffStream& stream, bool) {
      stream.AscendChunk();
      EXPECT_EQ(Walk(stream), "loop(xy)");
    });
  }
}

TEST(RiffStream, SurvivesAnyDamagedByte) {
  for (const BlockKind kind : kBlockKinds) {
    ForEachDamage(RiffForm(Tree(kind)), [](const ByteVector& file) {
      const UniqueGlobal block = GlobalCopyOf(file);
      CRiffStream stream;
      if (!stream.OpenRiffStreamForRead(block.get())) return;
      stream.AscendChunk();
      // Damaged content may read as anything; what counts is that the walk comes to an end.
      EXPECT_NE(Walk(stream), "endless");
    });
  }
}

TEST(RiffStream, ReportsBlocksAndAsksToCancelEvery1024Reads) {
  HookLog log;
  // The first read asks, and the next query comes with read 1025, which is refused. By then two
  // blocks are loaded, each reported as 4 bytes of header and 12 of data, since 1000 equal bytes
  // take four runs of 3 bytes.
  log.cancel_at_query = 2;
  TaggedStream stream(Bytes().Fill(3000), 0x500, BlockKind::RunLength, 1000);
  EXPECT_EQ(ReadAll(stream).size(), 1024u);
  EXPECT_EQ(log.progress, (std::vector<uint32_t>{4, 12, 4, 12}));
  EXPECT_FALSE(stream.ReadBytes({}));
  // Once cancelled, the stream fails without asking again.
  EXPECT_EQ(log.queries, 2);

  // The count has to restart, because HookLog cancels only when it equals cancel_at_query exactly.
  log.queries = 0;
  log.cancel_at_query = 1;
  TaggedStream at_once(Bytes().U8(7), 0x500);
  EXPECT_FALSE(at_once.ReadBytes({}));
  EXPECT_EQ(at_once.TakeBytes(1).value()[0], 7) << "the data are left untouched";
}

TEST(RiffStream, WritesAFormOfEmptyChunks) {
  // Leaves both chunks open, so CloseRiffStream has to complete them before the output can match.
  // Writing a word into the chunk is expected to fail.
  const auto write = [](CRiffStream& stream) {
    RiffChunk list{RiffChunkId::Drawing, true}, data{RiffChunkId::DrawingData};
    return stream.DescendChunk(list) == ChunkDescent::Entered && stream.DescendChunk(data) == ChunkDescent::Entered &&
           !stream.WriteWord(1);
  };
  const ByteVector expected = RiffForm(List("dids", Chunk("drst", {})), 0x300);
  const TempFile file;
  CRiffStream stream(0x300);
  ASSERT_TRUE(stream.OpenRiffStreamForWrite(file.path()) && write(stream) && stream.CloseRiffStream());
  EXPECT_EQ(file.Contents(), expected);

  UniqueGlobal block;
  ASSERT_TRUE(stream.OpenRiffStreamForWrite(std::nullopt) && write(stream) && stream.CloseRiffStream(true, &block));
  ASSERT_TRUE(block);
  // Only the first part is compared, since a global block can be larger than the size asked for.
  EXPECT_TRUE(std::ranges::equal(ScopedGlobalLock(block.get()).bytes().first(expected.size()), expected));
  EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 0u);
}

}  // namespace
}  // namespace vrt::test
