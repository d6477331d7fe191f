/*
 * Reads gradients from their two stored forms, compares and measures them, and turns them into
 * ramps of colours. Both readers clear the stops, read the scalar fields and end colours, and
 * finish in ReadStops, which hands the stops over only when every one was read. A ramp resolves
 * its colours to RGB when it is built and interpolates on demand, between sorted knots if there
 * are any and otherwise between the two ends.
 */
#include "raster/gradients/gradient_data.h"

#include <algorithm>

#include "streams/record_stream.h"
#include "styles/colour/colour_io.h"

namespace vrt {
namespace {

constexpr int32_t kEndPosition = 100;

// The colour `offset` of `span` steps along, rounded.
ColourValue Mix(Rgb from, Rgb to, int64_t offset, int64_t span) {
  // The span is 0 when a stop at 0 percent follows the start colour and the position is 0 too; the
  // start colour wins.
  if (span == 0) return {from};
  // Half the span is added before the division: from 0 to 255, one step of four gives (2 + 255) /
  // 4 = 64.
  const auto channel = [=](int32_t a, int32_t b) {
    return static_cast<uint8_t>(a + (span / 2 + (b - a) * offset) / span);
  };
  return {Rgb{channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)}};
}

bool ReadPositionalStop(GradientStop& stop, CRecordStream& stream) {
  return stream.Read(AsNumber(stop.position)) && ReadColourPositional(stop.colour, stream);
}

bool ReadStops(GradientData& data, CRecordStream& stream, uint32_t count,
               bool (*read_stop)(GradientStop&, CRecordStream&)) {
  // A gradient has as many stops as the low byte of the count says; the others are only passed over.
  const uint32_t kept = count & kMaxGradientStops;
  std::vector<GradientStop> stops;
  if (!stream.ReadArray(kept, stops, [&](GradientStop& stop) { return read_stop(stop, stream); })) return false;
  // The surplus has to be read to leave the stream behind the gradient: a count of 300 keeps 44
  // stops and passes over 256.
  for (GradientStop surplus; count > kept; --count) {
    if (!read_stop(surplus, stream)) return false;
  }
  data.stops = std::move(stops);
  return true;
}

}  // namespace

void SetGradientStops(GradientData& data, std::span<const GradientStop> stops) {
  stops = stops.first(std::min(stops.size(), kMaxGradientStops));
  // The new vector is filled before it replaces the old one, which `stops` may point into.
  data.stops = std::vector<GradientStop>(stops.begin(), stops.end());
}

bool GradientDataEqual(const GradientData& a, const GradientData& b) {
  const auto same_stop = [](const GradientStop& first, const GradientStop& second) {
    return first.position == second.position && ColoursEqual(first.colour, second.colour);
  };
  return a.kind == b.kind && a.aux_value == b.aux_value && a.centre_x == b.centre_x && a.centre_y == b.centre_y &&
         a.angle == b.angle && a.band_size == b.band_size && ColoursEqual(a.start_colour, b.start_colour) &&
         ColoursEqual(a.end_colour, b.end_colour) && std::ranges::equal(a.stops, b.stops, same_stop);
}

GradientRamp::GradientRamp(const GradientData& data, int64_t size)
    : data_(data),
      size_(size),
      first_{ColourToRGB(data.start_colour), 0},
      last_{ColourToRGB(data.end_colour), kEndPosition} {
  if (data.stops.empty() || size <= 2) return;
  knots_.reserve(data.stops.size() + 2);
  knots_.push_back(first_);
  for (const GradientStop& stop : data.stops) knots_.push_back({ColourToRGB(stop.colour), stop.position});
  // The start knot stays in front even of stops below 0 percent, and stops at the same position
  // keep their given order.
  std::ranges::stable_sort(std::span(knots_).subspan(1), {}, &Knot::position);
  knots_.push_back(last_);
}

ColourValue GradientRamp::operator[](int64_t index) const {
  // Clamping to 0 comes last, so a ramp of size 0 or 1 answers with the start colour and never
  // divides by size_ - 1.
  index = std::max<int64_t>(std::min(index, size_ - 1), 0);
  return knots_.empty() ? BetweenEnds(index) : BetweenStops(index);
}

ColourValue GradientRamp::BetweenEnds(int64_t index) const {
  if (index == 0) return data_.start_colour;
  if (index == size_ - 1) return data_.end_colour;
  return Mix(first_.colour, last_.colour, index, size_ - 1);
}

ColourValue GradientRamp::BetweenStops(int64_t index) const {
  // Whole percents, cut off: with 1001 colours, ten neighbours share each position below 100. With
  // five colours, index 1 is at 25, half way to a stop at 50.
  const int64_t position = index * kEndPosition / (size_ - 1);
  // Only the stops are in order. When none of them is far enough, the last knot is.
  const auto right = std::ranges::lower_bound(knots_.begin() + 1, knots_.end() - 1, position, {}, &Knot::position);
  const Knot& left = right[-1];
  return Mix(left.colour, right->colour, position - left.position, int64_t{right->position} - left.position);
}

std::vector<ColourValue> BuildGradientRamp(const GradientData& data, uint32_t size) {
  const GradientRamp ramp(data, size);
  std::vector<ColourValue> colours(size);
  for (uint32_t i = 0; i < size; ++i) colours[i] = ramp[i];
  return colours;
}

bool ReadGradientStop(GradientStop& stop, CRecordStream& stream) {
  return ReadColour(stop.colour, stream) && stream.Read(As<int16_t>(stop.position));
}

bool ReadGradientData(GradientData& data, CRecordStream& stream) {
  data.stops.clear();
  // Kind and aux_value wait in locals until both colours are read; the angle, band size and centre
  // are read straight into `data`.
  GradientKind kind{};
  uint16_t aux_value = 0;
  uint8_t count = 0;
  if (!stream.Read(As<uint16_t>(kind), aux_value, data.angle, data.band_size, count, data.centre_x, data.centre_y) ||
      !ReadColour(data.start_colour, stream) || !ReadColour(data.end_colour, stream)) {
    return false;
  }
  data.kind = kind;
  data.aux_value = aux_value;
  return ReadStops(data, stream, count, ReadGradientStop);
}

bool ReadGradientDataPositional(GradientData& data, CRecordStream& stream) {
  data.stops.clear();
  GradientKind kind{};
  uint8_t aux_value = 0;
  AngleTenths angle = 0;
  // This count may exceed 255, unlike the single byte in ReadGradientData, so ReadStops can meet a
  // surplus here.
  uint32_t count = 0;
  if (!stream.Read(data.centre_x, data.centre_y, data.band_size, As<uint8_t>(kind), aux_value, angle) ||
      !ReadColourPositional(data.start_colour, stream) || !ReadColourPositional(data.end_colour, stream) ||
      !stream.ReadNumber(count)) {
    return false;
  }
  data.kind = kind;
  data.aux_value = aux_value;
  data.angle = angle;
  return ReadStops(data, stream, count, ReadPositionalStop);
}

uint32_t GetGradientStopStreamSize(const GradientStop& stop) {
  return GetColourStreamSize(stop.colour) + sizeof(int16_t);
}

uint32_t GetGradientDataStreamSize(const GradientData& data) {
  // Two bytes each for kind, aux_value and angle, and one each for band size, stop count and the
  // two centre percents.
  constexpr uint32_t kScalarBytes = 10;
  uint32_t size = kScalarBytes + GetColourStreamSize(data.start_colour) + GetColourStreamSize(data.end_colour);
  for (const GradientStop& stop : data.stops) size += GetGradientStopStreamSize(stop);
  return size;
}

}  // namespace vrt
