// Rich blocks on a canvas, at a hundred drawing units to the pixel.
#pragma once

#include <string_view>
#include <vector>

#include "styles/attributes/simple_attributes.h"
#include "symbols/core/group_symbol.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"
#include "text/block/frame_binding.h"
#include "text/block/text_block.h"
#include "text/block/text_host.h"
#include "text/fonts/font_fixture.h"

namespace vrt::test {

inline constexpr int kUnitsPerPixel = 100;
inline constexpr IntRect kWholeCanvas{0, 0, 40000, 40000};

class RichTextOnCanvas : public TextOnCanvas {
 protected:
  RichTextOnCanvas() { state.SetDrawingTransform(Transform::Scaling(1.0 / kUnitsPerPixel, 1.0 / kUnitsPerPixel)); }

  // In the fixture's present attributes.
  RefPtr<CTextBlock> Block(std::string_view text, RefPtr<CGeometry> frame = MakeRef<CRectGeometry>(kWholeCanvas)) {
    return MakeRef<CTextBlock>(CTextBlock::Settings{.text = text, .attributes = Attributes(), .geometry = frame});
  }
  TextAttributeSet Attributes() const {
    return {&font, &paragraph, &position, &StockBlackFill(), nullptr, &StockNullPen(), nullptr};
  }
  static CCharStyle& FirstStyle(const CTextBlock& block) { return *AsCharStyle(block.story()->runs.front().value); }
  static int32_t Baseline(const CTextBlock& block, size_t line = 0) {
    const TlLine& found = *std::next(block.engine_frame()->lines.begin(), static_cast<ptrdiff_t>(line));
    return block.content.frame_binding->record.frame_rect.top + found.baseline + found.vertical_shift;
  }

  // What GDI says of the fixture's face at a height in drawing units.
  int32_t GdiWidth(std::string_view text, int height) { return SizedFont(height).Extent(text).width; }
  TEXTMETRICA GdiMetrics(int height) { return SizedFont(height).Metrics(); }
  // Draws on the expected canvas from a point of the baseline, and answers the width. All in drawing units.
  int32_t GdiText(IntPoint at, std::string_view text, int height) {
    const int32_t top = at.y - GdiMetrics(height).tmAscent;
    for (size_t i = 0, size = 0; i < text.size(); i += size) {
      size = IsDBCSLeadByte(text[i]) ? 2 : 1;
      const int32_t x = at.x + GdiWidth(text.substr(0, i), height);
      SizedFont(Pixels(height)).Draw({Pixels(x), Pixels(top)}, text.substr(i, size));
    }
    return GdiWidth(text, height);
  }
  static int Pixels(double units) { return RoundToInt32(units / kUnitsPerPixel); }

  // A group of one red rectangle at the origin.
  static RefPtr<CSymbol> RedBox(int32_t width, int32_t height) {
    const auto box = MakeRef<CShapeSymbol>(MakeRef<CRectGeometry>(IntRect{0, 0, width, height}));
    box->style().fill = std::make_unique<CSolidFill>(ColourFromCOLORREF(kRed));
    box->style().pen = StockNullPen().Clone();
    return MakeRef<CGroupSymbol>(SymbolList{box});
  }

  FontRecord font = Font("Arial", 4000);
  ParagraphRecord paragraph;
  CharPositionRecord position;

 private:
  GdiFont SizedFont(int height) { return {expected.dc(), font.face.data(), height, 0, 0, font.charset}; }
};

// The inclusive box of the pixels of one colour.
inline IntRect BoxOf(const Canvas& canvas, COLORREF colour) {
  IntRect box = kEmptyIntRect;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.At(x, y) == colour) box.Extend({x, y});
    }
  }
  return box;
}

inline testing::AssertionResult IsNear(const IntRect& a, const IntRect& b, int64_t slack) {
  const auto close = [slack](int64_t x, int64_t y) { return std::abs(x - y) <= slack; };
  if (close(a.left, b.left) && close(a.top, b.top) && close(a.right, b.right) && close(a.bottom, b.bottom)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << testing::PrintToString(a) << " is not " << testing::PrintToString(b);
}

}  // namespace vrt::test
