// A scene of every shape kind, plain and wide pens and a round clip, for comparing outputs with one another.
#pragma once

#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt::test {

inline constexpr int kSceneSize = 256;

// Draws within a square of kSceneSize units.
inline void DrawSampleScene(CRenderState& state) {
  const CSolidFill red({Rgb{255, 0, 0}});
  const CSolidFill green({Rgb{0, 255, 0}});
  const CSolidFill blue({Rgb{0, 0, 255}});
  const CFillPen wide_pen({.size = {9, 9}}, 0, blue.Clone());
  const IntPoint points[] = {{15, 140}, {40, 75}, {80, 85}, {100, 140}};

  const ScopedAttributes attributes(state, StockBlackPen(), red);
  DrawRectShape(state, {10, 10, 60, 60});
  DrawEllipseShape(state, {70, 10, 140, 60});
  state.SetCurrentFill(&green);
  DrawRoundRectShape(state, {150, 10, 240, 60}, {30, 30});
  DrawBezierShape(state, points, true);
  DrawArcShape(state, {110, 75, 170, 135}, {170, 105}, {140, 135}, {.closed = true, .pie = true});
  DrawStarShape(state, {210, 105}, {210, 70}, 5, 18);
  state.SetCurrentPen(&wide_pen);
  DrawLineSegment(state, {20, 170}, {90, 240});

  // What is left of this square is a disc.
  state.SetCurrentPen(&StockNullPen());
  const ScopedClip disc(state, [&] { DrawEllipseShape(state, {140, 160, 220, 240}); });
  state.SetCurrentFill(&red);
  DrawRectShape(state, {120, 150, 250, 250});
}

}  // namespace vrt::test
