#include "styles/ends/end_shapes.h"

#include <iterator>

#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

constexpr IntPoint kBarbedArrow[] = {{-200, -100}, {0, 0}, {-200, 100}, {-100, 0}};
constexpr IntPoint kArrow[] = {{-200, -100}, {0, 0}, {-200, 100}};
constexpr IntPoint kBar[] = {{0, -100}, {0, 100}};
constexpr IntPoint kSlash[] = {{-100, -100}, {100, 100}};
constexpr IntPoint kSquare[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
constexpr IntPoint kDiameter[] = {{-100, 0}, {100, 0}};
constexpr IntPoint kTriangle[] = {{0, -100}, {100, 100}, {-100, 100}};

// In the order of LineEndKind.
constexpr EndShape kShapes[] = {
    {},
    {.points = kBarbedArrow, .closed = true},
    {.points = kArrow, .closed = true},
    {.points = kArrow},
    {.points = kBarbedArrow, .closed = true, .with_bar = true},
    {.points = kArrow, .closed = true, .with_bar = true},
    {.points = kArrow, .with_bar = true},
    {.points = kBar},
    {.points = kSlash},
    {.points = kSquare, .closed = true, .hollow = true},
    {.points = kSquare, .closed = true},
    {.points = kDiameter, .closed = true, .circle = true, .hollow = true},
    {.points = kDiameter, .closed = true, .circle = true},
    {.points = kTriangle, .closed = true, .hollow = true},
    {.points = kTriangle, .closed = true},
};

}  // namespace

EndShape GetEndShape(LineEndKind kind) {
  return ToNumber(kind) < std::size(kShapes) ? kShapes[ToNumber(kind)] : EndShape{};
}

std::unique_ptr<CFill> MakeLineEndFill(const CPen& pen, bool uses_line_pen) {
  if (!uses_line_pen) return StockBlackFill().Clone();
  if (const CFillPen* wide_pen = AsFillPen(pen)) return wide_pen->GetPenFill().Clone();
  if (pen.type() == PenType::Colour) return std::make_unique<CSolidFill>(pen.GetColour());
  return StockNullFill().Clone();
}

Transform LineEndSettings::MirrorTransform(PathEnd end) const {
  const bool flipped = mirror.Has(LineEndMirror::Across) == (end == PathEnd::Second);
  return Transform::Scaling(mirror.Has(LineEndMirror::Along) ? -1 : 1, flipped ? -1 : 1);
}

}  // namespace vrt
