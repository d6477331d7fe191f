/*
 * Draws runs of styled characters and their underlines, either on the host's render state or as
 * outlines for its shape collector. OutputRunText makes a RunPainter for one run, which chooses
 * between plain text and small capitals, draws the underline as a shape of its own and sends the
 * characters through Output. Output puts the frame's transform in place for each call and gathers
 * the bounds. What a run changes in the render state is held by scoped objects, so it is put back
 * when they go.
 */
#include "text/block/glyph_output.h"

#include "base/checked.h"
#include "geometry/point_math.h"
#include "render/state/drawing.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/saved_attributes.h"
#include "text/block/frame_binding.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/text_host.h"
#include "text/fonts/charsets.h"
#include "textengine/char_classes.h"

namespace vrt {
namespace {

constexpr Flags<FontStyle> kUnderlineStyleBits = FontStyle::UnderlineStyleLow | FontStyle::UnderlineStyleHigh;
constexpr int kUnderlineStyleShift = 4;
// From this weight on, UnderlineRect makes the line thicker.
constexpr int32_t kBoldWeight = 550;

// Makes a style's attributes current, or plain black where the host asks for that.
class ScopedRunAttributes : Pinned {
 public:
  ScopedRunAttributes(TextHost& host, const CCharStyle& style, const FontRecord& font) : saved_(*host.render_state) {
    BorrowedAttributes attributes{style.pen.get(), nullptr, style.fill.get(), style.shadow.get(), &font};
    // Any one of the three settings turns the run black and drops its pen and shadow. The font
    // stays the run's own, so the text keeps its measure.
    if (host.plain_output || host.black_text || host.draw_mask.Has(DrawMask::BlackText)) {
      attributes = {&StockNullPen(), &StockPlainLineEnd(), &StockBlackFill(), &StockNullShadow(), &font};
    }
    saved_.ApplySymbolAttributes(attributes, host.draw_mask);
    // Plain output also works with an empty transform stack for as long as this object lives.
    if (host.plain_output) base_coordinates_.emplace(*host.render_state);
  }

 private:
  // Members are destroyed in reverse order, so the transform stack comes back before the
  // attributes do.
  SavedAttributes saved_;
  std::optional<ScopedEmptyTransformStack> base_coordinates_;
};

// Escapement counts tenths of a degree, so this adds 270 degrees and stays within one turn: 0
// becomes 2700 and 900 becomes 0.
void TurnFontDownwards(FontRecord& font) { font.escapement = static_cast<int16_t>((font.escapement + 2700) % 3600); }

// Serves a single Paint call. It holds references to the host, the render state and the run, which
// must all outlive it.
class RunPainter {
 public:
  RunPainter(TextHost& host, const RunText& text)
      : host_(host), state_(*host.render_state), text_(text), vertical_(host.IsVertical()) {}

  std::optional<IntRect> Paint() {
    if (text_.style.position.flags.Has(CharPositionFlag::SmallCapitals)) {
      OutputSmallCapsRun();
    } else {
      OutputPlainRun();
    }
    return succeeded_ ? std::optional(bounds_) : std::nullopt;
  }

 private:
  void OutputPlainRun() {
    const ScopedRunAttributes attributes(host_, text_.style, text_.run_font);
    // Keeps the changes below, the cleared underline and the turned font, from lasting beyond the
    // run.
    const ScopedValue font(state_.font);
    const FontMetrics metrics = GetFontRecordMetrics(text_.run_font);
    const IntPoint start = PenStart(text_.top_left, metrics);
    // The underline has been drawn as a shape by now. With the flag still set, the string output
    // could underline the text a second time.
    if (DrawRunUnderline(start, metrics)) state_.font.style.Clear(FontStyle::Underline);
    if (!vertical_) return Output(start, text_.bytes, text_.advances);

    TurnFontDownwards(state_.font);
    // Each turned character is placed below the one before, so a vertical run is drawn one
    // character at a time.
    ForEachCharacter(metrics, [&](std::string_view character, TextAdvances advances, IntPoint offset) {
      Output(AddSaturated(start, offset), character, advances);
    });
  }

  void OutputSmallCapsRun() {
    const ScopedValue font(state_.font, text_.full_font);
    FontRecord small_font = text_.run_font, full_font = text_.full_font;
    const FontMetrics small_metrics = GetFontRecordMetrics(small_font), full_metrics = GetFontRecordMetrics(full_font);
    const IntPoint small_start = PenStart(text_.top_left, small_metrics);
    // Both sizes must share a baseline. With the baseline at 100, a full font of ascent 20 starts
    // at 80, while top_left already suits the smaller run font.
    const IntPoint full_start =
        PenStart({text_.top_left.x, SaturateToInt32(int64_t{text_.baseline} - full_metrics.ascent)}, full_metrics);
    // Drawn once for the whole run in the small font's measure, so the line does not jump between
    // the two sizes.
    const bool underlined = DrawRunUnderline(small_start, small_metrics);
    for (FontRecord* each : {&small_font, &full_font}) {
      if (underlined) each->style.Clear(FontStyle::Underline);
      if (vertical_) TurnFontDownwards(*each);
    }

    ForEachCharacter(full_metrics, [&](std::string_view character, TextAdvances advances, IntPoint offset) {
      const auto first = static_cast<uint8_t>(character.front());
      // An "a" is drawn as "A" in the small font and an "A" in the full font. A double-byte
      // character keeps its bytes and takes the full font.
      const bool is_small = character.size() == 1 && !TlIsUpperChar(first);
      const auto capital = static_cast<char>(UpperCaseSmallCapsChar(first));
      const ScopedRunAttributes attributes(host_, text_.style, is_small ? small_font : full_font);
      Output(AddSaturated(is_small ? small_start : full_start, offset),
             is_small ? std::string_view(&capital, 1) : character, advances);
    });
  }

  // A font that is turned downwards starts at the other side of its cell.
  IntPoint PenStart(IntPoint top_left, const FontMetrics& metrics) const {
    // With an ascent of 12, a cell at (50, 10) starts its pen at (62, 22). Outlines for the
    // collector start at the cell's corner.
    return vertical_ && !host_.shape_collector ? AddSaturated(top_left, {metrics.ascent, metrics.ascent}) : top_left;
  }

  // Calls `visit` with each character, its advances and its offset from the first. Answers the offset of the end.
  template <class Visit>
  IntPoint ForEachCharacter(const FontMetrics& metrics, Visit visit) const {
    const bool double_byte = IsDbcsCharset(metrics.charset);
    IntPoint offset;
    for (size_t index = 0; index < text_.bytes.size();) {
      const size_t size = FirstCharacter(text_.bytes.substr(index), double_byte).size;
      // There is one advance for each byte, and the last byte of a character holds the one that
      // counts. A two-byte character with {0, 20} therefore moves the offset by 20.
      const TextAdvances advances = text_.advances.subspan(index, size);
      visit(text_.bytes.substr(index, size), advances, offset);
      offset = AddSaturated(offset, vertical_ ? IntPoint{0, advances.back()} : IntPoint{advances.back(), 0});
      index += size;
    }
    return offset;
  }

  void Output(IntPoint position, std::string_view bytes, TextAdvances advances) {
    // This way touches neither the bounds nor the success flag, so Paint answers empty bounds
    // while shapes are collected. The transform is pushed even for plain output.
    if (host_.shape_collector) {
      const ScopedFrameTransform transform(host_, text_.frame, ScopedFrameTransform::When::Always);
      StringToOutlines(state_, *host_.shape_collector, position, bytes, advances, host_.outline_mode);
      return;
    }
    const ScopedFrameTransform transform(host_, text_.frame);
    // Characters turned downwards have no baseline across the run.
    const std::optional<int32_t> ascent =
        vertical_ ? std::nullopt : std::optional(SaturateToInt32(int64_t{text_.baseline} - position.y));
    succeeded_ = DrawString(state_, position, bytes, advances, text_.style.background_fill.get(),
                            GlyphRotation::ByEscapement, ascent);
    if (succeeded_) bounds_ = UnionIntRect(bounds_, state_.output_bounds);
  }

  // For a height of 100 a normal line covers 92 to 97 below the start, and a bold one 92 to 100.
  // In vertical text the line starts 4 to the left of the pen start instead.
  IntRect UnderlineRect(IntPoint start, const FontMetrics& metrics) const {
    const auto part = [&metrics](double factor) { return TruncateToInt32(metrics.height * factor); };
    const int32_t thickness = part(metrics.weight < kBoldWeight ? 0.05 : 0.08);
    // The visitor does nothing; the walk is made only for the total of the advances.
    const IntPoint length = ForEachCharacter(metrics, [](std::string_view, TextAdvances, IntPoint) {});
    const IntPoint first = AddSaturated(start, vertical_ ? IntPoint{-part(0.04), 0} : IntPoint{0, part(0.92)});
    const IntPoint last =
        AddSaturated(first, vertical_ ? IntPoint{thickness, length.y} : IntPoint{length.x, thickness});
    return {first.x, first.y, last.x, last.y};
  }

  // False when the font has no underline.
  bool DrawRunUnderline(IntPoint start, const FontMetrics& metrics) {
    const Flags<FontStyle> font_style = text_.run_font.style;
    // Zero means a plain underline or none, which the Underline flag decides. Any other number
    // becomes the dash of a pen.
    const auto dash = static_cast<uint8_t>((font_style & kUnderlineStyleBits).bits() >> kUnderlineStyleShift);
    if (dash == 0 && !font_style.Has(FontStyle::Underline)) return false;

    const IntRect rect = UnderlineRect(start, metrics);
    const ScopedFrameTransform transform(host_, text_.frame);
    if (dash == 0) {
      OutputShape(InitRectShape(ShapeKind::Rectangle, rect));
    } else {
      // A dashed line follows the rectangle's top edge, or its left edge in vertical text, and the
      // rectangle's thickness plays no part.
      const IntPoint ends[] = {rect.TopLeft(),
                               vertical_ ? IntPoint{rect.left, rect.bottom} : IntPoint{rect.right, rect.top}};
      const CColourPen pen(dash, ColourValue{Rgb{dash, 0, 0}});
      const ScopedPen dashed(state_, pen);
      OutputShape(InitShape(ShapeKind::Polygon, ends, false));
    }
    return true;
  }

  void OutputShape(ShapeRecord shape) {
    if (!host_.shape_collector) {
      ShapeList shapes(std::move(shape));
      state_.RenderShapeList(shapes);
      // An underline may reach past the glyphs, as a turned and stretched one does.
      if (state_.output_flags.Has(RenderOutput::Bounds)) bounds_ = UnionIntRect(bounds_, state_.output_bounds);
      return;
    }
    // Collected glyphs are in drawing coordinates.
    state_.MapShapeToDrawing(shape);
    // The underline is brought into the form that suits the outline mode also used for the glyphs.
    host_.outline_mode == OutlineFormat::Beziers ? ShapeToBeziers(shape) : NormalizeShape(shape);
    host_.shape_collector->push_back(std::move(shape));
  }

  TextHost& host_;
  CRenderState& state_;
  const RunText& text_;
  const bool vertical_;
  bool succeeded_ = true;
  IntRect bounds_ = kEmptyIntRect;
};

const CSymbol* FindFrameSymbol(const TextHost& host, const TlTextFrame* frame) {
  const CTextBlock* own = host.owning_block;
  if (!own) return nullptr;
  const CTextBlock* block = host.FindFrameBlock(frame);
  // A frame that no block owns falls back to the last member of the chain. If the block found has
  // no owner, the host's own block supplies the symbol, which may still be null.
  if (!block && own->chain && !own->chain->members().empty()) block = own->chain->members().back();
  return block && block->owner ? block->owner : own->owner;
}

}  // namespace

ScopedFrameTransform::ScopedFrameTransform(TextHost& host, const TlTextFrame* frame, When when) {
  // A nonzero own_coordinates means that the host already works in the symbol's coordinates, where
  // a second push would transform the text twice.
  if (host.own_coordinates != 0 || (host.plain_output && when == When::UnlessPlainOutput)) return;
  if (const CSymbol* symbol = FindFrameSymbol(host, frame)) pushed_.emplace(*host.render_state, symbol->GetTransform());
}

std::optional<IntRect> OutputRunText(TextHost& host, const RunText& text) { return RunPainter(host, text).Paint(); }

void AccumulateDrawnBounds(TextFrameBinding& binding, const IntRect& bounds) {
  if (bounds.IsEmpty()) return;
  // The first bounds replace the empty start value instead of being joined with it.
  binding.drawn_bounds = binding.drawn_bounds.IsEmpty() ? bounds : UnionIntRect(binding.drawn_bounds, bounds);
}

}  // namespace vrt
