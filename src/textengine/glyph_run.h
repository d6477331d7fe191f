// What the host is given to draw: characters of one style, with their advances.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "textengine/rect.h"
#include "textengine/text_element.h"
#include "textengine/types.h"

namespace vrt {

// A run is handed over when it has this many elements.
inline constexpr size_t kTlGlyphRunLength = 200;

struct TlGlyphRunElement {
  TlCode code = kTlSpace;
  int32_t x_advance = 0;
  int32_t y_advance = 0;  // in place of x_advance in vertical lines
};

struct TlRunStyle {
  TlFontData font_data = nullptr;
  TlStyle style = nullptr;
  int32_t size = 0;
  int32_t width_factor = 1000;  // thousandths
  int16_t italic_angle = 0;
  TlTextDirection direction;
  int32_t x = 0;  // where a line in this style starts, in the frame
  int32_t baseline = 0;
  TlCode field_code = 0;
};

struct TlGlyphRun {
  std::span<const TlGlyphRunElement> elements;  // never empty
  TlPoint origin;                               // on the baseline, in the frame
  const TlRunStyle& style;
  TlHostData draw_argument;  // as given to the drawing call
  TlRect line_box;
  bool& object_pending;  // set in a paragraph's first line, until the host has placed the paragraph's object
  const TlTextFrame& frame;
};

}  // namespace vrt
