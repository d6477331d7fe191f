#include "document/document_loading.h"

#include <algorithm>

#include "document/drawing_object.h"
#include "properties/property_readers.h"
#include "streams/compressed_stream.h"
#include "streams/riff_stream.h"

namespace vrt {
namespace {

// Null when no factory is registered, or it declines.
std::unique_ptr<CDocumentRecord> MakeRecord(DocumentRecordType type, HandlerCategory category, CRecordStream& stream,
                                            RiffChunkId chunk_id) {
  const auto factory = GetHandler(RecordFactoryId(type, category));
  return factory ? factory(stream, chunk_id) : nullptr;
}

void AppendRecord(CDrawingDocument& document, std::unique_ptr<CDocumentRecord> record, CRecordStream& stream) {
  document.records().push_back(std::move(record));
  if (document.records().size() > kMaxDocumentRecords) stream.SetStreamStatus(StreamStatus::ReadFailed);
}

// ---- The compressed form ----

CompressedOpenResult OpenOnTemporaryCopy(CDrawingDocument& document, CCompressedStream& stream) {
  RootStorage& root = document.root_storage();
  if (root.is_open()) return stream.OpenCompressedStream(document.path(), root);
  const std::string path = document.temporary_copy().CopyToTempFile(document.path());
  const CompressedOpenResult result = stream.OpenCompressedStream(path, root);
  // Only a compressed drawing is read from the copy; the other forms read the file itself.
  if (result.outcome != CompressedOpenResult::Outcome::Opened) document.temporary_copy().DeleteTempFile();
  return result;
}

bool ReadPositionalProperties(CDrawingDocument& document, CCompressedStream& stream) {
  return stream.ReadDocumentRecordType() == DocumentRecordType::Properties &&
         stream.ReadRecord(RecordKind::Document,
                           [&] { return ReadPropertyBagPositional(document.properties(), stream); });
}

bool ReadPositionalRecord(CDrawingDocument& document, CRecordStream& stream, DocumentRecordType type,
                          RiffChunkId chunk_id) {
  auto record = MakeRecord(type, HandlerCategory::PositionalFactory, stream, chunk_id);
  if (!record) record = std::make_unique<CDocumentRecord>();
  if (!record->ReadPositional(stream, chunk_id)) return false;
  AppendRecord(document, std::move(record), stream);
  return true;
}

bool ReadPositionalRecords(CDrawingDocument& document, CCompressedStream& stream, RecordSelection& selection) {
  RiffChunkId chunk_id = RiffChunkId::None;
  while (!stream.HasError() && !selection.IsComplete()) {
    stream.ResetObjectTable();
    const std::optional<DocumentRecordType> type = stream.ReadDocumentRecordType();
    if (!type) break;
    chunk_id = ListOfRecordType(*type).value_or(chunk_id);
    const bool passed = selection.Takes(*type) ? ReadPositionalRecord(document, stream, *type, chunk_id)
                                               : stream.ReadRecord(RecordKind::Document, [] { return true; });
    if (!passed) stream.SetStreamStatus(StreamStatus::ReadFailed);
  }
  return !stream.HasError();
}

// ---- The RIFF form ----

// Of the list that has just been entered; nothing when it is empty or begins with another list.
std::optional<RiffChunkId> PeekFirstChunk(CRiffStream& stream) {
  const std::optional<RiffChunkInfo> list = stream.GetChunkInfo();
  std::vector<uint8_t> bytes;
  if (!list || list->size < 2 * kChunkIdSize ||
      stream.ReadStoredBytes({list->data_offset + kChunkIdSize, kChunkIdSize}, bytes) != StoredRead::Done) {
    return std::nullopt;
  }
  const auto id = LoadLittleEndian<uint32_t>(bytes.data());
  return id == FourCharacterCode("LIST") ? std::nullopt : std::optional(RiffChunkId{id});
}

// Null when the record cannot be read.
std::unique_ptr<CDocumentRecord> ReadTaggedRecord(CRiffStream& stream, DocumentRecordType type, RiffChunkId list_type) {
  auto record = MakeRecord(type, HandlerCategory::TaggedFactory, stream, list_type);
  if (!record) {
    if (auto ready = MakeRecord(type, HandlerCategory::SecondTaggedFactory, stream, list_type)) return ready;
    record = std::make_unique<CDocumentRecord>();
  }
  return record->ReadTagged(stream, list_type) ? std::move(record) : nullptr;
}

bool HasMainDrawing(const CDrawingDocument& document) {
  return std::ranges::any_of(document.records(), [](const auto& record) {
    const auto* drawing = dynamic_cast<const CDrawingObject*>(record.get());
    return drawing && !drawing->IsBackground();
  });
}

ChunkDescent EnterNextDocumentChunk(CRiffStream& stream, RiffChunk& chunk) {
  stream.AscendChunk(CRiffStream::kFormDepth);
  chunk = {};
  return stream.DescendChunk(chunk);
}

// A record that cannot be read is dropped, but a file whose drawing is lost that way has not been loaded.
bool ReadTaggedRecords(CDrawingDocument& document, CRiffStream& stream, RecordSelection& selection) {
  bool drawing_dropped = false;
  while (!selection.IsComplete()) {
    stream.ResetObjectTable();
    RiffChunk chunk;
    const ChunkDescent descent = EnterNextDocumentChunk(stream, chunk);
    if (descent == ChunkDescent::Failed) return false;
    if (descent == ChunkDescent::NotFound) break;
    if (!chunk.is_list) continue;
    const DocumentRecordType type = RecordTypeOfList(chunk.id);
    if (!selection.empty() && !selection.Takes(type, PeekFirstChunk(stream))) continue;
    if (auto record = ReadTaggedRecord(stream, type, chunk.id)) {
      AppendRecord(document, std::move(record), stream);
    } else if (type == DocumentRecordType::Drawing) {
      drawing_dropped = true;
    }
    if (stream.HasError()) return false;
  }
  return !drawing_dropped || HasMainDrawing(document);
}

bool ReadTaggedDocument(CDrawingDocument& document, CRiffStream& stream, RecordSelection& selection) {
  RiffChunk chunk;
  const ChunkDescent descent = EnterNextDocumentChunk(stream, chunk);
  if (descent != ChunkDescent::Entered) return descent == ChunkDescent::NotFound;
  if (RecordTag tag = 0; stream.ReadRecordTag(tag) && tag == kTagPropertyBlock) {
    // The drawing does not depend on the document's properties.
    std::ignore = ReadPropertyBagTagged(document.properties(), stream);
  }
  return ReadTaggedRecords(document, stream, selection);
}

bool Import(CDrawingDocument& document, CRecordStream& stream) {
  const auto importer = GetHandler(LegacyImportHandlerId);
  if (!importer) return false;
  stream.SetStreamStatus(StreamStatus::HandedToImporter);
  return importer(document, document.path(), nullptr);
}

}  // namespace

CompressedRead ReadCompressedDocument(CDrawingDocument& document, const LoadOptions& options) {
  CCompressedStream stream(options.caller_values);
  const CompressedOpenResult::Outcome outcome = OpenOnTemporaryCopy(document, stream).outcome;
  if (outcome == CompressedOpenResult::Outcome::SystemError) return CompressedRead::Failed;
  if (outcome == CompressedOpenResult::Outcome::NotThisForm) {
    stream.SetStreamStatus(StreamStatus::NotCompressedForm);
    return CompressedRead::NotThisForm;
  }
  document.properties().SetPropertyValue(PropertyId::StreamVersion, stream.version());
  RecordSelection selection(options.selection);
  const bool was_read =
      ReadPositionalProperties(document, stream) && ReadPositionalRecords(document, stream, selection);
  return stream.CloseCompressedStream() && was_read ? CompressedRead::Loaded : CompressedRead::Failed;
}

bool ReadRiffDocument(CDrawingDocument& document, const LoadOptions& options) {
  CRiffStream stream(0, options.caller_values);
  document.root_storage().CreateTemporary();
  if (!stream.OpenRiffStreamForRead(document.path())) return options.selection.empty() && Import(document, stream);
  document.properties().SetPropertyValue(PropertyId::StreamVersion, stream.version());
  RecordSelection selection(options.selection);
  const bool was_read = ReadTaggedDocument(document, stream, selection);
  stream.CloseRiffStream();
  if (!was_read) document.root_storage().Release();
  return was_read;
}

bool LoadDrawingFile(CDrawingDocument& document, const LoadOptions& options) {
  document.MakeNameTableCurrent();
  document.set_modified(true);
  const ScopeExit unmodified([&] { document.set_modified(false); });
  const CompressedRead read = ReadCompressedDocument(document, options);
  return read == CompressedRead::NotThisForm ? ReadRiffDocument(document, options) : read == CompressedRead::Loaded;
}

}  // namespace vrt
