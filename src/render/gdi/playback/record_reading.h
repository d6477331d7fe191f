// Where GDI reads each parameter of a metafile record that the GDI device weighs before it plays it: the words of a
// record, the outline that it strokes, the text that it shows and the box that it draws within.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "geometry/point.h"
#include "geometry/rect.h"
#include "platform/windows.h"
#include "render/gdi/playback/pixel_mapping.h"

namespace vrt {

// The words of a record, which is aligned to words only: its length in words and its function, then its parameters.
class RecordWords {
 public:
  explicit RecordWords(const void* record) : bytes_(static_cast<const uint8_t*>(record)) {
    const size_t size = word(0) | size_t{word(1)} << 16;
    count_ = size > kHeadWords ? size - kHeadWords : 0;
  }

  uint16_t function() const { return word(2); }
  size_t count() const { return count_; }
  size_t bytes() const { return 2 * (kHeadWords + count_); }
  // Zero beyond the record.
  uint16_t parameter(size_t i) const { return i < count_ ? word(kHeadWords + i) : uint16_t{0}; }
  // A parameter read as a signed logical coordinate.
  LONG coordinate(size_t i) const { return static_cast<int16_t>(parameter(i)); }
  // A point stored as y, then x, from parameter `y_at` on, as the points of most records are.
  POINT point(size_t y_at) const { return {coordinate(y_at + 1), coordinate(y_at)}; }

 private:
  static constexpr size_t kHeadWords = 3;

  uint16_t word(size_t i) const {
    uint16_t value;
    std::memcpy(&value, bytes_ + 2 * i, sizeof value);
    return value;
  }

  const uint8_t* bytes_;
  size_t count_ = 0;
};

// The parameters of a box record from which GDI reads its box, the bottom first, then right, top and left: they follow
// the call's other arguments, which are stored first, whatever words the record holds beyond its parameters.
inline size_t BoxAt(uint16_t function) { return size_t{HIBYTE(function)} - 4; }

// The points of a polyline, polygon or set of polygons, as many as the record claims.
size_t CountRecordPoints(const RecordWords& record);

// What a record strokes, in device pixels. A curve has no corners of its own.
struct RecordOutline {
  size_t corners = 0;
  DoubleRect extent;  // of its points, each rounded to a pixel, however far beyond 32 bits they lie
};

// None for a record that draws no outline.
std::optional<RecordOutline> OutlineOf(HDC dc, const RecordWords& record);

// The characters of a text record, with the rectangle that it may fill or clip its glyphs to, in logical units.
struct RecordText {
  std::vector<uint8_t> bytes;
  uint16_t options = 0;
  std::optional<DoubleRect> rect;
  RECT stored_rect{};  // as the record holds it
  POINT point{};       // where the text starts, unless the DC's alignment takes the current position
  // The spacing array as GDI takes it, only from a record of exactly the length that holds one: with ETO_PDY, an
  // advance across and one down for each character. Empty where GDI spaces the text by its font.
  std::vector<INT> advances;

  bool pairs() const { return options & ETO_PDY; }
  // The width of the run by its spacing array, which may run backwards.
  double spacing() const {
    double width = 0;
    for (size_t i = 0; i < advances.size(); i += pairs() ? 2 : 1) width += advances[i];
    return width;
  }
  // No character of the run starts further than this from where it starts, in any direction.
  double farthest() const {
    double farthest = 0;
    for (const INT advance : advances) farthest += std::abs(1.0 * advance);
    return farthest;
  }
};

std::optional<RecordText> TextOf(const RecordWords& record);

bool IsBoxRecord(uint16_t function);

// A box record's shape in device pixels, as GDI takes it.
struct BoxShape {
  uint16_t function = 0;
  // GDI rounds the corners of a box to pixels before it works out what lies within.
  DoubleRect box;
  DoublePoint corner;  // the radii of a round rectangle's corners
  // An arc, a chord or a pie sweeps from the angle of its start ray to that of its end ray, each through its point.
  DoublePoint start;
  DoublePoint end;
  bool clockwise = false;  // as the device shows it
  double from = 0;
  double to = 0;

  // Measures the rays' angles against the ellipse within `frame`, as GDI does against the frame that it strokes.
  void SweepWithin(const DoubleRect& frame);
};

// None for a record of another kind, or one too short to hold its box.
std::optional<BoxShape> BoxShapeOf(HDC dc, const PixelMapping& mapping, const RecordWords& record);

}  // namespace vrt
