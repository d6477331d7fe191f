// The description of a gradient, its stored forms, and the ramp of colours that the renderers step through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/angles.h"
#include "styles/colour/colour.h"

namespace vrt {

class CRecordStream;

// A drawing may hold any other value, which paints nothing.
enum class GradientKind : uint16_t { Linear = 0, Radial = 1, Rectangular = 2, Conical = 3 };

struct GradientStop {
  ColourValue colour{};
  int32_t position = 0;  // percent of the way from the start colour to the end colour; may lie outside 0..100
};

inline constexpr size_t kMaxGradientStops = 255;

struct GradientData {
  GradientKind kind = GradientKind::Linear;
  uint16_t aux_value = 0;  // only carried and compared
  AngleTenths angle = 0;
  uint8_t band_size = 0;  // device pixels; 0 leaves it to the painter
  // Where the start colour lies, in percent of the shape's width and height. A linear gradient has only the second,
  // counted along its axis.
  uint8_t centre_x = 0;
  uint8_t centre_y = 0;
  ColourValue start_colour{};
  ColourValue end_colour{};
  std::vector<GradientStop> stops{};  // in any order
};

// Takes the first kMaxGradientStops. `stops` may be the data's own.
void SetGradientStops(GradientData& data, std::span<const GradientStop> stops);
// The same stops in another order make another gradient.
bool GradientDataEqual(const GradientData& a, const GradientData& b);

// --- The ramp ---

// `size` colours from the start colour to the end colour; stops count from three colours on. Each is worked out when
// it is asked for, so a ramp costs the same however long it is. The data must outlive it.
class GradientRamp {
 public:
  GradientRamp(const GradientData& data, int64_t size);

  int64_t size() const { return size_; }
  // An index outside the ramp gives the colour at the nearer end.
  ColourValue operator[](int64_t index) const;

 private:
  struct Knot {
    Rgb colour;
    int32_t position;
  };

  ColourValue BetweenEnds(int64_t index) const;
  ColourValue BetweenStops(int64_t index) const;

  const GradientData& data_;
  int64_t size_;
  Knot first_;
  Knot last_;
  std::vector<Knot> knots_;  // first, the stops by position, last; empty when no stop counts
};

// All colours of the ramp at once.
std::vector<ColourValue> BuildGradientRamp(const GradientData& data, uint32_t size);

// --- Stored forms. A failed read keeps the fields read so far, but no stops ---

[[nodiscard]] bool ReadGradientStop(GradientStop& stop, CRecordStream& stream);
[[nodiscard]] bool ReadGradientData(GradientData& data, CRecordStream& stream);
[[nodiscard]] bool ReadGradientDataPositional(GradientData& data, CRecordStream& stream);

// Bytes of the tagged form.
uint32_t GetGradientStopStreamSize(const GradientStop& stop);
uint32_t GetGradientDataStreamSize(const GradientData& data);

// Drawings are never saved.
inline bool WriteGradientStop(const GradientStop&, CRecordStream&) { return false; }
inline bool WriteGradientData(const GradientData&, CRecordStream&) { return false; }

}  // namespace vrt
