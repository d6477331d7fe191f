// The exports that draw a page, a layer or a symbol, on a host's DC or into a metafile.
#include <algorithm>
#include <cstring>
#include <optional>

#include "api/host_context.h"
#include "api/view_transform.h"
#include "base/checked.h"
#include "raster/dither/halftone.h"
#include "render/device/work_allowance.h"
#include "render/gdi/metafile_drawing_context.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/stock_attributes.h"

using namespace vrt;

namespace {

// The bits of the host's `draw_flags`. DrawPage reads all three, while DrawLayer and DrawSymbol
// use only Styled, through MaskFor.
enum class PageFlag : uint32_t {
  Styled = VRT_DRAW_STYLED,
  Background = VRT_DRAW_BACKGROUND,
  Nothing = VRT_DRAW_NOTHING,
};
using DrawPageFlags = Flags<PageFlag>;

DrawFlags MaskFor(UINT draw_flags) {
  // Draft is the default: a `draw_flags` of 0 gets this whole mask, and setting Styled clears
  // every bit of it.
  constexpr DrawFlags kDraft = DrawMask::KeepPen | DrawMask::KeepLineEnd | DrawMask::KeepShadow | DrawMask::KeepFill |
                               DrawMask::SkipMarkedLayers | DrawMask::BitmapFrames | DrawMask::ObjectFrames |
                               DrawMask::Reserved | DrawMask::DraftReserved;
  return DrawPageFlags::FromBits(draw_flags).Has(PageFlag::Styled) ? DrawFlags() : kDraft;
}

// Stops the painting on `state` when it has cost more than the drawing's file can justify.
class WorkLimit {
 public:
  // The drawing must be open, since the lookup isn't checked here; callers have already found a
  // page or symbol in it. Declare the limit after the context that owns `state`, so that the old
  // callback and flag are put back while the state still exists.
  WorkLimit(HVRTDRAWING drawing, CRenderState& state)
      : state_(state),
        allowance_(FindOpenDrawing(drawing)->WorkAllowed(), state.device()->GetClipBounds()),
        callback_(state.continue_callback,
                  [this](CRenderState& asking) {
                    // Answering false stops the painting. A state that isn't putting out to the
                    // device is let through even when the allowance is spent, but Finished still
                    // reports the overrun.
                    return !allowance_.spent() || !asking.output_flags.Has(RenderOutput::Device);
                  }),
        drew_all_(state.drew_all, true) {}

  // A drawing whose allowance ran out was cut short, even if only in its last shape; one that left out something that
  // could be seen is not whole either.
  bool Finished(bool drawn) const { return drawn && !allowance_.spent() && state_.drew_all; }

 private:
  const CRenderState& state_;
  ScopedWorkAllowance allowance_;
  ScopedValue<decltype(CRenderState::continue_callback)> callback_;
  ScopedValue<bool> drew_all_;
};

// These two show a hidden element for the one call.
bool DrawShown(CLayer& layer, CRenderState& state, DrawFlags mask) {
  // The capture reads the flag as the guard is built, so this has to come before the flag is set
  // below. The guard also puts the old value back when Draw throws.
  const ScopeExit restore(
      [&layer, visible = layer.properties().visible()] { layer.properties().set_visible(visible); });
  layer.properties().set_visible(true);
  return layer.Draw(state, mask);
}

bool DrawShown(CSymbol& symbol, CRenderState& state, DrawFlags mask) {
  // A visible symbol is drawn without touching its flag. Past this line the symbol is known to be
  // hidden, which is why the guard can simply set false.
  if (symbol.properties().visible()) return symbol.Draw(state, mask);
  const ScopeExit hide([&] { symbol.SetVisible(false); });
  symbol.SetVisible(true);
  return symbol.Draw(state, mask);
}

bool DrawOverBackground(CPage& page, CPage* background, CRenderState& state, DrawFlags mask) {
  // The background goes first so that the page lies over it. No background counts as success, but
  // one that fails to draw keeps the page from being drawn.
  return (!background || background->Draw(state, mask)) && page.Draw(state, mask);
}

// A page without a fill is treated as having the null fill, so callers can ask for its type
// without a null check.
const CFill& FillOf(const CPage& page) { return page.GetFill() ? *page.GetFill() : StockNullFill(); }

// The fill and the null pen stay current, so symbols without a fill inherit the paper's.
void PaintPaper(const CPage& page, const CPage* background, CRenderState& state, const IntRect& destination) {
  // The background's paper is used only when the page's own fill is null; otherwise the page's
  // fill would cover it anyway.
  const bool shows_through = background && FillOf(page).type() == FillType::Null;
  state.SetCurrentFill(&FillOf(shows_through ? *background : page), Install::Copy);
  state.SetCurrentPen(&StockNullPen());
  // The destination is in device units and the shape in symbol units, so mapping it back makes the
  // paper cover the host's rectangle under whatever transform is current.
  DrawRectShape(state, state.MapDeviceRectToSymbol(destination));
}

// Makes `bounds` start at (1, 1) and maps it to the metafile's coordinates. Answers the factor that evens out the axes.
double SetupMetafileView(CRenderState& state, IntRect& bounds) {
  state.SetRenderUnits(kRenderUnitsPerInch);
  // Scaling y by m11 / m22 before the units transform applies m22 leaves both axes scaled by m11.
  // The offsets move the corner: with left at 100 the x offset is -99, so 100 lands on 1.
  const double y_factor = state.units_transform().m11 / state.units_transform().m22;
  state.SetDrawingTransform({1, 0, 0, y_factor, 1.0 - bounds.left, (1.0 - bounds.top) * y_factor});
  bounds = state.MapSymbolRectToDevice(bounds);
  bounds.right += 2;
  bounds.bottom += 2;
  return y_factor;
}

// From micrometres to hundredths of a millimetre, with a margin.
LONG PictureExtent(int32_t length, double y_factor) {
  // With a factor of 1, a length of 1005 becomes 100.5, is cut to 100 and gives 102. A zero or
  // negative length gives 2, so the extent is never zero.
  return std::max(TruncateToInt32(length / y_factor * 0.1), 0) + 2;
}

HGLOBAL MakePictureBlock(UniqueMetafile metafile, LONG width, LONG height) {
  if (!metafile) return nullptr;
  UniqueGlobal block(GlobalAlloc(GMEM_DDESHARE, sizeof(METAFILEPICT)));
  const ScopedGlobalLock lock(block.get());
  // A failed allocation or lock shows up here as too few bytes. The metafile is still owned by
  // `metafile` at this point, so it is deleted on return.
  if (lock.bytes().size() < sizeof(METAFILEPICT)) return nullptr;
  // From here the block carries the metafile handle, so no step that can fail may come between
  // this release and handing out the block. Freeing the block alone doesn't delete the metafile.
  const METAFILEPICT picture{MM_ANISOTROPIC, width, height, metafile.release()};
  std::memcpy(lock.bytes().data(), &picture, sizeof picture);
  return block.release();
}

// Records what `draw` paints, in a window sized by `measure`. Both are passed as callables so that
// they run only once recording has started and the work limit is in place.
template <class Measure, class Draw>
HGLOBAL RecordPicture(HVRTDRAWING drawing, Measure measure, Draw draw) {
  CMetafileDrawingContext context;
  if (!context.recording()) return nullptr;
  context.MarkSizedPicture();
  const WorkLimit limit(drawing, context.state());
  const IntRect bounds = measure();
  // SetupMetafileView rewrites its rectangle into metafile coordinates, so it gets a copy; the
  // picture's extents below need the original size.
  IntRect window = bounds;
  const double y_factor = SetupMetafileView(context.state(), window);
  SetWindowExtEx(context.dc(), window.Width(), window.Height(), nullptr);
  // A picture that was cut short or lacks something visible is dropped: the host gets null, not a
  // partial metafile.
  if (!limit.Finished(draw(context.state()))) return nullptr;
  return MakePictureBlock(context.DetachMetafile(), PictureExtent(bounds.Width(), y_factor),
                          PictureExtent(bounds.Height(), y_factor));
}

}  // namespace

BOOL WINAPI DrawPage(HVRTDRAWING drawing, HDC dc, const RECT* destination, const RECT* clip, const POINT* offset,
                     UINT draw_flags, UINT view_flags, UINT scale_percent) {
  return Guarded([&] {
    CPage* page = CurrentPageOf(drawing);
    if (!page || !destination) return false;
    CDrawingDocument& document = FindOpenDrawing(drawing)->document;
    ViewContext& view = FindOpenDrawing(drawing)->view;
    const auto flags = DrawPageFlags::FromBits(draw_flags);
    CPage* background = FindBackgroundPage(document);
    // Without the Background flag the background isn't drawn, but `background` itself still counts
    // in the contents measured below, so the flag doesn't change that measurement.
    CPage* shown_background = flags.Has(PageFlag::Background) ? background : nullptr;

    HostContext context(dc);
    if (!context) return false;
    CRenderState& state = context.state();
    const WorkLimit limit(drawing, state);
    // Held in an optional so that the clip is set only when the host gave one, yet lasts until the
    // drawing is over.
    std::optional<ScopedClip> clipped;
    if (clip) clipped.emplace(state, state.MapDeviceRectToSymbol(FromHost(*clip)));
    // The paper is painted before the view transform is set. Draft drawing gets no paper.
    if (flags.Has(PageFlag::Styled) && !flags.Has(PageFlag::Nothing)) {
      PaintPaper(*page, shown_background, state, FromHost(*destination));
    }

    // When the host gives no offset, the one kept in the drawing's view is used.
    ViewRequest request{.flags = DrawViewFlags::FromBits(view_flags),
                        .destination = FromHost(*destination),
                        .offset = offset ? FromHost(*offset) : view.offset,
                        .scale_percent = scale_percent};
    request.contents = GetPageSymbolUnion(page, background, request.flags.Has(ViewFlag::Hidden));
    const Transform transform = ComputeViewTransform(view, state, request);
    state.SetDrawingTransform(transform);
    // Unless the view is Temporary, the drawing's own context takes the same transform and keeps
    // it after this call.
    if (!request.flags.Has(ViewFlag::Temporary)) view.context.state().SetDrawingTransform(transform);
    // The clip is mapped a second time because the transform has changed since the first, and with
    // it the symbol units that the same device rectangle covers.
    state.SetDrawingClipRect(clip ? state.MapDeviceRectToSymbol(FromHost(*clip)) : request.contents);
    // With Nothing set, the view has been worked out and perhaps stored, but no symbol is drawn
    // and the answer is FALSE.
    return limit.Finished(!flags.Has(PageFlag::Nothing) &&
                          DrawOverBackground(*page, shown_background, state, MaskFor(draw_flags)));
  });
}

BOOL WINAPI DrawLayer(HVRTDRAWING drawing, HDC dc, int layer, const RECT* destination, UINT draw_flags, BOOL force) {
  return Guarded([&] {
    const CPage* page = CurrentPageOf(drawing);
    if (!page || !destination) return false;
    // Layers are numbered from 1, so 1 asks for index 0. When no layer is found for the number,
    // the current layer is drawn instead.
    CLayer* chosen = page->LayerAt(IndexOf(layer));
    if (!chosen) chosen = CurrentLayerOf(drawing);
    // A hidden layer needs `force`; DrawShown then makes it visible for this call only.
    if (!chosen || !(force || chosen->properties().visible())) return false;

    HostContext context(dc);
    if (!context) return false;
    const WorkLimit limit(drawing, context.state());
    ViewContext& view = FindOpenDrawing(drawing)->view;
    const ViewRequest request{.flags = ViewFlag::Current, .destination = FromHost(*destination), .offset = view.offset};
    context.state().SetDrawingTransform(ComputeViewTransform(view, context.state(), request));
    return limit.Finished(DrawShown(*chosen, context.state(), MaskFor(draw_flags)));
  });
}

BOOL WINAPI DrawSymbol(HVRTDRAWING drawing, HVRTSYMBOL symbol, HDC dc, const RECT* destination, UINT draw_flags,
                       int view_mode, BOOL force) {
  return Guarded([&] {
    CSymbol* chosen = SymbolOf(drawing, symbol);
    if (!chosen || !destination || !(force || chosen->properties().visible())) return false;

    HostContext context(dc);
    if (!context) return false;
    const WorkLimit limit(drawing, context.state());
    ViewContext& view = FindOpenDrawing(drawing)->view;
    // Every `view_mode` other than VRT_VIEW_CURRENT fits the symbol's bounds into the destination
    // and centres them there.
    const ViewRequest request{
        .flags = view_mode == VRT_VIEW_CURRENT ? DrawViewFlags(ViewFlag::Current) : ViewFlag::Fit | ViewFlag::Centre,
        .destination = FromHost(*destination),
        .contents = chosen->GetSymbolBounds(kHostBoundsMask),
        .offset = view.offset};
    context.state().SetDrawingTransform(ComputeViewTransform(view, context.state(), request));
    return limit.Finished(DrawShown(*chosen, context.state(), MaskFor(draw_flags)));
  });
}

HGLOBAL WINAPI DrawPageAsMetafile(HVRTDRAWING drawing, HVRTSYMBOL symbol) {
  return Guarded([&]() -> HGLOBAL {
    // A handle that finds no symbol, null or not, falls through to recording the whole page and
    // isn't treated as an error. A hidden symbol is recorded too, through DrawShown.
    if (CSymbol* chosen = SymbolOf(drawing, symbol)) {
      return RecordPicture(
          drawing, [&] { return chosen->GetSymbolBounds(kHostBoundsMask); },
          [&](CRenderState& state) { return DrawShown(*chosen, state, {}); });
    }
    CPage* page = CurrentPageOf(drawing);
    if (!page) return nullptr;
    CPage* background = FindBackgroundPage(FindOpenDrawing(drawing)->document);
    // Hidden symbols are left out of the measured bounds, so they don't enlarge the picture.
    return RecordPicture(
        drawing, [&] { return GetPageSymbolUnion(page, background, /*include_hidden=*/false); },
        [&](CRenderState& state) { return DrawOverBackground(*page, background, state, {}); });
  });
}

int WINAPI GetCurrentScalePercentage(HVRTDRAWING drawing) {
  const OpenDrawing* open = FindOpenDrawing(drawing);
  // 0 stands for a drawing that isn't open.
  return open ? RoundToInt32(open->view.scale_percent) : 0;
}

// Reports the stored offset with both signs turned: a stored (10, -4) is given as (-10, 4).
BOOL WINAPI GetCurrentViewOffset(HVRTDRAWING drawing, POINT* offset) {
  const OpenDrawing* open = FindOpenDrawing(drawing);
  if (!open || !offset) return FALSE;
  *offset = {-open->view.offset.x, -open->view.offset.y};
  return TRUE;
}

HPALETTE WINAPI GetDrawingPalette() {
  // If making the palette throws, the host gets a null handle.
  return Guarded([] { return CreateHalftonePalette(kHalftoneColourCount); });
}
