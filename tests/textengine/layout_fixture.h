// The fixed-width host with answers that a test can set for the engine's hooks, and views of what was laid out.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "fixed_width_host.h"
#include "textengine/line_measure.h"
#include "textengine/story_flow.h"

namespace vrt::test {

using Lines = std::vector<std::string>;
using Numbers = std::vector<int32_t>;

// Turns the answers to the engine's hooks into plain members. A test may change them at any point;
// since the engine asks while it works, a change affects only later layout or drawing.
class HookedHost : public FixedWidthHost {
 public:
  bool HasFieldSource(uint16_t) override { return hyphenates; }
  int32_t GetPairKerning(TlStyle, TlCode, TlCode) override { return kerning; }
  bool ResolveFieldText(std::span<const TlCode>, std::span<uint16_t> points) override {
    std::ranges::fill(points, 1);
    return true;
  }
  TlKeepSettings TlKeepHook(TlStyle) override { return keep; }
  bool TlGroupSwitch(TlStyle style) override { return style == group_style; }
  std::optional<TlInlineGlyph> HostInlineGlyphBox(TlStyle, int32_t x, int32_t y,
                                                  std::span<const TlTextElement>) override {
    if (!initials) return std::nullopt;
    // The box starts 800 above the baseline and is 2000 high, so it reaches 1200 below it, the
    // same distance as y_offset.
    return TlInlineGlyph{.box = {x, y - 800, 300, 2000}, .size = 2500, .x_advance = 300, .y_offset = 1200};
  }
  void IgnoreDrawHook(const TlLine&, int32_t index, int32_t position, int32_t advance, TlHostData) override {
    // This replaces the base class's record, so characters_passed stays empty with this host.
    walked.push_back({index, position, advance});
  }
  void OutputGlyphRun(const TlGlyphRun& run) override {
    // The hook is cleared before it is called. A hook that draws comes back through this method
    // and would otherwise call itself without end.
    if (while_drawing) std::exchange(while_drawing, nullptr)();
    FixedWidthHost::OutputGlyphRun(run);
  }

  bool hyphenates = false;
  int32_t kerning = 0;
  bool initials = false;
  TlKeepSettings keep;
  TlStyle group_style = nullptr;
  std::function<void()> while_drawing;
  std::vector<Numbers> walked;  // {index, position, advance} of each character shown to IgnoreDrawHook
};

class LayoutTest : public ::testing::Test {
 protected:
  // Twice this value still fits in int32_t, which the leader test relies on for a frame width.
  static constexpr int32_t kTall = 1'000'000'000;

  LayoutTest() { context.default_style = &plain; }

  TlTextFrame& Frame(int32_t width, int32_t height = kTall) {
    return *TlNewTextFrame(context, nullptr, width, height).value;
  }
  TlTextFrame& Fill(TlTextFrame& frame, std::string_view text) {
    EXPECT_EQ(TlAppendStoryText(context, &frame, Block(text, &plain)), TlStatus::Ok);
    return frame;
  }
  TlTextFrame& Set(std::string_view text, int32_t width, int32_t height = kTall) {
    return Fill(Frame(width, height), text);
  }
  std::vector<TlTextFrame*> Chain(std::initializer_list<IntSize> sizes) {
    std::vector<TlTextFrame*> frames;
    for (const IntSize& size : sizes) {
      frames.push_back(&Frame(size.width, size.height));
      // Each frame is linked while still empty; end()[-2] is the one added just before it.
      if (frames.size() > 1) TlLinkTextFrames(context, frames.end()[-2], frames.back());
    }
    return frames;
  }
  void Restyle(TlTextFrame& frame, int32_t start, int32_t end, TlStyle style) {
    // The offsets count within the story's first paragraph, and end is exclusive. The frame is
    // laid out again so that its lines match the new style.
    TlSetParagraphStyle(context, *frame.story, start, end, style);
    TlLayoutFrame(context, &frame);
  }
  FixedStyle& LargeStyle() {
    // Everything is twice the plain style's size: width 200, font size 2000 and line height 2400.
    FixedStyle& large = host.AddStyle(200);
    large.format.font_size = 2000;
    large.format.line_height = 2400;
    return large;
  }
  int32_t CaretX(const TlTextFrame& frame, int32_t index) {
    return TlCharOffsetInLine(context, *frame.first_line(), index);
  }

  // The member pointer picks the value to collect, so Each(frame, &TlLine::top) lists the tops of
  // the frame's lines in order.
  static Numbers Each(const TlTextFrame& frame, int32_t TlLine::*field) {
    Numbers values;
    for (const TlLine& line : frame.lines) values.push_back(line.*field);
    return values;
  }

  // host must stay ahead of the other two: plain lives inside it and context is built on it.
  HookedHost host;
  FixedStyle& plain = host.AddStyle();
  TlContext context{host};
};

}  // namespace vrt::test
