#include "import/metafile_text.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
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
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

struct TextRun {
  std::string characters;
  std::vector<int32_t> spacing;  // logical units, one for each byte; empty where GDI plays the record without it
  IntPoint point;                // where the record puts it
};

std::optional<TextRun> ReadTextRun(const MetafileRecord& record) {
  const bool extended = record.function == META_EXTTEXTOUT;
  const size_t at = !extended ? 1 : record[3] & (ETO_OPAQUE | ETO_CLIPPED) ? 8 : 4;
  const uint16_t count = record.Word(extended ? 2 : 0);
  TextRun run{.characters = FieldReader(record.BytesFrom(at)).Slice(0, count).Text(),
              .point = PointAt(record, extended ? 0 : 1 + (count + 1) / 2)};
  if (run.characters.empty()) return std::nullopt;
  // GDI's player takes the array only from a record that holds the string and one word for each byte, and no more.
  const size_t spacing_at = at + (count + 1) / 2;
  if (extended && record.size() == spacing_at + count) {
    for (size_t i = 0; i < run.characters.size(); ++i) run.spacing.push_back(record[spacing_at + i]);
  }
  return run;
}

// Whether the mapping mirrors one axis, not both.
bool MirrorsOneAxis(HDC dc) {
  SIZE window{1, 1};
  SIZE viewport{1, 1};
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  const auto sign = [](LONG a, LONG b) { return (a < 0) != (b < 0); };
  return sign(window.cx, viewport.cx) != sign(window.cy, viewport.cy);
}

// Directions on the device: along the run's baseline, and across it towards the descenders. GDI keeps text upright
// and reading from left to right under any mapping, but where it mirrors one axis it turns it the other way.
class Baseline {
 public:
  Baseline(HDC dc, LONG escapement) : escapement_(MirrorsOneAxis(dc) ? -escapement : escapement) {
    constexpr int32_t kProbe = 1 << 12;
    const IntSize scale = LPtoDPSize(dc, {kProbe, kProbe});
    scale_x_ = static_cast<double>(scale.width) / kProbe;
    scale_y_ = static_cast<double>(scale.height) / kProbe;
    const double angle = AngleTenthsToRadians(static_cast<AngleTenths>(escapement_ % 3600));
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
  }

  // Tenths of a degree, anticlockwise on the device.
  LONG escapement() const { return escapement_; }

  // GDI maps an advance of the logical length on each axis by that axis's scale, mirrored or not.
  DoublePoint Along(double length) const { return {scale_x_ * length * cos_, -scale_y_ * length * sin_}; }
  // Of a length in device units.
  DoublePoint Across(double length) const { return {length * sin_, length * cos_}; }
  double DeviceLength(double length) const { return std::abs(length) * scale_x_; }
  double DeviceHeight(double height) const { return std::abs(height) * scale_y_; }

 private:
  LONG escapement_ = 0;
  double scale_x_ = 1;
  double scale_y_ = 1;
  double cos_ = 1;
  double sin_ = 0;
};

// Logical units from the start of the run to each byte, as the font spaces them and as the record does; one more
// than there are bytes.
struct RunPositions {
  std::vector<int64_t> natural;
  std::vector<int64_t> spaced;  // empty without a spacing array

  const std::vector<int64_t>& drawn() const { return spaced.empty() ? natural : spaced; }
};

RunPositions MeasureRun(HDC dc, const TextRun& run) {
  const int count = static_cast<int>(std::min<size_t>(run.characters.size(), INT_MAX));
  std::vector<INT> partial(count);
  SIZE extent{};
  GetTextExtentExPointA(dc, run.characters.data(), count, 0, nullptr, partial.data(), &extent);
  RunPositions positions;
  positions.natural.assign(1, 0);
  positions.natural.insert(positions.natural.end(), partial.begin(), partial.end());
  positions.natural.back() = extent.cx;
  if (!run.spacing.empty()) {
    positions.spaced.assign(1, 0);
    std::partial_sum(run.spacing.begin(), run.spacing.end(), std::back_inserter(positions.spaced),
                     [](int64_t sum, int32_t advance) { return sum + advance; });
  }
  return positions;
}

// The bytes at which a new piece starts, after the first: where the record's array has moved a character a device
// unit or more from where the font would put it after the start of its piece.
std::vector<size_t> PieceStarts(const TextRun& run, const RunPositions& positions, bool double_byte,
                                const Baseline& baseline) {
  std::vector<size_t> starts{0};
  if (positions.spaced.empty()) return starts;
  const std::string_view text = run.characters;
  for (size_t i = FirstCharacter(text, double_byte).size; i < text.size();
       i += FirstCharacter(text.substr(i), double_byte).size) {
    const size_t start = starts.back();
    const int64_t drift =
        (positions.spaced[i] - positions.spaced[start]) - (positions.natural[i] - positions.natural[start]);
    if (baseline.DeviceLength(static_cast<double>(drift)) >= 1) starts.push_back(i);
  }
  return starts;
}

// The font that GDI realised for the requested one, so that pitch and family have done their work on the face.
LOGFONTA ChosenFont(HDC dc, const LOGFONTA& requested, const TEXTMETRICA& metrics) {
  LOGFONTA chosen = requested;
  if (const std::string face = GetSelectedFace(dc); !face.empty()) SetLogFontFace(chosen, face);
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

TextStyle StyleOfRun(HDC dc, const LOGFONTA& font, const TEXTMETRICA& metrics, const Baseline& baseline,
                     CLegacyImporter& importer) {
  const LOGFONTA chosen = ChosenFont(dc, font, metrics);
  // A negative height is that of the characters, a positive one that of their cells.
  const LONG height = font.lfHeight < 0 ? -font.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
  return {.flags = StyleBits(chosen),
          .rotation = static_cast<int16_t>(baseline.escapement()),
          .font_number = importer.AddChosenFont(chosen),
          .font_height = LPtoDPSize(dc, {0, SaturateToInt32(height)}).height,
          .font_width = LPtoDPSize(dc, {SaturateToInt32(std::abs(int64_t{font.lfWidth})), 0}).width};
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

}  // namespace

bool IsTextRecord(const MetafileRecord& record) {
  return record.function == META_TEXTOUT || record.function == META_EXTTEXTOUT;
}

ElementList MakeTextElements(HDC dc, const LOGFONTA& font, CLegacyImporter& importer, const MetafileRecord& record) {
  const std::optional<TextRun> run = ReadTextRun(record);
  if (!run) return {};
  const UniqueFont handle(CreateFontIndirectA(&font));
  const ScopedSelection selected(dc, handle.get());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const RunPositions positions = MeasureRun(dc, *run);
  const Baseline baseline(dc, font.lfEscapement);

  // As GDI aligns it: by the advance of the whole run, and by the font's ascent or descent on the device.
  const UINT align = GetTextAlign(dc);
  const UINT horizontal = align & (TA_LEFT | TA_RIGHT | TA_CENTER);
  const UINT vertical = align & (TA_TOP | TA_BOTTOM | TA_BASELINE);
  const IntPoint reference = MapToDevice(dc, align & TA_UPDATECP ? CurrentPosition(dc) : run->point);
  const auto advance = static_cast<double>(positions.drawn().back());
  const double lead = horizontal == TA_CENTER ? -advance / 2 : horizontal == TA_RIGHT ? -advance : 0;
  const double drop = vertical == TA_BASELINE ? 0
                      : vertical == TA_BOTTOM ? -baseline.DeviceHeight(metrics.tmDescent)
                                              : baseline.DeviceHeight(metrics.tmAscent);
  const DoublePoint start = ToDoublePoint(reference) + baseline.Along(lead) + baseline.Across(drop);

  const TextStyle style = StyleOfRun(dc, font, metrics, baseline, importer);
  // The text block puts the baseline below the element's position.
  const DoublePoint depth = baseline.Across(SimpleTextBaselineDepth(importer, MakeTextElement(style, {}, {})));
  const std::vector<size_t> starts = PieceStarts(*run, positions, IsDbcsCharset(metrics.tmCharSet), baseline);
  ElementList elements;
  for (size_t i = 0; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : run->characters.size();
    const DoublePoint position = start + baseline.Along(static_cast<double>(positions.drawn()[starts[i]])) - depth;
    elements.push_back(
        MakeTextElement(style, run->characters.substr(starts[i], end - starts[i]), RoundToIntPoint(position)));
  }

  if (align & TA_UPDATECP && horizontal != TA_CENTER) {
    const IntPoint moved =
        RoundToIntPoint(ToDoublePoint(reference) + baseline.Along(horizontal == TA_RIGHT ? -advance : advance));
    POINT end{moved.x, moved.y};
    DPtoLP(dc, &end, 1);
    MoveToEx(dc, end.x, end.y, nullptr);
  }
  return elements;
}

}  // namespace vrt
