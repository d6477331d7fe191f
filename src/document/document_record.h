// A top-level record of a document. The base class keeps the bytes of a record that the library has no class for.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/handler_registry.h"
#include "properties/property_bag.h"
#include "streams/riff_chunks.h"

namespace vrt {

class CRecordStream;
class CRiffStream;

class CDocumentRecord {
 public:
  explicit CDocumentRecord(DocumentRecordType type = DocumentRecordType::Raw, uint32_t value = 0)
      : type_(type), value_(value) {}
  virtual ~CDocumentRecord() = default;

  DocumentRecordType type() const { return type_; }
  uint32_t value() const { return value_; }
  PropertyBag& properties() { return properties_; }
  const PropertyBag& properties() const { return properties_; }

  // Of a raw record. In the RIFF form the data start with the list type, and their blocks are not decoded.
  RiffChunkId chunk_id() const { return chunk_id_; }
  std::span<const uint8_t> data() const { return data_; }
  uint32_t data_offset() const { return data_offset_; }  // in a RIFF file

  // Inside the record's list, and after the record's type byte.
  [[nodiscard]] virtual bool ReadTagged(CRiffStream& stream, RiffChunkId chunk_id);
  [[nodiscard]] virtual bool ReadPositional(CRecordStream& stream, RiffChunkId chunk_id);
  // Drawings are never saved.
  bool WriteTagged(CRiffStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

  // Always a plain record: what a derived class adds is not copied.
  std::unique_ptr<CDocumentRecord> Clone() const { return std::make_unique<CDocumentRecord>(*this); }

 private:
  PropertyBag properties_;
  DocumentRecordType type_;
  uint32_t value_;
  RiffChunkId chunk_id_ = RiffChunkId::None;
  uint32_t data_offset_ = 0;
  std::vector<uint8_t> data_;
};

// May answer null, which leaves the record raw.
using DocumentRecordFactory = std::unique_ptr<CDocumentRecord>(CRecordStream& stream, RiffChunkId chunk_id);

// `category` is TaggedFactory, SecondTaggedFactory or PositionalFactory.
constexpr HandlerId<DocumentRecordFactory> RecordFactoryId(DocumentRecordType type, HandlerCategory category) {
  return {MakeHandlerCode(static_cast<uint32_t>(type), category)};
}

}  // namespace vrt
