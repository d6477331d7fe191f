// The record stream of the current document form: a header, then positional records, stored, run-length encoded or
// deflated.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "streams/record_stream.h"
#include "streams/riff_chunks.h"

namespace vrt {

class ByteSource;
class Inflater;
class RootStorage;

struct CompressedOpenResult {
  enum class Outcome { Opened, NotThisForm, SystemError };

  Outcome outcome = Outcome::Opened;
  uint32_t system_error = 0;  // of the storage or the file system
};

class CCompressedStream : public CRecordStream {
 public:
  explicit CCompressedStream(CallerValues caller_values = {});
  ~CCompressedStream() override;

  // Reads the header and, with zlib, the index. False when the source is not in this form; it is then closed.
  [[nodiscard]] bool OpenCompressedStream(std::unique_ptr<ByteSource> source);
  // Opens the document stream of `root`. While that is not open, `path` (the caller's temporary copy) is opened
  // instead: into `root` when it is a compound file, else as a plain file. A refused header releases `root`, and so
  // does a missing stream when `root` was opened here.
  [[nodiscard]] CompressedOpenResult OpenCompressedStream(const std::string& path, RootStorage& root);
  // The root storage stays open.
  bool CloseCompressedStream();

  // The byte before a document record. Nothing at the end of the data, which raises no status of itself.
  std::optional<DocumentRecordType> ReadDocumentRecordType();

  bool ReadNumber(uint32_t& value, uint32_t* size = nullptr) override;
  std::optional<OpenRecord> BeginRecord(RecordKind kind) override;
  bool EndRecord(const OpenRecord& record) override;

 private:
  // Any other value means stored too.
  enum class DataEncoding : uint8_t { Stored = 0, RunLength = 1, Zlib = 2 };

  bool ReadHeader();
  bool StartInflate();
  void RestartAt(uint64_t offset);
  std::optional<uint32_t> ReadRecordLength();

  // Decode, for a read: the end of the data is then an error.
  bool Refill() override;
  bool Decode();
  size_t DecodeRunLength();
  size_t DecodeZlib();
  size_t ReadRaw(std::span<uint8_t> buffer);
  bool RefillRaw();

  std::unique_ptr<ByteSource> source_;
  DataEncoding encoding_ = DataEncoding::Stored;
  std::unique_ptr<Inflater> inflater_;
  std::vector<uint32_t> record_lengths_;  // with zlib, records name their length by its place in here

  std::array<uint8_t, 1024> raw_{};
  std::span<const uint8_t> raw_unread_;
  uint64_t raw_offset_ = 0;  // of the next refill
  uint64_t raw_limit_ = UINT64_MAX;

  std::array<uint8_t, 4096> decoded_{};
};

}  // namespace vrt
