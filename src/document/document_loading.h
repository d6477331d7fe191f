// Fills a document from its file: in the compressed form, else in the RIFF form, else through the file importer.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "document/drawing_document.h"
#include "document/record_selection.h"

namespace vrt {

// Reads a file of neither form into the document, or with an empty path the memory block.
inline constexpr HandlerId<bool(CDrawingDocument& document, const std::string& path, HGLOBAL block)>
    LegacyImportHandlerId{0xF0003};

// A drawing has a dozen or so; a file with more than this is refused.
inline constexpr size_t kMaxDocumentRecords = 65536;

struct LoadOptions {
  std::span<RecordChoice> selection;  // empty for every record
  CallerValues caller_values;
};

// Reads the file at the document's path, and makes its name table the current one. What was read before a failure
// stays in the document.
[[nodiscard]] bool LoadDrawingFile(CDrawingDocument& document, const LoadOptions& options = {});

enum class CompressedRead { NotThisForm, Failed, Loaded };

// From the document's root storage when that is open, else from its path.
[[nodiscard]] CompressedRead ReadCompressedDocument(CDrawingDocument& document, const LoadOptions& options = {});
// Hands a file that is not in this form to the importer, unless there is a selection.
[[nodiscard]] bool ReadRiffDocument(CDrawingDocument& document, const LoadOptions& options = {});

// For a document that lives in a container's storage, which must be open as its root storage. Nothing is ever saved.
[[nodiscard]] inline bool LoadFromStorage(CDrawingDocument& document) {
  return document.root_storage().is_open() && ReadCompressedDocument(document) == CompressedRead::Loaded;
}
inline bool SaveToStorage(const CDrawingDocument&) { return false; }

}  // namespace vrt
