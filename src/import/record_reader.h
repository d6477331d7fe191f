// The records of a legacy drawing: a length, an opcode, and a payload that version 2 codes in runs.
//
//   while (reader.ReadNextRecordHeader() == LegacyOpcode::Name) {
//     if (const auto payload = reader.ReadImportBytes()) Use(payload->Text());
//   }
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "import/field_reader.h"
#include "import/import_input.h"
#include "import/legacy_importer.h"

namespace vrt {

enum class LegacyOpcode : uint8_t {
  None = 0,  // never stored: the input has failed
  PageColour = 1,
  FaceName = 2,
  Name = 4,
  LayerIndex = 5,
  Points = 6,
  Object = 7,
  Text = 8,
  LayerColour = 9,
  LayerStyle = 10,
  FourDrawingValues = 14,
  PageLayer = 16,
  LayerVisible = 17,
  NumberedText = 18,
  DocumentText = 19,
  ObjectExtra = 20,
  Font = 21,
  TwoDrawingValues = 22,
  LayerName = 23,
  OneDrawingValue = 24,
  Units = 25,
  Measure = 26,
  PageGrid = 27,
  Pattern = 28,
  LayerFlag = 29,
  Gradient = 30,
  TextBlock = 31,
  BitmapRows = 32,
  ElementLevel = 33,
  TextStream = 34,
  Extension = 35,  // both: a bitmap's palette, or more fields of a text block
  SecondExtension = 36,
  FirstHostRecord = 40,
  HostObjects = 44,
  LastHostRecord = 47,
  Group = 60,
  EmbeddedObject = 61,
  EmbeddedData = 63,
  RawHostRecord = 96,  // from here to LastRaw, payloads are never coded
  LastRaw = 160,
  End = 254,
  Version = 255,
};

constexpr bool IsExtension(LegacyOpcode opcode) {
  return opcode == LegacyOpcode::Extension || opcode == LegacyOpcode::SecondExtension;
}

// Sees every record that is about to be skipped; true says that it has read the payload itself.
inline constexpr HandlerId<bool(CLegacyImporter& importer)> LegacySkipHookId{0xE0000};

inline constexpr int32_t kLatestLegacyVersion = 2;
inline constexpr int32_t kLatestElementLevel = 5;

class LegacyRecordReader {
 public:
  LegacyRecordReader(CLegacyImporter& importer, ImportInput input) : importer_(importer), input_(std::move(input)) {}

  // Reads the first record. False unless it names a version from 1 to `highest_version`.
  [[nodiscard]] bool ReadVersionHeader(int32_t highest_version);
  // False also when a seek has failed before. The source is closed either way.
  [[nodiscard]] bool Close() { return input_.Close() && !failed_; }

  // A header stays pending, and is answered again, until its payload is read or skipped. The end of the data reads as
  // End. With a filter, records are skipped up to the first of that opcode.
  LegacyOpcode ReadNextRecordHeader(LegacyOpcode filter = LegacyOpcode::None);
  // Of the pending payload, once decoded.
  size_t record_length() const { return length_; }

  // The pending payload, valid until the next record is read or skipped; none when the data end within it.
  std::optional<FieldReader> ReadImportBytes();

  // These two answer false once the input has failed.
  bool SkipLegacyRecord();
  // Also drops the pending header. A seek that fails is the end of the input.
  bool SkipInputBytes(uint64_t offset, SeekOrigin origin);
  // Passes over whole objects, with all they hold. False also when the file ends first, or one is malformed.
  bool SkipLegacyObjects(int64_t count);

  // Which fields the stored elements have.
  int32_t element_level() const { return element_level_; }
  // 0 stands for the level that goes with the version. Answers the level before.
  int32_t SetElementFormatLevel(int32_t level);

 private:
  LegacyOpcode ReadRecordHeader();
  LegacyOpcode SeekRecord(LegacyOpcode filter);
  bool IsPayloadCoded() const;
  bool DecodeRuns();
  bool ReadRecordPayload();
  std::optional<int64_t> SkipOneObject();
  void ClearPendingHeader();

  CLegacyImporter& importer_;
  ImportInput input_;
  int32_t version_ = 0;  // until the first record is read
  int32_t element_level_ = kLatestElementLevel;
  bool failed_ = false;
  LegacyOpcode pending_ = LegacyOpcode::None;
  size_t length_ = 0;
  uint64_t record_end_ = 0;  // of the last record that was read or skipped
  std::vector<uint8_t> payload_;
};

// Gives the importer its record reader and sets its OK flag. False, with the source closed, for no source or one that
// does not begin like a legacy drawing. Without `highest_version` no header is expected, and payloads are not coded.
[[nodiscard]] bool OpenImportInput(CLegacyImporter& importer, std::optional<ImportInput> source,
                                   std::optional<int32_t> highest_version = kLatestLegacyVersion);
// Takes the reader away again. False when closing fails, or a seek has.
[[nodiscard]] bool CloseImportSource(CLegacyImporter& importer);

}  // namespace vrt
