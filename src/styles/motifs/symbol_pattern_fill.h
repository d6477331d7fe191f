// The fill that covers an area with copies of a motif: in rows, in columns, or once in the middle.
#pragma once

#include "geometry/angles.h"
#include "styles/motifs/motif.h"
#include "symbols/core/attribute_blocks.h"

namespace vrt {

// What the motif takes the foreground colour for.
enum class PatternRecolour : uint16_t { Pens = 0x1, Fills = 0x2 };
void EnableFlags(PatternRecolour);

// A file may hold other values of these three. Another layout draws no motif, another pivot makes room for turned
// motifs without turning them, and another alternation mirrors only a single copy.
enum class PatternLayout : uint16_t { Rows = 0, Columns = 1, Single = 2 };
enum class PatternPivot : uint16_t { WholeGrid = 0, EachCell = 1 };
enum class PatternAlternation : uint16_t { None = 0, All = 1, Checkerboard = 2, EveryOtherLine = 3 };

enum class PatternMirror : uint16_t { NegateY = 0x1, NegateX = 0x2 };

// Percentages are of the motif's size; the offset of a single copy is of the area's.
struct PatternSettings {
  Flags<PatternRecolour> recolour = PatternRecolour::Pens | PatternRecolour::Fills;
  bool has_background = true;
  bool anchored = true;  // laid out in the coordinates of the symbol, not in those of the drawing
  PatternLayout layout = PatternLayout::Single;
  IntPoint scale{100, 100};
  IntPoint spacing;
  int32_t stagger = 0;  // of each further row or column
  IntPoint offset;
  AngleTenths angle = 0;
  PatternPivot pivot = PatternPivot::EachCell;
  PatternAlternation alternation = PatternAlternation::None;
  Flags<PatternMirror> mirror;

  friend bool operator==(const PatternSettings&, const PatternSettings&) = default;
};

class CSymbolPatternFill final : public CFill {
 public:
  // One paint, with the patterns inside its motif, draws at most so many symbols. A grid that needs more is far too
  // fine to be told from its foreground colour, which is painted in its place.
  static constexpr int64_t kMaxPatternSymbols = 200'000;

  CSymbolPatternFill() : CFill(FillType::SymbolPattern) {}

  const Motif& motif() const { return motif_; }
  // Keeps a copy, centred on the origin; null leaves no motif.
  void SetPatternFillSymbol(CSymbol* symbol);

  const ColourValue& GetColour() const override { return foreground_; }
  const ColourValue& GetSecondColour() const override { return background_; }
  bool SetColour(const ColourValue& colour) override;
  bool SetSecondColour(const ColourValue& colour) override;

  std::unique_ptr<CFill> Clone() const override;
  bool IsEqual(const CFill& other) const override;
  bool Paint(CRenderState& state, ShapeList& shapes) const override;
  // Magnified so that two cells, or the single copy, fit the rectangle.
  bool FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const override;

  // The tagged body runs to the end of its group; the positional one is a record of its own.
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

  PatternSettings settings;

 private:
  void ApplyPatternColours() const;
  // A side of no length counts as a point long.
  IntRect MotifBox() const;
  bool ReadColours(CRecordStream& stream);

  Motif motif_;
  ColourValue foreground_ = StockBlackColour;
  ColourValue background_ = StockWhiteColour;
};

inline constexpr HandlerId<RegisteredAttributeReader<CFill>> kSymbolPatternFillClassId{0x170008};
std::unique_ptr<CFill> CreateSymbolPatternFill(CRecordStream& stream);

}  // namespace vrt
