// All that the text engine asks of its host. The engine knows no fonts, styles or devices of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "textengine/rect.h"
#include "textengine/text_element.h"
#include "textengine/types.h"

namespace vrt {

struct TlGlyphRun;

// The style kind whose lines may break between any two characters, under the Japanese rules.
inline constexpr uint16_t kTlIdeographicStyleKind = 17;

// What the host says of a style when it becomes current. Lengths are in drawing units.
struct TlStyleFormat {
  TlFontData font_data = nullptr;
  int32_t font_size = 0;
  int32_t line_height = 0;
  uint16_t alignment = 1;  // low four bits: 0 centre, 1 left, 2 right, 3 justify; above them the paragraph flags
  int32_t left_indent = 0;
  int32_t right_indent = 0;
  int32_t first_line_indent = 0;
  int16_t first_line_count = 0;  // how many lines take the first-line indent
  int32_t min_space_width = 0;
  int32_t space_width = 0;
  int32_t max_space_width = 0;
  int32_t rise = 0;
  int16_t rise_kind = 0;

  int32_t baseline_shift = 0;
  int32_t tracking = 0;  // added to every glyph's advance
  int32_t min_letter_spacing = 0;
  int32_t max_letter_spacing = 0;
  int16_t italic_angle = 0;  // hundredths of a degree
};

// Thousandths of the em, y upwards.
struct TlEmMetrics {
  int32_t ascent = 0;
  int32_t reduced_ascent = 0;  // five sevenths of the ascent
  int32_t descent = 0;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the em box
};

// Which part of the text after a tab stands at the stop; any unknown value acts as Start.
enum class TlTabKind : int32_t { Start = 0, End = 1, Centre = 2, Decimal = 3 };

// How leader characters fill a tab; any unknown value acts as AtEnd.
enum class TlLeaderAlignment : uint16_t { Grid = 0, StaggeredGrid = 1, AtStart = 2, AtEnd = 3, Stretched = 4 };

struct TlTabStop {
  int32_t position = 0;
  TlTabKind kind = TlTabKind::Start;
  TlCode leader = kTlSpace;
  TlLeaderAlignment leader_alignment = TlLeaderAlignment::Grid;
  bool half_glyph_move = false;  // StaggeredGrid only
};

// An initial letter, set in a font of its own.
struct TlInlineGlyph {
  TlRect box;
  TlFontData font_data = nullptr;
  int32_t size = 0;
  int32_t width_factor = 1000;
  int32_t x_advance = 0, y_advance = 0;
  int32_t x_offset = 0, y_offset = 0;  // draw it this far left of its box, and below the baseline
};

// The nine field codes 0xF700, 0xF800, ..., 0xFF00 stand for glyphs that the host places.
inline constexpr TlCode kTlFirstFieldCode = 0xF700;
inline constexpr TlCode kTlFieldCodeStep = 0x100;
constexpr bool TlIsFieldCode(TlCode code) { return code >= kTlFirstFieldCode && code % kTlFieldCodeStep == 0; }

struct TlFieldPlacement {
  int32_t rise = 0;               // per thousand units of font size
  uint16_t width_scale = 10000;   // ten-thousandths
  uint16_t height_scale = 10000;  // ten-thousandths
};

struct TlKeepSettings {
  uint16_t min_lines_at_start = 0;
  uint16_t min_lines_at_end = 0;
  bool keep_together = false;
  bool keep_with_previous = false;
};

// No style argument is ever null. The calls that have a body are hooks with the engine's built-in answers.
class TlHost {
 public:
  virtual ~TlHost() = default;

  // Styles.
  virtual TlStyleFormat HostApplyStyle(TlStyle style) = 0;
  virtual TlFontData HostStyleFontData(TlStyle style) = 0;
  virtual int32_t HostStyleFontSize(TlStyle style) = 0;
  virtual int32_t HostStyleLineHeight(TlStyle style) = 0;
  virtual int32_t HostStyleSpaceBefore(TlStyle style) = 0;  // the line height when the style names none
  virtual int32_t HostStyleSpaceAfter(TlStyle style) = 0;
  virtual int32_t HostStyleParagraphGap(TlStyle style) = 0;
  virtual TlTabStop HostStyleFirstTab(TlStyle style) = 0;
  // The first stop beyond `position`, else the last one.
  virtual TlTabStop HostStyleNextTab(TlStyle style, int32_t position) = 0;
  virtual uint16_t HostStyleKind(TlStyle) { return 0; }
  // A style like `style` with the paragraph attributes of `model`; `style` itself when it has them already.
  virtual TlStyle RebaseStyle(TlStyle style, TlStyle model) = 0;

  // Measuring.
  virtual bool IsStyleDbcs(TlStyle style) = 0;
  virtual bool IsDbcsLeadByte(uint8_t byte) = 0;
  virtual int32_t GetStyleCharWidth(TlStyle style, TlCode code) = 0;  // drawing units at the style's size
  virtual int32_t GetPairKerning(TlStyle, TlCode, TlCode) { return 0; }
  virtual int32_t GetRiseKindOffset(TlStyle style, int16_t rise_kind) = 0;
  virtual TlEmMetrics GetFontEmMetrics(TlStyle style) = 0;
  virtual void SetTextHostDirection(TlTextDirection direction) = 0;
  // The initial letter that opens `text` at (x, y); none when the style has no font for one.
  virtual std::optional<TlInlineGlyph> HostInlineGlyphBox(TlStyle, int32_t /*x*/, int32_t /*y*/,
                                                          std::span<const TlTextElement> /*text*/) {
    return std::nullopt;
  }
  // Where the glyphs of one of the nine field codes stand; none for any other code.
  virtual std::optional<TlFieldPlacement> HostFieldPlacement(TlFontData font, TlCode code);

  // Hyphenation. `word` is lower-cased and ends with a 0; the host may mark a point after each letter.
  virtual bool HasFieldSource(uint16_t /*style_kind*/) { return false; }
  virtual bool ResolveFieldText(std::span<const TlCode> /*word*/, std::span<uint16_t> /*points*/) { return false; }

  // Drawing.
  virtual void OutputGlyphRun(const TlGlyphRun& run) = 0;
  virtual bool HostAbortTest() { return false; }  // asked before each line; true stops the drawing
  virtual void IgnoreDrawHook(const TlLine&, int32_t /*index*/, int32_t /*position*/, int32_t /*advance*/, TlHostData) {
  }
  virtual TlHostData GetRecordBodyAddress(TlHostId host_id, const TlTextFrame& frame) = 0;

  // Record streams hold styles as 32-bit ids. An unknown id gives null.
  virtual TlStyle FindCharStyleById(uint32_t id) = 0;
  virtual uint32_t SaveCharStyleId(TlStyle style) = 0;

  // Flow and vertical alignment.
  virtual TlKeepSettings TlKeepHook(TlStyle) { return {}; }
  virtual void TlAfterParagraphHook(const TlParagraph&) {}
  virtual TlStyle TlGapStyleHook(TlStyle style) { return style; }
  virtual int32_t TlBottomHook(const TlTextFrame&) { return 0; }  // room kept free below the last line
  virtual int32_t TlLineGapLimit(TlStyle) { return 35100; }
  virtual int32_t TlParagraphGapLimit(TlStyle) { return 35100; }
  virtual int32_t TlGetShapeInset(const TlTextFrame&) { return 0; }
  virtual int32_t TlQueryTrue(TlStyle) { return 1; }  // the narrowest room that a shaped frame offers a line

  // Composing.
  virtual bool TlHyphenateHook(TlStyle) { return true; }
  virtual int32_t TlHyphenLineLimit(TlStyle) { return 2; }  // most hyphenated lines in a row
  virtual TlCode TlDecimalTabChar(TlStyle) { return '.'; }
  virtual int32_t TlLeadingHangScale(TlStyle) { return 10000; }  // ten-thousandths of the advance
  virtual int32_t TlTrailingHangScale(TlStyle) { return 5000; }

  // Runs set as a group above the characters that follow them.
  virtual bool TlGroupSwitch(TlStyle) { return false; }
  virtual int32_t TlGroupSize(TlStyle) { return 1; }  // base characters under the group
  virtual int32_t TlGroupAlignment(TlStyle) { return 0; }
  virtual int32_t TlGroupSizeBase(TlStyle) { return 1000; }
  virtual int32_t TlGroupScale(TlStyle) { return 5000; }  // ten-thousandths
  virtual int32_t TlGroupOffset(TlStyle) { return 0; }
  virtual int32_t TlGroupGap(TlStyle) { return 0; }
};

}  // namespace vrt
