// The sanitizer brings its own operator new, so this program counts allocations in the other builds only.
#ifndef __SANITIZE_ADDRESS__

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "symbols/outlines/arc_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"

namespace {
// Counts for the whole program, test framework included, so the tests compare differences over a
// short stretch and never the total.
size_t allocations = 0;
}

// The standard array and nothrow forms forward to this one by default, so they are counted too;
// over-aligned requests are not.
[[gnu::noinline]] void* operator new(size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like a failure, while operator new must give a
  // valid pointer even for size zero.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace vrt::test {
namespace {

TEST(Allocation, CommonShapesAreDrawnWithoutAny) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  CRenderState& state = context.state();
  ASSERT_TRUE(state.SetRenderUnits(25400));
  const CFillPen hairline({.size = {100, 100}}, 0, StockGreyFill().Clone());
  const PointBuffer points{{0, 0}, {9000, 1000}, {5000, 8000}, {0, 9000}};
  const auto draw_as_symbols_do = [&] {
    // These scopes end with each call, so the second pass sets up the same state again.
    const ScopedTransform place(state, Transform::Translation(3000, 3000));
    const ScopedAttributes attributes(state, hairline, StockBlackFill());
    const ScopedOutputFlags flags(state, RenderOutput::LineEnds);
    DrawRectShape(state, {0, 0, 9000, 9000});
    DrawRoundRectShape(state, {0, 0, 9000, 9000}, {2000, 2000});
    DrawEllipseShape(state, {0, 0, 9000, 9000});
    DrawPolygonShape(state, points, true);
    DrawLineSegment(state, points[0], points[1]);
  };

  // The first pass may allocate whatever is kept for later, and the second must manage with that.
  // Requiring some allocations in the first also proves that the counter is at work.
  const size_t cold = allocations;
  draw_as_symbols_do();
  const size_t warm = allocations;
  draw_as_symbols_do();
  EXPECT_EQ(allocations, warm);
  EXPECT_GT(warm, cold);
  // Guards against a zero count that comes from nothing being drawn.
  EXPECT_GT(canvas.Count(kBlack), 900);
}

TEST(Allocation, ShapeSymbolsAreMeasuredAndDrawnWithoutAny) {
  Canvas canvas;
  CDrawingContext context(canvas.dc());
  ASSERT_TRUE(context.state().SetRenderUnits(25400));
  const IntRect box{0, 0, 9000, 9000};
  const CFillPen hairline({.size = {100, 100}}, 0, StockGreyFill().Clone());
  for (const auto& outline : {RefPtr<CGeometry>(MakeRef<CRectGeometry>(box)), {MakeRef<CArcGeometry>(box)}}) {
    for (const CPen* pen : std::initializer_list<const CPen*>{&StockBlackPen(), &hairline}) {
      CShapeSymbol shape(outline);
      shape.SetPen(pen, {});
      shape.SetFill(&StockBlackFill(), {});
      shape.Move({3000, 3000});
      const auto count = [&] {
        const size_t before = allocations;
        // Marks the symbol as changed in each pass, so that the measuring is part of what is
        // counted.
        shape.SetSymbolDirty();
        shape.GetSymbolBounds();
        shape.Draw(context.state(), {});
        return allocations - before;
      };
      // The result of this pass is ignored, as it may still allocate.
      count();
      EXPECT_EQ(count(), 0u) << "outline " << ToNumber(outline->type()) << (pen == &hairline ? ", fill pen" : "");
    }
  }
  EXPECT_GT(canvas.Count(kBlack), 900);
}

}  // namespace
}  // namespace vrt::test

#endif
