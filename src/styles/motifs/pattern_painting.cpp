// Paints an area, or a sample, with a CSymbolPatternFill.
#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/motifs/pattern_grid.h"

namespace vrt {
namespace {

// Far beyond any page, and still within 32 bits when it is turned.
constexpr IntRect kWholePlane{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};

// What the outermost paint under way has left to draw; null outside one. Guarded by the drawing lock.
constinit double* symbols_left = nullptr;

// The bounds of the area in the coordinates that the pattern is laid out in.
struct PatternArea {
  IntRect bounds;
  // When false, the bounds are in drawing coordinates, and Paint empties the transform stack
  // before it places the copies.
  bool in_symbol_space;
};

// An anchored pattern takes the top paint bounds when there are any. Otherwise the device shapes
// are mapped back, and under a warp that is into drawing coordinates even for an anchored pattern.
PatternArea FindArea(const CRenderState& state, const ShapeList& shapes, bool anchored) {
  if (anchored && !state.TopPaintBounds().IsEmpty()) return {state.TopPaintBounds(), true};
  const bool in_symbol_space = anchored && !state.HasWarps();
  // The mapping works in place, and Paint still needs the device shapes for its clip.
  ShapeList unmapped = shapes;
  TransformShapeList(
      unmapped, InvertTransform(in_symbol_space ? state.GetSymbolToDeviceMatrix() : state.GetDrawingToDeviceMatrix()));
  return {GetShapeListBounds(unmapped), in_symbol_space};
}

// In symbol coordinates. A warp can bring any cell into view.
IntRect VisibleRect(const CRenderState& state) {
  if (state.HasWarps()) return kWholePlane;
  // In the coordinates of a small motif, a clip can reach beyond 32 bits.
  const auto unmapped = [](const Transform& matrix, const IntRect& rect) {
    const DoubleRect box = InverseTransformRectD(matrix, ToDoubleRect(rect));
    return IntRect{TruncateToInt32(box.left), TruncateToInt32(box.top), TruncateToInt32(box.right),
                   TruncateToInt32(box.bottom)};
  };
  const IntRect clip =
      IntersectIntRect(kWholePlane, unmapped(state.GetSymbolStackMatrix(), state.GetDrawingClipRect()));
  if (!state.device()) return clip;
  // The margin of two pixels keeps cells that just touch the edge of the clip from being left out
  // through rounding.
  return IntersectIntRect(
      clip, unmapped(state.GetSymbolToDeviceMatrix(), InflateIntRect(state.device()->GetClipBounds(), 2, 2)));
}

void PaintClipWith(CRenderState& state, const IntRect& device_bounds, const ColourValue& colour) {
  const CSolidFill fill(colour);
  const ScopedOutputFlags on_device(state, RenderOutput::DeviceCoordinates);
  DrawRectWithFill(state, device_bounds, &fill);
}

}  // namespace

// The overrides stay on the motif, which keeps its cached bounds for as long as the colour is the same.
void CSymbolPatternFill::ApplyPatternColours() const {
  if (settings.recolour.Has(PatternRecolour::Fills)) {
    const CSolidFill fill(foreground_);
    motif_->SetFill(&fill, {{}, DrawMask::FillColours});
  }
  if (!settings.recolour.Has(PatternRecolour::Pens)) return;
  const CColourPen pen(0, foreground_);
  // A pen that is already forced with the same mask is not set again. The fill above is set on
  // each call.
  const bool applied = motif_->GetPen() && motif_->GetPen()->IsEqual(pen) &&
                       (motif_->attribute_mask().forced() & DrawMask::KeepPen) == DrawMask::PenColours;
  if (!applied) motif_->SetPen(&pen, {{}, DrawMask::PenColours});
}

IntRect CSymbolPatternFill::MotifBox() const {
  constexpr int32_t kOnePoint = 352;
  IntRect box = motif_->GetSymbolBounds(DrawMask::KeepFill);
  if (box.Width() == 0) box.right += kOnePoint;
  if (box.Height() == 0) box.bottom += kOnePoint;
  return box;
}

bool CSymbolPatternFill::Paint(CRenderState& state, ShapeList& shapes) const {
  const PatternArea area = FindArea(state, shapes, settings.anchored);
  const IntRect device_bounds = GetShapeListBounds(shapes);
  if (device_bounds.IsEmpty()) return true;
  // This fill paints nothing itself. It carries the fill rule into the state before the shapes
  // become the clip.
  CNullFill clip_rule;
  clip_rule.set_rule(rule());

  const ScopedHandler no_status_calls(DrawStatusHookId, nullptr);
  const ScopedAttributes bare(state, StockNullPen(), clip_rule);
  const ScopedOutputFlags on_device(state, RenderOutput::DeviceCoordinates);
  const ScopedClip inside(state, shapes);
  if (settings.has_background) PaintClipWith(state, device_bounds, background_);
  // The background is already down, so a pattern without a motif still shows it.
  if (!motif_) return true;

  std::optional<ScopedEmptyTransformStack> drawing_space;
  // This has to come before VisibleRect, which reads the state's matrices: the visible part and
  // the area must be in the same coordinates.
  if (!area.in_symbol_space) drawing_space.emplace(state);
  // The clip and background were given in device coordinates; the motif has to be mapped again.
  const ScopedOutputFlags mapped(state, {}, RenderOutput::DeviceCoordinates);
  // The colours go on before MotifBox, so that the motif is measured as it will be drawn.
  ApplyPatternColours();
  const IntRect box = MotifBox();
  const IntRect visible = VisibleRect(state);
  if (box.IsEmpty() || visible.IsEmpty()) return true;
  const PatternGrid grid(settings, box, area.bounds, visible);

  double own_allowance = kMaxPatternSymbols;
  // The outermost paint supplies the allowance. A pattern painted while a motif is drawn finds the
  // pointer set and spends from the same sum.
  const ScopedValue allowance(symbols_left, symbols_left ? symbols_left : &own_allowance);
  const double needed = grid.CountCells() * motif_->CountParts();
  // With the full allowance of 200,000, a grid of 50,000 cells and a motif of 5 parts needs
  // 250,000 and becomes plain foreground. A grid that fits is paid for before its first copy is
  // drawn, so nested patterns see what is left.
  if (needed > *symbols_left) {
    PaintClipWith(state, device_bounds, foreground_);
    return true;
  }
  *symbols_left -= needed;
  // Each placement lasts for one copy. A Draw that answers false ends the grid, and Paint answers
  // false too.
  return grid.ForEachCell([&](const Transform& placement) {
    const ScopedTransform placed(state, placement);
    return motif_->Draw(state, {});
  });
}

bool CSymbolPatternFill::FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const {
  constexpr double kMaxAspect = 5;
  const IntRect box = motif_ ? MotifBox() : kEmptyIntRect;
  if (box.IsEmpty()) return CFill::FillRect(state, rect, pen);

  const auto scaled = [](int32_t length, int32_t percent) { return SaturateToInt32(int64_t{length} * percent / 100); };
  const IntPoint cell =
      state.MapSymbolVectorToDevice({scaled(box.Width(), settings.scale.x), scaled(box.Height(), settings.scale.y)});
  // A mapped side can be negative or round to 0; at least one pixel keeps the divisions below
  // defined.
  double width = std::max(std::abs(ToDoublePoint(cell).x), 1.0);
  double height = std::max(std::abs(ToDoublePoint(cell).y), 1.0);
  const bool tiled = settings.layout != PatternLayout::Single;
  // A long thin cell counts as at most five times its shorter side, or the sample would shrink it
  // to a sliver: 1000 by 10 counts as 50 by 10. The pair is built from the old values before
  // either is assigned.
  if (tiled)
    std::tie(width, height) = std::pair(std::min(width, kMaxAspect * height), std::min(height, kMaxAspect * width));
  // For a tiled cell of 50 by 10 in a rectangle of 200 by 80, the smaller ratio is 4, halved to 2,
  // so two cells of 100 span the width.
  const double factor = std::min(rect.Width() / width, rect.Height() / height) / (tiled ? 2 : 1);

  Transform magnified = state.drawing_transform();
  // The guard copies the transform before it is scaled below, and puts it back on return.
  const ScopeExit restore([&state, before = magnified] { state.SetDrawingTransform(before); });
  ScaleTransformAbout(magnified, {}, factor, factor);
  state.SetDrawingTransform(magnified);
  return CFill::FillRect(state, rect, pen);
}

}  // namespace vrt
