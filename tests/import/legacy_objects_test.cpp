/*
 * Checks how single objects of a drawing become symbols: their bounds, transforms, paths, line
 * ends and fills. Imported reads a whole written file and so covers the record reader too, while
 * Convert hands a PictureElement built by hand straight to the conversion. Convert works at ten
 * drawing units to the file unit, which keeps the expected numbers easy to follow. Box, Patterned
 * and PatternOf build the elements for the motif tests and fetch the fill that comes out.
 */
#include "import/legacy_objects.h"

#include <gtest/gtest.h>

#include "import/legacy_pages.h"
#include "import/picture_element.h"
#include "import/record_dispatcher.h"
#include "open_importer.h"
#include "styles/motifs/custom_line_end.h"
#include "styles/motifs/symbol_pattern_fill.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "symbols/core/group_symbol.h"
#include "symbols/outlines/path_geometry.h"
#include "symbols/pages/page.h"

namespace vrt::test {
namespace {

using Object = LegacyObject;

struct Imported : OpenImporter {
  explicit Imported(const LegacyFile& file, int version = 2) : OpenImporter(file.Write(version)) {
    // The reading is checked with EXPECT, since ASSERT returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(ReadLegacyRecords(importer) && importer.ok);
  }
  const SymbolList& symbols() { return EnsureCurrentLayer(importer)->symbols(); }
};

SymbolList Convert(const PictureElement& element) {
  TenfoldImporter importer;
  SymbolList symbols;
  ConvertLegacyObject(importer, &symbols, element);
  return symbols;
}

// The rectangle is stored relative to the position, so it starts at 0, 0 whatever the bounds are.
// It has no line, so that no pen width enters the numbers.
PictureElement Box(const IntRect& bounds) {
  PictureElement box(ElementType::Rectangle);
  box.flags = ElementFlags::FromBits(kNoLineStyle);
  box.fill.byte = 0x40;
  box.bounds = bounds;
  box.position = bounds.TopLeft();
  box.As<BoxData>()->rect = {0, 0, bounds.Width(), bounds.Height()};
  return box;
}

PictureElement Patterned(ElementType type, uint8_t fill_byte, PictureElement outline, PictureElement motif) {
  PictureElement element(type);
  // Taken before the outline is moved into the children below.
  element.bounds = outline.bounds;
  element.fill = {fill_byte, kRed};
  element.As<CompoundData>()->children.push_back(std::move(outline));
  element.As<CompoundData>()->motif = std::make_unique<PictureElement>(std::move(motif));
  return element;
}

const CSymbolPatternFill& PatternOf(const RefPtr<CSymbol>& symbol) {
  // A cast to a reference throws when the fill is of another kind, so a wrong fill fails the test
  // instead of being misread.
  return dynamic_cast<const CSymbolPatternFill&>(*symbol->GetFill());
}

TEST(LegacyObjects, BothVersionsGiveTheBoundsOfTheFileInDrawingUnits) {
  const Object objects[] = {Object::Rectangle({100, 200, 700, 500}), Object::Rectangle({40, 60, 440, 860}, 3),
                            Object::Path(1, {{10, 20}, {900, 40}, {300, 777}}),
                            Object::Group({Object::Rectangle({50, 50, 90, 99}), Object::Line({5, 400}, {640, 30})})};
  for (const int units : {480, 1000, 72}) {
    LegacyFile file;
    file.Level(4).Units(units);
    for (const Object& object : objects) file.Add(object);
    Imported first(file, 1), second(file, 2);
    ASSERT_EQ(first.symbols().size(), std::size(objects));
    ASSERT_EQ(second.symbols().size(), std::size(objects));
    for (size_t i = 0; i < std::size(objects); ++i) {
      const IntRect box = first.symbols()[i]->GetSymbolBounds();
      EXPECT_EQ(second.symbols()[i]->GetSymbolBounds(), box);
      const int sides[] = {box.left, box.top, box.right, box.bottom};
      // There are 25,400 drawing units to the inch, so at 480 units to the inch a side at 100
      // belongs at 5291.7. The allowance of 2 is for rounding, but the two versions have to agree
      // exactly.
      for (int side = 0; side < 4; ++side) EXPECT_NEAR(sides[side], objects[i].bounds[side] * 25400.0 / units, 2) << i;
    }
  }
}

TEST(LegacyObjects, TopLevelSymbolsMoveByTheMarginsAndThoseOffThePlaneAreDropped) {
  Imported imported(LegacyFile()
                        .Units(2540)
                        .Grid(1000, 1000, {30, 40, 0, 0})
                        .Add(Object::Line({-2900, -2900}, {-2500, -2500}).Named("gone"))
                        .Add(Object::Rectangle({10, 10, 20, 20}).Named("kept")));
  ASSERT_EQ(imported.symbols().size(), 1u);
  // The factor is 25,400 / 2540 = 10. The corner at 10, 10 gives 100, 100 and the margins add 300
  // and 400.
  EXPECT_EQ(imported.symbols()[0]->GetTransform().transform, Transform::Translation(400, 500));
  EXPECT_EQ(imported.symbols()[0]->properties().GetPropertyById(PropertyId::Name), "kept");
}

TEST(LegacyObjects, OnlyTheTypeClosesAPathAndBeziersAreFilledUp) {
  // A run of cubic curves needs 3n + 1 points, so five or six are filled up to seven by repeating
  // the last, and four are enough as they are.
  const struct {
    ElementType type;
    size_t stored, made;
    bool closed;
  } cases[] = {{ElementType::Bezier, 5, 7, false},      {ElementType::Bezier, 4, 4, false},
               {ElementType::ClosedBezier, 6, 7, true}, {ElementType::Polyline, 4, 4, false},
               {ElementType::Polygon, 3, 3, true},      {ElementType::ClosedSpline, 5, 5, true}};
  for (const auto& [type, stored, made, closed] : cases) {
    PictureElement element(type);
    // With no points yet, the element must give no symbol rather than an empty path.
    EXPECT_TRUE(Convert(element).empty());
    std::vector<IntPoint>& points = element.As<PathData>()->points;
    // The fourth point repeats the first, so the cases with four points end where they began and
    // must still come out open.
    points = {{1, 1}, {5, 2}, {7, 9}, {1, 1}, {3, 4}, {8, 8}};
    points.resize(stored);
    const SymbolList symbols = Convert(element);
    const CPathGeometry& path = *AsPathGeometry(symbols.at(0)->GetSymbolGeometry());
    EXPECT_EQ(path.points().size(), made);
    EXPECT_EQ(path.points().back(), (IntPoint{10 * points.back().x, 10 * points.back().y}));
    EXPECT_EQ(path.IsGeometryClosed(), closed);
  }
}

TEST(LegacyObjects, ElementsWithoutContentGiveNothing) {
  for (const int type : {2, 4, 5, 7, 12, 21, 22, 25, 26, 29, 30, 33, 200}) {
    EXPECT_TRUE(Convert(PictureElement(static_cast<ElementType>(type))).empty()) << type;
  }
}

TEST(LegacyObjects, LineEndCodes) {
  PictureElement line(ElementType::Line);
  // One byte codes both ends of the line.
  line.line_ends = 0x8E;
  const SymbolList symbols = Convert(line);
  const CCustomLineEnd& ends = *AsCustomLineEnd(*symbols.at(0)->GetLineEnd());
  EXPECT_EQ(ends.first.kind, LineEndKind::HollowSquare);
  EXPECT_EQ(ends.second.kind, LineEndKind::Slash);
  EXPECT_EQ(ends.second.mirror, LineEndMirror::Across);
  EXPECT_FALSE(ends.sizing.HasWidthFloor());
}

TEST(LegacyObjects, TheTransformTurnsShiftsStretchesAndPlacesInThatOrder) {
  PictureElement box = Box({100, 200, 140, 260});
  box.rotation = 900;
  box.extra_translation = {3, 0};
  box.extra_width = 40;
  box.extra_height = -60;  // leaves nothing to divide by
  const Transform matrix = Convert(box).at(0)->GetTransform().transform;
  // Turned a quarter, (10, 50) becomes (50, -10), and the shift of 3 units makes it (80, -10). The
  // width factor is 40 / (40 + 40), a half. The height would divide by 60 - 60 = 0, so 1 is used
  // and the factor is 60. That gives (40, -600), to which the position (1000, 2000) is added.
  EXPECT_EQ(TransformPoint(matrix, {10, 50}), (IntPoint{1000 + (50 + 30) / 2, 2000 - 10 * 60}));
  // The outer sides stop at the limits of int32_t instead of wrapping, and 2.5 comes out as 2 on
  // either side of zero.
  EXPECT_EQ(ScaleLegacyRect({INT32_MIN, -1, 1, INT32_MAX}, 2.5), (IntRect{INT32_MIN, -2, 2, INT32_MAX}));
}

TEST(LegacyObjects, TextIsAlignedByItsBounds) {
  TenfoldImporter importer;
  const RefPtr<CSymbol> ink = MakeRef<CGroupSymbol>();
  // Filling the cache fixes the ink at 100 by 40, so the results do not depend on an installed
  // font.
  ink->bounds_cache(BoundsMode::Mode1) = IntRect{5, 7, 105, 47};
  const auto offset = [&](const PictureElement& element) {
    // Mapping the origin leaves just the translation.
    return TransformPoint(BuildLegacyTransform(importer, element, ink.get()).transform, {});
  };

  PictureElement simple(ElementType::Text);
  simple.As<SimpleTextData>()->offset = {1, 2};
  // The offset is (10, 20) in drawing units. Code 9 takes off the ink's centre and bottom, 55 and
  // 47, and code 6 its right side and middle, 105 and 27.
  for (const auto& [alignment, expected] : {std::pair<int, IntPoint>{0, {10, 20}}, {9, {-45, -27}}, {6, {-95, -7}}}) {
    simple.As<SimpleTextData>()->alignment = alignment;
    EXPECT_EQ(offset(simple), expected);
  }

  PictureElement block(ElementType::TextBlock);
  TextBlockElementData& data = *block.As<TextBlockElementData>();
  std::vector<TextLineEntry>& entries = data.text.emplace().entries;
  entries.resize(2);
  entries[0].rect = {10, 20, 40, 30};
  entries[1].rect = {15, 30, 50, 40};
  // The lines together span 10, 20 to 50, 40, so the block's corner is at (100, 200).
  EXPECT_EQ(offset(block), (IntPoint{100, 200}));
  entries[0].paragraph.alignment = 2;
  // With one line of the two aligned, the ink's own corner (5, 7) is put on the block's corner.
  EXPECT_EQ(offset(block), (IntPoint{95, 193}));
  entries[1].paragraph.alignment = 2;
  data.text->flags = 4;
  // Once both lines agree, the right sides meet, 500 - 105 = 395, and the flag centres the height,
  // 300 - 27 = 273.
  EXPECT_EQ(offset(block), (IntPoint{395, 273}));
  data.flags = LegacyTextFlag::Vertical;
  EXPECT_EQ(offset(block), (IntPoint{0, 273}));
  data.flags |= LegacyTextFlag::FreeWidth;
  EXPECT_EQ(offset(block), (IntPoint{0, 395}));
}

TEST(LegacyObjects, MotifsBecomePatternFills) {
  using enum ElementType;
  const SymbolList solid =
      Convert(Patterned(CentredMotifCompound, 0x40, Box({0, 0, 200, 100}), Box({141, 9, 161, 29})));
  ASSERT_EQ(solid.size(), 1u);
  // For a centred motif the offset is the distance between the centres in percent of the outline:
  // 51 / 200 is 25 after truncation, and -31 / 100 is -31.
  EXPECT_EQ(PatternOf(solid[0]).settings.offset, (IntPoint{25, -31}));
  EXPECT_TRUE(PatternOf(solid[0]).settings.has_background);
  EXPECT_EQ(ColourToCOLORREF(PatternOf(solid[0]).GetSecondColour()), kRed);

  const SymbolList hatched = Convert(Patterned(TiledMotifCompound, 0xC0, Box({50, 0, 200, 100}), Box({5, 9, 25, 29})));
  // A hatch cannot serve as the pattern's plain background, so it becomes a symbol of its own
  // beneath the motif.
  ASSERT_EQ(hatched.size(), 2u);
  EXPECT_EQ(hatched[0]->GetFill()->type(), FillType::Hatch);
  // For a tiled motif the offset is between the top left corners, in percent of the motif, with
  // whole tiles dropped: -45 / 20 is -225, which leaves -25, and 9 / 20 is 45.
  EXPECT_EQ(PatternOf(hatched[1]).settings.offset, (IntPoint{-25, 45}));
  EXPECT_EQ(PatternOf(hatched[1]).settings.layout, PatternLayout::Rows);
  EXPECT_FALSE(PatternOf(hatched[1]).settings.has_background);

  for (const ElementType type : {CentredMotifCompound, TiledMotifCompound}) {
    // Outline and motif have no size here, so neither may be used as a divisor.
    const SymbolList flat = Convert(Patterned(type, 0, Box({0, 0, 0, 0}), Box({5, 5, 5, 5})));
    EXPECT_EQ(PatternOf(flat.at(0)).settings.offset, IntPoint());
  }
}

TEST(LegacyObjects, NestedHatchedMotifsDoNotMultiply) {
  // A hatched compound gives two symbols for one outline. If each level doubled the one inside it,
  // 250 levels would never finish.
  PictureElement element = Box({0, 0, 100, 100});
  for (int depth = 0; depth < 250; ++depth) {
    element = Patterned(ElementType::CentredMotifCompound, 0xC0, std::move(element), Box({0, 0, 9, 9}));
  }
  EXPECT_LT(CountSymbolListParts(Convert(element)), 10'000u);
}

}  // namespace
}  // namespace vrt::test
