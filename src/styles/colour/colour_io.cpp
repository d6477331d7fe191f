/*
 * Reads colours in the two stored forms and tells how much room they take. Both readers start with
 * a model byte, from which SetModelByte picks the payload type with zeroed components; that type
 * then decides which components are read. The tagged form has a header byte and word after the
 * model byte, the positional form has neither. A failed read can leave the colour partly changed,
 * so callers should not rely on its old value.
 */
#include "styles/colour/colour_io.h"

#include "streams/record_stream.h"

namespace vrt {
namespace {

constexpr uint8_t kModelMask = 0x3F;
constexpr uint8_t kReservedFlag = 0x40;

// The tagged form stores no components for these two spot models; they stand for black.
constexpr uint8_t kBareModels[] = {5, 6};

bool IsSpot(const ColourValue& colour) { return colour.Model() >= ColourModel::FirstSpot; }

// Takes on the stored model, with all components 0.
void SetModelByte(ColourValue& colour, uint8_t model_byte) {
  // The low six bits are the model and bit 6 is the flag; bit 7 is ignored. For example, 0x45 sets
  // the flag and gives spot palette 5.
  colour.reserved_flag = model_byte & kReservedFlag;
  const auto model = static_cast<uint8_t>(model_byte & kModelMask);
  switch (static_cast<ColourModel>(model)) {
    case ColourModel::Rgb: colour.payload = Rgb{}; break;
    case ColourModel::Cmyk: colour.payload = Cmyk{}; break;
    case ColourModel::Hls: colour.payload = Hls{}; break;
    default: colour.payload = SpotColour{.palette_id = model, .tint = 0};
  }
}

// RGB and CMYK components are stored alike in both forms.
bool ReadChannels(ColourValue& colour, CRecordStream& stream) {
  if (auto* rgb = std::get_if<Rgb>(&colour.payload)) return stream.Read(rgb->red, rgb->green, rgb->blue);
  // The payload must be RGB or CMYK, as std::get throws for any other. Both readers deal with HLS
  // and spot colours before they come here.
  auto& cmyk = std::get<Cmyk>(colour.payload);
  return stream.Read(cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black);
}

}  // namespace

// Not interchangeable with GetColourStreamSize: an RGB colour gives 4 here and 7 there.
uint32_t GetColourPayloadSize(const ColourValue& colour) {
  return colour.Model() == ColourModel::Hls || IsSpot(colour) ? 8 : 4;
}

uint32_t GetColourStreamSize(const ColourValue& colour) {
  // The tagged form has 4 bytes ahead of the components: model, header byte and header word. RGB
  // adds 3, which makes 7, and CMYK adds 4, which makes 8.
  return colour.Model() == ColourModel::Rgb || IsSpot(colour) ? 7 : 8;
}

bool ReadColour(ColourValue& colour, CRecordStream& stream) {
  colour.palette_relative = false;
  uint8_t model_byte = 0;
  if (!stream.Read(model_byte, colour.header_byte, colour.header_word)) return false;
  SetModelByte(colour, model_byte);

  if (auto* hls = std::get_if<Hls>(&colour.payload)) {
    return stream.Read(As<int16_t>(hls->hue), hls->lightness, hls->saturation);
  }
  if (auto* spot = std::get_if<SpotColour>(&colour.payload)) {
    if (spot->palette_id != kBareModels[0] && spot->palette_id != kBareModels[1]) {
      return stream.Read(As<int16_t>(spot->index), spot->tint);
    }
    // Model 5 or 6 ends here as RGB black, so Model() no longer reports the spot palette; header
    // and reserved flag stay.
    colour.payload = Rgb{};
    return true;
  }
  return ReadChannels(colour, stream);
}

bool ReadColourPositional(ColourValue& colour, CRecordStream& stream) {
  colour.palette_relative = false;
  uint8_t model_byte = 0;
  if (!stream.Read(model_byte)) return false;
  // Clears the header fields, which this form does not store. It has to come before SetModelByte,
  // whose flag and payload it would otherwise wipe out.
  colour = {};
  SetModelByte(colour, model_byte);

  if (auto* hls = std::get_if<Hls>(&colour.payload)) {
    Hls read;
    // Reads into a local, so a failure leaves the zeroed components in the colour and not half of
    // the new ones.
    if (!stream.Read(AsNumber(read.hue), read.lightness, read.saturation)) return false;
    *hls = read;
    return true;
  }
  // Palettes 5 and 6 are no exception in this form: their index and tint are read and they stay
  // spot colours.
  if (auto* spot = std::get_if<SpotColour>(&colour.payload)) {
    SpotColour read = *spot;
    if (!stream.Read(AsNumber(read.index), read.tint)) return false;
    *spot = read;
    return true;
  }
  return ReadChannels(colour, stream);
}

bool WriteColour(const ColourValue&, CRecordStream&) { return false; }

bool WriteColourPositional(const ColourValue&, CRecordStream&) { return false; }

}  // namespace vrt
