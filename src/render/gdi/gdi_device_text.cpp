// The GDI device's text: output, measuring, and the list of its own fonts.
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "base/checked.h"
#include "geometry/angles.h"
#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "render/device/work_allowance.h"
#include "render/gdi/gdi_device.h"
#include "styles/attributes/attribute.h"
#include "text/fonts/charsets.h"
#include "text/fonts/font_catalog.h"
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

// For a DC that tells nothing about its font: small, but safe to divide by.
TEXTMETRICA FallbackTextMetric() {
  TEXTMETRICA metrics{};
  metrics.tmHeight = 2;
  metrics.tmAscent = metrics.tmDescent = 1;
  metrics.tmAveCharWidth = metrics.tmMaxCharWidth = 1;
  metrics.tmDigitizedAspectX = metrics.tmDigitizedAspectY = 1;
  return metrics;
}

// Where a run can reach from its reference point, whatever the alignment: as far as its advances, or the height for
// each character without them, to either side, and twice the height up and down.
IntRect RunReach(IntPoint position, size_t length, std::span<const int32_t> advances, int32_t height) {
  int64_t width = 0;
  for (const int32_t advance : advances) width += std::abs(int64_t{advance});
  if (advances.size() < length) width = static_cast<int64_t>(length) * std::abs(int64_t{height});
  const int64_t across = width + 2 * std::abs(int64_t{height});
  const int64_t down = 2 * std::abs(int64_t{height});
  return {SaturateToInt32(position.x - across), SaturateToInt32(position.y - down),
          SaturateToInt32(position.x + across), SaturateToInt32(position.y + down)};
}

// A metafile DC keeps the bytes of text as the system's code page pairs them, and adds the advance of the second byte
// of each pair to the first. Where the font reads such a pair as two characters, the first keeps its own advance and
// the pair ends a record: the next one starts where the pair's advances end.
bool RecordTextRun(HDC dc, IntPoint origin, std::string_view text, std::span<const int32_t> advances,
                   const LOGFONTA& font) {
  const uint32_t code_page = CharsetCodePage(font.lfCharSet);
  const double angle = AngleTenthsToRadians(static_cast<AngleTenths>(font.lfEscapement % 3600));
  std::vector<INT> spacing(advances.begin(), advances.end());
  int64_t travelled = 0;
  bool drawn = true;
  for (size_t start = 0, at = 0; at < text.size();) {
    const TextCharacter kept = FirstCharacter(text.substr(at), true);
    at += kept.size;
    const bool parted = kept.size == 2 && !IsDBCSLeadByteEx(code_page, static_cast<BYTE>(kept.code >> 8));
    if (parted) spacing[at - 1] = 0;
    if (!parted && at < text.size()) continue;

    const auto x = static_cast<double>(origin.x) + static_cast<double>(travelled) * std::cos(angle);
    const auto y = static_cast<double>(origin.y) - static_cast<double>(travelled) * std::sin(angle);
    drawn &= ExtTextOutA(dc, SaturateToInt32(std::llround(x)), SaturateToInt32(std::llround(y)), 0, nullptr,
                         text.data() + start, static_cast<UINT>(at - start), spacing.data() + start) != FALSE;
    for (; start < at; ++start) travelled += advances[start];
  }
  return drawn;
}

LONG ScreenAscent(const LOGFONTA& font) {
  ScreenCompatibleDCState().DCSelectFont(font);
  TEXTMETRICA metrics{};
  return GetTextMetricsA(ScreenCompatibleDC(), &metrics) ? metrics.tmAscent : 0;
}

}  // namespace

// GDI puts a run's baseline at its cell's top plus its ascent, which it rounds to whole pixels of the device it plays
// a metafile on. So a run is recorded at its baseline, which lands where the engine put it at any size: where the
// layout put it, or without that by the ascent of the font at the size recorded.
IntPoint CGdiDevice::AlignTextRun(IntPoint top_left, std::optional<DoublePoint> baseline) {
  const bool vertical = drawing.font && drawing.font->style.Has(FontStyle::Vertical);
  if (record().device_class != DeviceClass::Metafile || !drawing.font || vertical) {
    dc_state_->DCSetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
    return top_left;
  }
  dc_state_->DCSetTextAlign(TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
  if (baseline) return {SaturateToInt32(std::llround(baseline->x)), SaturateToInt32(std::llround(baseline->y))};
  const LOGFONTA font = LogFontForSelection(*drawing.font);
  const double angle = AngleTenthsToRadians(static_cast<AngleTenths>(font.lfEscapement % 3600));
  const double ascent = ScreenAscent(font);
  return {SaturateToInt32(top_left.x + std::llround(ascent * std::sin(angle))),
          SaturateToInt32(top_left.y + std::llround(ascent * std::cos(angle)))};
}

void CGdiDevice::SelectDeviceFont() {
  if (drawing.font) dc_state_->DCSelectFont(LogFontForSelection(*drawing.font));
}

bool CGdiDevice::DrawTextRun(IntPoint position, std::string_view text, std::span<const int32_t> advances,
                             const CFill* background, std::optional<DoublePoint> baseline) {
  const CFill* const fill = drawing.fill;
  if (!fill || fill->type() == FillType::Null) return true;
  const int32_t height = drawing.font ? drawing.font->height : 0;
  ScopedWorkAllowance::SpendOnText(text.size(), height, RunReach(position, text.size(), advances, height));
  ApplyGdiAttributes();
  if (fill->type() == FillType::Solid) dc_state_->DCSetTextColor(ColourToCOLORREF(fill->GetColour()));
  SelectDeviceFont();

  const bool opaque = background && background->type() == FillType::Solid;
  dc_state_->DCSetBkMode(opaque ? OPAQUE : TRANSPARENT);
  if (opaque) dc_state_->DCSetBkColor(ColourToCOLORREF(background->GetColour()));
  const IntPoint origin = AlignTextRun(position, baseline);
  const bool spaced = advances.size() >= text.size();
  if (spaced && record().device_class == DeviceClass::Metafile && drawing.font) {
    return RecordTextRun(dc_, origin, text, advances.first(text.size()), LogFontForSelection(*drawing.font));
  }
  return ExtTextOutA(dc_, origin.x, origin.y, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
                     spaced ? advances.data() : nullptr);
}

IntSize CGdiDevice::MeasureText(std::string_view text) {
  SelectDeviceFont();
  SIZE size{};
  if (!GetTextExtentPointA(dc_, text.data(), SaturateToInt32(text.size()), &size)) return {1, 1};
  return {size.cx, size.cy};
}

std::string CGdiDevice::GetFontFace() {
  SelectDeviceFont();
  return GetSelectedFace(dc_);
}

bool CGdiDevice::QueryTextMetrics(FontMetrics& metrics) {
  SelectDeviceFont();
  TEXTMETRICA answer{};
  const bool known = GetTextMetricsA(dc_, &answer);
  metrics =
      FontMetricsFromTextMetric(known ? answer : FallbackTextMetric(), dc_state_->selected_font().value_or(LOGFONTA{}));
  return known;
}

// Without a face it lists, once each, the raster and device faces; with one, every font of that family.
bool CGdiDevice::ListFontFaces(std::string_view face, const FontFaceVisitor& visit) {
  SelectDeviceFont();
  std::set<std::string> listed;
  return VisitFontFamilies(dc_, face, [&](const ENUMLOGFONTA& found, const TEXTMETRICA& metrics, uint32_t font_type) {
    const LOGFONTA& font = found.elfLogFont;
    const bool wanted = !face.empty() || (ChooseFontGroup(font, font_type) == FontGroup::RasterOrDevice &&
                                          listed.emplace(LogFontFace(font)).second);
    return !wanted || visit({FontRecordFromLogFont(font), {}, {}}, FontMetricsFromTextMetric(metrics, font), font_type);
  });
}

}  // namespace vrt
