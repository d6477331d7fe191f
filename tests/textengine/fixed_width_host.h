// A host for the text engine whose styles give every character one width, and a fixture that owns a context on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "textengine/context.h"
#include "textengine/frame_chain.h"
#include "textengine/frame_ops.h"
#include "textengine/glyph_run.h"
#include "textengine/text_block.h"

namespace vrt::test {

// The engine's style handles in these tests point at such objects. Fixed casts them back without a
// check, so only a style made as a FixedStyle may reach this host.
struct FixedStyle : TlHostStyle {
  uint32_t id = 0;
  int32_t char_width = 100;  // twice that for a double-byte character
  // With the minimum, normal and maximum space width equal, a space has no range to vary in, which
  // keeps expected positions in round numbers. AddStyle preserves this for other widths.
  TlStyleFormat format{
      .font_size = 1000, .line_height = 1200, .min_space_width = 100, .space_width = 100, .max_space_width = 100};
  int32_t space_before = 0;  // 0: the line height
  int32_t space_after = 0;
  std::vector<TlTabStop> tabs;
  uint16_t kind = 0;
  bool double_byte = false;
};

inline FixedStyle& Fixed(TlStyle style) { return *static_cast<FixedStyle*>(style); }

class FixedWidthHost : public TlHost {
 public:
  struct DrawnRun {
    std::vector<TlGlyphRunElement> elements;
    TlPoint origin;
    TlRunStyle style;
  };

  // Ids count from 1.
  FixedStyle& AddStyle(int32_t char_width = 100) {
    // A deque leaves its elements in place when it grows at the end, so references and handles
    // given out earlier stay valid. A vector would break them here and in RebaseStyle.
    FixedStyle& style = styles.emplace_back();
    style.id = static_cast<uint32_t>(styles.size());
    style.char_width = char_width;
    style.format.min_space_width = style.format.space_width = style.format.max_space_width = char_width;
    return style;
  }

  TlStyleFormat HostApplyStyle(TlStyle style) override { return Fixed(style).format; }
  TlFontData HostStyleFontData(TlStyle style) override { return Fixed(style).format.font_data; }
  int32_t HostStyleFontSize(TlStyle style) override { return Fixed(style).format.font_size; }
  int32_t HostStyleLineHeight(TlStyle style) override { return Fixed(style).format.line_height; }
  int32_t HostStyleSpaceBefore(TlStyle style) override {
    // Zero selects the line height, so a style can't ask for no space at all through this field.
    return Fixed(style).space_before ? Fixed(style).space_before : HostStyleLineHeight(style);
  }
  int32_t HostStyleSpaceAfter(TlStyle style) override { return Fixed(style).space_after; }
  int32_t HostStyleParagraphGap(TlStyle style) override {
    const int32_t gap = Fixed(style).space_before + Fixed(style).space_after;
    // Here a zero space_before counts as zero, not as the line height, and the answer never
    // becomes 0: 0 + 0 gives 1, while 0 + 50 gives 50.
    return gap ? gap : 1;
  }
  TlTabStop HostStyleFirstTab(TlStyle style) override { return HostStyleNextTab(style, kTlNoCoordinate); }
  TlTabStop HostStyleNextTab(TlStyle style, int32_t position) override {
    const std::vector<TlTabStop>& tabs = Fixed(style).tabs;
    // The first match wins, so the tabs must be listed in ascending order. With tabs at 100 and
    // 300, position 100 gives 300. Position 300 gives 300 again, so the answer past the last tab
    // need not lie beyond the position asked for.
    for (const TlTabStop& tab : tabs) {
      if (tab.position > position) return tab;
    }
    return tabs.empty() ? TlTabStop{} : tabs.back();
  }
  uint16_t HostStyleKind(TlStyle style) override { return Fixed(style).kind; }

  // The alignment stands for all paragraph attributes.
  TlStyle RebaseStyle(TlStyle style, TlStyle model) override {
    if (Fixed(style).format.alignment == Fixed(model).format.alignment) return style;
    // Each call with a differing alignment adds another copy, even if an equal one exists, so the
    // number of styles and the ids grow with use.
    FixedStyle& rebased = styles.emplace_back(Fixed(style));
    // The copy arrives with its source's id and needs its own, or a search by id would find the
    // source.
    rebased.id = static_cast<uint32_t>(styles.size());
    rebased.format.alignment = Fixed(model).format.alignment;
    return &rebased;
  }

  bool IsStyleDbcs(TlStyle style) override { return Fixed(style).double_byte; }
  bool IsDbcsLeadByte(uint8_t byte) override {
    // These are the lead byte ranges of Shift JIS. The bytes 0xA0 to 0xDF between them stand for
    // single characters.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  }
  int32_t GetStyleCharWidth(TlStyle style, TlCode code) override {
    ++widths_asked;
    // A width of 100 gives 200 for a double-byte code. The style's double_byte flag plays no part;
    // only the code decides.
    return Fixed(style).char_width * (code >= kTlFirstDoubleByte ? 2 : 1);
  }
  int32_t GetRiseKindOffset(TlStyle, int16_t) override { return 0; }

  // Lines reach 800 above and 200 below their baseline for each thousand of font size.
  TlEmMetrics GetFontEmMetrics(TlStyle) override {
    // The last four numbers are the horizontal ones rotated by one place. The choice follows the
    // direction last passed to SetTextHostDirection.
    if (direction.vertical()) return {800, 571, -200, -200, 0, 800, 100};
    return {800, 571, -200, 0, 800, 100, -200};
  }
  void SetTextHostDirection(TlTextDirection new_direction) override { direction = new_direction; }

  void OutputGlyphRun(const TlGlyphRun& run) override {
    // The elements are copied into a vector owned by the record, so a test can still read them
    // after the call has returned.
    drawn.push_back({{run.elements.begin(), run.elements.end()}, run.origin, run.style});
  }
  void IgnoreDrawHook(const TlLine&, int32_t index, int32_t, int32_t, TlHostData) override {
    characters_passed.push_back(index);
  }
  TlHostData GetRecordBodyAddress(TlHostId host_id, const TlTextFrame&) override { return host_id; }

  // Id 1 is styles[0]. Id 0 and ids past the last style give null.
  TlStyle FindCharStyleById(uint32_t id) override { return id >= 1 && id <= styles.size() ? &styles[id - 1] : nullptr; }
  uint32_t SaveCharStyleId(TlStyle style) override { return Fixed(style).id; }

  std::deque<FixedStyle> styles;
  std::vector<DrawnRun> drawn;
  std::vector<int32_t> characters_passed;  // to IgnoreDrawHook
  TlTextDirection direction;
  size_t widths_asked = 0;
};

// In the strings of these helpers '|' ends a paragraph.
inline TlTextBlock Block(std::string_view text, TlStyle style) {
  // One style covers the text from offset 0. As each '|' becomes a paragraph mark, a literal bar
  // can't be part of a test's text.
  TlTextBlock block{std::string(text), {{0, style}}};
  std::ranges::replace(block.text, '|', static_cast<char>(kTlParagraphMark));
  return block;
}

inline std::string TextOf(const TlParagraph& paragraph, int32_t start, int32_t end) {
  std::string text;
  for (int32_t i = start; i < end; ++i) {
    const TlCode code = paragraph.text.at(i).code;
    text += static_cast<char>(code);
    // The low byte goes out before the high one: a double-byte code 0x4182 gives the bytes 0x82,
    // 0x41.
    if (code >= kTlFirstDoubleByte) text += static_cast<char>(code >> 8);
  }
  return text;
}

inline std::string TextOf(const TlParagraph* list) {
  std::string text;
  // The bar stands between paragraphs and not after the last, so "a" followed by an empty
  // paragraph reads "a|".
  for (; list; list = list->next) text += TextOf(*list, 0, list->length()) + (list->next ? "|" : "");
  return text;
}

inline std::vector<std::string> LinesOf(const TlTextFrame& frame) {
  std::vector<std::string> lines;
  for (const TlLine* line = frame.first_line(); line; line = line->next) {
    // A line's offsets count within its own paragraph, and end is exclusive. Spaces at the end of
    // a line are part of the result.
    lines.push_back(TextOf(*line->paragraph, line->first, line->end));
  }
  return lines;
}

class TextEngineTest : public ::testing::Test {
 protected:
  TextEngineTest() { context.default_style = &plain; }

  // Its host id is its own address.
  TlTextFrame& NewFrame(int32_t width, int32_t height) {
    TlTextFrame* frame = TlNewTextFrame(context, nullptr, width, height).value;
    // GetRecordBodyAddress returns the host id unchanged, so with this assignment it yields the
    // frame itself.
    frame->host_id = frame;
    return *frame;
  }

  TlTextFrame& NewFrame(int32_t width, int32_t height, std::string_view text, TlStyle style = nullptr) {
    TlTextFrame& frame = NewFrame(width, height);
    // A null style means plain. The check is an EXPECT because gtest's ASSERT macros can't be used
    // in a function that returns a value.
    EXPECT_EQ(TlAppendStoryText(context, &frame, Block(text, style ? style : &plain)), TlStatus::Ok);
    return frame;
  }

  TlParagraph& NewList(std::string_view text, TlStyle style = nullptr) {
    return TlBlockToParagraphs(context, Block(text, style ? style : &plain), nullptr);
  }

  // The order of these members matters: plain is created inside host and context is built on host,
  // so host must come first. It is also destroyed last.
  FixedWidthHost host;
  FixedStyle& plain = host.AddStyle();
  TlContext context{host};
};

}  // namespace vrt::test
