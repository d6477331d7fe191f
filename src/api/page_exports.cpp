// The exports that count, choose, name, colour and hide pages and layers.
#include "api/open_drawings.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"

using namespace vrt;

namespace {

// Null for an unknown drawing as well as for a number without a page, so callers need just one
// check.
CPage* PageOf(HVRTDRAWING drawing, int page) {
  const CDrawingObject* object = DrawingObjectOf(drawing);
  return object ? object->PageAt(IndexOf(page)) : nullptr;
}

CLayer* LayerOf(HVRTDRAWING drawing, int layer) {
  const CPage* page = CurrentPageOf(drawing);
  return page ? page->LayerAt(IndexOf(layer)) : nullptr;
}

// False when the element has no name, and the buffer is then left as it was. A null element is
// accepted, so callers can pass a failed lookup straight in.
bool CopyName(const CStyledElement* element, char* buffer, int size) {
  if (!element || !buffer) return false;
  const std::optional<std::string> name = element->properties().GetPropertyById(PropertyId::Name);
  if (name) CopyToHost(*name, buffer, size);
  return name.has_value();
}

bool IsVisible(const CLayer* layer) { return layer && layer->properties().visible(); }

// Just the lowest bit counts: 1 and -1 show the layer, 0 and 2 hide it. The result tells whether
// there was a layer, not whether its visibility changed.
bool SetVisibleBit(CLayer* layer, BOOL visible) {
  if (layer) layer->properties().set_visible(visible & 1);
  return layer != nullptr;
}

}  // namespace

int WINAPI GetNumberOfPages(HVRTDRAWING drawing) {
  const CDrawingObject* object = DrawingObjectOf(drawing);
  return object ? static_cast<int>(object->pages().size()) : kNoAnswer;
}

int WINAPI GetCurrentPage(HVRTDRAWING drawing) {
  const CDrawingObject* object = DrawingObjectOf(drawing);
  // Hosts count from 1 and the drawing from 0. NumberOf turns an index into the host's number, and
  // IndexOf goes the other way.
  return object ? NumberOf(object->current_page()) : kNoAnswer;
}

BOOL WINAPI SetCurrentPage(HVRTDRAWING drawing, int page) {
  // A page found here also proves that the drawing object exists, which the next line relies on.
  if (!PageOf(drawing, page)) return FALSE;
  DrawingObjectOf(drawing)->set_current_page(static_cast<int16_t>(IndexOf(page)));
  return TRUE;
}

BOOL WINAPI GetPageName(HVRTDRAWING drawing, int page, char* buffer, int size) {
  return Guarded([&] { return CopyName(PageOf(drawing, page), buffer, size); });
}

BOOL WINAPI GetPageColor(HVRTDRAWING drawing, int* fill_type, COLORREF* first, COLORREF* second) {
  return Guarded([&] {
    const CPage* page = CurrentPageOf(drawing);
    const CFill* fill = page ? page->GetFill() : nullptr;
    // All three outputs are required, and nothing is written unless the page has a fill and each
    // pointer is given.
    if (!fill || !fill_type || !first || !second) return false;
    *fill_type = ToNumber(fill->type());
    *first = ColourToCOLORREF(fill->GetColour());
    *second = ColourToCOLORREF(fill->GetSecondColour());
    return true;
  });
}

// The second colour is accepted but not used.
BOOL WINAPI SetPageColor(HVRTDRAWING drawing, int fill_type, COLORREF colour, COLORREF) {
  return Guarded([&] {
    CPage* page = CurrentPageOf(drawing);
    if (!page) return false;
    const CSolidFill solid(ColourFromCOLORREF(colour));
    switch (fill_type) {
      case VRT_FILL_SOLID:
      // A gradient is stored as a solid fill of the first colour, so GetPageColor will not report
      // a gradient after this.
      case VRT_FILL_GRADIENT: page->SetFill(&solid, {}); break;
      case VRT_FILL_INVISIBLE: page->SetFill(&StockNullFill(), {}); break;
      // An unknown fill type is not an error: the page is given a null fill and the call still
      // succeeds.
      default: page->SetFill(nullptr, {}); break;
    }
    // Done for every fill type, so setting a colour also replaces whatever pen the page had.
    page->SetPen(&StockNullPen(), {});
    return true;
  });
}

int WINAPI GetNumberOfLayers(HVRTDRAWING drawing) {
  const CPage* page = CurrentPageOf(drawing);
  // 0 is a real count here, so a missing page is told apart by kNoAnswer.
  return page ? static_cast<int>(page->layers().size()) : kNoAnswer;
}

int WINAPI GetCurrentLayer(HVRTDRAWING drawing) {
  const CPage* page = CurrentPageOf(drawing);
  return page ? NumberOf(page->current_layer()) : kNoAnswer;
}

// Layer numbers refer to the current page, so the page has to be chosen first. A number without a
// layer leaves the choice unchanged.
BOOL WINAPI SetCurrentLayer(HVRTDRAWING drawing, int layer) {
  if (!LayerOf(drawing, layer)) return FALSE;
  CurrentPageOf(drawing)->set_current_layer(IndexOf(layer));
  return TRUE;
}

BOOL WINAPI GetLayerName(HVRTDRAWING drawing, int layer, char* buffer, int size) {
  return Guarded([&] { return CopyName(LayerOf(drawing, layer), buffer, size); });
}

// FALSE stands both for a hidden layer and for one that does not exist.
BOOL WINAPI GetLayerVisibleFlag(HVRTDRAWING drawing, int layer) { return IsVisible(LayerOf(drawing, layer)); }

BOOL WINAPI SetLayerVisibleFlag(HVRTDRAWING drawing, int layer, BOOL visible) {
  return SetVisibleBit(LayerOf(drawing, layer), visible);
}

BOOL WINAPI GetCurrentLayerVisibleFlag(HVRTDRAWING drawing) { return IsVisible(CurrentLayerOf(drawing)); }

BOOL WINAPI SetCurrentLayerVisibleFlag(HVRTDRAWING drawing, BOOL visible) {
  return SetVisibleBit(CurrentLayerOf(drawing), visible);
}

// Covers the layers of the current page and leaves other pages alone. A page without layers still
// gives TRUE.
BOOL WINAPI SetAllLayerVisibleFlags(HVRTDRAWING drawing, BOOL visible) {
  const CPage* page = CurrentPageOf(drawing);
  if (!page) return FALSE;
  for (const auto& layer : page->layers()) SetVisibleBit(layer.get(), visible);
  return TRUE;
}
