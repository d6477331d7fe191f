// Places in a story: as the engine holds them, and as the host keeps them across a new layout.
#pragma once

#include <cstdint>

#include "textengine/rect.h"
#include "textengine/text_element.h"
#include "textengine/types.h"

namespace vrt {

struct TlTextPosition {
  TlTextFrame* frame = nullptr;  // null while the position is not laid out, like `line`
  TlParagraph* paragraph = nullptr;
  TlLine* line = nullptr;
  int32_t chain_position = -1;
  int32_t paragraph_number = 0;
  int32_t line_number = 0;         // within the paragraph
  int32_t offset = 0;              // the caret stands before this character
  int32_t x = kTlNoCoordinate;     // along the line
  int32_t goal = kTlNoCoordinate;  // the x that moves up and down aim for
  TlHostData host_data = nullptr;
  bool at_line_end = false;  // shown after the hyphen that ends a line, not at the start of the next
};

struct TlSelection {
  TlTextPosition anchor;
  TlTextPosition active;
  bool valid = false;  // made by the engine; any other selection is refused as NotAnObject
};

struct TlDragState {
  TlPoint point;
  TlSelection selection;
  TlSelection highlighted;
};

enum class TlCharKind : uint8_t { None = 0, Field = 1, Ordinary = 2 };

// The character before a caret.
struct TlCharInfo {
  TlCode code = kTlEndOfText;  // the paragraph mark at offset 0
  TlCharKind kind = TlCharKind::None;
  int32_t value = 0;
  TlStyle style = nullptr;
  int32_t space_width = 0;  // of the nearest space of its line
};

struct TlPositionInfo {
  TlParagraph* story = nullptr;
  TlHostId host_id = nullptr;  // of the frame that shows it, else of the chain's last frame
  int32_t paragraph_number = 0;
  int32_t offset = 0;
  bool at_line_end = false;
  TlCharInfo before;
  TlFontData font_data = nullptr;
  int32_t font_size = 0;
  // All kTlNoCoordinate when the position is not laid out.
  int32_t x = 0;
  int32_t goal = 0;
  int32_t line_baseline = 0;
  int32_t line_start = 0;
  int32_t line_width = 0;
};

struct TlSelectionInfo {
  TlPositionInfo anchor;
  TlPositionInfo active;
};

}  // namespace vrt
