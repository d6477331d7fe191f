/*
 * Imports one legacy drawing so that the document either gains it whole or keeps its former
 * records. The drawing is appended before reading and withdrawn again unless everything succeeds.
 * In between, an importer is opened on the source, bound to the drawing, run over the records,
 * closed and finished, with failures gathered in its `ok`.
 */
#include "import/legacy_import.h"

#include <utility>

#include "document/document_loading.h"
#include "document/drawing_object.h"
#include "import/legacy_pages.h"
#include "import/record_dispatcher.h"
#include "import/record_reader.h"

namespace vrt {
namespace {

bool ReadDrawing(CDrawingDocument& document, CDrawingObject& drawing, std::optional<ImportInput> source) {
  CLegacyImporter importer;
  if (!OpenImportInput(importer, std::move(source))) return false;
  importer.BindImportTarget(document, drawing);
  if (!ReadLegacyRecords(importer)) importer.ok = false;
  // A failed read does not return early: the source is still closed and the drawing still
  // finished.
  if (!CloseImportSource(importer)) importer.ok = false;
  if (importer.ok && drawing.pages().empty()) EnsureCurrentLayer(importer);
  FinishLegacyDrawing(importer);
  return importer.ok;
}

}  // namespace

bool ImportLegacyDrawing(CDrawingDocument& document, const std::string& path, HGLOBAL block) {
  // Hooks find the drawing in the document while it is read.
  auto owned = std::make_unique<CDrawingObject>();
  CDrawingObject& drawing = *owned;
  document.records().push_back(std::move(owned));
  bool imported = false;
  const ScopeExit withdraw([&] {
    // Finds the drawing by address, so it need not be the last record any more.
    if (!imported) std::erase_if(document.records(), [&](const auto& record) { return record.get() == &drawing; });
  });

  if (!ReadDrawing(document, drawing, path.empty() ? ImportInput::OpenMemory(block) : ImportInput::OpenFile(path))) {
    return false;
  }
  drawing.SetKind(DrawingKind::Main);
  std::erase_if(drawing.pages(), [](const auto& page) { return page->layers().empty(); });
  imported = true;
  return true;
}

void RegisterLegacyImporter() { SetHandler(LegacyImportHandlerId, ImportLegacyDrawing); }

}  // namespace vrt
