// The modes of a raster sink.
#pragma once

namespace vrt {

// What happens to a shape of which nothing is hidden.
enum class PassThrough {
  Off,     // It is scanned like any other.
  Report,  // Nothing is drawn, and the pass-through flag tells the caller to draw it.
  Draw,    // It goes to the device whole.
};

// Which shapes are kept once drawn, so that they hide later output.
enum class KeepDrawn {
  Default,  // Nothing with the display defaults, else Fills.
  Nothing,
  Fills,
  Everything,
};

struct RasterSinkFlags {
  bool area_output = false;  // Without it solid fills are drawn line by line, with a pen.
  bool display_defaults = false;
  PassThrough pass_through = PassThrough::Off;
  KeepDrawn keep_drawn = KeepDrawn::Default;
  bool segment_strokes = false;  // Outlines are drawn edge after edge, not line after line.

  friend bool operator==(const RasterSinkFlags&, const RasterSinkFlags&) = default;
};

}  // namespace vrt
