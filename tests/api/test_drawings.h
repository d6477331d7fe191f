// The drawings that the tests of the exports load, and a table of them with one drawing of each further class that
// the writers can store, for checks that must hold in any drawing.
#pragma once

#include <string>
#include <vector>

#include "support/drawing_model.h"
#include "support/legacy_writer.h"

namespace vrt::test {

inline constexpr COLORREF kPaper = RGB(250, 240, 200);
// What the drawing "stored bounds" stores as the bounds of its box, which are far too small.
inline constexpr RECT kStoredBounds{5292, 5292, 7938, 7938};

// A red box, a hidden green one, a blue one on a hidden layer, and a black one on the background page.
ModelDrawing Scene();
// The outlines and pens of the model, turned, shared and grouped symbols, a hidden symbol and layer, two pages and a
// background page.
ModelDrawing EveryKind();
// A box for each letter. Capitals are hidden; so is the layer of d and E.
ModelDrawing Letters();
// Shapes filled as one, which GDI cannot take as a single clip polygon.
ModelSymbol Compound(const ModelSymbols& members, const ModelFill& fill);

// A legacy drawing of one object, with 254 file units to the inch and Arial as font 0.
ByteVector LegacyFileOf(const LegacyObject& object);
// A legacy text object for each way that text takes through the importer.
struct LegacyTextRoute {
  const char* route;
  LegacyObject object;
  bool has_red = false;
};
std::vector<LegacyTextRoute> LegacyTextRoutes();
// A legacy line labelled with its length in `unit`.
LegacyObject DimensionLine(LegacyPoint from, LegacyPoint to, uint8_t unit = 1);

struct TestDrawing {
  std::string name;
  ByteVector file;
  bool stores_bounds = false;  // the file's own bounds of its symbols, which hold until a symbol changes
};
std::vector<TestDrawing> TestDrawings();

}  // namespace vrt::test
