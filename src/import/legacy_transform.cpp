/*
 * Converts file units to drawing units and builds the transform that places a picture element's
 * symbol. Text is first aligned by the symbol's bounds and moved by its own offset; then any
 * element is rotated, shifted, stretched and at last moved to its position. Each step acts on the
 * result of those before it, so their order is part of the result.
 */
#include "import/legacy_transform.h"

#include <algorithm>

#include "base/checked.h"
#include "import/legacy_importer.h"
#include "import/picture_element.h"
#include "symbols/core/symbol.h"

namespace vrt {
namespace {

// This is 3.1415926535 / 1800, so a rotation of 900 comes within 1e-10 of a quarter turn.
constexpr double kRadiansPerTenth = 0.0017453292519444444;
// Inside out, so that the first union takes over the entry's rectangle, for coordinates within
// 32766 of zero.
constexpr IntRect kNoTextArea{32766, 32766, -32766, -32766};

// How much of `slack` comes before the text.
int32_t LeadingPart(LegacyPlace place, int32_t slack) {
  // Slack is negative when the text is larger than its box: -101 gives -50 for Middle and -101 for
  // End, so the text sticks out before the box.
  return place == LegacyPlace::Middle ? slack / 2 : place == LegacyPlace::End ? slack : 0;
}

// Moves the symbol into a box of size `room` at the origin.
IntPoint AlignInBox(CSymbol& symbol, IntPoint room, LegacyPlace horizontal, LegacyPlace vertical) {
  const IntRect bounds = symbol.GetSymbolBounds(DrawMask::KeepFill);
  if (bounds == kEmptyIntRect) return {};
  // With bounds from 10 to 110 and a room of 200, End gives 100 - 10 = 90, which brings the far
  // side to 200.
  return IntPoint{LeadingPart(horizontal, room.x - bounds.Width()), LeadingPart(vertical, room.y - bounds.Height())} -
         bounds.TopLeft();
}

IntPoint AlignSimpleText(const SimpleTextData& text, CSymbol& symbol) {
  const LegacyPlace horizontal = HorizontalPlaceOf(text.alignment);
  const LegacyPlace vertical = VerticalPlaceOf(text.alignment);
  // Text at Start both ways keeps its own origin. Otherwise the box has no size, and the text is
  // aligned about the origin by its bounds, even along an axis that is at Start.
  if (horizontal == LegacyPlace::Start && vertical == LegacyPlace::Start) return {};
  return AlignInBox(symbol, {}, horizontal, vertical);
}

IntPoint AlignTextBlock(const TextBlockElementData& block, bool on_path, CSymbol& symbol, double factor) {
  if (!block.text || block.text->entries.empty()) return {};
  const LegacyPlace vertical = VerticalPlaceOf(block.text->flags);
  LegacyPlace horizontal = HorizontalPlaceOf(block.text->entries.front().paragraph.alignment);
  IntRect area = kNoTextArea;
  for (const TextLineEntry& entry : block.text->entries) {
    // Once two entries differ, the place stays Other: the block is still moved to its area, but
    // gets no share of the slack.
    if (HorizontalPlaceOf(entry.paragraph.alignment) != horizontal) horizontal = LegacyPlace::Other;
    area = UnionIntRect(area, entry.rect);
  }

  IntPoint offset = ScaleLegacyPoint(area.TopLeft(), factor);
  if (on_path || horizontal != LegacyPlace::Start || vertical != LegacyPlace::Start) {
    offset += AlignInBox(symbol, ScaleLegacyPoint({area.Width(), area.Height()}, factor), horizontal, vertical);
  }
  if (!block.flags.Has(LegacyTextFlag::Vertical)) return offset;
  return {0, block.flags.Has(LegacyTextFlag::FreeWidth) ? offset.x : offset.y};
}

void Translate(Transform& matrix, IntPoint by, double factor = 1) {
  matrix.dx += by.x * factor;
  matrix.dy += by.y * factor;
}

// A length of 100 with an extra of 25 gives 100 / 125 = 0.8. The divisor is kept at 1 or more, so
// it can't be zero or change sign.
double StretchFactor(int32_t first, int32_t last, int32_t extra) {
  const double length = static_cast<double>(last) - first;
  return length / std::max(length + extra, 1.0);
}

}  // namespace

int32_t ScaleLegacyLength(double length, double factor) { return TruncateToInt32(length * factor); }

IntPoint ScaleLegacyPoint(IntPoint point, double factor) {
  return {ScaleLegacyLength(point.x, factor), ScaleLegacyLength(point.y, factor)};
}

// The corners are truncated one by one, so 1 to 4 at a factor of 0.5 becomes 0 to 2, although a
// length of 3 alone would become 1.
IntRect ScaleLegacyRect(const IntRect& rect, double factor) {
  const IntPoint first = ScaleLegacyPoint(rect.TopLeft(), factor);
  const IntPoint last = ScaleLegacyPoint(rect.BottomRight(), factor);
  return {first.x, first.y, last.x, last.y};
}

IntPoint GetPlacementOffset(const CLegacyImporter& importer) { return importer.grid.margins.TopLeft(); }

IntRect ScaleOffsetLegacyRect(const CLegacyImporter& importer, const IntRect& rect) {
  const DoublePoint by = ToDoublePoint(GetPlacementOffset(importer));
  const auto scale = [&](double value) { return ScaleLegacyLength(value, importer.unit_factor()); };
  return {scale(rect.left + by.x), scale(rect.top + by.y), scale(rect.right + by.x), scale(rect.bottom + by.y)};
}

TransformEntry BuildLegacyTransform(const CLegacyImporter& importer, const PictureElement& element, CSymbol* symbol,
                                    int32_t extra_rotation) {
  const double factor = importer.unit_factor();
  Transform matrix;
  if (const auto* text = element.As<SimpleTextData>()) {
    if (symbol) Translate(matrix, AlignSimpleText(*text, *symbol));
    Translate(matrix, ScaleLegacyPoint(text->offset, factor));
  } else if (const auto* block = element.As<TextBlockElementData>()) {
    if (symbol) Translate(matrix, AlignTextBlock(*block, element.type == ElementType::PathText, *symbol, factor));
    Translate(matrix, ScaleLegacyPoint(block->offset, factor));
  }
  const int32_t rotation = element.rotation + extra_rotation;
  // Coming after the text's offset, the rotation swings that offset round the origin too.
  if (rotation != 0) RotateTransformAbout(matrix, {}, rotation * kRadiansPerTenth);
  Translate(matrix, element.extra_translation, factor);
  if (element.extra_width != 0 || element.extra_height != 0) {
    const IntRect shape = GetElementShapeRect(element);
    ScaleTransformAbout(matrix, {}, StretchFactor(shape.left, shape.right, element.extra_width),
                        StretchFactor(shape.top, shape.bottom, element.extra_height));
  }
  // Added last, so that neither the rotation nor the stretch affects the position.
  Translate(matrix, element.position, factor);
  return {.transform = matrix};
}

}  // namespace vrt
