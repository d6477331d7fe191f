/*
 * Reads a drawing's pages from either file form and finds the current page and layer. The tagged
 * path enters one data chunk, checks its opening tag and then dispatches on tags up to the group's
 * end, while the positional path reads a fixed sequence of fields. The registered factory only
 * makes an empty object, and the virtual read methods fill it. The lookups walk the document's
 * records by dynamic type, so records of other classes are passed over.
 */
#include "document/drawing_object.h"

#include "document/drawing_document.h"
#include "properties/property_readers.h"
#include "streams/riff_stream.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

constexpr RecordTag kTagDrawing = 0x80000020;
constexpr RecordTag kTagCurrentPage = 0x20;

std::unique_ptr<CDocumentRecord> CreateDrawingObject(CRecordStream&, RiffChunkId) {
  return std::make_unique<CDrawingObject>();
}

}  // namespace

bool CDrawingObject::IsBackground() const {
  // Without the property the comparison is false, so the drawing does not count as a background.
  return properties().GetPropertyValue(PropertyId::DrawingKind) == ToNumber(DrawingKind::Background);
}

void CDrawingObject::SetKind(DrawingKind kind) {
  properties().SetPropertyValue(PropertyId::DrawingKind, ToNumber(kind));
}

CPage& CDrawingObject::AddPage() { return *pages_.emplace_back(std::make_unique<CPage>()); }

CPage* CDrawingObject::PageAt(int32_t index) const {
  // The signed size lets a negative index, such as the initial current page of -1, fail the test
  // and give null.
  return index >= 0 && index < std::ssize(pages_) ? pages_[index].get() : nullptr;
}

bool CDrawingObject::ReadDrawingStream(CRiffStream& stream) {
  RiffChunk chunk;
  if (stream.DescendChunk(chunk) != ChunkDescent::Entered) return false;
  if (chunk.is_list || chunk.id != RiffChunkId::DrawingData) return false;
  RecordTag tag = 0;
  const bool was_read = stream.ReadRecordTag(tag) && tag == kTagDrawing && ReadDrawingGroup(stream);
  // Runs after a failed read too, so that the chunk just entered is left again.
  stream.AscendChunk();
  return was_read;
}

bool CDrawingObject::ReadDrawingGroup(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagDrawing), [&](RecordTag tag) {
    switch (tag) {
      case kTagCurrentPage: return stream.ReadLeaf(2, current_page_);
      case kTagDocumentRecordCommon: return ReadDocumentRecordCommon(properties(), stream);
      case CPage::kTag: return ReadPageTagged(stream);
      // An unknown tag is skipped rather than refused, so one extra record does not fail the
      // drawing.
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CDrawingObject::ReadPageTagged(CRecordStream& stream) {
  auto page = std::make_unique<CPage>();
  // The page joins the list only once it is complete: a page that fails is dropped, and those
  // before it stay.
  if (!page->ReadPageTagged(stream)) return false;
  pages_.push_back(std::move(page));
  return true;
}

bool CDrawingObject::ReadDrawingPositional(CRecordStream& stream) {
  const auto read_page = [&](std::unique_ptr<CPage>& page) {
    page = std::make_unique<CPage>();
    return page->ReadPagePositional(stream);
  };
  return stream.ReadRecord(RecordKind::Document, [&] {
    uint32_t page_count = 0;
    int16_t current_page = 0;
    if (!ReadPropertyBagPositional(properties(), stream) ||
        !stream.Read(AsNumber(page_count), AsNumber(current_page)) ||
        !stream.ReadArray(page_count, pages_, read_page)) {
      return false;
    }
    // Set last, so that a failure in the page array leaves the earlier index in place. Nothing
    // checks the index against the page count here; PageAt answers null for one outside it.
    current_page_ = current_page;
    return true;
  });
}

void RegisterDrawingObjectClass() {
  SetHandler(RecordFactoryId(DocumentRecordType::Drawing, HandlerCategory::TaggedFactory), CreateDrawingObject);
  SetHandler(RecordFactoryId(DocumentRecordType::Drawing, HandlerCategory::PositionalFactory), CreateDrawingObject);
}

CDrawingObject* FindDrawingObject(const CDrawingDocument& document) {
  for (const auto& record : document.records()) {
    // The first drawing in file order is taken whatever its kind, and the current page and layer
    // follow from it.
    if (auto* drawing = dynamic_cast<CDrawingObject*>(record.get())) return drawing;
  }
  return nullptr;
}

CPage* FindBackgroundPage(const CDrawingDocument& document) {
  for (const auto& record : document.records()) {
    const auto* drawing = dynamic_cast<CDrawingObject*>(record.get());
    if (!drawing || !drawing->IsBackground()) continue;
    CPage* page = drawing->PageAt(0);
    // The first background drawing decides: if its first page is absent or hidden the answer is
    // null, and later drawings are not tried.
    return page && page->properties().visible() ? page : nullptr;
  }
  return nullptr;
}

CPage* GetCurrentPageObject(const CDrawingDocument& document) {
  const CDrawingObject* drawing = FindDrawingObject(document);
  return drawing ? drawing->PageAt(drawing->current_page()) : nullptr;
}

CLayer* GetCurrentLayerObject(const CDrawingDocument& document) {
  const CPage* page = GetCurrentPageObject(document);
  return page ? page->LayerAt(page->current_layer()) : nullptr;
}

EmptyDrawing CreateEmptyDrawingObject(CDrawingDocument& document) {
  auto drawing = std::make_unique<CDrawingObject>();
  CPage& page = drawing->AddPage();
  const EmptyDrawing made{*drawing, page, page.AddLayer()};
  page.SetFill(&StockNullFill(), {});
  page.set_current_layer(0);
  drawing->set_current_page(0);
  drawing->SetKind(DrawingKind::Main);
  // Only the pointer moves into the list. The drawing stays where it is on the heap, so the
  // references in the returned struct remain valid.
  document.records().push_back(std::move(drawing));
  return made;
}

EmptyDrawing CreateBackgroundDrawingObject(CDrawingDocument& document) {
  const EmptyDrawing made = CreateEmptyDrawingObject(document);
  made.drawing.SetKind(DrawingKind::Background);
  return made;
}

}  // namespace vrt
