/*
 * Checks how a font record becomes a font that can be used: which face and size are chosen, and
 * whether the text goes to the device as a run or is drawn as outlines. A test puts a record in
 * the state, calls a function that realises it, and reads the realised font back. The routing
 * tests use a device that counts its text runs, so they need no picture. Further tests cover the
 * font catalogue, substitution and the settings in the registry. Changes to global settings and
 * catalogues are held in scope objects that undo them.
 */
#include "base/engine_settings.h"
#include "base/settings.h"
#include "font_fixture.h"
#include "render/state/render_scopes.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/shadows/transform_shadow.h"
#include "support/gdi_objects.h"
#include "support/recording_device.h"
#include "support/scratch_registry.h"
#include "text/fonts/font_catalog.h"
#include "text/fonts/font_settings.h"
#include "text/fonts/font_substitution.h"
#include "text/fonts/log_font.h"

namespace vrt::test {
namespace {

using Realisation = TextOnCanvas;

// Has one font of its own, "Resident", at 100 pixels, and counts the runs of text that it gets.
class TextDevice : public RecordingDevice {
 public:
  TextDevice(DeviceClass device_class, Flags<DeviceCaps> caps) : RecordingDevice(device_class, caps) {
    draws = DeviceDraws::Fill | DeviceDraws::Pen;
  }

  bool DrawTextRun(IntPoint, std::string_view, std::span<const int32_t>, const CFill*,
                   std::optional<DoublePoint>) override {
    return ++runs;
  }
  IntSize MeasureText(std::string_view) override { return {200, 100}; }
  std::string GetFontFace() override { return "Resident"; }
  bool QueryTextMetrics(FontMetrics& metrics) override {
    // Height less internal leading is 110 - 10 = 100, the size against which requests for the
    // resident font are judged.
    metrics = {.height = 110, .internal_leading = 10, .average_width = 50, .flags = FontMetricsFlag::Device};
    return true;
  }

  int runs = 0;
};

void AddFace(FontCatalog& catalog, std::string_view face, FontGroup group) {
  FontCatalogEntry entry;
  entry.description.font = InitFontRecord({}, 0, 0, {}, face, 0, group);
  catalog.AddFontCatalogEntry(entry);
}

TEST_F(Realisation, MeasuresLargeFontsAtAThousandUnits) {
  const GdiFont em(expected.dc(), "Times New Roman", 1000);
  // Heights of 2000 and of 1000000000. Measured directly, the second would be out of GDI's reach;
  // measured at 1000 and multiplied, its results still fit in 32 bits.
  for (const int32_t factor : {2, 1000000}) {
    state.font = Font("Times New Roman", 1000 * factor);
    FontMetrics metrics;
    ASSERT_TRUE(GetFontMetrics(state, metrics));
    EXPECT_EQ(metrics.ascent, em.Metrics().tmAscent * factor);
    EXPECT_EQ(metrics.average_width, em.Metrics().tmAveCharWidth * factor);
    EXPECT_TRUE(metrics.flags.Has(FontMetricsFlag::TrueType | FontMetricsFlag::VariablePitch));

    // The line breaks do not add up in height: the extent is as wide as the widest line, the W,
    // and as high as one line.
    const IntSize extent = GetTextExtent(state, "i\r\nW\r\nl");
    EXPECT_NEAR(extent.width / factor, em.Extent("W").width, 3);
    EXPECT_EQ(extent.height / factor, em.Extent("W").height);
    // Measuring at 1000 must not show in the realised font, which keeps the height that was asked
    // for.
    EXPECT_EQ(state.realised_font.font.height, 1000 * factor);
  }
}

TEST_F(Realisation, StretchesTheNaturalWidthWithTheView) {
  state.SetDrawingTransform(Transform::Scaling(2, 1));
  state.font = Font("Arial", 100);
  EXPECT_EQ(RealizeFont(state), FontRealisation::DeviceText);
  // A width of 0 in the record means the natural one, so it has to be looked up before the view
  // can double it: an average of 44 becomes 88. The height is not scaled and stays at 100.
  EXPECT_EQ(state.realised_font.font.width, 2 * GdiFont(expected.dc(), "Arial", 100).Metrics().tmAveCharWidth);
  EXPECT_EQ(state.realised_font.font.height, 100);
}

TEST_F(Realisation, ReplacesMissingFacesAndFollowsTheCharset) {
  // The default face is global, so the empty one comes back however the test ends.
  const ScopeExit built_in([] { SetDefaultFontFace(""); });
  state.font = Font("No Such Face", 20, 0, GREEK_CHARSET);
  RealizeFont(state);
  EXPECT_EQ(state.realised_font.font.Face(), "Arial");
  // The replacement face comes with its own charset; the Greek one that was asked for does not
  // survive.
  EXPECT_EQ(state.realised_font.font.charset, ANSI_CHARSET);

  SetDefaultFontFace("Liberation Mono");
  state.font = Font("arial", 20);
  EXPECT_EQ(GetRealizedFontFace(state), "Liberation Mono");

  for (const uint8_t charset : {ANSI_CHARSET, RUSSIAN_CHARSET}) {
    state.font = Font("Arial", 20, 0, charset);
    FontMetrics metrics;
    GetFontMetrics(state, metrics);
    EXPECT_EQ(metrics.charset, charset);
  }
}

TEST(FaceChoice, DependsOnWhatTheDeviceDraws) {
  // Saves the installed fonts and puts them back at the end, which takes the two invented faces
  // out again.
  const ScopedValue catalog(InstalledFonts());
  AddFace(InstalledFonts(), "Strokes", FontGroup::Vector);
  AddFace(InstalledFonts(), "Dots", FontGroup::RasterOrDevice);
  using enum DeviceCaps;
  // The expected face is checked for outlines too, where it may still be the one asked for, as
  // with Courier New on a device limited to vector fonts. The resident font of 100 pixels serves
  // requests from 99 to 134; one step outside, Arial takes over as outlines. Turned by 900 tenths
  // of a degree, it also needs the capability for rotated device fonts.
  const struct {
    FontRecord font;
    Flags<DeviceCaps> caps;
    bool unfiltered;
    const char* face;
    bool device_text;
  } cases[] = {
      {Font("Courier New", 100), TrueTypeFonts, false, "Courier New", true},
      {Font("Courier New", 100), VectorFonts, false, "Courier New", false},
      {Font("Strokes", 100), VectorFonts, false, "Strokes", true},
      {Font("Strokes", 100), TrueTypeFonts, true, "Arial", true},
      {Font("Dots", 100), VectorFonts, false, "Arial", false},
      {Font("Dots", 100), {}, true, "Dots", true},
      {Font("Resident", 99), DeviceFonts, false, "Resident", true},
      {Font("Resident", 134), DeviceFonts, false, "Resident", true},
      {Font("Resident", 98), DeviceFonts, false, "Arial", false},
      {Font("Resident", 135), DeviceFonts, false, "Arial", false},
      {Font("Resident", 100, 900), DeviceFonts, false, "Arial", false},
      {Font("Resident", 100, 900), DeviceFonts | RotatedDeviceFonts, false, "Resident", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    // Holds for one row: the setting goes back to its old value before the next.
    const ScopedValue setting(Settings().dont_filter_device_fonts, row.unfiltered);
    CRenderState state;
    state.AttachDevice(MakeRef<TextDevice>(DeviceClass::Printer, row.caps));
    state.font = row.font;
    EXPECT_EQ(RealizeFont(state), row.device_text ? FontRealisation::DeviceText : FontRealisation::Outlines);
    EXPECT_EQ(state.realised_font.font.Face(), row.face);
  }
}

class TextRoute : public ::testing::Test {
 protected:
  void Attach(DeviceClass device_class) {
    device = MakeRef<TextDevice>(device_class, DeviceCaps::TrueTypeFonts);
    state.AttachDevice(device);
    state.font = Font("Arial", 100);
  }

  // The string must be drawn either way. The count tells the routes apart, since outlines reach
  // the device by other calls and leave it at 0.
  bool GoesToDevice(IntPoint at = {100, 100}) {
    device->runs = 0;
    EXPECT_TRUE(DrawString(state, at, "text"));
    return device->runs == 1;
  }

  RefPtr<TextDevice> device;
  CRenderState state;
};

TEST_F(TextRoute, TakesOutlinesForWhatADeviceCannotDo) {
  Attach(DeviceClass::Display);
  // Scaling and a quarter turn are within the device's means. A mirror image, a slant and a scale
  // of 30, which makes the font 3000 high, are not.
  const std::pair<Transform, bool> cases[] = {{Transform::Scaling(2, 3), true},
                                              {{0, 1, -1, 0, 0, 0}, true},
                                              {Transform::Scaling(1, -1), false},
                                              {{1, 0, 0.5, 1, 0, 0}, false},
                                              {Transform::Scaling(30, 30), false}};
  for (const auto& [matrix, to_device] : cases) {
    const ScopedTransform mapped(state, matrix);
    device->calls.clear();
    EXPECT_EQ(GoesToDevice(), to_device);
    // The text run is counted but not recorded as a call, so recorded calls are a sign of
    // outlines.
    EXPECT_EQ(device->calls.empty(), to_device);
  }
  {
    // A region is collected from shapes, which a text run would not supply. The warp and the
    // shadow in the next blocks need outlines as well.
    const ScopedRegionCapture capture(state, kClosedRegion);
    EXPECT_FALSE(GoesToDevice());
  }
  {
    WarpRecord warp;
    InitWarpRecordGrid(warp, {0, 0, 1000, 1000}, 1, 1, WarpMode::Bilinear);
    const ScopedTransform warped(state, TransformEntry{{}, {warp}});
    EXPECT_FALSE(GoesToDevice());
  }
  {
    const CTransformShadow shadow(0, Transform::Translation(5, 5), std::make_unique<CSolidFill>(), nullptr);
    const ScopedShadow shaded(state, shadow);
    EXPECT_FALSE(GoesToDevice());
  }
  // With the scopes closed nothing of them may linger, so the device gets the text again.
  EXPECT_TRUE(GoesToDevice());
  device->draws = {};
  EXPECT_FALSE(GoesToDevice());
}

TEST_F(TextRoute, PrintsOutlinesAcrossThePageBorder) {
  Attach(DeviceClass::Printer);
  const ScopedTransform moved(state, Transform::Translation(500, 0));
  // The text is 200 wide and moved by 500. From 300 it ends at 1000, still on the page; from 301
  // it ends at 1001 and crosses the border. From 501 it starts at 1001, wholly past the border,
  // and goes to the device again.
  EXPECT_TRUE(GoesToDevice({300, 100}));
  EXPECT_FALSE(GoesToDevice({301, 100}));
  EXPECT_TRUE(GoesToDevice({501, 100}));
  // A raster font has no outlines to fall back on, so it goes to the device even across the
  // border.
  state.font.group = FontGroup::RasterOrDevice;
  EXPECT_TRUE(GoesToDevice({301, 100}));
}

TEST_F(TextRoute, PrintsMixedColoursAsOutlinesOnRequest) {
  Attach(DeviceClass::Printer);
  state.SetCurrentFill(&StockGreyFill());
  EXPECT_TRUE(GoesToDevice());
  const ScopedValue setting(Settings().print_color_text_as_curves, true);
  EXPECT_FALSE(GoesToDevice());
  // Cyan is one of the printing inks by itself, so it counts as unmixed, unlike the grey, and
  // stays text despite the setting.
  const CSolidFill cyan(ColourFromCOLORREF(RGB(0, 255, 255)));
  const ScopedFill pure(state, cyan);
  EXPECT_TRUE(GoesToDevice());
}

TEST(FontCatalog, KeepsGroupsInOrderAndOffersWhatADeviceDraws) {
  // Starts from an empty catalogue and puts the installed one back afterwards.
  const ScopedValue installed(InstalledFonts(), {});
  FontCatalog& catalog = InstalledFonts();
  EXPECT_EQ(catalog.GetFontCatalogEntry(0), nullptr);
  using enum FontGroup;
  const std::pair<const char*, FontGroup> faces[] = {{"r", RasterOrDevice}, {"v", Vector},    {"t", TrueType},
                                                     {"a", TypeManager},    {"@t", TrueType}, {"s", TrueType}};
  for (const auto& [face, group] : faces) AddFace(catalog, face, group);
  // The raster face was added first but comes last of the six, since the entries are ordered by
  // group and not by arrival.
  EXPECT_EQ(catalog.GetFontCatalogEntry(5)->description.font.Face(), "r");

  const auto offered = [](DeviceClass device_class, Flags<DeviceCaps> caps) {
    CRenderState state;
    state.AttachDevice(MakeRef<RecordingDevice>(device_class, caps));
    std::string names;
    EXPECT_TRUE(EnumerateFonts(state, {}, [&](const FontDescription& found, const FontMetrics&, uint32_t) {
      names += found.font.Face();
      return true;
    }));
    return names;
  };
  // Within a group the order of adding holds, so t comes before s. The face with the @, which
  // marks a vertical variant in Windows, is in the catalogue but is not offered. A printer gets no
  // raster faces, and vector faces only with the capability for them.
  EXPECT_EQ(offered(DeviceClass::Display, {}), "tsavr");
  EXPECT_EQ(offered(DeviceClass::Printer, DeviceCaps::VectorFonts), "tsav");
  EXPECT_EQ(offered(DeviceClass::Printer, {}), "tsa");
}

TEST_F(Realisation, TheDeviceListsANamedFamilyOrItsOwnFaces) {
  int visits = 0;
  EXPECT_FALSE(
      EnumerateFonts(state, "Liberation Serif", [&](const FontDescription& found, const FontMetrics&, uint32_t) {
        EXPECT_EQ(found.font.Face(), "Liberation Serif");
        // Returning false at the second font stops the listing, and the outer call passes that on
        // as its own result.
        return ++visits < 2;
      }));
  EXPECT_EQ(visits, 2);
  // The callback stops at the first TrueType face, so a true result means that none was listed.
  EXPECT_TRUE(state.device()->ListFontFaces(
      {}, [](const FontDescription&, const FontMetrics&, uint32_t type) { return (type & TRUETYPE_FONTTYPE) == 0; }));
}

// A face read from a file may fill its whole field.
TEST(LogFont, AFaceThatFillsItsFieldIsCutToFit) {
  // 32 characters leave no room for a terminator, which the record allows but a LOGFONTA does not,
  // so one character has to go.
  const std::string full(LF_FACESIZE, 'x');
  const FontRecord font = Font(full, 20);
  ASSERT_EQ(font.Face(), full);
  const LOGFONTA description = LogFontFromFontRecord(font);
  // The length is bounded by the field, so a name without a terminator would show up as 32
  // characters and not run on.
  EXPECT_EQ(std::string_view(description.lfFaceName, strnlen(description.lfFaceName, LF_FACESIZE)), full.substr(1));
}

TEST(FontSubstitution, FindsAFaceByPitchAndLeavesNothingBehind) {
  // Compared with the count at the end: the fonts created while trying out faces must be deleted
  // again, also when no face is found.
  const int fonts = CountGdiObjects(OBJ_FONT);
  LOGFONTA font{};
  font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  EXPECT_TRUE(RealizeLogFont(nullptr, font));
  // Despite its name, a set TMPF_FIXED_PITCH bit means variable pitch. A fixed-pitch TrueType face
  // therefore has the TrueType bit alone.
  EXPECT_EQ(font.lfPitchAndFamily & (TMPF_FIXED_PITCH | TMPF_TRUETYPE), TMPF_TRUETYPE);
  EXPECT_TRUE(IsFontFaceAvailable(font));

  constexpr uint8_t kNoSuchCharset = 99;
  EXPECT_NE(FindSubstituteFace(0xF7, ANSI_CHARSET), "");
  EXPECT_EQ(FindSubstituteFace(0, kNoSuchCharset), "");
  font.lfCharSet = kNoSuchCharset;
  EXPECT_FALSE(FindFaceForLogFont(nullptr, font));
  EXPECT_EQ(CountGdiObjects(OBJ_FONT), fonts);
}

TEST(FontSettings, AreReadOnceAndMatchedExactly) {
  ScratchRegistry registry(HKEY_LOCAL_MACHINE);
  // Made after the scratch registry and so run before it goes. The settings are kept once read,
  // and later tests must not see these.
  const ScopeExit forget(ForgetFontSettings);
  const std::string adjust = GetSectionPath("Vrt Font Adjust");
  const std::string aliases = GetSectionPath("Vrt Font Aliases");
  // Size and leading are separated by a comma. Text after a number is ignored, so "0.5x" gives
  // 0.5. An empty entry leaves the size at 1, but an empty part before a comma counts as 0.
  const struct {
    const char *name, *text;
    double size, leading;
  } cases[] = {
      {"A", "1.5", 1.5, 0}, {"A Bold", "1.25, 0.5x", 1.25, 0.5}, {"A Italic", "", 1, 0}, {"A Bold Italic", ",2", 0, 2}};
  for (const auto& row : cases) registry.SetText(adjust, row.name, row.text);
  registry.SetText(aliases, "Helv", "Arial");

  for (int style = 0; style < 4; ++style) {
    // The rows are in the order of the style bits: 1 is bold and 2 italic, so row 3 is both.
    const FontAdjustEntry entry = FindFontAdjustEntry("A", style & 1, style & 2).value();
    EXPECT_EQ(std::pair(entry.size_factor, entry.leading_factor), std::pair(cases[style].size, cases[style].leading));
  }
  EXPECT_FALSE(FindFontAdjustEntry("a", false, false));
  EXPECT_FALSE(LookupFontAlias("HELV"));
  // The lookup of HELV has already read the section, so this change comes too late and Arial stays
  // the answer.
  registry.SetText(aliases, "Helv", "Changed");
  EXPECT_EQ(LookupFontAlias("Helv"), "Arial");
}

}  // namespace
}  // namespace vrt::test
