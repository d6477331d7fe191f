// Everything that was read from one drawing file. document_loading.h fills it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/document_record.h"
#include "document/temporary_copy.h"
#include "streams/byte_source.h"
#include "streams/record_stream.h"

namespace vrt {

class CDrawingDocument : Pinned {
 public:
  using RecordList = std::vector<std::unique_ptr<CDocumentRecord>>;

  const std::string& path() const { return path_; }
  void SetDocumentPath(std::string path) { path_ = std::move(path); }

  // Set while a file is being loaded.
  bool modified() const { return modified_; }
  void set_modified(bool modified) { modified_ = modified; }

  PropertyBag& properties() { return properties_; }
  const PropertyBag& properties() const { return properties_; }
  // That of the loaded file.
  StreamVersion GetDocumentFileVersion() const {
    return properties_.GetPropertyValue(PropertyId::StreamVersion).value_or(kStreamVersion500);
  }

  // In file order. No entry is null.
  RecordList& records() { return records_; }
  const RecordList& records() const { return records_; }

  // Named properties are looked up in this document from now on.
  void MakeNameTableCurrent() { SetCurrentPropertyNameTable(&names_); }

  TemporaryCopy& temporary_copy() { return temporary_copy_; }
  RootStorage& root_storage() { return root_storage_; }

 private:
  std::string path_;
  bool modified_ = false;
  PropertyBag properties_;
  RecordList records_;
  PropertyNameTable names_;
  TemporaryCopy temporary_copy_;
  RootStorage root_storage_;  // Open on the copy, so it goes first.
};

}  // namespace vrt
