/*
 * Feeds legacy record files, some written byte by byte and others built by LegacyFile, to the
 * importer's reader and checks what comes out and where the reader then stands. A record is taken
 * in two steps: ReadNextRecordHeader gives its opcode, then its payload is read or skipped.
 * OpenImporter supplies a reader already open on given bytes, and a failed or finished read has to
 * leave End as the next opcode. The last test drives ImportInput directly, without records.
 */
#include <gtest/gtest.h>

#include <random>

#include "open_importer.h"

namespace vrt::test {
namespace {

using Object = LegacyObject;

std::optional<ByteVector> NextPayload(LegacyRecordReader& reader) {
  reader.ReadNextRecordHeader();
  const std::optional<FieldReader> payload = reader.ReadImportBytes();
  return payload ? std::optional(ByteVector(payload->bytes().begin(), payload->bytes().end())) : std::nullopt;
}

TEST(LegacyRecordReader, DecodesHandWrittenRecords) {
  // Each file opens with a record of length 1 and opcode 255 that holds the version. In the first
  // case that is 2, and the next record has length 4 and opcode 22: 255, 4, 7 becomes four sevens,
  // so a length counts decoded bytes. In the second, the run of 200 stops after the two bytes
  // still wanted.
  const struct {
    const char* about;
    ByteVector file;
    std::optional<ByteVector> payload;
  } cases[] = {
      {"a run", {1, 255, 2, 4, 22, 255, 4, 7}, {{7, 7, 7, 7}}},
      {"an empty run, and one that is too long", {1, 255, 2, 3, 22, 255, 0, 9, 1, 255, 200, 255}, {{1, 255, 255}}},
      {"opcode 96 is raw", {1, 255, 2, 3, 96, 255, 2, 1}, {{255, 2, 1}}},
      {"opcode 160 is raw", {1, 255, 2, 3, 160, 255, 2, 1}, {{255, 2, 1}}},
      {"opcode 161 is coded", {1, 255, 2, 2, 161, 255, 2, 1}, {{1, 1}}},
      {"version 1 drops the high half of a length", {1, 255, 1, 255, 2, 0, 1, 0, 22, 255, 5}, {{255, 5}}},
      {"a header with a long length", {255, 1, 0, 0, 0, 255, 2, 255, 1, 0, 22, 8}, {{8}}},
      {"cut within a run", {1, 255, 2, 4, 22, 255, 4}, std::nullopt},
      {"cut within raw bytes", {1, 255, 1, 4, 22, 1, 2, 3}, std::nullopt},
  };
  for (const auto& [about, file, payload] : cases) {
    OpenImporter open(file);
    EXPECT_EQ(NextPayload(open.reader()), payload) << about;
    EXPECT_EQ(open.reader().ReadNextRecordHeader(), LegacyOpcode::End) << about;
  }
}

TEST(LegacyRecordReader, StaysInStepAcrossBufferRefills) {
  std::mt19937 random(1);
  LegacyFile file;
  LegacyRecords records;
  for (int i = 0; i < 60; ++i) {
    Bytes payload;
    // Every tenth payload may near 65000 bytes; all stay below 65536, since version 1 keeps only
    // the low 16 bits of a length.
    const size_t size = random() % (i % 10 ? 300 : 65000);
    while (payload.size() < size) payload.Fill(random() % 6, static_cast<uint8_t>(250 + random() % 8));
    records.push_back({static_cast<uint8_t>(90 + random() % 12), payload});
    file.Add(records.back().opcode, payload);
  }
  for (const int version : {1, 2}) {
    OpenImporter open(file.Write(version));
    for (const auto& [opcode, payload] : records) {
      ASSERT_EQ(ToNumber(open.reader().ReadNextRecordHeader()), opcode);
      if (random() % 2) {
        ASSERT_TRUE(open.reader().SkipLegacyRecord());
      } else {
        // NextPayload asks for the header a second time, so this relies on the reader giving the
        // same record until its payload is read or skipped.
        ASSERT_EQ(NextPayload(open.reader()), payload.data());
      }
    }
    EXPECT_EQ(open.reader().ReadNextRecordHeader(), LegacyOpcode::End);
  }
}

TEST(LegacyRecordReader, AcceptsNoVersionAboveTheCallers) {
  const TempFile file(LegacyFile().Write(2));
  CLegacyImporter importer;
  EXPECT_FALSE(OpenImportInput(importer, ImportInput::OpenFile(file.path()), 1));
  EXPECT_FALSE(importer.ok);
}

TEST(LegacyRecordReader, SkipsWholeObjects) {
  const Object box = Object::Rectangle({0, 0, 9, 9}).Filled(0x40, 0xFFFFFF).Named("box");
  const Object triangle = Object::Path(1, {{0, 0}, {5, 5}, {9, 0}});
  LegacyFile file;
  file.Add(Object::Group({box, Object::Group({triangle})}).Set(56, Bytes().U32(0xFFFFFF)));
  file.Add(19, Bytes().Raw("not an object")).Add(44, Bytes().U32(1)).Add(box);
  file.Add(Object::Compound(27, {triangle, triangle}).Then(box));
  file.Add(24, {1}).Add(box);

  OpenImporter open(file.Write());
  // The group and the compound object make the two; the box behind opcode 44 adds nothing to the
  // count.
  EXPECT_TRUE(open.reader().SkipLegacyObjects(2));
  EXPECT_EQ(open.reader().ReadNextRecordHeader(), LegacyOpcode::OneDrawingValue);
  EXPECT_FALSE(open.reader().SkipLegacyObjects(2));

  EXPECT_FALSE(OpenImporter(LegacyFile().Add(7, Bytes().Fill(130)).Write()).reader().SkipLegacyObjects(1));
  EXPECT_FALSE(OpenImporter(LegacyFile().Add(44, {0, 0}).Add(box).Write()).reader().SkipLegacyObjects(1));
}

TEST(ImportInput, ReportsWhatIsAskedForAndSeeksFromEachOrigin) {
  static uint32_t asked;
  asked = 0;
  const ScopedHandler hook(LoadProgressHookId, [](uint32_t bytes) { asked += bytes; });
  const TempFile file({0, 1, 2, 3, 4, 5});
  ImportInput input = *ImportInput::OpenFile(file.path());
  std::array<uint8_t, 10> bytes;
  ASSERT_TRUE(input.SeekInput(2, SeekOrigin::Current));
  EXPECT_EQ(input.ReadInputBytes(bytes), 4u);
  EXPECT_FALSE(input.ReadInputByte());
  // The ten bytes and the one asked for count in full, though only four arrived; seeking adds
  // nothing.
  EXPECT_EQ(asked, 11u);
  ASSERT_TRUE(input.SeekInput(1, SeekOrigin::End));
  EXPECT_EQ(input.ReadInputByte(), 5);
  ASSERT_TRUE(input.SeekInput(1, SeekOrigin::Start));
  EXPECT_EQ(input.ReadInputByte(), 1);
  // Offsets from the end count backwards, so 7 would land before the start of six bytes.
  EXPECT_FALSE(input.SeekInput(7, SeekOrigin::End));
}

}  // namespace
}  // namespace vrt::test
