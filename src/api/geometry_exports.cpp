// The exports that measure symbols and change where they lie.
#include <algorithm>
#include <array>
#include <optional>

#include "api/host_context.h"
#include "base/checked.h"

using namespace vrt;

namespace {

constexpr RECT kNoRect{-2, -2, -2, -2};

// The point comes in by value, so mapping it in place as a span of one changes just this copy, and
// the caller's point stays as it was.
IntPoint MapToDrawing(const CRenderState& view, IntPoint point) {
  view.MapDevicePointsToSymbol({&point, 1});
  return point;
}

DoublePoint MapHostPoint(const CRenderState& view, const POINT& centre) {
  return ToDoublePoint(MapToDrawing(view, FromHost(centre)));
}

// Runs `action(symbol, render state of the recorded view)`, provided that nothing is null.
template <class Action>
bool WithSymbolInView(HVRTDRAWING drawing, HVRTSYMBOL symbol, const void* argument, Action action) {
  // The exports below that take a symbol all go through here. False answers a null symbol, a null
  // argument or an unknown drawing, and in those cases the action does not run.
  return Guarded([&] {
    OpenDrawing* open = FindOpenDrawing(drawing);
    if (!open || !symbol || !argument) return false;
    const ScopedWorkAllowance allowance(open->WorkAllowed());
    // The view is handed over as const, so an action can map through it but not disturb what the
    // last page drawing left there. The symbol itself may be changed.
    action(*SymbolOf(symbol), std::as_const(open->view.context.state()));
    // This is asked after the action has returned, so a call that used up its allowance answers
    // false even when the action ran to its end.
    return !allowance.spent();
  });
}

// Empty when the handle is unknown, when there is no current page, or when measuring used up the
// work allowance.
std::optional<IntRect> UnionOfCurrentPage(HVRTDRAWING drawing, bool include_hidden) {
  const CPage* page = CurrentPageOf(drawing);
  if (!page) return std::nullopt;
  // No null check is needed: CurrentPageOf gives a page only for a handle that FindOpenDrawing
  // knows.
  OpenDrawing& open = *FindOpenDrawing(drawing);
  const ScopedWorkAllowance allowance(open.WorkAllowed());
  const IntRect contents = GetPageSymbolUnion(page, FindBackgroundPage(open.document), include_hidden);
  return allowance.spent() ? std::nullopt : std::optional(contents);
}

// The mapping would turn the empty rectangle into the whole plane.
IntRect MapBoundsToDevice(const CRenderState& state, const IntRect& bounds) {
  return bounds.IsEmpty() ? bounds : state.MapSymbolRectToDevice(bounds);
}

// Keeps the size and drops the place: a rectangle from (10, 20) to (110, 70) becomes (0, 0, 100,
// 50).
RECT SizeOf(const IntRect& rect) { return {0, 0, rect.Width(), rect.Height()}; }

// Writes (-2, -2, -2, -2) first, and the bounds only when they could be measured.
template <class Measure>
BOOL AnswerBounds(HVRTDRAWING drawing, HVRTSYMBOL symbol, RECT* rect, Measure measure) {
  // This must come before the first write through `rect`. The same pointer is then passed on as
  // the argument that may not be null.
  if (!rect) return FALSE;
  *rect = kNoRect;
  IntRect bounds;
  if (!WithSymbolInView(drawing, symbol, rect, [&](CSymbol& target, const CRenderState& view) {
        bounds = measure(target.GetSymbolBounds(kHostBoundsMask), view);
      })) {
    // The host still finds -2 in all four fields here, so it can tell a failed call from an empty
    // rectangle.
    return FALSE;
  }
  *rect = ToHost(bounds);
  return TRUE;
}

}  // namespace

BOOL WINAPI GetSymbolRect(HVRTDRAWING drawing, HVRTSYMBOL symbol, RECT* rect) {
  return AnswerBounds(drawing, symbol, rect,
                      [](const IntRect& bounds, const CRenderState& view) { return MapBoundsToDevice(view, bounds); });
}

BOOL WINAPI GetSymbolRectLogical(HVRTDRAWING drawing, HVRTSYMBOL symbol, RECT* rect) {
  return AnswerBounds(drawing, symbol, rect, [](const IntRect& bounds, const CRenderState&) { return bounds; });
}

// The size depends on the DC passed in, not on the recorded view, so it can be asked for before
// anything is drawn. The page is measured first, and a failure there leaves the DC untouched.
BOOL WINAPI GetSymbolUnion(HVRTDRAWING drawing, HDC dc, RECT* rect, int* pixels_per_inch, BOOL include_hidden) {
  return Guarded([&] {
    const std::optional<IntRect> contents = UnionOfCurrentPage(drawing, include_hidden);
    if (!contents || !rect) return false;
    // Lives until the lambda returns, which is when the DC gets its own mapping back.
    HostContext context(dc);
    if (!context) return false;
    // Optional for the host, unlike `rect`. It is the horizontal resolution.
    if (pixels_per_inch) *pixels_per_inch = context.state().device()->record().log_pixels_x;
    *rect = SizeOf(MapBoundsToDevice(context.state(), *contents));
    return true;
  });
}

BOOL WINAPI GetSymbolUnionLogical(HVRTDRAWING drawing, RECT* rect, BOOL include_hidden) {
  return Guarded([&] {
    const std::optional<IntRect> contents = UnionOfCurrentPage(drawing, include_hidden);
    if (!contents || !rect) return false;
    *rect = SizeOf(*contents);
    return true;
  });
}

// Only the offset is mapped to device units. The four linear factors are copied as the symbol
// holds them, in the order m11, m12, m21, m22, followed by x and y.
BOOL WINAPI GetTransform(HVRTDRAWING drawing, HVRTSYMBOL symbol, double matrix[6]) {
  return WithSymbolInView(drawing, symbol, matrix, [&](CSymbol& target, const CRenderState& view) {
    const Transform& held = target.GetTransform().transform;
    const DoublePoint origin =
        ToDoublePoint(view.MapSymbolPointToDevice({TruncateToInt32(held.dx), TruncateToInt32(held.dy)}));
    std::ranges::copy(std::array{held.m11, held.m12, held.m21, held.m22, origin.x, origin.y}, matrix);
  });
}

BOOL WINAPI SetTransform(HVRTDRAWING drawing, HVRTSYMBOL symbol, const double matrix[6]) {
  return WithSymbolInView(drawing, symbol, matrix, [&](CSymbol& target, const CRenderState& view) {
    // The reverse of GetTransform: elements 4 and 5 are a device point, cut to integers and mapped
    // back into the drawing.
    const DoublePoint origin = MapHostPoint(view, {TruncateToInt32(matrix[4]), TruncateToInt32(matrix[5])});
    // The new value replaces the whole entry, so the present warps are read out and put back in
    // with it.
    target.SetTransform({.transform = {matrix[0], matrix[1], matrix[2], matrix[3], origin.x, origin.y},
                         .warps = target.GetTransform().warps});
  });
}

BOOL WINAPI MoveSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, const POINT* delta) {
  return WithSymbolInView(drawing, symbol, delta, [&](CSymbol& target, const CRenderState& view) {
    // A delta is a distance, but the mapping works on places and adds the view's offset. Mapping
    // the zero point too and subtracting cancels it: at 10 units a pixel and an offset of 500, a
    // delta of 3 gives 530 - 500 = 30.
    target.Move(MapToDrawing(view, FromHost(*delta)) - MapToDrawing(view, {0, 0}));
  });
}

BOOL WINAPI RotateSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, int angle, const POINT* centre) {
  // Bitmaps are turned away before any other check. A null symbol skips this test and is refused
  // by WithSymbolInView.
  if (symbol && SymbolOf(symbol)->type() == SymbolType::Bitmap) return FALSE;
  return WithSymbolInView(drawing, symbol, centre, [&](CSymbol& target, const CRenderState& view) {
    // The cast keeps 16 bits, so angles from -32768 to 32767 pass unchanged.
    target.Rotate(MapHostPoint(view, *centre), static_cast<int16_t>(angle));
  });
}

BOOL WINAPI ScaleSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, const POINT* centre, double sx, double sy) {
  return WithSymbolInView(drawing, symbol, centre, [&](CSymbol& target, const CRenderState& view) {
    target.ScaleAbout(MapHostPoint(view, *centre), sx, sy);
  });
}

BOOL WINAPI ShearSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, int angle, const POINT* centre, int mode) {
  return WithSymbolInView(drawing, symbol, centre, [&](CSymbol& target, const CRenderState& view) {
    // Any mode other than VRT_SHEAR_VERTICAL shears horizontally; unknown values are not refused.
    const SkewAxis axis = mode == VRT_SHEAR_VERTICAL ? SkewAxis::Vertical : SkewAxis::Horizontal;
    target.Shear(MapHostPoint(view, *centre), static_cast<int16_t>(angle), axis);
  });
}
