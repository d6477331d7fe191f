// The fill made of sets of parallel lines, over a background or over nothing.
#pragma once

#include <span>
#include <vector>

#include "geometry/angles.h"
#include "styles/attributes/attribute.h"

namespace vrt {

// The first six are hairlines on a grid of a twelfth of an inch of the device, in the order of GDI's hatch styles.
// A drawing may hold any other value, which draws no lines.
enum class HatchKind : uint16_t {
  Horizontal = 0,
  Vertical = 1,
  FallingDiagonal = 2,  // from top left to bottom right
  RisingDiagonal = 3,
  Cross = 4,
  DiagonalCross = 5,
  Custom = 6,
};

// One set of lines. Only a custom one has more than its kind; lengths are in drawing units.
struct HatchEntry {
  HatchKind kind = HatchKind::Horizontal;
  AngleTenths angle = 0;
  uint32_t spacing = 0;
  uint32_t width = 0;   // 0 is a hairline
  uint32_t offset = 0;  // of the first line from the top of the area
  uint32_t dash_index = 0;

  friend bool operator==(const HatchEntry&, const HatchEntry&) = default;
};

// What holds for all entries of a fill.
struct HatchOptions {
  bool opaque = true;            // the background is painted
  bool follows_symbol = true;    // custom lines turn and scale with the symbol
  uint32_t spacing_scale = 100;  // percent, of custom spacings and offsets
  uint32_t width_scale = 100;    // percent, of custom widths
  uint32_t default_width = 352;  // stands in for a width of 0 once widths are scaled up

  friend bool operator==(const HatchOptions&, const HatchOptions&) = default;
};

class CHatchFill final : public CFill {
 public:
  CHatchFill() : CFill(FillType::Hatch) {}
  explicit CHatchFill(HatchKind kind) : CFill(FillType::Hatch), entries_{{.kind = kind}} {}
  CHatchFill(std::span<const HatchEntry> entries, const ColourValue& line_colour, const ColourValue& background_colour);

  const HatchOptions& options() const { return options_; }
  HatchOptions& options() { return options_; }

  // The kind that all entries have; Custom when they differ or there are none.
  HatchKind GetHatchFillKind() const;
  // Leaves one entry of a standard kind. False, with nothing changed, for Custom.
  bool SetHatchFillKind(HatchKind kind);
  std::span<const HatchEntry> GetHatchEntries() const { return entries_; }
  void SetHatchEntries(std::span<const HatchEntry> entries);

  std::unique_ptr<CFill> Clone() const override;
  bool IsEqual(const CFill& other) const override;
  // Without entries not even the background is painted.
  bool Paint(CRenderState& state, ShapeList& shapes) const override;
  // Zooms so that about four of the closest custom lines cross the sample.
  bool FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const override;
  std::optional<HatchBrush> GetHatchBrush() const override;
  const ColourValue& GetColour() const override { return line_colour_; }
  const ColourValue& GetSecondColour() const override { return background_colour_; }
  bool SetColour(const ColourValue& colour) override;
  bool SetSecondColour(const ColourValue& colour) override;
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  std::vector<HatchEntry> entries_;
  ColourValue line_colour_ = StockBlackColour;
  ColourValue background_colour_ = StockWhiteColour;
  HatchOptions options_;
};

// Null for a fill of another type.
inline const CHatchFill* AsHatchFill(const CFill& fill) {
  return fill.type() == FillType::Hatch ? static_cast<const CHatchFill*>(&fill) : nullptr;
}

inline double HatchAngleToRadians(AngleTenths angle) { return AngleTenthsToRadians(angle); }

}  // namespace vrt
