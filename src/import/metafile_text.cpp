#include "import/metafile_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/checked.h"
#include "geometry/angles.h"
#include "geometry/rounding.h"
#include "import/field_reader.h"
#include "import/legacy_importer.h"
#include "import/legacy_text.h"
#include "import/metafile_shapes.h"
#include "platform/handles.h"
#include "text/fonts/charsets.h"
#include "text/fonts/font_substitution.h"
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

struct TextRun {
  std::string characters;
  // Logical units, one for each byte; empty where GDI plays the record without it. With vertical advances, the record
  // holds only as many words of the pairs as there are bytes: the pairs of the first half of the bytes and, for an odd
  // count, the x advance of the middle one. The rest advance by nothing, where GDI reads past the record.
  std::vector<int32_t> spacing;
  std::vector<int32_t> rise;      // the vertical advances, upwards, one for each byte; empty without them
  IntPoint point;                 // where the record puts it
  std::optional<IntRect> opaque;  // logical, painted in the background colour beneath the text
};

TextRun ReadTextRun(const MetafileRecord& record) {
  const bool extended = record.function == META_EXTTEXTOUT;
  const uint16_t options = extended ? record.Word(3) : 0;
  const size_t at = !extended ? 1 : options & (ETO_OPAQUE | ETO_CLIPPED) ? 8 : 4;
  const uint16_t count = record.Word(extended ? 2 : 0);
  TextRun run{.characters = FieldReader(record.BytesFrom(at)).Slice(0, count).Text(),
              .point = PointAt(record, extended ? 0 : 1 + (count + 1) / 2)};
  if (options & ETO_OPAQUE) run.opaque = IntRect{record[4], record[5], record[6], record[7]};
  // GDI's player takes the array only from a record that holds the string and one word for each byte, and no more.
  const size_t spacing_at = at + (count + 1) / 2;
  if (!extended || record.size() != spacing_at + count) return run;
  const bool pairs = options & ETO_PDY;
  const size_t stride = pairs ? 2 : 1;
  const auto word = [&](size_t i) { return i < count ? record[spacing_at + i] : 0; };
  for (size_t i = 0; i < run.characters.size(); ++i) {
    run.spacing.push_back(word(stride * i));
    if (pairs) run.rise.push_back(word(stride * i + 1));
  }
  return run;
}

// Whether the mapping mirrors one axis, not both.
bool MirrorsOneAxis(const MappingExtents& extents) {
  const auto& [window, viewport] = extents;
  const auto sign = [](LONG a, LONG b) { return (a < 0) != (b < 0); };
  return sign(window.cx, viewport.cx) != sign(window.cy, viewport.cy);
}

// To whole pixels as GDI maps a point, halves upwards.
double ToPixel(double pixels) { return std::floor(pixels + 0.5); }
DoublePoint ToPixel(DoublePoint pixels) { return {ToPixel(pixels.x), ToPixel(pixels.y)}; }
DoublePoint Truncate(DoublePoint pixels) { return {std::trunc(pixels.x), std::trunc(pixels.y)}; }

// Device units a logical unit, never 0 nor more than 2^31: GDI refuses an extent of 0.
double AxisScale(const MappingExtents& extents, LONG SIZE::*axis) {
  const auto& [window, viewport] = extents;
  const double from = window.*axis == 0 ? 1 : window.*axis;
  const double to = viewport.*axis == 0 ? 1 : viewport.*axis;
  return std::abs(to / from);
}

// Pixels a logical unit where GDI shows the picture at its own size on the screen: it plays it into a box of whole
// pixels, and keeps the scale in single precision.
float ShownScale(const MappingExtents& extents, LONG SIZE::*axis, double pixels_per_unit) {
  const auto& [window, viewport] = extents;
  const double box = std::round(std::abs(viewport.*axis) * pixels_per_unit);
  return static_cast<float>(box / std::max(std::abs(window.*axis), LONG{1}));
}

// An axis of the picture where GDI shows it, with the window's origin on a whole pixel.
class ShownAxis {
 public:
  ShownAxis(const MappingExtents& extents, LONG SIZE::*axis, LONG window_origin, double pixels_per_unit)
      : exact_(AxisScale(extents, axis) * pixels_per_unit),
        scale_(ShownScale(extents, axis, pixels_per_unit) *
               ((extents.window.*axis < 0) != (extents.viewport.*axis < 0) ? -1 : 1)),
        origin_(static_cast<float>(-static_cast<double>(window_origin) * scale_)) {}

  // Of a logical length from the logical origin: GDI maps both ends to whole pixels, and keeps the length's direction
  // under a mapping that mirrors the axis. Unrounded where the picture is shown too small for a unit to have a size in
  // pixels.
  double Pixels(double units) const {
    if (scale_ == 0) return units * exact_;
    const double pixels = ToPixel(units * scale_ + origin_) - ToPixel(origin_);
    return scale_ < 0 ? -pixels : pixels;
  }

 private:
  double exact_;  // pixels a logical unit, unrounded
  float scale_;   // pixels a logical unit, negative where the axis is mirrored
  float origin_;  // pixels from the window's origin to the logical origin
};

// Directions on the device: along the run's baseline, and across it towards the descenders. GDI keeps text upright
// and reading from left to right under any mapping, but where it mirrors one axis it turns it the other way.
class Baseline {
 public:
  // The escapement turns whole circles once here, so that the element and its placement turn alike.
  Baseline(const MappingExtents& extents, POINT window_origin, LONG escapement, double pixels_per_unit)
      : escapement_(MirrorsOneAxis(extents) ? -(escapement % 3600) : escapement % 3600),
        scale_x_(AxisScale(extents, &SIZE::cx)),
        pixels_per_unit_(pixels_per_unit),
        shown_x_(extents, &SIZE::cx, window_origin.x, pixels_per_unit),
        shown_y_(extents, &SIZE::cy, window_origin.y, pixels_per_unit) {
    aspect_ = AxisScale(extents, &SIZE::cy) / scale_x_;
    const double angle = AngleTenthsToRadians(static_cast<AngleTenths>(escapement_));
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
    const double played = (MirrorsOneAxis(extents) ? -escapement : escapement) * std::numbers::pi / 1800;
    played_cos_ = std::cos(played);
    played_sin_ = std::sin(played);
  }

  // Tenths of a degree, anticlockwise on the device, less than a circle either way.
  LONG escapement() const { return escapement_; }

  // Of an advance in device units of the x axis: GDI takes it back to a logical length and maps that by each axis's
  // scale, mirrored or not.
  DoublePoint Along(double length) const { return {length * cos_, -length * aspect_ * sin_}; }
  // Of a run of `along` logical units and `up` more upwards, the vertical advances: GDI turns the two in logical units,
  // cuts each part of the result down to a whole unit, and maps it to whole pixels, in which the run advances to the
  // right and upwards under any mapping.
  DoublePoint Played(int64_t along, double up) const {
    const auto x = static_cast<double>(along);
    const double y = -up;
    const double turned_x = std::trunc(x * played_cos_ + y * played_sin_);
    const double turned_y = std::trunc(-x * played_sin_ + y * played_cos_);
    return DoublePoint{shown_x_.Pixels(turned_x), shown_y_.Pixels(turned_y)} * (1 / pixels_per_unit_);
  }
  // Of a length in device units, as the engine lays out characters along its turned text: where a mapping stretches
  // one axis, GDI steps in another direction than this.
  DoublePoint Forward(double length) const { return {length * cos_, -length * sin_}; }
  DoublePoint Across(double length) const { return {length * sin_, length * cos_}; }
  // From the point `from` to the baseline, in pixels where GDI shows the picture. GDI adds the drop to the point and
  // cuts the sum down to whole pixels, so that a turned run lands up to a pixel above and to the left of the exact
  // point; a drop short of a whole pixel by the last digits of its sine or cosine is lost in the sum.
  DoublePoint DropToBaseline(double pixels, DoublePoint from) const {
    const auto cut = [](double at, double by) { return std::trunc(at + by) - at; };
    return {cut(from.x, pixels * played_sin_), cut(from.y, pixels * played_cos_)};
  }
  double DeviceLength(double length) const { return std::abs(length) * scale_x_; }
  // Of a height in logical units, in pixels where GDI shows the picture: it maps it as a length of the y axis from
  // the logical origin, so that where the window's origin falls between pixels it may come out a pixel longer.
  double ShownHeight(double units) const { return std::abs(shown_y_.Pixels(units)); }

 private:
  LONG escapement_ = 0;
  double scale_x_ = 1;
  double aspect_ = 1;           // of the y axis's scale to the x axis's
  double pixels_per_unit_ = 1;  // of the device
  ShownAxis shown_x_;
  ShownAxis shown_y_;
  double cos_ = 1;
  double sin_ = 0;
  // As GDI works them out where it plays the run.
  double played_cos_ = 1;
  double played_sin_ = 0;
};

// How the bytes of a run pair into characters: as GDI draws them, by the lead bytes of the font's code page; as the
// engine's text reads them, by those of the system's where the font is double-byte; and as a metafile keeps them, by
// those of the system's whatever the font.
struct CharacterReading {
  uint32_t code_page = CP_ACP;
  bool double_byte = false;

  TextCharacter Drawn(std::string_view text) const { return FirstCharacterInCodePage(text, code_page); }
  // Whether the engine takes another character there than GDI draws.
  bool Misread(std::string_view text) const { return FirstCharacter(text, double_byte).size != Drawn(text).size; }
  // The size of the character there, as a metafile keeps it.
  size_t Kept(std::string_view text) const { return FirstCharacter(text, true).size; }
};

// Pixels from the start of `text` to the end of each byte's character, in the font selected into `dc`, one more than
// there are bytes. GDI's extents of bytes hand the characters back to the bytes by the system's code page, and write
// past the array where that pairs bytes that the font does not: the bytes are read here as its drawing reads them.
std::vector<double> CharacterEnds(HDC dc, std::string_view text, uint32_t code_page, double divisor) {
  std::vector<WCHAR> wide;
  std::vector<size_t> ends;  // wide characters up to the end of each byte's character
  for (size_t at = 0; at < text.size();) {
    const size_t size = FirstCharacterInCodePage(text.substr(at), code_page).size;
    std::array<WCHAR, 2> converted{};
    const int count = MultiByteToWideChar(code_page, 0, text.data() + at, static_cast<int>(size), converted.data(),
                                          static_cast<int>(converted.size()));
    wide.insert(wide.end(), converted.begin(), converted.begin() + std::max(count, 0));
    ends.insert(ends.end(), size, wide.size());
    at += size;
  }
  const int count = static_cast<int>(std::min<size_t>(wide.size(), INT_MAX));
  std::vector<INT> partial(count);
  SIZE extent{};
  GetTextExtentExPointW(dc, wide.data(), count, 0, nullptr, partial.data(), &extent);
  std::vector<double> positions(1, 0);
  for (const size_t end : ends) positions.push_back(end == 0 ? 0 : partial[end - 1] / divisor);
  positions.back() = extent.cx / divisor;
  return positions;
}

// A length in pixels in whole logical units, as GDI reads it by its scale, which it keeps in single precision and
// which is above 0.
double ToLogicalUnits(double pixels, float pixels_per_unit) {
  return std::floor(pixels * static_cast<double>(1 / pixels_per_unit) + 0.5);
}

// A length in pixels as GDI reads it back from logical units: rounded to whole units, and mapped back to whole pixels.
double ThroughLogicalUnits(double pixels, float pixels_per_unit) {
  if (!(pixels_per_unit > 0)) return pixels;
  return std::floor(ToLogicalUnits(pixels, pixels_per_unit) * pixels_per_unit + 0.5);
}

// In pixels: large enough that rounding to whole pixels no longer shows, and far within the sizes that GDI realises.
constexpr LONG kUnroundedSize = 2048;

// The font as GDI realises it where it shows the picture at its own size on the screen: it cuts the sizes down to whole
// pixels there.
class ScreenFont {
 public:
  ScreenFont(HDC dc, const MappingExtents& extents, const LOGFONTA& font, double pixels_per_unit)
      : screen_(CreateCompatibleDC(dc)), font_(font) {
    // GDI cuts the sizes down. It maps the width by the scale of the y axis too: a mapping that stretches one axis
    // leaves the glyphs as the font makes them.
    scale_x_ = ShownScale(extents, &SIZE::cx, pixels_per_unit);
    scale_y_ = ShownScale(extents, &SIZE::cy, pixels_per_unit);
    const double scale = scale_y_;
    const auto whole_pixels = [scale](LONG size) {
      const auto pixels = static_cast<LONG>(std::min(std::abs(size) * scale, double{INT32_MAX}));
      return size == 0 ? 0 : std::max<LONG>(pixels, 1);
    };
    font_.lfHeight = whole_pixels(font.lfHeight);
    if (font.lfHeight < 0) font_.lfHeight = -font_.lfHeight;
    // GDI takes no width for a font of the default height.
    font_.lfWidth = font.lfHeight == 0 ? 0 : whole_pixels(font.lfWidth);
    if (font.lfHeight == 0) font_.lfHeight = DefaultHeight();
    const UniqueFont handle(CreateFontIndirectA(&font_));
    const ScopedSelection selected(screen_.get(), handle.get());
    GetTextMetricsA(screen_.get(), &metrics_);
  }

  const LOGFONTA& font() const { return font_; }
  const TEXTMETRICA& metrics() const { return metrics_; }

  // The characters' part of the height of their cells, as the font is designed. The DC that converts the picture
  // counts in units far finer than pixels, in which GDI realises a title's font a unit high once its characters reach
  // 65,536 units: so the part is measured here, at a size that GDI realises and that rounds none of it away.
  double CharacterPart() const {
    LOGFONTA measured = font_;
    measured.lfHeight = kUnroundedSize;
    measured.lfWidth = 0;  // which changes none of the heights
    const UniqueFont handle(CreateFontIndirectA(&measured));
    const ScopedSelection selected(screen_.get(), handle.get());
    TEXTMETRICA cell{};
    GetTextMetricsA(screen_.get(), &cell);
    return static_cast<double>(cell.tmHeight - cell.tmInternalLeading) / std::max(cell.tmHeight, LONG{1});
  }

  // GDI aligns a run by its ascent or descent, or without an array by its width, as it reads them in logical units,
  // rounded, and maps them back to whole pixels: where a unit spans several pixels, they are not the font's own. It
  // maps the ascent and descent from the window's origin.
  double AlignmentDrop(LONG pixels, const Baseline& baseline) const {
    if (!(scale_y_ > 0)) return pixels;
    return baseline.ShownHeight(ToLogicalUnits(pixels, scale_y_));
  }
  double AlignmentWidth(double pixels) const { return ThroughLogicalUnits(pixels, scale_x_); }

  // GDI spaces a turned run without an array as if by one: the differences of the positions of its characters, which
  // it reads in whole logical units. Where a unit spans several pixels, that is far from the font's own spacing.
  // None where the picture is shown too small for a unit to have a size in pixels.
  std::vector<int32_t> TurnedRunSpacing(std::string_view text) const {
    if (!(scale_x_ > 0)) return {};
    const std::vector<double> pixels = Positions(text, false);
    std::vector<int32_t> spacing;
    spacing.reserve(text.size());
    const auto units = [this](double position) { return int64_t{TruncateToInt32(ToLogicalUnits(position, scale_x_))}; };
    for (size_t i = 0; i + 1 < pixels.size(); ++i) {
      spacing.push_back(SaturateToInt32(units(pixels[i + 1]) - units(pixels[i])));
    }
    return spacing;
  }

  // Pixels from the start of `text` to each byte, one more than there are: as GDI spaces the characters there, and,
  // as the engine spaces them, unrounded.
  std::vector<double> Positions(std::string_view text, bool unrounded) const {
    const LONG larger = std::max({std::abs(font_.lfHeight), std::abs(font_.lfWidth), LONG{1}});
    const LONG factor = unrounded ? std::max(kUnroundedSize / larger, LONG{1}) : 1;
    LOGFONTA measured = font_;
    measured.lfHeight *= factor;
    measured.lfWidth *= factor;
    const UniqueFont handle(CreateFontIndirectA(&measured));
    const ScopedSelection selected(screen_.get(), handle.get());
    if (!unrounded && font_.lfQuality == NONANTIALIASED_QUALITY && font_.lfEscapement == 0) return UnsmoothedEnds(text);
    return CharacterEnds(screen_.get(), text, CharsetCodePage(metrics_.tmCharSet), factor);
  }

 private:
  // GDI steps unsmoothed characters by the advances of their glyphs as drawn, hinted at this size, where its extents
  // give those of smoothed ones; but a turned run of them, a whole turn too, by the extents.
  std::vector<double> UnsmoothedEnds(std::string_view text) const {
    constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const uint32_t code_page = CharsetCodePage(metrics_.tmCharSet);
    std::vector<double> positions(text.size() + 1, 0);
    double advance = 0;
    for (size_t at = 0; at < text.size();) {
      const TextCharacter character = FirstCharacterInCodePage(text.substr(at), code_page);
      GLYPHMETRICS glyph{};
      if (GetGlyphOutlineA(screen_.get(), character.code, GGO_BITMAP, &glyph, 0, nullptr, &kIdentity) != GDI_ERROR) {
        advance += glyph.gmCellIncX;
      } else {
        SIZE extent{};
        GetTextExtentPoint32A(screen_.get(), text.data() + at, static_cast<int>(character.size), &extent);
        advance += extent.cx;
      }
      for (size_t end = at + character.size; at < end; ++at) positions[at + 1] = advance;
    }
    return positions;
  }

  // GDI gives a font of height 0 a size of its own, in pixels of the device whatever the mapping: the height of the
  // characters that realises the same font there, negative, so that the font can be measured larger.
  LONG DefaultHeight() const {
    constexpr std::string_view kSample = "AHMWaemw0123";
    const auto realise = [&](LONG height) {
      LOGFONTA sized = font_;
      sized.lfHeight = height;
      const UniqueFont handle(CreateFontIndirectA(&sized));
      const ScopedSelection selected(screen_.get(), handle.get());
      TEXTMETRICA metrics{};
      GetTextMetricsA(screen_.get(), &metrics);
      SIZE extent{};
      GetTextExtentPoint32A(screen_.get(), kSample.data(), static_cast<int>(kSample.size()), &extent);
      return std::tuple(metrics.tmHeight, metrics.tmAscent, metrics.tmInternalLeading, extent.cx);
    };
    const auto realised = realise(0);
    const auto [cell, ascent, leading, extent] = realised;
    const LONG guess = std::max(cell - leading, LONG{1});
    for (LONG step = 0; step <= cell; ++step) {
      for (const LONG height : {guess + step, guess - step}) {
        if (height > 0 && realise(-height) == realised) return -height;
      }
    }
    return -guess;
  }

  UniqueDC screen_;
  LOGFONTA font_;
  TEXTMETRICA metrics_{};
  // Pixels a logical unit, where GDI shows the picture.
  float scale_x_ = 1;
  float scale_y_ = 1;
};

// Device units from the start of the run to each byte, one more than there are bytes: as the engine spaces them, by
// the font's unrounded advances, and as GDI draws them, by the record's array or the font's advances in whole pixels.
struct RunPositions {
  std::vector<double> unrounded;
  std::vector<double> drawn;
  std::vector<int64_t> units;  // logical, of the array's running sums; empty without one
  std::vector<double> risen;   // logical units upwards, of the vertical advances; empty without them
  bool spaced = false;
};

// Of a signed logical length.
double DeviceLength(const Baseline& baseline, double length) {
  return std::copysign(baseline.DeviceLength(length), length);
}

// GDI adds the extra after every character, the last too, where it steps by the array as where it steps by the font.
template <class Length>
void AddCharacterExtra(std::vector<Length>& positions, std::string_view text, const CharacterReading& reading,
                       Length extra) {
  if (extra == 0) return;
  Length added = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = start + reading.Drawn(text.substr(start)).size;
    added += extra;
    for (size_t i = start + 1; i <= end; ++i) positions[i] += added;
    start = end;
  }
}

RunPositions MeasureRun(const TextRun& run, const ScreenFont& font, const Baseline& baseline, double pixels_per_unit,
                        const CharacterReading& reading, int32_t character_extra) {
  const auto to_device = [&](std::vector<double> pixels) {
    for (double& position : pixels) position /= pixels_per_unit;
    return pixels;
  };
  RunPositions positions{.unrounded = to_device(font.Positions(run.characters, true)), .spaced = !run.spacing.empty()};
  if (!positions.spaced) {
    positions.drawn = to_device(font.Positions(run.characters, false));
  } else {
    int64_t sum = 0;
    positions.drawn.assign(1, 0);
    positions.units.assign(1, 0);
    for (const int32_t advance : run.spacing) {
      sum += advance;
      positions.drawn.push_back(DeviceLength(baseline, static_cast<double>(sum)));
      positions.units.push_back(sum);
    }
    AddCharacterExtra(positions.units, run.characters, reading, int64_t{character_extra});
  }
  AddCharacterExtra(positions.drawn, run.characters, reading, DeviceLength(baseline, character_extra));
  if (!run.rise.empty()) {
    int64_t sum = 0;
    positions.risen.assign(1, 0);
    for (const int32_t rise : run.rise) positions.risen.push_back(static_cast<double>(sum += rise));
  }
  return positions;
}

// From the start of the run to the byte, on the device. GDI takes the font's advances too as logical lengths.
DoublePoint OffsetOf(const RunPositions& positions, size_t byte, const Baseline& baseline) {
  if (positions.units.empty()) return baseline.Along(positions.drawn[byte]);
  return baseline.Played(positions.units[byte], positions.risen.empty() ? 0 : positions.risen[byte]);
}

// The bytes at which a new piece starts, after the first: where GDI has put a character `reach` device units or more
// from where the engine would put it after the start of its piece, and after a character that the engine reads
// otherwise than GDI: the engine spaces what follows it wrongly, but GDI draws the character itself as it does, when
// it ends a piece. A metafile would change the bytes of a piece that parts a pair of bytes that it keeps together.
std::vector<size_t> PieceStarts(const TextRun& run, const RunPositions& positions, const Baseline& baseline,
                                const CharacterReading& reading, double reach) {
  std::vector<size_t> starts{0};
  const std::string_view text = run.characters;
  bool misread = reading.Misread(text);
  size_t kept = 0;  // the first byte at or after `i` where the metafile starts a character
  for (size_t i = reading.Drawn(text).size; i < text.size(); i += reading.Drawn(text.substr(i)).size) {
    while (kept < i) kept += reading.Kept(text.substr(kept));
    const size_t start = starts.back();
    const DoublePoint drawn = OffsetOf(positions, i, baseline) - OffsetOf(positions, start, baseline);
    const DoublePoint drift = drawn - baseline.Forward(positions.unrounded[i] - positions.unrounded[start]);
    if (kept == i && (misread || std::hypot(drift.x, drift.y) >= reach)) {
      starts.push_back(i);
      misread = false;
    }
    misread |= reading.Misread(text.substr(i));
  }
  return starts;
}

// GDI's TMPF_FIXED_PITCH marks a face of variable pitch.
BYTE RealisedPitchAndFamily(const TEXTMETRICA& metrics) {
  constexpr BYTE kFamily = 0xF0;
  const BYTE pitch = metrics.tmPitchAndFamily & TMPF_FIXED_PITCH ? VARIABLE_PITCH : FIXED_PITCH;
  return static_cast<BYTE>((metrics.tmPitchAndFamily & kFamily) | pitch);
}

// The font that GDI realised for the requested one, so that pitch and family have done their work on the face. The
// installed face that the system substitutes for a missing one keeps the pitch and family that GDI realised, which
// find a like face where that one is missing too; other faces have none.
LOGFONTA ChosenFont(HDC dc, const LOGFONTA& requested, const TEXTMETRICA& metrics) {
  LOGFONTA chosen = requested;
  const std::string named = GetSelectedFace(dc), installed = GetSelectedInstalledFace(dc);
  if (!installed.empty()) SetLogFontFace(chosen, installed);
  chosen.lfPitchAndFamily = installed != named ? RealisedPitchAndFamily(metrics) : 0;
  chosen.lfCharSet = metrics.tmCharSet;
  chosen.lfWeight = metrics.tmWeight;
  chosen.lfItalic = metrics.tmItalic != 0;
  return chosen;
}

ElementFlags StyleBits(const LOGFONTA& font) {
  return ElementFlags()
      .With(ElementFlag::Bold, font.lfWeight > FW_NORMAL)
      .With(ElementFlag::Italic, font.lfItalic)
      .With(ElementFlag::StrikeOut, font.lfStrikeOut)
      .With(ElementFlag::Underline, font.lfUnderline);
}

// What all the pieces of a run share.
struct TextStyle {
  ElementFlags flags;
  int16_t rotation = 0;
  int32_t font_number = 0;
  int32_t font_height = 0;
  int32_t font_width = 0;
};

// The sizes are those of the font on the screen.
TextStyle StyleOfRun(HDC dc, const LOGFONTA& font, const TEXTMETRICA& metrics, const ScreenFont& shown,
                     const Baseline& baseline, double pixels_per_unit, CLegacyImporter& importer) {
  const LOGFONTA chosen = ChosenFont(dc, font, metrics);
  // A negative height is that of the characters, a positive one that of their cells.
  const double cell = std::abs(shown.font().lfHeight);
  const double height = shown.font().lfHeight < 0 ? cell : cell * shown.CharacterPart();
  return {.flags = StyleBits(chosen),
          .rotation = static_cast<int16_t>(baseline.escapement()),
          .font_number = importer.AddChosenFont(chosen),
          .font_height = RoundToInt32(height / pixels_per_unit),
          .font_width = RoundToInt32(shown.font().lfWidth / pixels_per_unit)};
}

PictureElement MakeTextElement(const TextStyle& style, std::string characters, IntPoint position) {
  PictureElement element(ElementType::Text);
  element.position = position;
  element.rotation = style.rotation;
  element.flags = style.flags;
  SimpleTextData& text = *element.As<SimpleTextData>();
  text.length = static_cast<uint16_t>(characters.size());
  text.text = std::move(characters);
  text.font_number = style.font_number;
  text.font_height = style.font_height;
  text.font_width = style.font_width;
  return element;
}

IntPoint CurrentPosition(HDC dc) {
  POINT position{};
  GetCurrentPositionEx(dc, &position);
  return {position.x, position.y};
}

IntPoint RoundToIntPoint(DoublePoint point) { return {RoundToInt32(point.x), RoundToInt32(point.y)}; }

// A polygon of the background colour and no line, where GDI paints the background of text.
PictureElement MakeBackground(const IntRect& box, COLORREF colour) {
  PictureElement element(ElementType::Polygon);
  element.As<PathData>()->points = {box.TopLeft(), {box.right, box.top}, box.BottomRight(), {box.left, box.bottom}};
  element.fill = {ToNumber(LegacyFillKind::SolidOrGradient), colour};
  element.flags = ElementFlags::FromBits(kNoLineStyle);
  element.line_colour = element.second_colour = colour;
  return element;
}

}  // namespace

bool IsTextRecord(const MetafileRecord& record) {
  return record.function == META_TEXTOUT || record.function == META_EXTTEXTOUT;
}

TextElements MakeTextElements(HDC dc, const LOGFONTA& font, int32_t units_per_inch, CLegacyImporter& importer,
                              const MetafileRecord& record) {
  TextRun run = ReadTextRun(record);
  TextElements made;
  const COLORREF background = GetBkColor(dc);
  if (run.opaque) {
    const IntRect box = MapToDevice(dc, *run.opaque);
    made.backgrounds.push_back(MakeBackground(box, background));
  }
  if (run.characters.empty()) return made;

  const UniqueFont handle(CreateFontIndirectA(&font));
  const ScopedSelection selected(dc, handle.get());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const bool double_byte = IsDbcsCharset(metrics.tmCharSet);
  const CharacterReading reading{CharsetCodePage(metrics.tmCharSet), double_byte};
  const MappingExtents extents = ExtentsOf(dc);
  const double pixels_per_unit = static_cast<double>(GetDeviceCaps(dc, LOGPIXELSY)) / std::max(units_per_inch, 1);
  POINT window_origin{};
  GetWindowOrgEx(dc, &window_origin);
  const Baseline baseline(extents, window_origin, font.lfEscapement, pixels_per_unit);
  const ScreenFont shown(dc, extents, font, pixels_per_unit);
  if (run.spacing.empty() && font.lfEscapement != 0 && !double_byte) {
    run.spacing = shown.TurnedRunSpacing(run.characters);
  }
  const RunPositions positions = MeasureRun(run, shown, baseline, pixels_per_unit, reading, GetTextCharacterExtra(dc));

  // As GDI aligns it: by the advance of the whole run, and by the font's ascent or descent, as it reads them.
  const UINT align = GetTextAlign(dc);
  const UINT horizontal = align & (TA_LEFT | TA_RIGHT | TA_CENTER);
  const UINT vertical = align & (TA_TOP | TA_BOTTOM | TA_BASELINE);
  const IntPoint reference = MapToDevice(dc, align & TA_UPDATECP ? CurrentPosition(dc) : run.point);
  const double width = positions.drawn.back();
  const DoublePoint advance = positions.spaced
                                  ? OffsetOf(positions, run.characters.size(), baseline)
                                  : baseline.Along(shown.AlignmentWidth(width * pixels_per_unit) / pixels_per_unit);
  // GDI moves a centred run back by half its advance in whole pixels, as an integer.
  const double lead = horizontal == TA_CENTER ? -0.5 : horizontal == TA_RIGHT ? -1 : 0;
  const DoublePoint led = Truncate(ToPixel(advance * pixels_per_unit) * lead);
  const DoublePoint pixel = ToPixel(ToDoublePoint(reference) * pixels_per_unit) + led;
  const TEXTMETRICA& cell = shown.metrics();
  const double drop = vertical == TA_BASELINE ? 0
                      : vertical == TA_BOTTOM ? -shown.AlignmentDrop(cell.tmDescent, baseline)
                                              : shown.AlignmentDrop(cell.tmAscent, baseline);
  const DoublePoint start =
      ToDoublePoint(reference) + (led + baseline.DropToBaseline(drop, pixel)) * (1 / pixels_per_unit);

  // An opaque background fills the characters' cells too, unless the text is clipped to the rectangle it fills.
  // GDI fills them upright, from the baseline's start across the run's advance along x, turned or not, and nothing
  // where a turned run advances to the left.
  const bool clipped_to_box = run.opaque && record.Word(3) & ETO_CLIPPED;
  if (GetBkMode(dc) != TRANSPARENT && !clipped_to_box) {
    const DoublePoint top = start - DoublePoint{0, cell.tmAscent / pixels_per_unit};
    const DoublePoint bottom = start + DoublePoint{advance.x, cell.tmDescent / pixels_per_unit};
    const IntRect box{RoundToInt32(top.x), RoundToInt32(top.y), RoundToInt32(bottom.x), RoundToInt32(bottom.y)};
    if (box.right > box.left) made.backgrounds.push_back(MakeBackground(box, background));
  }

  const TextStyle style = StyleOfRun(dc, font, metrics, shown, baseline, pixels_per_unit, importer);
  // The text block puts the baseline below the element's position.
  const DoublePoint depth = baseline.Across(SimpleTextBaselineDepth(importer, MakeTextElement(style, {}, {})));
  // Where GDI spaces the characters by whole pixels, a character may stray by less than one.
  const double reach = positions.spaced ? 1 : 1 / pixels_per_unit;
  const std::vector<size_t> starts = PieceStarts(run, positions, baseline, reading, reach);
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : run.characters.size();
    const DoublePoint position = start + OffsetOf(positions, starts[i], baseline) - depth;
    made.characters.push_back(
        MakeTextElement(style, run.characters.substr(starts[i], end - starts[i]), RoundToIntPoint(position)));
  }

  if (align & TA_UPDATECP && horizontal != TA_CENTER) {
    const IntPoint moved = RoundToIntPoint(ToDoublePoint(reference) + advance * (horizontal == TA_RIGHT ? -1 : 1));
    POINT end{moved.x, moved.y};
    DPtoLP(dc, &end, 1);
    MoveToEx(dc, end.x, end.y, nullptr);
  }
  return made;
}

}  // namespace vrt
