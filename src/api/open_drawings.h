// What the host holds handles to: its drawings, each with its view, and the copies of symbols that are in no layer yet.
#pragma once

#include <memory>

#include "api/boundary.h"
#include "document/drawing_document.h"
#include "document/drawing_object.h"
#include "render/device/work_allowance.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"

namespace vrt {

// At 100 % a render unit is a micrometre, like a drawing unit.
inline constexpr int32_t kRenderUnitsPerInch = kDrawingUnitsPerInch;

// A context on a screen DC of its own, with those units. It has no device when there is no such DC.
class DisplayContext final : public CDrawingContext {
 public:
  DisplayContext();
};

// The last view of a drawing.
struct ViewContext {
  double scale_percent = 100;
  IntPoint offset;         // in render units
  DisplayContext context;  // whose drawing transform is that of the last DrawPage
};

struct OpenDrawing {
  // What one call may cost, going by the size of the file.
  Work WorkAllowed() const;
  // For a symbol that the host puts in, which may come from a larger file.
  void CreditSymbol(CSymbol& symbol);

  CDrawingDocument document;
  ViewContext view;
  int64_t file_size = 0;  // in bytes, with what has been credited
};

HVRTDRAWING AddOpenDrawing(std::unique_ptr<OpenDrawing> drawing);
// Null for a handle that is not in use.
OpenDrawing* FindOpenDrawing(HVRTDRAWING handle);
void RemoveOpenDrawing(HVRTDRAWING handle);
// False when there was none.
bool RemoveAllOpenDrawings();

// The lookups of drawing_object.h, for a handle.
CDrawingObject* DrawingObjectOf(HVRTDRAWING handle);
CPage* CurrentPageOf(HVRTDRAWING handle);
CLayer* CurrentLayerOf(HVRTDRAWING handle);
// Null unless there is a drawing too.
CSymbol* SymbolOf(HVRTDRAWING drawing, HVRTSYMBOL symbol);

// A handle holds no reference, so a copy is kept here until a layer has taken it.
HVRTSYMBOL KeepLooseSymbol(RefPtr<CSymbol> symbol);
void ForgetLooseSymbol(const CSymbol& symbol);

// These bracket all of the above. Creation also publishes the shared display context, and fails without one.
[[nodiscard]] bool CreateHostTables();
void DestroyHostTables();

}  // namespace vrt
