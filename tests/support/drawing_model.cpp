/*
 * Builds outlines and altered symbols for the drawing model. Every modifier goes through Changed,
 * which edits a copy, so calls can be chained and one symbol can serve as the base of several.
 */
#include "support/drawing_model.h"

namespace vrt::test {
namespace {

ModelSymbol Changed(ModelSymbol symbol, const std::function<void(ModelSymbol&)>& change) {
  change(symbol);
  return symbol;
}

}  // namespace

// Needs at least one point. A triangle gives four points, the last a repeat of the first that
// carries the closing flag.
PathOutline ClosedPolygon(std::vector<POINT> points) {
  points.push_back(points.front());
  std::vector<uint8_t> flags(points.size(), PathOutline::kPlain);
  flags.back() |= PathOutline::kCloses;
  return {std::move(points), std::move(flags)};
}

PathOutline Curves(std::vector<POINT> points, bool closed) {
  std::vector<uint8_t> flags(points.size(), PathOutline::kControl);
  // Anchors fall on points 0, 3, 6 and so on, so n curves take 3n + 1 points.
  for (size_t i = 0; i < flags.size(); i += 3) flags[i] = PathOutline::kAnchor;
  if (closed) flags.back() |= PathOutline::kCloses;
  return {std::move(points), std::move(flags)};
}

ModelSymbol ModelSymbol::Named(std::string name) const {
  return Changed(*this, [&](ModelSymbol& symbol) { symbol.properties.name = name; });
}

ModelSymbol ModelSymbol::Hidden() const {
  return Changed(*this, [](ModelSymbol& symbol) { symbol.properties.visible = false; });
}

ModelSymbol ModelSymbol::With(const ModelPen& pen) const {
  return Changed(*this, [&](ModelSymbol& symbol) { symbol.style.pen = pen; });
}

ModelSymbol ModelSymbol::With(const ModelFill& fill) const {
  return Changed(*this, [&](ModelSymbol& symbol) { symbol.style.fill = fill; });
}

ModelSymbol ModelSymbol::With(const StoredAttribute& attribute) const {
  return Changed(*this, [&](ModelSymbol& symbol) { symbol.style.more.push_back(attribute); });
}

// Adds to the translation alone, so repeated moves sum up and an existing scale does not affect
// them.
ModelSymbol ModelSymbol::Moved(double dx, double dy) const {
  return Changed(*this, [&](ModelSymbol& symbol) {
    symbol.matrix[4] += dx;
    symbol.matrix[5] += dy;
  });
}

ModelSymbol ModelSymbol::SharedAs(int32_t id) const {
  return Changed(*this, [&](ModelSymbol& symbol) { symbol.object_id = id; });
}

}  // namespace vrt::test
