/*
 * Checks what the stream classes have in common: status, hooks, typed reads and the skipping of
 * tagged records. Each test builds its input with Bytes, wraps it in a positional or tagged stream
 * and compares what comes out. Where a record's extent matters, a sentinel word follows it, and
 * reading that word next proves that neither too little nor too much was consumed. Hooks have to
 * be registered before the stream is made, or it will not call them.
 */
#include <gtest/gtest.h>

#include <optional>

#include "fixtures.h"

namespace vrt::test {
namespace {

constexpr uint32_t kSentinel = 0x0BADF00D;

bool NextIsSentinel(CRecordStream& stream) {
  uint32_t word = 0;
  return stream.Read(word) && word == kSentinel;
}

TEST(StreamStatus, KeepsTheFirstOfTheHighestSeverity) {
  using enum StreamStatus;
  HookLog log;
  PositionalStream stream({});
  stream.SetStreamStatus(DataSkipped);
  EXPECT_FALSE(stream.HasError());
  // SymbolDropped ranks no higher than the DataSkipped already set, and OutOfMemory no higher than
  // ReadFailed, so neither replaces the status nor reaches the hook. The last DataSkipped cannot
  // lower a fatal status.
  for (const StreamStatus status : {SymbolDropped, ReadFailed, OutOfMemory, NewerMajorVersion, DataSkipped}) {
    stream.SetStreamStatus(status);
  }
  EXPECT_EQ(log.statuses, (std::vector{DataSkipped, ReadFailed, NewerMajorVersion}));
  EXPECT_EQ(stream.GetStreamSeverity(), StreamSeverity::Fatal);
}

TEST(StreamHooks, AreThoseRegisteredWhenTheStreamWasMade) {
  // Static, because the handler is a lambda without captures and could not name a local variable
  // otherwise.
  static uint32_t bytes_reported = 0;
  const Bytes bytes = Bytes().Fill(3000, 1);
  std::optional<PositionalStream> before;
  {
    const ScopedHandler<void(uint32_t)> progress(LoadProgressHookId, [](uint32_t count) { bytes_reported += count; });
    before.emplace(bytes);
  }
  PositionalStream after(bytes);
  EXPECT_TRUE(before->Skip(3000) && after.Skip(3000));
  EXPECT_EQ(bytes_reported, 16 + 3000u) << "the whole file of the stream made while the hook was there";
}

TEST(TypedReads, TakeEachFieldAtItsStoredWidth) {
  enum class Style : uint16_t { Bold = 0x100 };
  // The same two bytes give -2 as int16_t and 65534 as uint16_t. Any nonzero byte makes the flag
  // true, the 9 is consumed unseen, and Style keeps bit 0x001 although no enumerator names it. One
  // byte is left over, too few for the last read, which must leave its target at 77.
  PositionalStream stream(Bytes().I16(-2, -2).U8(2).U32(9).U16(0x101).F64(1.5).Number(300).I32(-7, 8).U8(1));
  int32_t is_signed = 0, is_unsigned = 0, number = 0, cut_short = 77;
  bool flag = false;
  Flags<Style> style;
  double real = 0;
  int32_t pair[2] = {};
  ASSERT_TRUE(stream.Read(As<int16_t>(is_signed), As<uint16_t>(is_unsigned), As<uint8_t>(flag), Unused<uint32_t>(),
                          style, real, AsNumber(number), pair));
  EXPECT_EQ(std::tuple(is_signed, is_unsigned, flag, style.bits(), real, number, pair[0], pair[1]),
            std::tuple(-2, 65534, true, 0x101, 1.5, 300, -7, 8));
  EXPECT_FALSE(stream.Read(cut_short));
  EXPECT_EQ(cut_short, 77);
}

TEST(TypedReads, ArraysAndTextsGrowOnlyAsBytesArrive) {
  const Bytes boast = Bytes().Number(0x3FFFFFFF).Fill(100, 1);
  std::vector<double> reals;
  EXPECT_FALSE(PositionalStream(boast).ReadCountedArray(reals));
  // The 100 bytes that follow the count hold 12 whole doubles, 96 bytes; those stay in the vector
  // although the read fails.
  EXPECT_EQ(reals.size(), 12u);
  EXPECT_LT(reals.capacity(), 10'000u);

  ByteVector bytes;
  std::string text = "kept";
  EXPECT_FALSE(PositionalStream(boast).ReadArray(UINT64_MAX, bytes));
  EXPECT_FALSE(PositionalStream(boast).ReadText(UINT64_MAX, text));
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(text, "kept");

  const Bytes large = MixedPayload(150'000);
  PositionalStream stream(Bytes().CountedText({"ab\0cd", 5}).Number(150'000).Append(large));
  EXPECT_TRUE(stream.ReadCountedText(text) && stream.ReadCountedArray(bytes) && stream.AtEnd());
  // The text ends at its null character, but all 5 counted bytes are consumed, or the array behind
  // it would be misread.
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(bytes, large.data());
}

TEST(TaggedRecords, ALeafIsConsumedWholeWhateverItsLength) {
  for (const auto& [length, expected] : {std::pair{0, 0}, {3, 0}, {4, 0x01010101}, {30, 0x01010101}}) {
    // Blocks of 3 bytes make every 4-byte field cross a block boundary. A leaf of 3 bytes is too
    // short for the value, which stays 0, and of 30 bytes the first four are taken and the rest
    // skipped.
    TaggedStream stream(Bytes().U32(length).Fill(length, 1).U32(kSentinel), 0x500, BlockKind::Stored, 3);
    int32_t value = 0;
    EXPECT_TRUE(stream.ReadLeaf(4, value) && NextIsSentinel(stream)) << length;
    EXPECT_EQ(value, expected) << length;
  }
  EXPECT_FALSE(TaggedStream(Bytes().U32(0xFFFFFFFF, 1, 2)).ReadLeaf(4, Unused<uint32_t>()));
}

TEST(TaggedRecords, SkipRecordEndsRightBehindTheRecord) {
  const Bytes leaf = Bytes().Leaf(0x30, Bytes().U32(0x80000031, 0x80000030));
  // The leaf's content looks like tags, so it has to be passed by its length. Among the stray end
  // tags, the first 0x80000031 arrives while 0x80000040 is still open and must not close the outer
  // group; only the last one does. The tag 0x800000B7 closes both dimension bodies. Nested in
  // another group, 0x800000C2 is followed by a class code to step over, but in the last case none
  // follows the tag.
  const std::pair<const char*, Bytes> cases[] = {
      {"leaf", leaf},
      {"lone end tag", Bytes().U32(0x80000031)},
      {"the same group within itself", Bytes().Group(0x80000030, Bytes().Group(0x80000030, leaf).Append(leaf))},
      {"stray end tags", Bytes().U32(0x80000030, 0x80000040, 0x80000031, 0x80000051, 0x80000041, 0x80000031)},
      {"object id", Bytes().Object(0xC0000050, -2, leaf)},
      {"handler code", Bytes().Group(0x88000100, Bytes().U32(0x1B0001).Append(leaf))},
      {"dimension bodies", Bytes().U32(0x800000B8, 0x800000BA, 0x800000B7, 0x800000B7)},
      {"nested fill class", Bytes().Group(0x800000C0, Bytes().Group(0x800000C2, Bytes().U32(0x170008).Append(leaf)))},
      {"nested text style", Bytes().Object(0xC0000080, 0, Bytes().Group(0x8000008A, Bytes().U32(1).Append(leaf)))},
      {"fill class whose code was read", Bytes().Group(0x800000C2, leaf)},
  };
  for (const auto& [name, record] : cases) {
    TaggedStream stream(Bytes(record).U32(kSentinel));
    RecordTag tag = 0;
    EXPECT_TRUE(stream.ReadRecordTag(tag) && stream.SkipRecord(tag) && NextIsSentinel(stream)) << name;
    EXPECT_EQ(stream.status(), StreamStatus::DataSkipped) << name;
  }
}

TEST(TaggedRecords, SkipRecordStepsOverAnObjectsOwnChunk) {
  // Behind 0x20000052 the object goes on in a later chunk: the skip has to pass "drbb", enter
  // "drad" and stop after the end tag 0xC0000051. Without such a chunk the skip still succeeds and
  // leaves the stream at its end.
  const Bytes before = Bytes().U32(0, 0x20000052);
  const Bytes later = Chunk("drbb", Bytes().Raw("odd")).Append(DataChunk("drad", Bytes().U32(0xC0000051, kSentinel)));
  TaggedStream whole(before, 0x500, BlockKind::Stored, 8192, later);
  EXPECT_TRUE(whole.SkipRecord(kTagSymbolObject) && NextIsSentinel(whole));

  TaggedStream cut(before);
  EXPECT_TRUE(cut.SkipRecord(kTagSymbolObject));
  EXPECT_TRUE(cut.AtEnd());
  EXPECT_EQ(cut.depth(), 1);
}

}  // namespace
}  // namespace vrt::test
