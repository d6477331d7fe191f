/*
 * Checks the reader for compressed streams, from opening a file through records and numbers down
 * to damaged input and cancelling. Bytes come from memory, a plain file or a stream inside a
 * compound file, pass through one of three encodings and are read as a flat sequence or as nested
 * records. Helpers build sound files, and the tests compare what is read with the payload or spoil
 * chosen bytes. The stream's status tells a regular end from a failure, so many tests check it
 * after the last read.
 */
#include <gtest/gtest.h>

#include "fixtures.h"
#include "streams/byte_source.h"
#include "support/temp_file.h"

namespace vrt::test {
namespace {

using Outcome = CompressedOpenResult::Outcome;

constexpr Encoding kEncodings[] = {Encoding::Stored, Encoding::RunLength, Encoding::Zlib};
constexpr uint16_t kVersions[] = {0x300, 0x400, 0x500, 0x510};

struct InMemory {
  explicit InMemory(const Bytes& file)
      : block(GlobalCopyOf(file.data())), opened(stream.OpenCompressedStream(OpenMemorySource(block.get()))) {}

  // The order of members matters: opened is initialised last because it uses both others, and the
  // stream is destroyed before the memory that its source was opened on.
  UniqueGlobal block;
  CCompressedStream stream;
  bool opened;
};

// Gives 16 bytes, 11 of signature and 5 more, which is why positions and offsets in the tests
// start at 16.
Bytes Header(uint8_t major, uint8_t minor, uint8_t encoding) {
  return Bytes().Raw("VEZAVIVEDEZ").U8(0, 0x55, major, minor, encoding);
}

// The index of record lengths is deflated separately and follows the data. The trailer repeats the
// signature and names the offset and the number of lengths; a caller can pass a wrong offset to
// spoil it.
Bytes ZlibFile(const Bytes& deflated, const Bytes& lengths, uint32_t count, std::optional<uint32_t> offset = {}) {
  Bytes file = Header(8, 0, 2).Append(deflated).Append(Deflate(lengths.data()));
  return file.Raw("VEZAVIVEDEZ").U8(0).U32(offset.value_or(16 + deflated.size()), count);
}

void ExpectPayload(CCompressedStream& stream, const Bytes& payload, uint16_t version) {
  EXPECT_EQ(stream.version(), version);
  EXPECT_EQ(ReadInPieces(stream, payload.size()), payload.data());
  // Positions count decoded bytes after the 16 of the header, whatever the encoding.
  EXPECT_EQ(stream.Tell(), 16 + payload.size());
  // Finding no further record at the end is not an error, while reading or skipping beyond it is;
  // closing still succeeds after that.
  EXPECT_FALSE(stream.ReadDocumentRecordType());
  EXPECT_EQ(stream.status(), StreamStatus::Ok);
  EXPECT_FALSE(stream.Skip(1));
  EXPECT_EQ(stream.status(), StreamStatus::ReadFailed);
  EXPECT_TRUE(stream.CloseCompressedStream());
}

TEST(CompressedStream, EveryEncodingVersionAndSourceGivesThePayloadBack) {
  const Bytes payload = MixedPayload(20'000).Fill(30'000, 9);
  for (const Encoding encoding : kEncodings) {
    for (const uint16_t version : kVersions) {
      SCOPED_TRACE(testing::Message() << int{ToNumber(encoding)} << " " << version);
      const ByteVector form = CompressedForm(payload, version, encoding);
      InMemory memory(form);
      ExpectPayload(memory.stream, payload, version);
      for (const bool compound : {false, true}) {
        const TempFile file(compound ? CompoundFile(form) : form);
        RootStorage root;
        CCompressedStream stream;
        ASSERT_EQ(stream.OpenCompressedStream(file.path(), root).outcome, Outcome::Opened);
        ExpectPayload(stream, payload, version);
        // The caller's root storage is left open for a compound file, because the stream inside it
        // depends on it, and stays closed for a plain file.
        EXPECT_EQ(root.is_open(), compound);
      }
    }
  }
}

TEST(CompressedStream, TellsOtherFilesFromMissingOnes) {
  const ByteVector form = CompressedForm({1});
  for (const ByteVector& bytes : {CompoundFile(form, "Other"), CompoundFile(RiffForm({})), RiffForm({}), {}}) {
    const TempFile file(bytes);
    RootStorage root;
    EXPECT_EQ(CCompressedStream().OpenCompressedStream(file.path(), root).outcome, Outcome::NotThisForm);
    // A compound file without the wanted stream must be closed again, or it would stay locked.
    EXPECT_FALSE(root.is_open());
  }
  RootStorage root;
  const CompressedOpenResult missing = CCompressedStream().OpenCompressedStream("no such file", root);
  EXPECT_EQ(missing.outcome, Outcome::SystemError);
  EXPECT_EQ(missing.system_error, uint32_t{ERROR_FILE_NOT_FOUND});

  ASSERT_EQ(root.CreateTemporary(), S_OK);
  // With a root that is already open the path is ignored, or the result would be a system error.
  // The caller's root stays open even though the stream is not found.
  EXPECT_EQ(CCompressedStream().OpenCompressedStream("not looked at", root).outcome, Outcome::NotThisForm);
  EXPECT_TRUE(root.is_open());
}

TEST(CompressedStream, OpensAReadOnlyCompoundFile) {
  const TempFile file(CompoundFile(CompressedForm({1, 2})));
  // Windows refuses write access to such a file, so opening must ask for no more than reading.
  SetFileAttributesA(file.path().c_str(), FILE_ATTRIBUTE_READONLY);
  RootStorage root;
  CCompressedStream stream;
  ASSERT_EQ(stream.OpenCompressedStream(file.path(), root).outcome, Outcome::Opened);
  EXPECT_EQ(ReadAll(stream), (ByteVector{1, 2}));
}

TEST(CompressedStream, RefusesCompoundFilesWhoseTablesLoop) {
  // A stream below 4096 bytes lives in the small sectors, which have a table of their own.
  for (const size_t size : {300, 6000}) {
    const ByteVector sound = CompoundFile(CompressedForm(Bytes().Fill(size), 0x500, Encoding::Stored));
    const auto word = [&](size_t offset) { return LoadLittleEndian<uint32_t>(&sound[offset]); };
    // The header fills the first 512 bytes, so sector 0 starts at 512 and sector n at (n + 1) *
    // 512.
    const auto sector_named_at = [&](size_t offset) { return (word(offset) + 1) * size_t{512}; };
    // Directory entries are 128 bytes long and the root comes first, so the stream's entry is the
    // second.
    const size_t table = sector_named_at(76), entry = sector_named_at(48) + 128;
    const size_t stream_table = size < 4096 ? sector_named_at(60) : table;
    // A table holds the next sector of sector n at 4 * n. Writing n there makes the sector follow
    // itself, and a reader without a limit would never finish.
    const std::pair<size_t, uint32_t> changes[] = {
        {table + 4 * word(48), word(48)},                           // the directory's chain
        {table + 4 * word(48), 0x80000000},                         // a chain that leads beyond the table
        {stream_table + 4 * word(entry + 116), word(entry + 116)},  // the stream's chain
        {entry + 68, 1},                                            // an entry that is its own sibling
        {72, 0x7FFFFFFF},                                           // an endless list of table sectors
    };
    for (const auto& [offset, value] : changes) {
      // Starts from a sound copy each time, so one change alone has to be noticed.
      ByteVector damaged = sound;
      std::ranges::copy(Bytes().U32(value).data(), &damaged[offset]);
      const TempFile file(damaged);
      EXPECT_EQ(RootStorage().Open(file.path()), STG_E_DOCFILECORRUPT) << size << " " << offset;
    }
  }
}

TEST(CompressedStream, OpensACompoundFileWithMoreTableSectorsThanItsHeaderLists) {
  // A table sector covers 128 sectors of 512 bytes. 8,000,000 bytes need 15,625 sectors and thus
  // 123 table sectors, while the header has room for 109.
  constexpr int kSize = 8'000'000;
  const TempFile file(CompoundFile(CompressedForm(Bytes().Fill(kSize).U8(7), 0x500, Encoding::Stored)));
  RootStorage root;
  CCompressedStream stream;
  ASSERT_EQ(stream.OpenCompressedStream(file.path(), root).outcome, Outcome::Opened);
  EXPECT_TRUE(stream.Skip(kSize));
  EXPECT_EQ(ReadAll(stream), ByteVector{7});
}

TEST(CompressedStream, ChecksHeaderTrailerAndIndex) {
  using enum StreamStatus;
  const Bytes data = Deflate({1});
  const struct {
    Bytes file;
    std::optional<StreamVersion> version;
    StreamStatus status;
  } cases[] = {
      {Header(0, 0, 9), 0x300, Ok},
      {Header(7, 0x10, 0), 0x400, Ok},
      {Header(9, 1, 0), {}, NewerMajorVersion},
      {Header(8, 1, 0), {}, UnexpectedMinorVersion},
      {Header(8, 0, 0).First(15), {}, Ok},
      {Bytes().Raw("VEZAVIVEDEZ!").U8(0, 8, 0, 0), {}, Ok},
      {Header(8, 0, 2).Fill(40), {}, Ok},
      {ZlibFile(data, Bytes().U32(1), 1), 0x500, Ok},
      {ZlibFile(data, Bytes().U32(1), 1, 15), {}, Ok},
      {ZlibFile(data, Bytes().U32(1), 1, 0xFFFFFFF0), {}, Ok},
      {ZlibFile(data, Bytes().U32(1), 0xFFFFFFFF), {}, ReadFailed},
  };
  // Files that are too short, have another signature or lack a usable trailer are not opened, yet
  // the status stays Ok, since they may simply be something else. An index offset of 15 lies
  // inside the header and 0xFFFFFFF0 beyond the file. A wrong version or an index with fewer
  // lengths than its count is reported as an error.
  for (const auto& test : cases) {
    const InMemory file(test.file);
    EXPECT_EQ(file.opened ? std::optional(file.stream.version()) : std::nullopt, test.version) << &test - cases;
    EXPECT_EQ(file.stream.status(), test.status) << &test - cases;
  }
}

TEST(CompressedStream, PacketsAndNumbersWorkedOutByHand) {
  // A byte with the high bit set repeats the next byte by its low seven bits, so 0x83 'A' gives
  // AAA; otherwise that many bytes follow as they are. Counts of zero give nothing, and the last
  // packet promises 5 bytes but delivers the one that is there.
  InMemory packets(Header(7, 0, 1).U8(0x83, 'A', 0, 0x80, 'X', 2, 'B', 'C', 5, 'D'));
  EXPECT_EQ(ReadAll(packets.stream), Bytes().Raw("AAABCD").data());

  // The top bits give the size: 0x7F is one byte, 0x81 0x00 drops one bit and gives 0x0100 = 256,
  // and a first byte from 0xC0 on starts four bytes with 30 bits of value. The last number breaks
  // off after two bytes.
  PositionalStream stream({0x7F, 0x81, 0x00, 0xC0, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xC0, 0x01});
  uint32_t value = 0, size = 0;
  for (const auto& expected : {std::pair{127u, 1u}, {256u, 2u}, {65536u, 4u}, {0x3FFFFFFFu, 4u}}) {
    EXPECT_TRUE(stream.ReadNumber(value, &size));
    EXPECT_EQ(std::pair(value, size), expected);
  }
  EXPECT_FALSE(stream.ReadNumber(value));
  EXPECT_EQ(stream.status(), StreamStatus::ReadFailed);
}

TEST(CompressedStream, ClosingARecordSkipsWhatItsLengthLeaves) {
  // 300 empty records push the index numbers of the zlib encoding to two bytes.
  Bytes body = Bytes().U8(5).Fill(5000);
  for (int i = 0; i < 300; ++i) body.Record({});
  for (const Encoding encoding : kEncodings) {
    for (const uint16_t version : kVersions) {
      Bytes records;
      for (uint32_t kind = 1; kind <= 0x100; kind *= 2) records.Record(version, kind, Bytes().Record(body).U8(6)).U8(7);
      PositionalStream stream(records, version, encoding);
      for (uint32_t kind = 1; kind <= 0x100; kind *= 2) {
        uint8_t inner = 0, behind = 0;
        // The inner reader takes one byte and leaves the rest to the closing of its record. A
        // length of 0 means that the outer record's size is not known, so the reader has to skip
        // the trailing 6 itself; otherwise closing does it.
        ASSERT_TRUE(stream.ReadRecord(RecordKind{kind}, [&](uint32_t length) {
          return stream.ReadRecord(RecordKind::Document, [&] { return stream.Read(inner); }) &&
                 (length != 0 || stream.Skip(1));
        }));
        ASSERT_TRUE(stream.Read(behind) && inner == 5 && behind == 7) << version << " " << kind;
      }
      EXPECT_TRUE(stream.AtEnd());
    }
  }
}

TEST(CompressedStream, AReaderPastTheEndOfItsRecordIsNotMovedBack) {
  PositionalStream stream(Bytes().Record({1}).U8(2, 3));
  // The record holds one byte but two are skipped, so the 2 behind it is already consumed and only
  // the 3 remains.
  EXPECT_TRUE(stream.ReadRecord(RecordKind::Symbol, [&] { return stream.Skip(2); }));
  EXPECT_EQ(ReadAll(stream), ByteVector{3});
}

TEST(CompressedStream, RefusesIndexNumbersWithoutAUsableLength) {
  // Index numbers count from 1: 0 names no entry, 2 has the length 0x80000000, and 3 lies past the
  // two entries.
  for (const uint8_t number : {0, 2, 3}) {
    InMemory file(ZlibFile(Deflate({number}), Bytes().U32(0, 0x80000000), 2));
    EXPECT_FALSE(file.stream.BeginRecord(RecordKind::Document));
    EXPECT_EQ(file.stream.status(), StreamStatus::BadRecordFrame);
  }
}

TEST(CompressedStream, DamagedZlibDataAreAnErrorEvenBetweenRecords) {
  const Bytes wants_dictionary = {0x78, 0xBB, 1, 2, 3, 4, 3, 0};
  const Bytes never_ends = {0x78, 0x9C, 0x00, 0xFF, 0xFF, 0x00, 0x00};
  // The checksum at the end is 2, while the Adler-32 of no data is 1.
  const Bytes wrong_checksum = {0x78, 0x9C, 3, 0, 0, 0, 0, 2};
  for (const Bytes& deflated : {wants_dictionary, never_ends, wrong_checksum}) {
    InMemory file(ZlibFile(deflated, {}, 0));
    ASSERT_TRUE(file.opened);
    while (file.stream.ReadDocumentRecordType()) continue;
    // The loop stops at a record boundary, where a sound file would leave the status Ok, so the
    // decoder's error must not pass for a regular end.
    EXPECT_EQ(file.stream.status(), StreamStatus::ReadFailed);
  }
}

TEST(CompressedStream, SurvivesAnyDamagedByte) {
  const Bytes records = Bytes().Record(Bytes().Fill(200, 3)).Record(Bytes().Raw("some text")).Record({});
  for (const Encoding encoding : kEncodings) {
    ForEachDamage(CompressedForm(records, 0x500, encoding), [](const ByteVector& bytes) {
      // The loop must come to an end whatever was damaged. Reading a record past the end is a
      // failure too, so an error is expected even where the damage did no harm.
      InMemory file(bytes);
      while (file.stream.ReadRecord(RecordKind::Document, [] { return true; })) continue;
      EXPECT_TRUE(file.stream.HasError());
    });
  }
}

TEST(CompressedStream, TakesItsSourceAKilobyteAtATimeAndCanBeCancelledAtEach) {
  const Bytes payload = MixedPayload(40'000);
  for (const Encoding encoding : kEncodings) {
    const ByteVector form = CompressedForm(payload, 0x500, encoding);
    HookLog log;
    PositionalStream stream(payload, 0x500, encoding);
    ASSERT_TRUE(stream.Skip(1));
    // A single byte must not pull in the whole source; at most 5 KB may have been read for it.
    EXPECT_LE(log.total_progress(), 5 * 1024u);
    ASSERT_TRUE(stream.Skip(39'999));
    // The whole file, header and trailer included, so that a host's progress ends at 100 %.
    EXPECT_EQ(log.total_progress(), form.size());
    EXPECT_EQ(std::ranges::max(log.progress), 1024u);
    // The first block is reported as progress without asking whether to cancel, and the zlib
    // encoding has one more such report.
    EXPECT_EQ(log.queries, std::ssize(log.progress) - (encoding == Encoding::Zlib ? 2 : 1)) << "not at the header";

    // The same log serves both streams, so the count starts again for the one to be cancelled.
    log.queries = 0;
    log.cancel_at_query = 7;
    PositionalStream cancelled(payload, 0x500, encoding);
    const ByteVector start = ReadAll(cancelled);
    EXPECT_LT(start.size(), payload.size() / 2);
    // What was delivered before the cancellation must be an unaltered start of the payload.
    EXPECT_EQ(start, payload.First(start.size()).data());
    EXPECT_FALSE(cancelled.Skip(1));
    // Once cancelled, the stream fails without asking again.
    EXPECT_EQ(log.queries, 7);
  }
}

}  // namespace
}  // namespace vrt::test
