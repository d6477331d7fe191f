// The document record that holds a drawing's pages, and the lookups of the current page and layer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/document_record.h"
#include "symbols/pages/page.h"

namespace vrt {

class CDrawingDocument;

// PropertyId::DrawingKind. The first page of a background drawing goes under every page of the main one.
enum class DrawingKind : uint16_t { Main = 1, Background = 3 };

class CDrawingObject final : public CDocumentRecord {
 public:
  CDrawingObject() : CDocumentRecord(DocumentRecordType::Drawing) {}

  bool IsBackground() const;
  void SetKind(DrawingKind kind);

  // No entry is null.
  std::vector<std::unique_ptr<CPage>>& pages() { return pages_; }
  const std::vector<std::unique_ptr<CPage>>& pages() const { return pages_; }
  // Appends a page without layers.
  CPage& AddPage();
  // Null for an index that names none.
  CPage* PageAt(int32_t index) const;

  // An index, which a file may leave outside the pages.
  int16_t current_page() const { return current_page_; }
  void set_current_page(int16_t index) { current_page_ = index; }

  // The pages read before a failure stay.
  bool ReadTagged(CRiffStream& stream, RiffChunkId) override { return ReadDrawingStream(stream); }
  bool ReadPositional(CRecordStream& stream, RiffChunkId) override { return ReadDrawingPositional(stream); }

 private:
  bool ReadDrawingStream(CRiffStream& stream);
  bool ReadDrawingGroup(CRecordStream& stream);
  bool ReadPageTagged(CRecordStream& stream);
  bool ReadDrawingPositional(CRecordStream& stream);

  std::vector<std::unique_ptr<CPage>> pages_;
  int16_t current_page_ = -1;
};

// Enters the drawing's factory for both forms in the handler registry.
void RegisterDrawingObjectClass();

// Each answers null when the document has none.
CDrawingObject* FindDrawingObject(const CDrawingDocument& document);
// The first page of the first background drawing, unless it is hidden.
CPage* FindBackgroundPage(const CDrawingDocument& document);
CPage* GetCurrentPageObject(const CDrawingDocument& document);
CLayer* GetCurrentLayerObject(const CDrawingDocument& document);

struct EmptyDrawing {
  CDrawingObject& drawing;
  CPage& page;
  CLayer& layer;
};

// These append a drawing of one unfilled page with one layer, both current.
EmptyDrawing CreateEmptyDrawingObject(CDrawingDocument& document);
EmptyDrawing CreateBackgroundDrawingObject(CDrawingDocument& document);

}  // namespace vrt
