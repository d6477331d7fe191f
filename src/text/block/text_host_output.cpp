// How the text host takes a glyph run apart into an embedded symbol and a string with advances.
#include <array>

#include "base/checked.h"
#include "geometry/point_math.h"
#include "render/state/render_scopes.h"
#include "text/block/embedded_objects.h"
#include "text/block/frame_binding.h"
#include "text/block/glyph_output.h"
#include "text/block/measuring.h"
#include "text/block/text_block.h"
#include "text/block/text_host.h"
#include "textengine/glyph_run.h"

namespace vrt {
namespace {

using GlyphElements = std::span<const TlGlyphRunElement>;

// The bytes of a run up to the first zero, with each character's advance at its last byte.
class RunString {
 public:
  // Each element adds at most two bytes and the loop takes no more than kCapacity / 2 elements, so
  // Add can write without a bounds check.
  RunString(GlyphElements elements, bool vertical) {
    for (const TlGlyphRunElement& element : elements.first(std::min(elements.size(), kCapacity / 2))) {
      const auto low = static_cast<char>(element.code & 0xFF), high = static_cast<char>(element.code >> 8);
      const int32_t advance = vertical ? element.y_advance : element.x_advance;
      // Only the low byte is tested, so a code such as 0x8100 ends the string as well.
      if (low == 0) break;
      if (high != 0) {
        // The low byte goes into the string first. It gets no advance, so that the pair moves the
        // pen once: code 0x4182 with advance 500 becomes the bytes 0x82, 0x41 with advances 0,
        // 500.
        Add(low, 0);
        Add(high, advance);
      } else if (low == ' ' && size_ > 0 && element.x_advance < 0) {
        // Kerning arrives as a space that moves backwards.
        advances_[size_ - 1] = SaturateToInt32(int64_t{advances_[size_ - 1]} + element.x_advance);
        // The space stays in the string without an advance of its own: after a character of 600, a
        // space of -50 leaves the advances 550, 0.
        Add(low, 0);
      } else {
        Add(low, advance);
      }
    }
  }

  std::string_view bytes() const { return {bytes_.data(), size_}; }
  TextAdvances advances() const { return {advances_.data(), size_}; }

 private:
  static constexpr size_t kCapacity = 2 * (kTlGlyphRunLength + 1);  // a hyphen may follow a full run

  void Add(char byte, int32_t advance) {
    bytes_[size_] = byte;
    advances_[size_++] = advance;
  }

  // Neither array is initialised; only the first `size_` entries hold values, and the views above
  // end there.
  std::array<char, kCapacity> bytes_;
  std::array<int32_t, kCapacity> advances_;
  size_t size_ = 0;
};

bool StartsWith(GlyphElements elements, TlCode code) { return !elements.empty() && elements.front().code == code; }

}  // namespace

void TextHost::OutputGlyphRun(const TlGlyphRun& run) {
  TextFrameBinding* binding = owning_block ? owning_block->content.frame_binding.get() : nullptr;
  GlyphElements elements = run.elements;
  // The allowance is tested last, so a run that fails an earlier test does not use any of it up.
  if (!render_state || !binding || elements.empty() || !SpendEmbeddedTextAllowance(std::ssize(elements))) return;
  CRenderState& state = *render_state;
  CCharStyle& style = *AsCharStyle(run.style.style);

  const FontRecord& full_font = *static_cast<const FontRecord*>(run.style.font_data);
  const ScriptScale script = GetScriptScale(full_font.height, style.position.flags);
  // A copy, because the size is changed for superscripts, subscripts and small capitals while
  // `full_font` must keep its height.
  FontRecord run_font = full_font;
  run_font.height = script.size;
  const IntPoint frame_corner =
      run.draw_argument ? static_cast<const IntRect*>(run.draw_argument)->TopLeft() : IntPoint{};
  // The rise is in thousandths of the scaled size: origin 1000, size 500, rise 200 and a corner at
  // 0 give 1000 + 100 = 1100.
  const int64_t baseline = int64_t{run.origin.y} + int64_t{script.size} * script.rise / 1000 + frame_corner.y;
  ObjectLineBox line{.x = AddSaturated(run.origin, frame_corner).x,
                     .top = SaturateToInt32(baseline - GetFontRecordMetrics(run_font).ascent),
                     .baseline = SaturateToInt32(baseline)};

  // These three scopes come before the embedded symbol, so they cover its drawing as well as that
  // of the string.
  const ScopedOutputFlags measured(state, RenderOutputFlags().With(RenderOutput::Bounds, binding->bounds_tracking));
  const ScopedValue font(state.font, run_font);
  const ScopedValue uninterrupted(state.continue_callback, nullptr);

  if (style.embedded.Has(EmbeddedObject::SkipFirst) || StartsWith(elements, kTlHiddenMark))
    elements = elements.subspan(1);
  if (style.ShownSymbol() && (run.object_pending || StartsWith(elements, kTlInlineObject))) {
    // The returned distance moves the pen, so the string below starts beside the symbol and not on
    // it.
    line.x = SaturateToInt32(int64_t{line.x} + DrawEmbeddedObject(*this, style, line));
    if (StartsWith(elements, kTlInlineObject)) elements = elements.subspan(1);
    run.object_pending = false;
  }
  // A run that held nothing but a mark or a symbol ends here and leaves `last_glyph_run_result` as
  // it was.
  if (elements.empty()) return;

  // Must outlive the OutputRunText call, which gets views into its arrays.
  const RunString string(elements, IsVertical());
  const std::optional<IntRect> bounds = OutputRunText(
      *this,
      {string.bytes(), string.advances(), style, run_font, full_font, {line.x, line.top}, line.baseline, &run.frame});
  last_glyph_run_result = bounds.has_value();
  if (bounds && binding->bounds_tracking) AccumulateDrawnBounds(*binding, *bounds);
}

}  // namespace vrt
