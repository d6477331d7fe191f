// Each symbol drawn alone inks only within the rectangle that GetSymbolRect answers for it, as loaded and after each
// kind of edit: hosts repaint, hit-test and skip symbols by that rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "api/test_drawings.h"
#include "support/host_drawing.h"

namespace vrt::test {
namespace {

constexpr COLORREF kBlank = RGB(97, 203, 151);  // which no drawing uses
constexpr LONG kSlack = 2;
constexpr int kBitmapType = 3;

POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// A host's edits, each about the centre of the symbol's rectangle in pixels. A refused edit leaves the symbol as it
// was, and is checked all the same.
struct Edit {
  const char* name;
  std::function<void(HVRTDRAWING, HVRTSYMBOL, POINT)> apply;
};

void Mirror(HVRTDRAWING drawing, HVRTSYMBOL symbol, POINT centre) {
  double matrix[6];
  if (!GetTransform(drawing, symbol, matrix)) return;
  const double mirrored[6] = {-matrix[0], matrix[1], -matrix[2], matrix[3], 2.0 * centre.x - matrix[4], matrix[5]};
  SetTransform(drawing, symbol, mirrored);
}

const Edit kEdits[] = {
    {"rotated", [](HVRTDRAWING d, HVRTSYMBOL s, POINT c) { RotateSymbol(d, s, 300, &c); }},
    {"scaled", [](HVRTDRAWING d, HVRTSYMBOL s, POINT c) { ScaleSymbol(d, s, &c, 1.5, 0.6); }},
    {"sheared", [](HVRTDRAWING d, HVRTSYMBOL s, POINT c) { ShearSymbol(d, s, 200, &c, VRT_SHEAR_HORIZONTAL); }},
    {"mirrored", Mirror},
};

class InkCheck {
 public:
  int checks() const { return checks_; }
  // Those in which the symbol drew anything.
  int inked() const { return inked_; }
  const std::string& faults() const { return faults_; }

  // Every visible symbol of every layer of every page, as loaded and after each edit in turn.
  void Run(const TestDrawing& test) {
    const HostDrawing drawing(test.file);
    if (!drawing) {
      faults_ += test.name + " does not load\n";
      return;
    }
    const RECT all = canvas_.rect();
    const POINT origin{};
    for (int page = 1; SetCurrentPage(drawing, page); ++page) {
      DrawPage(drawing, canvas_.dc(), &all, nullptr, &origin, VRT_DRAW_STYLED, VRT_VIEW_SCALE, 100);
      for (int layer = 1; SetCurrentLayer(drawing, layer); ++layer) {
        const Symbols symbols = drawing.Walk(VRT_ENUM_LAYER | VRT_ENUM_HIDDEN_LAYERS);
        for (size_t i = 0; i < symbols.size(); ++i) {
          const std::string where = test.name + ", page " + std::to_string(page) + ", layer " + std::to_string(layer) +
                                    ", symbol " + std::to_string(i) + " " + drawing.Name(symbols[i]);
          CheckEdits(drawing, symbols[i], where, test.stores_bounds);
        }
      }
    }
  }

 private:
  void CheckEdits(const HostDrawing& drawing, HVRTSYMBOL symbol, const std::string& where, bool stores_bounds) {
    double loaded[6];
    const bool has_transform = GetTransform(drawing, symbol, loaded);
    // Bounds from the file are its word until the symbol is measured again.
    if (!stores_bounds) Check(drawing, symbol, where + " as loaded");
    for (const auto& [name, apply] : kEdits) {
      RECT rect;
      if (!GetSymbolRect(drawing, symbol, &rect) || rect.left > rect.right) rect = {};
      apply(drawing, symbol, Centre(rect));
      Check(drawing, symbol, where + " " + name);
    }
    // A symbol may also be a member of a group, whose cached bounds do not follow the symbol's edits.
    if (has_transform) SetTransform(drawing, symbol, loaded);
  }

  void Check(const HostDrawing& drawing, HVRTSYMBOL symbol, const std::string& where) {
    ++checks_;
    canvas_.Clear(kBlank);
    const RECT all = canvas_.rect();
    DrawSymbol(drawing, symbol, canvas_.dc(), &all, VRT_DRAW_STYLED, VRT_VIEW_CURRENT, FALSE);
    const std::optional<RECT> ink = canvas_.InkBox(kBlank);
    if (!ink) return;
    ++inked_;
    RECT rect;
    const bool answered = GetSymbolRect(drawing, symbol, &rect);
    int type = 0;
    GetSymType(drawing, symbol, &type);
    // A turned bitmap paints each sample as a block from its point to the right: a line's last block may pass the
    // right edge by a sample's step, at most a quarter of the image's smaller side.
    const LONG right_slack =
        kSlack + (type == kBitmapType ? std::min(rect.right - rect.left, rect.bottom - rect.top) / 4 : 0);
    if (answered && ink->left >= rect.left - kSlack && ink->top >= rect.top - kSlack &&
        ink->right <= rect.right + right_slack && ink->bottom <= rect.bottom + kSlack) {
      return;
    }
    char line[160];
    std::snprintf(line, sizeof line, ": ink (%d, %d, %d, %d) outside (%d, %d, %d, %d)\n", int{ink->left}, int{ink->top},
                  int{ink->right}, int{ink->bottom}, int{rect.left}, int{rect.top}, int{rect.right}, int{rect.bottom});
    faults_ += where + line;
  }

  Canvas canvas_{1024, 768};
  int checks_ = 0;
  int inked_ = 0;
  std::string faults_;
};

TEST(InkBounds, EverySymbolDrawsWithinItsRectangle) {
  InkCheck check;
  for (const TestDrawing& drawing : TestDrawings()) check.Run(drawing);
  EXPECT_EQ(check.faults(), "");
  EXPECT_GT(check.inked(), 400);
  RecordProperty("checks", check.checks());
}

TEST(InkBounds, BoundsFromTheFileAreAnsweredAsStored) {
  for (const TestDrawing& test : TestDrawings()) {
    if (!test.stores_bounds) continue;
    const HostDrawing drawing(test.file);
    EXPECT_EQ(drawing.Bounds(drawing.Walk().at(0)), kStoredBounds);
  }
}

}  // namespace
}  // namespace vrt::test
