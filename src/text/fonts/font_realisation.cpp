#include "text/fonts/font_realisation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/checked.h"
#include "base/engine_settings.h"
#include "render/dc/dc_state.h"
#include "render/dc/screen.h"
#include "text/fonts/charsets.h"
#include "text/fonts/font_catalog.h"
#include "text/fonts/font_substitution.h"
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

// Larger fonts are measured at this size and the results scaled, which keeps GDI fast and within its limits.
constexpr int32_t kLargestMeasuredSize = 1000;

constexpr Flags<FontStyle> kDrawnStyles =
    FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut | FontStyle::Vertical | FontStyle::Unsmoothed;

bool IsMapped(const CRenderState& state) { return !state.output_flags.Has(RenderOutput::DeviceCoordinates); }

bool DeviceHas(const CRenderState& state, DeviceCaps cap) {
  return state.device() && state.device()->record().caps.Has(cap);
}

IntSize SizeOf(const FontRecord& font) { return {font.width, font.height}; }

void SetSize(FontRecord& font, IntSize size) {
  font.width = size.width;
  font.height = size.height;
}

// --- Measuring ---

// Gives the realised font another size for a while, one that is no larger than kLargestMeasuredSize.
class ScopedMeasuringSize : Pinned {
 public:
  static bool IsTooLarge(IntSize size) { return std::max(size.width, size.height) > kLargestMeasuredSize; }

  ScopedMeasuringSize(CRenderState& state, IntSize size)
      : font_(state.realised_font.font), larger_side_(std::max({size.width, size.height, kLargestMeasuredSize})) {
    const auto shrink = [this](int64_t side) { return SaturateToInt32(side * kLargestMeasuredSize / larger_side_); };
    SetSize(state.realised_font.font, {shrink(size.width), shrink(size.height)});
    state.device()->drawing.font = &state.realised_font.font;
  }

  // Takes a measurement to the size that was asked for.
  void ScaleBack(int32_t& value) const {
    value = SaturateToInt32(int64_t{value} * larger_side_ / kLargestMeasuredSize);
  }

 private:
  ScopedValue<FontRecord> font_;
  int32_t larger_side_;
};

// A metafile only records text; GDI measures nothing in it.
bool CanMeasure(const CDevice& device) { return device.record().device_class != DeviceClass::Metafile; }

bool MeasuresOnDevice(const CRenderState& state) {
  return state.realised_font.last_result == FontRealisation::DeviceText && CanMeasure(*state.device());
}

FontMetrics QueryScreenMetrics(const FontRecord& font) {
  const LOGFONTA description = LogFontForSelection(font);
  ScreenCompatibleDCState().DCSelectFont(description);
  TEXTMETRICA metrics{};
  GetTextMetricsA(ScreenCompatibleDC(), &metrics);
  return FontMetricsFromTextMetric(metrics, description);
}

IntSize MeasureLine(CRenderState& state, std::string_view line) {
  if (MeasuresOnDevice(state)) return state.device()->MeasureText(line);
  ScreenCompatibleDCState().DCSelectFont(LogFontForSelection(state.realised_font.font));
  SIZE size{};
  GetTextExtentPointA(ScreenCompatibleDC(), line.data(), SaturateToInt32(line.size()), &size);
  return {size.cx, size.cy};
}

// The metrics of the realised face at `size`.
bool QueryMetricsAtSize(CRenderState& state, IntSize size, FontMetrics& metrics) {
  if (!state.device()) return false;
  const ScopedMeasuringSize measuring(state, size);
  bool known = true;
  if (MeasuresOnDevice(state)) {
    known = state.device()->QueryTextMetrics(metrics);
  } else {
    metrics = QueryScreenMetrics(state.realised_font.font);
  }
  for (int32_t* length : {&metrics.height, &metrics.ascent, &metrics.descent, &metrics.internal_leading,
                          &metrics.external_leading, &metrics.average_width, &metrics.maximum_width, &metrics.overhang,
                          &metrics.em_size, &metrics.cell_height, &metrics.em_average_width}) {
    measuring.ScaleBack(*length);
  }
  return known;
}

// In symbol units, unless the state works in device coordinates.
bool QueryRequestedMetrics(CRenderState& state, FontMetrics& metrics) {
  return IsMapped(state) ? QueryMetricsAtSize(state, SizeOf(state.font), metrics) : QueryFontMetrics(state, metrics);
}

// --- Choosing a face ---

struct FaceChoice {
  FaceKind kind;
  bool device_draws;
};

FaceChoice ChoiceOfKind(const CRenderState& state, FaceKind kind) {
  switch (kind) {
    case FaceKind::TrueType: return {kind, DeviceHas(state, DeviceCaps::TrueTypeFonts)};
    case FaceKind::TypeManager: return {kind, DeviceHas(state, DeviceCaps::TypeManagerFonts)};
    case FaceKind::Device: return {kind, DeviceHas(state, DeviceCaps::DeviceFonts)};
    default: return {kind, DeviceHas(state, DeviceCaps::VectorFonts)};
  }
}

bool HasOutlines(FaceKind kind) { return kind == FaceKind::TrueType || kind == FaceKind::TypeManager; }

// Whether the device has a font of its own by that name, in nearly that size.
bool IsDeviceFont(const CRenderState& state, const FontRecord& font) {
  if (!DeviceHas(state, DeviceCaps::DeviceFonts)) return false;
  if (font.escapement != 0 && !DeviceHas(state, DeviceCaps::RotatedDeviceFonts)) return false;
  FontMetrics metrics;
  if (!state.device()->QueryTextMetrics(metrics)) return false;
  const int64_t wanted = std::abs(int64_t{font.height});
  const int64_t offered = int64_t{metrics.height} - metrics.internal_leading;
  return offered <= wanted + 1 && offered >= 3 * wanted / 4 && state.device()->GetFontFace() == font.Face();
}

// None when the realised font's face is of no use as it is.
std::optional<FaceChoice> ClassifyFace(const CRenderState& state, FontUse use) {
  const FontRecord& font = state.realised_font.font;
  const FontGroup group = InstalledFonts().FindGroup(font.Face());
  if (group == FontGroup::TrueType) return ChoiceOfKind(state, FaceKind::TrueType);
  if (group == FontGroup::TypeManager) return ChoiceOfKind(state, FaceKind::TypeManager);
  if (use == FontUse::Outlines) return std::nullopt;

  if (group == FontGroup::Vector) {
    const FaceChoice choice = ChoiceOfKind(state, FaceKind::Other);
    return choice.device_draws ? std::optional(choice) : std::nullopt;
  }
  if (Settings().dont_filter_device_fonts || IsDeviceFont(state, font)) return FaceChoice{FaceKind::Device, true};
  return std::nullopt;
}

void ReplaceFace(FontRecord& font) {
  if (!IsDbcsCharset(font.charset)) {
    font.SetFace(GetDefaultFontFace().face);
    font.charset = GetDefaultFontFace().charset;
    font.group = FontGroup::None;
  } else if (!IsFontFaceAvailable(LogFontFromFontRecord(font))) {
    LOGFONTA substitute{};
    substitute.lfCharSet = font.charset;
    substitute.lfOutPrecision = OUT_TT_PRECIS;
    substitute.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    RealizeLogFont(GetDesktopWindow(), substitute);
    const bool vertical = font.Face().starts_with(kVerticalFacePrefix);
    font.SetFace(ApplyVerticalFaceRule(LogFontFace(substitute), font.charset, vertical));
  }
}

FaceChoice FallBackOnAnotherFace(CRenderState& state) {
  RealisedFont& realised = state.realised_font;
  ReplaceFace(realised.font);

  FontMetrics metrics;
  if (DeviceHas(state, DeviceCaps::TextMetrics) && CanMeasure(*state.device())) {
    state.device()->QueryTextMetrics(metrics);
  } else {
    realised.last_result = FontRealisation::Outlines;
    QueryFontMetrics(state, metrics);
  }
  if (metrics.flags.Has(FontMetricsFlag::TrueType)) return ChoiceOfKind(state, FaceKind::TrueType);
  if (metrics.flags.Has(FontMetricsFlag::TypeManager)) return ChoiceOfKind(state, FaceKind::TypeManager);
  return ChoiceOfKind(state, metrics.flags.Has(FontMetricsFlag::Device) ? FaceKind::Device : FaceKind::Other);
}

void RealizeAnew(CRenderState& state, const FontRecord& wanted, FontUse use) {
  RealisedFont& realised = state.realised_font;
  realised.font = realised.snapshot = wanted;
  std::optional<FaceChoice> choice = ClassifyFace(state, use);
  if (!choice) choice = FallBackOnAnotherFace(state);
  realised.face_kind = choice->kind;
  realised.last_result = choice->device_draws ? FontRealisation::DeviceText : FontRealisation::Outlines;
}

// Whether the face chosen last time serves for `wanted` too.
bool KeepsFace(const CRenderState& state, const FontRecord& wanted, FontUse use) {
  const RealisedFont& realised = state.realised_font;
  if (realised.last_result == FontRealisation::None) return false;
  const bool same_face = wanted.Face() == realised.snapshot.Face() && wanted.charset == realised.snapshot.charset;
  if (use == FontUse::Outlines) return same_face && HasOutlines(realised.face_kind);

  // A device may have its own fonts in some sizes only.
  const bool scalable = realised.face_kind != FaceKind::Device;
  if (wanted.escapement == 0) return (same_face && scalable) || wanted == realised.font;
  return same_face && (scalable || DeviceHas(state, DeviceCaps::RotatedDeviceFonts));
}

void RestyleFont(FontRecord& font, const FontRecord& wanted) {
  SetSize(font, SizeOf(wanted));
  font.weight = wanted.weight;
  font.escapement = wanted.escapement;
  font.style = font.style.Without(kDrawnStyles) | (wanted.style & kDrawnStyles);
}

// --- Sizes ---

// Vertical text has its width along the y axis.
IntSize MapFontSizeToDevice(const CRenderState& state, IntSize size, AngleTenths angle) {
  if (!IsMapped(state)) return size;
  if (state.font.style.Has(FontStyle::Vertical)) {
    const IntPoint mapped = MapTextVectorToDevice(state, {size.height, size.width}, angle);
    return {mapped.y, mapped.x};
  }
  const IntPoint mapped = MapTextVectorToDevice(state, {size.width, size.height}, angle);
  return {mapped.x, mapped.y};
}

// --- Sizes in a metafile ---

// Of a recorded picture's unit, where the picture is shown at its own size on the screen; none where its units are no
// finer than the screen's pixels.
std::optional<double> ScreenPixelsPerUnit(const CRenderState& state) {
  if (!state.device() || !state.device()->record().sized_picture) return std::nullopt;
  const int32_t resolution = state.device()->record().log_pixels_y;
  const int32_t screen = ScreenDeviceRecord().log_pixels_y;
  if (screen <= 0 || resolution <= screen) return std::nullopt;
  return static_cast<double>(screen) / resolution;
}

// GDI cuts a font's size down to whole pixels where it plays a metafile. A size of `pixels` is recorded a quarter of a
// pixel larger, so that a host that shows the picture at about its own size gets them whether it cuts or rounds.
int32_t UnitsForWholePixels(int64_t pixels, double pixels_per_unit) {
  return SaturateToInt32(std::llround((static_cast<double>(pixels) + 0.25) / pixels_per_unit));
}

// The whole pixels in which the screen shows a size, with its sign; 0 for none.
int64_t ScreenPixels(int32_t size, double pixels_per_unit) { return std::llround(size * pixels_per_unit); }

// A size recorded so that it plays in the whole pixels that the screen shows it in.
int32_t SizeForScreenPixels(int32_t size, double pixels_per_unit) {
  const int64_t pixels = ScreenPixels(size, pixels_per_unit);
  if (pixels == 0) return size;
  const int32_t units = UnitsForWholePixels(std::abs(pixels), pixels_per_unit);
  return size < 0 ? -units : units;
}

// The face's own average width at the height in which the screen shows the realised font, in whole pixels.
int32_t ScreenNaturalWidth(FontRecord font, double pixels_per_unit) {
  SetSize(font, {0, SaturateToInt32(ScreenPixels(font.height, pixels_per_unit))});
  return QueryScreenMetrics(font).average_width;
}

FontRecord RequestedFontOnDevice(const CRenderState& state, AngleTenths angle) {
  FontRecord font = state.font;
  IntSize size = MapFontSizeToDevice(state, SizeOf(font), angle);
  if (const std::optional<double> pixels_per_unit = ScreenPixelsPerUnit(state)) {
    size = {SizeForScreenPixels(size.width, *pixels_per_unit), SizeForScreenPixels(size.height, *pixels_per_unit)};
  }
  SetSize(font, {font.width == 0 ? 0 : size.width, size.height});
  font.escapement = static_cast<int16_t>((font.escapement + angle) % kFullTurn);
  return font;
}

bool IsWindowsNt() {
  constexpr DWORD kNotNt = 0x80000000;
  return GetVersion() < kNotNt;
}

// The face's own width, mapped like a given one, so that a scale that differs by axis stretches the text.
int32_t NaturalWidthOnDevice(CRenderState& state, AngleTenths angle) {
  FontMetrics metrics;
  QueryMetricsAtSize(state, SizeOf(state.font), metrics);
  // NT gives vector faces a width of 1, and takes it literally when it is handed back.
  if (state.realised_font.face_kind == FaceKind::Other && metrics.average_width == 1 && IsWindowsNt()) return 0;
  const int32_t width = MapFontSizeToDevice(state, {metrics.average_width, 0}, angle).width;
  const std::optional<double> pixels_per_unit = ScreenPixelsPerUnit(state);
  if (!pixels_per_unit) return width;
  // GDI widens or narrows the glyphs by the ratio of the width to the face's own average at the size it plays them
  // in, which it counts in whole pixels: unless the mapping stretches the text, the recorded width is that average.
  const int32_t natural = ScreenNaturalWidth(state.realised_font.font, *pixels_per_unit);
  if (natural > 0 && std::abs(width * *pixels_per_unit - natural) < 1) {
    return UnitsForWholePixels(natural, *pixels_per_unit);
  }
  return SizeForScreenPixels(width, *pixels_per_unit);
}

}  // namespace

IntPoint MapTextVectorToDevice(const CRenderState& state, IntPoint vector, AngleTenths angle) {
  if (angle == 0) return state.MapSymbolVectorToDevice(vector);
  LinearTransform upright = state.GetSymbolToDeviceMatrix();
  RotateLinearTransform(upright, AngleTenthsToRadians(static_cast<AngleTenths>(-angle)));
  return TransformVector(upright, vector);
}

FontRealisation RealizeFont(CRenderState& state, FontUse use, AngleTenths angle) {
  const FontRecord wanted = use == FontUse::Outlines ? state.font : RequestedFontOnDevice(state, angle);
  if (wanted.height == 0) return FontRealisation::Invisible;

  RealisedFont& realised = state.realised_font;
  if (state.device()) state.device()->drawing.font = &realised.font;
  if (KeepsFace(state, wanted, use)) {
    RestyleFont(realised.font, wanted);
  } else {
    RealizeAnew(state, wanted, use);
  }
  if (state.device() && use == FontUse::DeviceText && state.font.width == 0) {
    realised.font.width = NaturalWidthOnDevice(state, angle);
  }
  return realised.last_result;
}

bool GetFontMetrics(CRenderState& state, FontMetrics& metrics) {
  if (!state.device()) return false;
  RealizeFont(state);
  return QueryRequestedMetrics(state, metrics);
}

bool QueryFontMetrics(CRenderState& state, FontMetrics& metrics) {
  const bool too_large = ScopedMeasuringSize::IsTooLarge(SizeOf(state.font));
  return QueryMetricsAtSize(state, SizeOf(too_large ? state.font : state.realised_font.font), metrics);
}

int32_t QueryLineHeight(CRenderState& state) {
  FontMetrics metrics;
  QueryRequestedMetrics(state, metrics);
  return SaturateToInt32(int64_t{metrics.height} + metrics.external_leading);
}

IntSize GetTextExtent(CRenderState& state, std::string_view text) {
  if (!state.device() || text.empty() || RealizeFont(state) == FontRealisation::Invisible) return {};
  const FontRecord& font = state.realised_font.font;
  const bool double_byte = IsDbcsCharset(font.charset);
  const ScopedMeasuringSize measuring(state, SizeOf(font));

  IntSize largest;
  for (TextLineSpan line{}; !text.empty(); text.remove_prefix(line.advance)) {
    line = NextTextLine(text, double_byte);
    if (line.length == 0) continue;
    const IntSize measured = MeasureLine(state, text.substr(0, line.length));
    IntPoint size{measured.width, measured.height};
    measuring.ScaleBack(size.x);
    measuring.ScaleBack(size.y);
    if (IsMapped(state)) state.MapDeviceVectorsToSymbol({&size, 1});
    largest = {std::max(largest.width, size.x), std::max(largest.height, size.y)};
  }
  return largest;
}

std::string GetRealizedFontFace(CRenderState& state) {
  if (!state.device()) return {};
  RealizeFont(state);
  return state.device()->GetFontFace();
}

}  // namespace vrt
