// The lines of a hatch fill. Their places never depend on the clip; only those that can be seen are drawn.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/checked.h"
#include "platform/frames/fixed_point.h"
#include "render/state/drawing.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "styles/fills/hatch_fill.h"

namespace vrt {
namespace {

// Fractions keep the spacing even: at 100 pixels to the inch a step is 8 1/3 pixels, which whole
// pixels could not add up without drifting.
constexpr int kFractionBits = 16;  // of the positions of standard lines
constexpr int32_t kStandardLinesPerInch = 12;
constexpr int32_t kAssumedResolution = 96;

// One paint draws at most this many hairlines, or fewer of the costlier lines. A set that would take more than is left
// is thinned out evenly.
constexpr int64_t kMaxHatchCost = 16384;
// The full budget pays for 4096 wide lines, or 2048 dashed ones.
constexpr int64_t kWideLineCost = 4;
constexpr int64_t kDashedLineCost = 8;

// Lines closer than a pixel or their width, divided by this, add nothing to one another.
constexpr double kDensestLines = 4;

// Evenly spaced positions, up to `last`.
struct Positions {
  // Drops those outside low..high.
  Positions Within(int64_t low, int64_t high) const {
    // Rounds up to whole steps so that the lines kept stay where they were. From 5 in steps of 10,
    // a low of 22 skips two and starts at 25.
    const int64_t skipped = low > first ? (low - first + step - 1) / step : 0;
    return {first + skipped * step, step, std::min(last, high)};
  }
  // `last` need not be a position itself: 25 to 50 in steps of 10 counts 3, for 25, 35 and 45.
  int64_t Count() const { return last < first ? 0 : (last - first) / step + 1; }

  int64_t first;
  int64_t step;  // positive
  int64_t last;
};

constexpr int64_t ToFixed(int64_t pixels) { return pixels * (1 << kFractionBits); }

int64_t GridStep(int32_t resolution) {
  const int64_t step = fget16(resolution, kStandardLinesPerInch);
  // A step of 0 would divide by zero in FirstGridLine and Count, so a device without a usable
  // resolution gets the assumed one.
  return step > 0 ? step : fget16(kAssumedResolution, kStandardLinesPerInch);
}

// The first line after `edge`. Lines lie half a step off the multiples, so that neighbouring shapes agree.
int64_t FirstGridLine(int32_t edge, int64_t step) {
  // In pixels, with a step of 8: from edge 10 the next multiple is 16 and the line at 12 is taken;
  // from edge 13 the multiple is again 16, but 12 is passed, so 20 is taken.
  const int64_t multiple = ToFixed(edge) + step - ToFixed(edge) % step;
  return ToFixed(edge) + step / 2 < multiple ? multiple - step / 2 : multiple + step / 2;
}

uint64_t Percent(uint32_t value, uint32_t percent) { return uint64_t{value} * percent / 100; }

// No two coordinates lie further apart than this.
int64_t PercentAsDistance(uint32_t value, uint32_t percent) {
  return static_cast<int64_t>(std::min(Percent(value, percent), uint64_t{1} << 33));
}

// A nib reaches the device as the box about its image, which a turn makes larger than the nib by this factor.
double NibGrowth(const LinearTransform& matrix) {
  // 1 for an axis that is not turned, about 1.41 at 45 degrees.
  const auto growth = [](double a, double b) { return (std::abs(a) + std::abs(b)) / std::hypot(a, b); };
  const double mean = (growth(matrix.m11, matrix.m21) + growth(matrix.m12, matrix.m22)) / 2;
  // A matrix column of zeros makes the mean NaN, which fails the comparison and so gives 1 as
  // well.
  return mean > 1 ? mean : 1;
}

// The rectangle that custom lines cover, and the space that it is in.
struct CustomArea {
  IntRect rect;
  bool in_drawing_space = false;  // else in symbol space
};

CustomArea FindCustomArea(const CRenderState& state, const ShapeList& shapes, bool follows_symbol) {
  // These bounds are in symbol space and do not depend on the shapes, so the lines keep their
  // places whatever part is painted.
  if (follows_symbol && !state.TopPaintBounds().IsEmpty()) return {state.TopPaintBounds()};
  const bool in_drawing_space = !follows_symbol || state.HasWarps();
  // The caller still needs its shapes in device coordinates for the clip.
  ShapeList copy = shapes;
  TransformShapeList(
      copy, InvertTransform(in_drawing_space ? state.GetDrawingToDeviceMatrix() : state.GetSymbolToDeviceMatrix()));
  return {GetShapeListBounds(copy), in_drawing_space};
}

// All drawing operations answer like the continue callback, which is asked after every line.
class HatchPainter {
 public:
  HatchPainter(CRenderState& state, const CHatchFill& fill, const IntRect& bounds, const IntRect& custom_area)
      : state_(state),
        fill_(fill),
        bounds_(bounds),
        visible_(InflateIntRect(IntersectIntRect(bounds, state.GetVisibleDeviceArea()), 2, 2)),
        custom_area_(custom_area) {}

  bool DrawEntry(const HatchEntry& entry) {
    // The entries share one budget. Those that come after it is spent are skipped, and the paint
    // still counts as finished.
    if (budget_ <= 0) return true;
    return entry.kind == HatchKind::Custom ? DrawCustom(entry) : DrawStandard(entry.kind);
  }

 private:
  enum class Run { Across, Down };

  bool DrawLines(Positions positions, int64_t cost, const auto& line_at) {
    // At least one line is drawn, even when what is left does not cover its cost; the budget then
    // falls below zero.
    const int64_t affordable = std::max<int64_t>(budget_ / cost, 1);
    // With 16384 left and a cost of 4, 4096 lines are affordable. For 10000 lines the step is
    // multiplied by 14095 / 4096 = 3, which leaves 3334 lines, spread over the whole range.
    if (positions.Count() > affordable) positions.step *= (positions.Count() + affordable - 1) / affordable;
    budget_ -= positions.Count() * cost;
    for (int64_t position = positions.first; position <= positions.last; position += positions.step) {
      DrawPolygonShape(state_, line_at(position), /*closed=*/false);
      if (!state_.AskRenderContinue()) return false;
    }
    return true;
  }

  bool DrawStandard(HatchKind kind) {
    const CColourPen pen(0, fill_.GetColour());
    const ScopedPen hairline(state_, pen);
    const int64_t across = GridStep(state_.device()->record().log_pixels_x);
    const int64_t down = GridStep(state_.device()->record().log_pixels_y);
    // The 1 taken off leaves out a line exactly on the bottom edge.
    const Positions rows{FirstGridLine(bounds_.top, down), down, ToFixed(bounds_.bottom) - 1};
    const Positions columns{FirstGridLine(bounds_.left, across), across, ToFixed(bounds_.right) - 1};

    // Diagonals are placed by where they cross the top of the bounds.
    const int64_t height = ToFixed(int64_t{bounds_.bottom} - bounds_.top);
    // Falling lines that enter through the left side cross the top further left, by up to the
    // height. The start moves there in whole steps: a height of 20 pixels and a step of 8 move it
    // by 24.
    const Positions falling{columns.first - (height + down - 1) / down * down, across, columns.last};
    // Rising lines lean left on their way down, so the extra ones start beyond the right side.
    const Positions rising{columns.first, across, columns.last + height};

    switch (kind) {
      case HatchKind::Horizontal: return DrawRows(rows);
      case HatchKind::Vertical: return DrawDownward(columns, 0);
      case HatchKind::FallingDiagonal: return DrawDownward(falling, 1);
      case HatchKind::RisingDiagonal: return DrawDownward(rising, -1);
      case HatchKind::Cross: return DrawRows(rows) && DrawDownward(columns, 0);
      case HatchKind::DiagonalCross: return DrawDownward(falling, 1) && DrawDownward(rising, -1);
      default: return true;
    }
  }

  bool DrawRows(const Positions& rows) {
    const IntRect part = IntersectIntRect(bounds_, visible_);
    return DrawLines(rows.Within(ToFixed(part.top), ToFixed(part.bottom + 1)), 1, [&](int64_t position) {
      const auto y = static_cast<int32_t>(position >> kFractionBits);
      return std::array<IntPoint, 2>{{{part.left, y}, {part.right, y}}};
    });
  }

  // Lines that move `slant` pixels to the right with each row.
  bool DrawDownward(const Positions& columns, int64_t slant) {
    const IntRect part = IntersectIntRect(bounds_, visible_);
    // How far a line has moved sideways at the top and at the bottom of the visible part, counted
    // from the top of the bounds.
    const int64_t at_top = slant * (int64_t{part.top} - bounds_.top);
    const int64_t at_bottom = slant * (int64_t{part.bottom} - bounds_.top);
    // With bounds from row 0, a visible part of rows 100 to 200 and columns 50 to 80, and a slant
    // of 1, the positions run from 50 - 200 = -150 to 81 - 100 = -19. The line at -150 just
    // reaches column 50 in row 200.
    const Positions seen = columns.Within(ToFixed(part.left - std::max(at_top, at_bottom)),
                                          ToFixed(part.right + 1 - std::min(at_top, at_bottom)));
    return DrawLines(seen, 1, [&](int64_t position) {
      const int64_t x = position >> kFractionBits;
      return std::array<IntPoint, 2>{
          {{SaturateToInt32(x + at_top), part.top}, {SaturateToInt32(x + at_bottom), part.bottom}}};
    });
  }

  int32_t LineWidth(const HatchEntry& entry) const {
    const HatchOptions& options = fill_.options();
    // A width of 0 at 200 percent becomes 352 * 2 = 704 with the default; at 100 percent or less
    // it stays a hairline.
    const uint32_t width = entry.width == 0 && options.width_scale > 100 ? options.default_width : entry.width;
    return SaturateToInt32(Percent(width, options.width_scale));
  }

  std::unique_ptr<CPen> MakePen(const HatchEntry& entry) const {
    const auto dash_index = static_cast<int32_t>(entry.dash_index);
    if (LineWidth(entry) == 0) return std::make_unique<CColourPen>(dash_index, fill_.GetColour());
    // Makes up for the growth of the nib's box: a width of 352 turned by 45 degrees is asked for
    // as 249. The matrix must already include the turn of the lines, which DrawCustom sets first.
    const int32_t width = RoundToInt32(LineWidth(entry) / NibGrowth(state_.GetSymbolToDeviceMatrix()));
    return std::make_unique<CFillPen>(PenNib{.size = {width, width}, .in_symbol_units = true}, dash_index,
                                      std::make_unique<CSolidFill>(fill_.GetColour()));
  }

  bool DrawCustom(const HatchEntry& entry) {
    // Paint has marked coordinates as device ones. Custom lines are in symbol or drawing space, so
    // the mark is lifted for them to be transformed.
    const ScopedOutputFlags mapped(state_, {}, RenderOutput::DeviceCoordinates);
    // A line turned by half a turn is the same line, so 0 and 180 degrees are both drawn across.
    if (entry.angle % kHalfTurn == 0) return DrawParallels(entry, custom_area_, Run::Across);
    if (entry.angle % kHalfTurn == kQuarterTurn) return DrawParallels(entry, custom_area_, Run::Down);

    const auto turn = [this](double radians) {
      Transform matrix;
      RotateTransformAbout(matrix, ToDoublePoint(custom_area_.Centre()), radians);
      return matrix;
    };
    const double radians = HatchAngleToRadians(entry.angle);
    const ScopedTransform turned(state_, turn(radians));
    // The state turns the lines forward, so the area is turned back by the same angle and boxed.
    // Level lines across that box then cover the area; a square of side 1000 at 45 degrees needs a
    // box of about 1414. The clip cuts off the excess.
    return DrawParallels(entry, TransformRect(turn(-radians), custom_area_), Run::Across);
  }

  bool DrawParallels(const HatchEntry& entry, const IntRect& area, Run run) {
    const bool across = run == Run::Across;
    const uint32_t scale = fill_.options().spacing_scale;
    Positions positions{(across ? area.top : area.left) + PercentAsDistance(entry.offset, scale),
                        std::max<int64_t>(PercentAsDistance(entry.spacing, scale), 1),
                        across ? area.bottom : area.right};
    // What a warp brings into sight cannot be told beforehand.
    const bool warped = state_.HasWarps();
    if (!warped) positions = KeepVisible(positions, entry, run);

    const std::unique_ptr<CPen> pen = MakePen(entry);
    const ScopedPen line_pen(state_, *pen);
    // Hairlines cost as much as wide lines under a warp, where KeepVisible has not reduced their
    // number.
    const int64_t cost = entry.dash_index != 0 ? kDashedLineCost : LineWidth(entry) > 0 || warped ? kWideLineCost : 1;
    return DrawLines(positions, cost, [&](int64_t position) {
      // The offset is not negative and the last position is a side of the area, so a drawn
      // position fits 32 bits.
      const auto at = static_cast<int32_t>(position);
      using Line = std::array<IntPoint, 2>;
      return across ? Line{{{area.left, at}, {area.right, at}}} : Line{{{at, area.top}, {at, area.bottom}}};
    });
  }

  Positions KeepVisible(Positions positions, const HatchEntry& entry, Run run) const {
    const Transform& matrix = state_.GetSymbolToDeviceMatrix();
    const bool across = run == Run::Across;
    const double length = across ? std::hypot(matrix.m11, matrix.m12) : std::hypot(matrix.m21, matrix.m22);
    // The distance between lines, in their own units, that makes one pixel on the device, also for
    // a turned or sheared matrix. At a plain scale of 0.1 it is 0.1 / 0.01 = 10.
    const double pixel = length / std::abs(matrix.m11 * matrix.m22 - matrix.m12 * matrix.m21);
    const double width = LineWidth(entry);
    const double densest = (entry.dash_index == 0 ? std::max(pixel, width) : pixel) / kDensestLines;
    // Whole multiples of the step leave the remaining lines in their old places. A width of 40
    // allows a distance of 10, so a step of 3 is tripled to 9.
    positions.step *= std::max<int64_t>(TruncateToInt32(densest) / positions.step, 1);

    const DoubleRect nib = TransformVectorRectD(matrix, {0, 0, width, width});
    // Half the nib's size on the device and one pixel more, so that a wide line whose centre is
    // out of sight is kept when its edge can be seen.
    const int32_t reach = TruncateToInt32(std::max(nib.Width(), nib.Height()) / 2 + 1);
    const IntRect seen = InverseTransformRect(matrix, InflateIntRect(visible_, reach, reach));
    return across ? positions.Within(int64_t{seen.top} - 1, int64_t{seen.bottom} + 1)
                  : positions.Within(int64_t{seen.left} - 1, int64_t{seen.right} + 1);
  }

  CRenderState& state_;
  const CHatchFill& fill_;
  const IntRect bounds_;  // of the shapes on the device
  const IntRect visible_;
  // In symbol space or drawing space, as FindCustomArea chose.
  const IntRect custom_area_;
  // Counts down over all entries of one paint.
  int64_t budget_ = kMaxHatchCost;
};

}  // namespace

bool CHatchFill::Paint(CRenderState& state, ShapeList& shapes) const {
  const IntRect bounds = GetShapeListBounds(shapes);
  if (entries_.empty() || IntersectIntRect(bounds, state.GetVisibleDeviceArea()).IsEmpty()) return true;
  const CustomArea area = FindCustomArea(state, shapes, options_.follows_symbol);

  const ScopedOutputFlags mapped_already(state, RenderOutput::DeviceCoordinates);
  const ScopedClip clip(state, shapes);
  const ScopedAttributes attributes(state, StockNullPen(), StockNullFill());
  // Held in an optional so that the emptied stack, when needed, lasts through the drawing and is
  // restored on return.
  std::optional<ScopedEmptyTransformStack> drawing_space;
  if (area.in_drawing_space) drawing_space.emplace(state);

  const CSolidFill background(background_colour_);
  // When output runs from front to back, what comes later lies underneath, so the background
  // follows the lines.
  const bool background_last = state.output_flags.Has(RenderOutput::FrontToBack);
  if (options_.opaque && !background_last) DrawRectWithFill(state, bounds, &background);
  HatchPainter painter(state, *this, bounds, area.rect);
  // Stops at the first entry that is interrupted. A background due last is painted even then.
  const bool finished = state.AskRenderContinue() && std::ranges::all_of(entries_, [&](const HatchEntry& entry) {
                          return painter.DrawEntry(entry);
                        });
  if (options_.opaque && background_last) DrawRectWithFill(state, bounds, &background);
  return finished;
}

bool CHatchFill::FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const {
  constexpr double kLinesInSample = 4;
  std::optional<uint64_t> closest;
  for (const HatchEntry& entry : entries_) {
    const uint64_t spacing = Percent(entry.spacing, options_.spacing_scale);
    // Standard kinds are skipped, since their grid depends on the device and not on a spacing.
    if (entry.kind == HatchKind::Custom) closest = std::min(closest.value_or(spacing), spacing);
  }
  // Without custom lines, or with a closest spacing of 0, there is nothing to zoom by; 0 would
  // also be a divisor below.
  if (closest.value_or(0) == 0) return CFill::FillRect(state, rect, pen);

  std::array corners{rect.TopLeft(), rect.BottomRight()};
  state.MapDevicePointsToSymbol(corners);
  const DoublePoint size = ToDoublePoint(corners[1]) - ToDoublePoint(corners[0]);
  // For a sample of 1200 by 800 units and a closest spacing of 400, the zoom is 800 / (4 * 400) =
  // 0.5. The lines are then 200 apart, four to the shorter side.
  const double zoom = std::min(size.x, size.y) / (kLinesInSample * static_cast<double>(*closest));

  Transform view = state.drawing_transform();
  // The guard copies the view here, before it is scaled below, so leaving the method brings back
  // the old one.
  const ScopeExit restore([&state, view] { state.SetDrawingTransform(view); });
  ScaleTransformAbout(view, {}, zoom, zoom);
  state.SetDrawingTransform(view);
  return CFill::FillRect(state, rect, pen);
}

}  // namespace vrt
