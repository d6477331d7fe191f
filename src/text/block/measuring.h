// Where text is measured when nothing is being drawn, and the cache of what has been measured.
//
// Fonts are realised without any mapping, so results are in the units of the font's height. Like all text layout, the
// cache is for one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/scope.h"
#include "render/device/font_record.h"
#include "textengine/text_element.h"

namespace vrt {

class CDrawingContext;
class CRenderState;
class TextHost;

// The process's shared render state, or else one on the desktop window that lasts as long as this object.
class MeasuringContext : Pinned {
 public:
  MeasuringContext();
  ~MeasuringContext();

  CRenderState& state() const { return *state_; }

 private:
  std::unique_ptr<CDrawingContext> temporary_;
  CRenderState* state_;
};

// Lends the measuring context's render state to a host that has none. The host must outlive the scope.
class MeasuringContextScope : Pinned {
 public:
  explicit MeasuringContextScope(TextHost& host);
  ~MeasuringContextScope();

 private:
  TextHost& host_;
  std::optional<MeasuringContext> context_;
};

// Both measure in the measuring context unless they are given a state, whose font stays as it was.
FontMetrics GetFontRecordMetrics(const FontRecord& font, CRenderState* state = nullptr);
// A double-byte code has its lead byte in the low 8 bits.
IntSize GetCharAdvance(TlCode code, const FontRecord& font, CRenderState* state = nullptr);

void FreeFontMetricsCache();

// To thousandths of the font's cell height; 0 for a font without one.
int32_t ToEmUnits(int64_t length, const FontMetrics& metrics);

// In those units, y upwards.
struct GlyphBoxEm {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// All 0 for a font without height.
GlyphBoxEm GetGlyphBoxEm(const FontRecord& font, TlCode code, bool vertical);

}  // namespace vrt
