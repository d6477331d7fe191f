/*
 * Converts a picture element and all that is nested in it into symbols. ConvertLegacyObject first
 * builds the symbol from the kind of data the element holds, then places it with its transform,
 * bounds and name. Groups, compounds and motifs call it again for their content, with a list of
 * their own as the destination. A null destination means the top level, where the symbol goes onto
 * a page instead. The importer carries the units and the compound depth through this recursion.
 */
#include "import/legacy_objects.h"

#include <utility>

#include "base/checked.h"
#include "base/scope.h"
#include "import/legacy_dimension.h"
#include "import/legacy_geometry.h"
#include "import/legacy_importer.h"
#include "import/legacy_pages.h"
#include "import/legacy_styles.h"
#include "import/legacy_text.h"
#include "import/picture_element.h"
#include "platform/frames/frame_dib.h"
#include "raster/bitmaps/frame_bitmap.h"
#include "styles/motifs/custom_line_end.h"
#include "styles/motifs/symbol_pattern_fill.h"
#include "symbols/core/group_symbol.h"
#include "symbols/images/bitmap_symbol.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/shapes/shape_symbol.h"
#include "symbols/text/text_symbol.h"

namespace vrt {
namespace {

// What one element becomes. Either may be null.
struct LegacySymbols {
  RefPtr<CSymbol> symbol;
  // Set only for a compound whose own hatch or pattern has to show beneath its motif; a copy of
  // `symbol` that differs in its fill.
  RefPtr<CSymbol> overlay = nullptr;  // lies above it
};

SymbolList ConvertChildren(CLegacyImporter& importer, const ElementList& children) {
  SymbolList symbols;
  // Only an estimate: a child may add no symbol, or two when it has an overlay.
  symbols.reserve(children.size());
  for (const PictureElement& child : children) ConvertLegacyObject(importer, &symbols, child);
  return symbols;
}

// --- Shapes ---

constexpr uint8_t LegacyLineEndKinds[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 8, 0};

// The high four bits hold the first end and the low four the second, each an index into the table.
// 0x8E gives kinds 9 and 8, and the code 15 gives 0 again.
void ApplyLegacyLineEnds(uint8_t codes, CSymbol& symbol) {
  CCustomLineEnd ends(LineEndKind{LegacyLineEndKinds[codes >> 4]}, LineEndKind{LegacyLineEndKinds[codes & 0xF]});
  ends.sizing.size_factor = LineEndSizing::kFixedSizeFactor;
  // So that the slashes at the two ends are parallel.
  if (ends.second.kind == LineEndKind::Slash) ends.second.mirror = LineEndMirror::Across;
  symbol.SetLineEnd(&ends, {});
}

RefPtr<CSymbol> BuildShape(const CLegacyImporter& importer, const PictureElement& element, RefPtr<CGeometry> geometry) {
  // A null geometry passes through as a null symbol, which ConvertLegacyObject then skips.
  if (!geometry) return nullptr;
  RefPtr<CSymbol> shape = MakeRef<CShapeSymbol>(std::move(geometry));
  if (element.line_ends != 0) ApplyLegacyLineEnds(element.line_ends, *shape);
  ApplyLegacyPen(importer, element, *shape);
  if (ElementIsFilledShape(element.type)) ApplyLegacyFill(importer, element, *shape);
  return shape;
}

// --- Compounds and their motifs ---

int32_t PercentOf(int64_t part, int64_t whole) { return whole == 0 ? 0 : SaturateToInt32(100 * part / whole); }

// From the centre of the outline to that of the motif, in percent of the outline.
IntPoint CentredMotifOffset(const PictureElement& element, const PictureElement& motif, const SymbolList& members,
                            double factor) {
  const IntRect outline = CGroupSymbol(members).GetSymbolBounds();
  if (outline.IsEmpty()) return {};
  // The members were scaled when they were converted, whereas the motif's bounds are still in file
  // units.
  const IntRect box = ScaleLegacyRect(motif.bounds, factor);
  // Centres are truncated toward zero, so it matters that both are taken at the element's position.
  const IntPoint position = ScaleLegacyPoint(element.position, factor);
  // With the position at 0, an outline from 0 to 100 and a motif box from 60 to 80, the centres
  // are 50 and 70, which gives 20 percent. The extra size moves only the far edge, and so shifts
  // the centre by half of it. 64-bit sums keep large coordinates from overflowing.
  const auto along = [&](int64_t at, int32_t extra, int32_t IntRect::*first, int32_t IntRect::*last) {
    const int64_t start = at + outline.*first;
    const int64_t end = at + outline.*last + extra;
    return PercentOf((2 * at + box.*first + box.*last) / 2 - (start + end) / 2, end - start);
  };
  return {along(position.x, element.extra_width, &IntRect::left, &IntRect::right),
          along(position.y, element.extra_height, &IntRect::top, &IntRect::bottom)};
}

// The phase of the grid, in percent of the motif.
IntPoint TiledMotifOffset(const PictureElement& element, const PictureElement& motif) {
  // Both lengths are in file units, so their ratio needs no scaling. For a motif 40 wide at
  // position 10, and an element at position 0 whose bounds start at 100, the distance is 90, the
  // remainder 10 and the result -25. The remainder keeps the sign of the distance, so -90 gives
  // 25.
  const auto along = [&](int32_t IntPoint::*axis, int32_t IntRect::*first, int32_t IntRect::*last) {
    const int64_t size = int64_t{motif.bounds.*last} - motif.bounds.*first;
    const int64_t distance = int64_t{element.bounds.*first} - motif.position.*axis - element.position.*axis;
    return size == 0 ? 0 : -PercentOf(distance % size, size);
  };
  return {along(&IntPoint::x, &IntRect::left, &IntRect::right), along(&IntPoint::y, &IntRect::top, &IntRect::bottom)};
}

std::unique_ptr<CSymbolPatternFill> SetupLegacyPatternFill(CLegacyImporter& importer, const PictureElement& element,
                                                           const PictureElement& motif, const SymbolList& members) {
  const RefPtr<CGroupSymbol> group = MakeRef<CGroupSymbol>();
  // With the group's list as the destination, the motif stays off the pages and gets no placement
  // offset.
  ConvertLegacyObject(importer, &group->children(), motif);

  auto fill = std::make_unique<CSymbolPatternFill>();
  fill->SetPatternFillSymbol(group.get());
  if (element.flags.Has(ElementFlag::Winding)) fill->set_rule(FillRule::Winding);
  PatternSettings& settings = fill->settings;
  settings.recolour = {};
  // The motif takes the place of the element's fill, so a solid colour lives on as the background
  // of the pattern. A gradient counts too, but contributes only its one colour.
  settings.has_background = element.fill.kind() == LegacyFillKind::SolidOrGradient;
  if (settings.has_background) fill->SetSecondColour(ColourFromCOLORREF(element.fill.colour));

  const bool centred = element.type == ElementType::CentredMotifCompound;
  settings.layout = centred ? PatternLayout::Single : PatternLayout::Rows;
  settings.offset =
      centred ? CentredMotifOffset(element, motif, members, importer.unit_factor()) : TiledMotifOffset(element, motif);
  return fill;
}

LegacySymbols BuildCompound(CLegacyImporter& importer, const PictureElement& element, const CompoundData& data) {
  // A motif's own background can only be a colour.
  const bool needs_overlay =
      element.fill.kind() == LegacyFillKind::Pattern || element.fill.kind() == LegacyFillKind::Hatch;
  // Each compound that needs an overlay yields two symbols, so nesting could multiply them. From
  // the depth limit on, such a compound keeps its own hatch or pattern and loses the motif. The
  // depth is read before it is raised, so the outermost compound tests 0.
  const bool shows_motif = data.motif && (!needs_overlay || importer.compound_depth < kMaxDoubledCompoundDepth);

  // Stays raised until the function returns, so compounds inside the motif count as nested as well
  // as those among the children.
  const ScopedValue deeper(importer.compound_depth, importer.compound_depth + 1);
  const RefPtr<CCompoundGeometry> compound =
      MakeRef<CCompoundGeometry>(ElementIsFilledShape(element.type), ConvertChildren(importer, data.children));
  // The geometry is never null here, so there is a symbol that the code below can copy or fill
  // without a test.
  LegacySymbols symbols{BuildShape(importer, element, compound)};
  if (!shows_motif) return symbols;

  const auto pattern = SetupLegacyPatternFill(importer, element, *data.motif, compound->members());
  // The copy takes over the pen and line ends. The motif then replaces the fill of the copy alone,
  // and the symbol below keeps its hatch or pattern.
  if (needs_overlay) symbols.overlay = symbols.symbol->MakeCopy();
  (needs_overlay ? symbols.overlay : symbols.symbol)->SetFill(pattern.get(), {});
  return symbols;
}

// --- Bitmaps and text ---

RefPtr<CBitmapSymbol> BuildBitmap(const PictureElement& element, std::unique_ptr<CBitmapObject> bitmap,
                                  const IntRect& source, double factor) {
  // Taken as doubles, so that the width of extreme bounds plus the extra size cannot overflow.
  // Only the size matters here, as the outline starts at 0, 0.
  const DoubleRect bounds = ToDoubleRect(element.bounds);
  const IntRect outline{0, 0, ScaleLegacyLength(bounds.Width() + element.extra_width, factor),
                        ScaleLegacyLength(bounds.Height() + element.extra_height, factor)};
  return MakeRef<CBitmapSymbol>(MakeRef<CBitmapRef>(BitmapHolder(std::move(bitmap))), source, outline);
}

RefPtr<CSymbol> BuildText(RefPtr<CTextBlock> block) {
  if (!block) return nullptr;
  return MakeRef<CTextSymbol>(std::move(block));
}

bool IsText(const PictureElement& element) {
  return element.As<SimpleTextData>() || element.As<TextBlockElementData>();
}

// Of an element that is neither a group nor a compound.
RefPtr<CSymbol> BuildSingleSymbol(CLegacyImporter& importer, const PictureElement& element) {
  const double factor = importer.unit_factor();
  if (element.type == ElementType::Text) return BuildText(BuildSimpleText(importer, element));
  if (element.As<TextBlockElementData>()) return BuildText(BuildLegacyTextBlock(importer, element));
  if (const auto* bitmap = element.As<BitmapData>()) {
    // The element is const and keeps its bitmap, so the symbol gets a clone to own.
    return bitmap->dib ? BuildBitmap(element, bitmap->dib->Clone(), bitmap->source, factor) : nullptr;
  }
  if (const auto* dib = element.As<PackedDibData>()) {
    UniqueFrame frame = DIBToFrame(dib->packed);
    // A DIB that yields no frame drops the element, without failing the import.
    if (!frame) return nullptr;
    RefPtr<CBitmapSymbol> symbol =
        BuildBitmap(element, std::make_unique<CFrameBitmap>(std::move(frame)), dib->source, factor);
    symbol->set_keeps_device_pixels(dib->keeps_device_pixels);
    return symbol;
  }
  // Whatever is left counts as an outline; a type that is none gives a null geometry and so no
  // symbol.
  return BuildShape(importer, element, ConvertLegacyGeometry(element, factor));
}

LegacySymbols BuildLegacySymbol(CLegacyImporter& importer, const PictureElement& element) {
  if (const auto* compound = element.As<CompoundData>()) return BuildCompound(importer, element, *compound);
  const auto* group = element.As<GroupData>();
  if (!group) return {BuildSingleSymbol(importer, element)};
  // An empty group leaves no symbol, but one whose children all come to nothing still becomes a
  // group.
  if (group->children.empty()) return {};
  return {MakeRef<CGroupSymbol>(ConvertChildren(importer, group->children))};
}

// --- Placement ---

void ApplyLegacyName(const PictureElement& element, CSymbol& symbol) {
  if (element.flags.Has(ElementFlag::NameIsValue)) {
    // A value of 0 means no name, and the text name is not consulted in that case.
    if (element.name_value != 0) symbol.properties().SetPropertyValue(PropertyId::Name, element.name_value);
  } else if (!element.name.empty()) {
    symbol.properties().SetPropertyMapValue(PropertyId::Name, element.name);
  }
}

void PlaceLegacySymbol(CLegacyImporter& importer, SymbolList* destination, const PictureElement& element,
                       const RefPtr<CSymbol>& symbol) {
  const double factor = importer.unit_factor();
  TransformEntry entry = BuildLegacyTransform(importer, element, symbol.get());
  // Nested symbols stay relative to their parent; only top-level ones take the page offset, which
  // is in file units and has to be scaled first.
  if (!destination) {
    const DoublePoint offset = ToDoublePoint(GetPlacementOffset(importer)) * factor;
    entry.transform.dx += offset.x;
    entry.transform.dy += offset.y;
  }
  symbol->SetTransform(entry);

  // A top-level symbol that is not placed ends here, without preset bounds, label or name.
  if (destination) {
    AppendSymbolRef(*destination, symbol);
  } else if (PlaceTopLevelSymbol(importer, symbol, element.bounds) != Placement::Placed) {
    return;
  }
  // Text is left to measure itself even when preset bounds are allowed.
  if (!importer.forbids_preset_bounds && !IsText(element)) {
    symbol->bounds_cache(BoundsMode::Mode1) =
        destination ? ScaleLegacyRect(element.bounds, factor) : ScaleOffsetLegacyRect(importer, element.bounds);
  }
  // Only top-level lines get a label, so a dimension line inside a group or compound has none.
  if (const auto* line = element.As<LineData>(); line && line->dimension_unit != 0 && !destination) {
    BuildLegacyDimension(importer, element, *symbol, *AsLineGeometry(symbol->GetSymbolGeometry()));
  }
  ApplyLegacyName(element, *symbol);
}

}  // namespace

void ConvertLegacyObject(CLegacyImporter& importer, SymbolList* destination, const PictureElement& element) {
  const auto [symbol, overlay] = BuildLegacySymbol(importer, element);
  // The overlay has to follow its symbol, as later symbols lie above earlier ones. Both pass
  // through the same placement, and so share the element's transform and name.
  if (symbol) PlaceLegacySymbol(importer, destination, element, symbol);
  if (overlay) PlaceLegacySymbol(importer, destination, element, overlay);
}

}  // namespace vrt
