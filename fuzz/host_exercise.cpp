#include "fuzz/host_exercise.h"

#include <algorithm>

#include "support/canvas.h"
#include "support/temp_file.h"
#include "vrtkelp.h"

namespace vrt::fuzz {
namespace {

constexpr UINT kEverything = VRT_ENUM_PAGE | VRT_ENUM_HIDDEN_LAYERS | VRT_ENUM_HIDDEN_SYMBOLS;
constexpr int kMaxPages = 2;
constexpr size_t kMaxEdits = 4;

int WINAPI Inspect(HVRTSYMBOL symbol, void* user) {
  const auto drawing = static_cast<HVRTDRAWING>(user);
  char text[64];
  RECT rect;
  COLORREF colour;
  VRTGRADIENTINFO gradient;
  int id;
  GetSymbolRect(drawing, symbol, &rect);
  GetSymbolName(drawing, symbol, text, sizeof text);
  GetSymbolText(drawing, symbol, text, sizeof text);
  GetSymbolID(drawing, symbol, &id);
  GetSolidSymbolFill(drawing, symbol, &colour);
  GetGradientSymbolFill(drawing, symbol, &gradient);
  GetSymbolLineColor(drawing, symbol, &colour);
  EnumGroupedSymbol(drawing, symbol, Inspect, drawing, kEverything);
  return 0;
}

int WINAPI StopAtFirst(HVRTSYMBOL, void*) { return 1; }

void Draw(HVRTDRAWING drawing, const test::Canvas& canvas, UINT view) {
  const RECT all = canvas.rect();
  const POINT origin{};
  DrawPage(drawing, canvas.dc(), &all, nullptr, &origin, VRT_DRAW_STYLED | VRT_DRAW_BACKGROUND, view, 100);
}

// Takes the bottom symbol out of the page, and puts a changed copy of it on top.
void EditBottomSymbol(HVRTDRAWING drawing, int page) {
  // Edits fail without a current layer to go back to, and a copy that no layer takes is kept until the library is
  // unloaded, which would look like a leak.
  if (GetCurrentLayer(drawing) < 1) return;
  const HVRTSYMBOL original = EnumSymbols(drawing, StopAtFirst, nullptr, kEverything);
  const HVRTSYMBOL copy = CopySymbol(original);
  if (!AppendSymbol(drawing, page, 1, copy)) return;
  const POINT centre{40, 30};
  SetSymbolText(drawing, original, "changed text");
  SetSolidSymbolFill(drawing, copy, test::kRed, TRUE);
  SetSymbolLineColor(drawing, copy, test::kBlue, FALSE);
  RotateSymbol(drawing, copy, 300, &centre);
  RemoveSymbol(drawing, page, 1, original);
}

void RecordMetafile(HVRTDRAWING drawing) {
  const UniqueGlobal block(DrawPageAsMetafile(drawing, nullptr));
  const ScopedGlobalLock lock(block.get());
  if (block) DeleteMetaFile(reinterpret_cast<const METAFILEPICT*>(lock.bytes().data())->hMF);
}

}  // namespace

void ExerciseDrawing(const test::ByteVector& file) {
  const test::TempFile stored(file);
  const HVRTDRAWING drawing = LoadDrawing(stored.path().c_str());
  if (!drawing) return;
  const test::Canvas canvas(400, 300);
  // The size picks one of the costlier extras, so that each input stays quick and repeatable.
  const size_t extra = file.size() % 4;
  for (int page = 1; page <= std::min(GetNumberOfPages(drawing), kMaxPages); ++page) {
    SetCurrentPage(drawing, page);
    EnumSymbols(drawing, Inspect, drawing, kEverything);
    Draw(drawing, canvas, VRT_VIEW_SCALE);
    const POINT point{100, 80};
    UINT flags = VRT_HIT_ALL_LAYERS;
    SymbolFromPoint(drawing, &point, &flags, nullptr);
    if (extra == 1) RecordMetafile(drawing);
    for (size_t edit = 0; extra == 2 && edit < kMaxEdits; ++edit) EditBottomSymbol(drawing, page);
    if (extra >= 2) Draw(drawing, canvas, VRT_VIEW_FIT | VRT_VIEW_CENTRE);
  }
  FreeAllDrawings();
}

}  // namespace vrt::fuzz
