// A render state on a canvas, and the same text drawn by GDI alone to compare it with.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "render/gdi/drawing_context.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "text/fonts/font_realisation.h"
#include "text/fonts/string_output.h"

namespace vrt::test {

// The width of 0 leaves the face its natural proportions.
inline FontRecord Font(std::string_view face, int32_t height, int16_t escapement = 0, uint8_t charset = ANSI_CHARSET) {
  return InitFontRecord({0, height}, FW_NORMAL, escapement, {}, face, charset);
}

// Selects a font into a DC for one scope.
class GdiFont {
 public:
  // A negative height asks GDI for the height of the characters without internal leading, where a
  // positive one would mean the whole cell. The angle is in tenths of a degree and turns the line
  // and the letters alike.
  GdiFont(HDC dc, const char* face, int height, int width = 0, int escapement = 0, BYTE charset = ANSI_CHARSET)
      : dc_(dc),
        font_(CreateFontA(-height, width, escapement, escapement, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face)),
        selection_(dc, font_.get()) {
    SetBkMode(dc, TRANSPARENT);
  }

  TEXTMETRICA Metrics() const {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc_, &metrics);
    return metrics;
  }
  IntSize Extent(std::string_view text) const {
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
  }
  // Without advances GDI spaces the text itself; otherwise there must be one for each character.
  void Draw(IntPoint at, std::string_view text, const int* advances = nullptr) const {
    ExtTextOutA(dc_, at.x, at.y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), advances);
  }
  void FillPath(IntPoint at, std::string_view text, const int* advances = nullptr) const {
    // Between these calls the text is collected as outlines instead of being painted, so the
    // picture comes from filling the path.
    BeginPath(dc_);
    Draw(at, text, advances);
    EndPath(dc_);
    const ScopedSelection black(dc_, GetStockObject(BLACK_BRUSH));
    ::FillPath(dc_);
  }

 private:
  HDC dc_;
  // Stands before the selection and so is destroyed after it: GDI does not delete a font that is
  // still selected.
  UniqueFont font_;
  ScopedSelection selection_;
};

class TextOnCanvas : public ::testing::Test {
 protected:
  TextOnCanvas() {
    // With no pen and a black fill, glyphs drawn as outlines look like GDI's black text.
    state.SetCurrentPen(&StockNullPen());
    state.SetCurrentFill(&StockBlackFill());
  }

  void ExpectSamePicture(int slack = 0) {
    // Two empty canvases would match, so the expected one must have ink.
    EXPECT_TRUE(expected.InkBox());
    EXPECT_EQ(CountDifferences(actual, expected, slack), 0);
    actual.Clear();
    expected.Clear();
  }

  Canvas actual{400, 400};
  Canvas expected{400, 400};
  // Needs the actual canvas, and the state below needs this context, so the order of these members
  // matters.
  CDrawingContext context{actual.dc()};
  CRenderState& state = context.state();
};

}  // namespace vrt::test
