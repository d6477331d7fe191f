// A text frame: an area that shows part of a story, and the operations that neither lay out nor report.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "geometry/fixed_path.h"
#include "textengine/line.h"
#include "textengine/object.h"
#include "textengine/rect.h"
#include "textengine/span_region.h"
#include "textengine/types.h"

namespace vrt {

// A frame from a file can have any other value, and is then filled like a Fixed one.
enum class TlSizeMode : uint32_t {
  Fixed = 0,
  Polygon = 1,
  Region = 4,
  AutoHeight = 16,
  AutoWidth = 32,
  AutoSize = 48,
};

constexpr bool TlIsShaped(TlSizeMode mode) { return mode == TlSizeMode::Polygon || mode == TlSizeMode::Region; }
constexpr bool TlHasAutoHeight(TlSizeMode mode) {
  return mode == TlSizeMode::AutoHeight || mode == TlSizeMode::AutoSize;
}
constexpr bool TlHasAutoWidth(TlSizeMode mode) { return mode == TlSizeMode::AutoWidth || mode == TlSizeMode::AutoSize; }

// Any other value acts as Top.
enum class TlVerticalAlignment : uint32_t {
  Default = 0,
  Centre = 1,
  Top = 2,
  Bottom = 3,
  SpreadUnlessLast = 4,  // the last frame of a chain stays at the top
  Spread = 5,
};

// Its links chain the frames that one story flows through.
struct TlTextFrame : TlObject<TlTextFrame, TlObjectKind::TextFrame> {
  TlTextFrame() = default;
  TlTextFrame(const TlTextFrame&) = delete;
  TlTextFrame& operator=(const TlTextFrame&) = delete;

  TlLine* first_line() const { return lines.empty() ? nullptr : &*lines.front().place; }
  TlLine* last_line() const { return lines.empty() ? nullptr : &*lines.back().place; }

  TlTextDirection direction;
  int32_t width = 0;
  int32_t height = 0;
  TlSizeMode size_mode = TlSizeMode::Fixed;
  TlVerticalAlignment vertical_alignment = TlVerticalAlignment::Default;

  // A shaped frame that lacks its shape is filled as a rectangle.
  std::vector<FixedPathPoint> polygon;
  std::optional<TlSpanRegion> region;
  int32_t region_span_count = 0;  // when the region was set

  TlRect text_bounds;
  bool text_bounds_measured = false;  // from the lines as they are now; every change of a line clears it
  TlRect invalid_rect;                // where lines have gone
  TlRect redraw_rect;                 // where lines have changed

  TlParagraph* story = nullptr;  // the same in every frame of a chain
  std::list<TlLine> lines;       // changed only by TlNewLine and TlFreeLine
  TlStyle default_style = nullptr;
  TlHostId host_id = nullptr;
  int32_t chain_position = 0;

  // Carried through the frame's record.
  uint32_t reserved_long = 0;
  uint16_t reserved_short = 0;
};

// An automatic mode is added to the one that is set already; it and Fixed drop the shape. Unknown modes are ignored.
void TlSetSizeMode(TlTextFrame& frame, TlSizeMode mode);
void TlClearSizeModeBits(TlTextFrame& frame, TlSizeMode bits);
// Makes a shaped frame a fixed one.
void TlDropFrameShape(TlTextFrame& frame);
void TlSetVerticalAlignmentCode(TlTextFrame& frame, TlVerticalAlignment alignment);

// These three take any frame of the chain.
void TlNumberChain(TlTextFrame& frame);
void TlSetChainStory(TlTextFrame& frame, TlParagraph* story);
void TlFreeChainStory(TlContext& context, TlTextFrame& frame);
bool TlInChain(const TlTextFrame& chain, const TlTextFrame& frame);

// Frees the lines after `kept`, or all of them; their paragraphs are flagged to be flowed again.
void TlFreeFrameLines(TlContext& context, TlTextFrame& frame, const TlLine* kept = nullptr);
// The same for all lines of `first` and of the frames after it.
void TlFreeChainLines(TlContext& context, TlTextFrame& first);
// Frees the frame and its lines, but not its story; its neighbours close up.
void TlFreeTextFrame(TlContext& context, TlTextFrame& frame);

// Both flag the frame NeedsRedraw.
void TlAddInvalidRect(TlTextFrame& frame, const TlRect& rect);
void TlAddRedrawRect(TlTextFrame& frame, const TlRect& rect);
void TlClearFrameRects(TlTextFrame& frame);

// The part of each paragraph that the frame's lines show, in order.
struct TlShownRange {
  TlParagraph* paragraph = nullptr;
  int32_t first = 0;
  int32_t end = 0;
};
std::vector<TlShownRange> TlShownRanges(const TlTextFrame& frame);

// The story goes on beyond this frame.
bool TlHasOverflow(const TlTextFrame& frame);
// The union of the line boxes, each at least 1 wide.
TlRect TlMeasureTextBounds(const TlTextFrame& frame);
// Sets the text bounds from the lines unless they have not changed since they were last measured.
void TlUpdateTextBounds(TlTextFrame& frame);
// The frame's rectangle, cut to the text where its size follows the text.
TlRect TlMeasureFrameExtent(TlContext& context, const TlTextFrame& frame);
inline int32_t TlCountFrameLines(const TlTextFrame& frame) { return static_cast<int32_t>(frame.lines.size()); }
// The line's place in its frame, from 1.
int32_t TlSelectionLineNumber(const TlLine& line);

}  // namespace vrt
