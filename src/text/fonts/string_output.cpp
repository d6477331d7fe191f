/*
 * Draws, measures or converts text line by line. DrawString first looks at transform, fill, pen
 * and printer settings to choose between device text and outlines, then realises the font for that
 * use; the realisation or a great size can still turn device text into outlines. Device text is
 * mapped to device coordinates and handed over a line at a time, while outlines are fetched glyph
 * by glyph and go through the shape pipeline. Both paths add to `state.output_bounds`, and both
 * need the font realised before the first line.
 */
#include "text/fonts/string_output.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <vector>

#include "base/engine_settings.h"
#include "geometry/angles.h"
#include "geometry/transform.h"
#include "render/state/paint_job.h"
#include "render/state/render_scopes.h"
#include "text/fonts/charsets.h"
#include "text/fonts/font_realisation.h"
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

// On a display GDI makes and keeps a bitmap of each whole glyph, however little of it shows. Text of more pixels than
// this is drawn as outlines.
constexpr int64_t kLargestDisplayText = 2048;

// Bytes with their advances: one for each, or none at all.
class TextRun {
 public:
  // Advances that are too few are dropped altogether, and surplus ones are cut off: for 5 bytes, 3
  // advances become none and 8 become the first 5. The two spans therefore either match in length
  // or the second is empty.
  TextRun(std::string_view bytes, TextAdvances advances)
      : bytes_(bytes), advances_(advances.first(advances.size() < bytes.size() ? 0 : bytes.size())) {}

  std::string_view bytes() const { return bytes_; }
  TextAdvances advances() const { return advances_; }
  bool empty() const { return bytes_.empty(); }

  // The sum of the advances, or `natural` without them.
  int32_t Width(int32_t natural) const {
    return advances_.empty() ? natural : std::accumulate(advances_.begin(), advances_.end(), 0);
  }

  // Splits off the first `count` bytes.
  TextRun Take(size_t count) {
    // The front gets all the advances, and its constructor cuts them to `count`. Taking 2 of 5
    // bytes leaves this run with 3 bytes and the last 3 advances. `count` must not exceed the
    // size, as the subtraction below would wrap.
    const TextRun front(bytes_.substr(0, count), advances_);
    *this = TextRun(bytes_.substr(count), advances_.last(advances_.empty() ? 0 : bytes_.size() - count));
    return front;
  }

  // Splits off the first line, and drops its break.
  TextRun TakeLine(bool double_byte) {
    const TextLineSpan line = NextTextLine(bytes_, double_byte);
    // The first Take removes the line with its break from this run; the second keeps just the part
    // before the break.
    return Take(line.advance).Take(line.length);
  }

 private:
  std::string_view bytes_;
  TextAdvances advances_;
};

// Calls `output(origin, line)` for each line that is not empty. The next line starts below wherever that leaves the
// origin.
template <class Output>
void ForEachLine(CRenderState& state, IntPoint position, TextRun text, Output output) {
  const bool double_byte = IsDbcsCharset(state.font.charset);
  std::optional<int32_t> line_height;
  // Every line starts at the x of the position again. With a position at y 100 and a line height
  // of 30, lines start at 100, 130 and 160 if the output leaves the origin alone.
  for (IntPoint origin = position;; origin = {position.x, origin.y + *line_height}) {
    // An empty line is not output but still moves the next one down.
    if (const TextRun line = text.TakeLine(double_byte); !line.empty()) output(origin, line);
    // Leaves before the line height is asked for, so a single line does without the query. A break
    // at the very end starts no further line.
    if (text.empty()) return;
    if (!line_height) line_height = QueryLineHeight(state);
  }
}

IntPoint DevicePosition(const CRenderState& state, IntPoint position) {
  return state.output_flags.Has(RenderOutput::DeviceCoordinates) ? position : state.MapSymbolPointToDevice(position);
}

// The bounds in drawing coordinates of a cell of that size at a device position, turned like the realised font.
IntRect CellBounds(const CRenderState& state, IntPoint position, IntPoint size) {
  // Only the position is mapped back from the device; `size` is used as it comes. All four corners
  // are needed because a turned cell has a different box: 100 by 20 turned by 90 degrees covers 20
  // by 100.
  const Transform turn = EscapementRotation(state.realised_font.font.escapement);
  const IntPoint along = TransformVector(turn, {size.x, 0});
  const IntPoint down = TransformVector(turn, {0, size.y});
  InverseTransformPoints(state.GetDrawingToDeviceMatrix(), {&position, 1});
  return ComputePointBounds(std::array{position, position + along, position + along + down, position + down});
}

// --- Outlines ---

// Walks a line and places each glyph where the one before it ended.
class GlyphWalk {
 public:
  // `origin` is the pen position before the glyph, not after it.
  struct Glyph {
    PolylineList contours;  // In place; none for a blank.
    IntPoint origin;
    IntSize cell;
  };

  // `direction` is the angle of the line.
  GlyphWalk(const CRenderState& state, IntPoint origin, TextRun line, uint8_t charset, AngleTenths direction)
      : state_(state),
        pen_(origin),
        rest_(line),
        double_byte_(IsDbcsCharset(charset)),
        turn_(EscapementRotation(direction)) {}

  bool done() const { return rest_.empty(); }
  IntPoint pen() const { return pen_; }

  Glyph Next(OutlineFormat format, GlyphRotation rotation) {
    const TextCharacter character = FirstCharacter(rest_.bytes(), double_byte_);
    const TextRun bytes = rest_.Take(character.size);
    // The outlines come relative to the glyph's own origin, so they are shifted to the pen before
    // it moves on.
    GlyphOutlines outlines = GetGlyphOutlines(state_, character.code, format, rotation);
    OffsetPolylineList(outlines.contours, pen_);
    const int32_t cell_width = bytes.advances().empty() ? outlines.advance.width : bytes.advances().front();
    Glyph glyph{std::move(outlines.contours), pen_, {cell_width, outlines.advance.height}};
    // A double-byte character has taken two bytes and with them two advances, and the pen moves by
    // their sum: 12 and 8 move it by 20. The step follows the direction of the line, not the x
    // axis.
    pen_ += TransformVector(turn_, {bytes.Width(outlines.advance.width), 0});
    return glyph;
  }

 private:
  const CRenderState& state_;
  IntPoint pen_;
  TextRun rest_;
  bool double_byte_;
  Transform turn_;
};

ShapeRecord ContourShape(Polyline&& contour, OutlineFormat format) {
  // The kind has to agree with the format the contour was fetched in, since the same points mean
  // corners in one and control points in the other.
  ShapeRecord shape = InitShape(format == OutlineFormat::Polylines ? ShapeKind::Polygon : ShapeKind::Bezier, {}, true);
  shape.points = std::move(contour);
  return shape;
}

// --- Device text ---

// Mapping the running sums keeps rounding errors from piling up along the line.
std::vector<int32_t> MapAdvancesToDevice(const CRenderState& state, TextAdvances advances, AngleTenths angle) {
  std::vector<int32_t> mapped(advances.begin(), advances.end());
  if (state.output_flags.Has(RenderOutput::DeviceCoordinates)) return mapped;
  // Turns widths into end positions; the differences at the end turn them back. At a scale of one
  // third with rounding to nearest, advances 4, 4, 4 have the ends 4, 8, 12, mapped to 1, 3, 4,
  // which gives 1, 2, 1. Mapped singly they would give 1, 1, 1 and lose a unit.
  std::partial_sum(mapped.begin(), mapped.end(), mapped.begin());
  for (int32_t& end : mapped) end = MapTextVectorToDevice(state, {end, 0}, angle).x;
  std::adjacent_difference(mapped.begin(), mapped.end(), mapped.begin());
  return mapped;
}

// Where the baseline of a line starts, `ascent` below its top left corner across the font's turn, unrounded.
DoublePoint BaselineOnDevice(const CRenderState& state, IntPoint top_left, int32_t ascent) {
  // Uses the requested font's angle, because the matrix below adds its own turn. At 0 the baseline
  // lies `ascent` straight down; at 900, a quarter turn, it lies `ascent` to the right.
  const double turn = AngleTenthsToRadians(static_cast<AngleTenths>(state.font.escapement % 3600));
  const DoublePoint baseline = ToDoublePoint(top_left) + DoublePoint{ascent * std::sin(turn), ascent * std::cos(turn)};
  if (state.output_flags.Has(RenderOutput::DeviceCoordinates)) return baseline;
  return TransformPointD(state.GetSymbolToDeviceMatrix(), baseline);
}

// Position, advances and baseline are in device coordinates.
void OutputTextRun(CRenderState& state, IntPoint position, const TextRun& run, const CFill* background,
                   std::optional<DoublePoint> baseline) {
  CDevice& device = *state.device();
  // Measuring and drawing are independent: with both flags set, both happen.
  if (state.output_flags.Has(RenderOutput::Bounds)) {
    const IntSize measured = device.MeasureText(run.bytes());
    IntPoint size{run.Width(measured.width), measured.height};
    // The device measures in its own units, but the bounds are kept in drawing coordinates.
    InverseTransformVectors(state.GetDrawingToDeviceMatrix(), {&size, 1});
    state.output_bounds = UnionIntRect(state.output_bounds, CellBounds(state, position, size));
  }
  if (state.output_flags.Has(RenderOutput::Device)) {
    device.DrawTextRun(position, run.bytes(), run.advances(), background, baseline);
  }
}

void DrawDeviceText(CRenderState& state, IntPoint position, const TextRun& text, AngleTenths angle,
                    const CFill* background, std::optional<int32_t> ascent) {
  // One job spans all the lines and is selected once, ahead of the first output.
  PaintJob job(state);
  job.SelectOnDevice();
  ForEachLine(state, position, text, [&](IntPoint origin, const TextRun& line) {
    // Stays empty for a line without advances, which leaves the widths to the device. The vector
    // has to live until the output call returns, as the run only views it.
    const std::vector<int32_t> advances = MapAdvancesToDevice(state, line.advances(), angle);
    OutputTextRun(state, DevicePosition(state, origin), {line.bytes(), advances}, background,
                  ascent ? std::optional(BaselineOnDevice(state, origin, *ascent)) : std::nullopt);
  });
}

// --- The choice between the two ---

// The angle at which the device can draw text itself; none when it takes outlines to get the picture right.
std::optional<AngleTenths> DeviceTextAngle(const CRenderState& state) {
  if (state.HasRegionObject() || state.raster_sink() || state.HasWarps()) return std::nullopt;
  if (state.shadow().type() != ShadowType::Null) return std::nullopt;
  const auto [type, angle] = ClassifyTransform(state.GetSymbolToDeviceMatrix());
  // Device text can be turned, but not mirrored or skewed.
  if (type == TransformClass::Mirror || type == TransformClass::General) return std::nullopt;
  const Flags<DeviceDraws> draws =
      state.device()->SelectFillAndPen(&state.fill(), &state.pen(), AttributeQuery::PenAddsNothing);
  // The device has to manage the fill and the pen; one of them is not enough.
  if (!draws.Has(DeviceDraws::Fill | DeviceDraws::Pen)) return std::nullopt;
  return type == TransformClass::Rotation ? angle : AngleTenths{0};
}

// Some printers drop the characters that their page cuts.
bool CrossesPageBorder(CRenderState& state, IntPoint position, const TextRun& text) {
  // The measuring pass below starts the bounds afresh, so the caller's are saved and come back on
  // return.
  const ScopedValue bounds(state.output_bounds);
  {
    // Calls DrawString again, with Bounds on and Device off. PrinterNeedsOutlines does not count
    // that as printing, which is what ends the recursion.
    const ScopedOutputFlags measuring(state, RenderOutput::Bounds, RenderOutput::Device);
    const ScopedEmptyTransformStack in_symbol_units(state);
    DrawString(state, position, text.bytes(), text.advances());
  }
  if (state.output_bounds.IsEmpty()) return false;
  // The measuring scope has to be closed by now: the bounds were taken in symbol units under an
  // empty transform stack, and this mapping needs the real transforms back.
  const IntRect box = state.MapSymbolRectToDevice(state.output_bounds);
  const DeviceRecord& printer = state.device()->record();
  const IntRect page{0, 0, printer.horz_res, printer.vert_res};
  // Text wholly on or wholly off the page does not count. On a page 2400 wide, a box from 2300 to
  // 2500 crosses the border, and one from 2500 to 2600 does not.
  return page.Overlaps(box) && !page.Contains(box);
}

// One of the eight colours that a printer mixes without a screen.
bool IsPureColour(COLORREF colour) {
  const auto is_pure = [](BYTE level) { return level == 0 || level == 255; };
  // The high byte is zero for a plain RGB value; palette colours carry a mark there. Levels 255,
  // 0, 255 are pure, 255, 128, 0 are not.
  return colour >> 24 == 0 && is_pure(GetRValue(colour)) && is_pure(GetGValue(colour)) && is_pure(GetBValue(colour));
}

bool PrinterNeedsOutlines(CRenderState& state, IntPoint position, const TextRun& text) {
  const bool printing = state.device()->record().device_class == DeviceClass::Printer &&
                        state.output_flags.Has(RenderOutput::Device) && !state.output_flags.Has(RenderOutput::Bounds);
  if (!printing || state.font.group == FontGroup::RasterOrDevice) return false;
  // The setting is tested first, since the border test costs a whole measuring pass.
  if (Settings().pcl_border_text_as_curves && CrossesPageBorder(state, position, text)) return true;
  return Settings().print_color_text_as_curves && state.fill().type() == FillType::Solid &&
         !IsPureColour(ColourToCOLORREF(state.fill().GetColour()));
}

// Reads the realised font, so it gives an answer for the current text only after RealizeFont. The
// sizes are widened before std::abs because the lowest 32-bit value has no positive counterpart,
// and a GDI height may be negative.
bool IsTooLargeForDisplay(const CRenderState& state) {
  const FontRecord& font = state.realised_font.font;
  return state.device()->record().device_class == DeviceClass::Display &&
         state.output_flags.Has(RenderOutput::Device) &&
         std::max(std::abs(int64_t{font.width}), std::abs(int64_t{font.height})) > kLargestDisplayText;
}

}  // namespace

bool DrawString(CRenderState& state, IntPoint position, std::string_view text, TextAdvances advances,
                const CFill* background, GlyphRotation rotation, std::optional<int32_t> ascent) {
  state.output_bounds = kEmptyIntRect;
  FontRecord& font = state.font;
  // Comes before the early returns, so the face is brought into line with the style even if
  // nothing is drawn.
  font.SetFace(ApplyVerticalFaceRule(font.Face(), font.charset, font.style.Has(FontStyle::Vertical)));
  if (!state.device() || !state.output_flags.HasAny(RenderOutput::Device | RenderOutput::Bounds)) return true;
  if (text.empty()) return true;

  const TextRun run(text, advances);
  std::optional<AngleTenths> angle = DeviceTextAngle(state);
  // Clearing the angle is what sends the text to outlines, as it also decides the use the font is
  // realised for.
  if (angle && PrinterNeedsOutlines(state, position, run)) angle.reset();
  const FontRealisation realisation =
      angle ? RealizeFont(state, FontUse::DeviceText, *angle) : RealizeFont(state, FontUse::Outlines);
  if (realisation == FontRealisation::Invisible) return true;

  // If the realisation is not device text, or the glyphs are too large, control falls through to
  // the outlines with the font as it was just realised.
  if (angle && realisation == FontRealisation::DeviceText && !IsTooLargeForDisplay(state)) {
    DrawDeviceText(state, position, run, *angle, background, ascent);
    return true;
  }
  bool drawn = true;
  ForEachLine(state, position, run, [&](IntPoint origin, const TextRun& line) {
    drawn = DrawStringAsOutlines(state, origin, line.bytes(), line.advances(), rotation);
  });
  return drawn;
}

bool DrawStringAsOutlines(CRenderState& state, IntPoint position, std::string_view text, TextAdvances advances,
                          GlyphRotation rotation) {
  const AngleTenths direction = rotation == GlyphRotation::ByEscapement ? state.font.escapement : 0;
  GlyphWalk walk(state, position, {text, advances}, state.realised_font.font.charset, direction);
  // Begins with the bounds of the lines before, so that text of several lines adds up. The union
  // is kept in a local because rendering a glyph's shapes writes to the state's own bounds.
  IntRect bounds = state.output_bounds;
  bool drawn = true;
  while (drawn && !walk.done()) {
    auto [contours, origin, cell] = walk.Next(OutlineFormat::Beziers, rotation);
    if (!contours.empty()) {
      ShapeList shapes;
      for (Polyline& contour : contours) shapes.push_back(ContourShape(std::move(contour), OutlineFormat::Beziers));
      // A fill made of symbols may draw text of its own.
      const ScopedValue requested(state.font);
      // Both fonts have to be back at the end of each round, as the walk fetches the next glyph
      // through this same state.
      const ScopedValue realised(state.realised_font);
      drawn = state.RenderShapeList(shapes);
      bounds = UnionIntRect(bounds, state.output_bounds);
    } else if (state.output_flags.Has(RenderOutput::Bounds)) {
      // A blank has no shapes to give bounds, so its cell counts instead; otherwise a space at the
      // end would add nothing to the measured width.
      bounds = UnionIntRect(bounds, CellBounds(state, DevicePosition(state, origin), {cell.width, cell.height}));
    }
  }
  state.output_bounds = bounds;
  return drawn;
}

void StringToOutlines(CRenderState& state, ShapeList& out, IntPoint position, std::string_view text,
                      TextAdvances advances, OutlineFormat format, GlyphRotation rotation) {
  if (text.empty() || RealizeFont(state, FontUse::Outlines) == FontRealisation::Invisible) return;
  ForEachLine(state, position, {text, advances}, [&](IntPoint& origin, const TextRun& line) {
    GlyphWalk walk(state, origin, line, state.font.charset, state.font.escapement);
    while (!walk.done()) {
      const size_t first = out.size();
      // The loop's reference to `contours` keeps the whole temporary glyph alive until the loop
      // ends, so its contours can be moved out one by one.
      for (Polyline& contour : walk.Next(format, rotation).contours) {
        state.MapSymbolPointsToDrawing(contour);
        out.push_back(ContourShape(std::move(contour), format));
      }
      // A blank appends nothing, and then `first` is past the end of the list.
      if (out.size() > first) out[first].new_figure = true;
    }
    // Hands the end of the line back to ForEachLine, which resets x but counts the next line's
    // height from this y. For a horizontal line y has not changed; for a turned one it has moved
    // with the pen.
    origin = walk.pen();
  });
}

}  // namespace vrt
