#include "render/gdi/gdi_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "base/engine_settings.h"
#include "base/scope.h"
#include "raster/region/region_object.h"
#include "render/device/work_allowance.h"
#include "render/gdi/metafile_records.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "styles/attributes/stock_attributes.h"
#include "support/canvas.h"
#include "support/formula_metafile.h"
#include "support/gdi_objects.h"
#include "support/geometry_printers.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

// Red upright lines on blue.
class HatchFill : public CFill {
 public:
  HatchFill(int32_t kind, bool opaque)
      : CFill(FillType::Hatch), brush_{kind, opaque, {Rgb{255, 0, 0}}, {Rgb{0, 0, 255}}} {}
  std::unique_ptr<CFill> Clone() const override { return std::make_unique<HatchFill>(*this); }
  std::optional<HatchBrush> GetHatchBrush() const override { return brush_; }
  const ColourValue& GetColour() const override { return brush_.background_colour; }

 private:
  HatchBrush brush_;
};

ShapeRecord Box(const IntRect& rect) { return InitRectShape(ShapeKind::Rectangle, rect); }

RegionObject RegionOf(std::initializer_list<ShapeRecord> shapes) {
  RegionObject region(Flags(RegionFlag::Closed) | RegionFlag::SeparateShapes, RegionMode::Clip);
  region.AddShapesToRegion(ShapeList(shapes), nullptr);
  return region;
}

class GdiDevice : public testing::Test {
 protected:
  GdiDevice() { device.drawing = {.fill = &StockBlackFill(), .pen = &StockBlackPen()}; }

  // The pixels that a fill of everything reaches.
  int CountUnclipped(CDevice& on) {
    canvas.Clear();
    on.drawing.fill = &StockBlackFill();
    on.FillRectangle({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    return canvas.Count(kBlack);
  }

  Canvas canvas{100, 100};
  CGdiDevice device{canvas.dc()};
};

TEST_F(GdiDevice, SaysWhatItDrawsItself) {
  const CColourPen dotted(4, StockBlackColour);
  const CColourPen patterned(5, StockBlackColour);
  const CFillPen wide;
  // A metafile takes on wide pens of one colour with round ends, dashed or not, mitred or not.
  const CFillPen round({.size = {3, 3}}, 0, StockBlackFill().Clone());
  const CFillPen round_dashes({.size = {3, 3}}, 2, StockBlackFill().Clone());
  const CFillPen flat_ends({.size = {3, 3}, .cap = StrokeCap::Butt}, 0, StockBlackFill().Clone());
  const CFillPen mitred({.size = {3, 3}, .join = StrokeJoin::Miter}, 0, StockBlackFill().Clone());
  const CFillPen oval({.size = {3, 5}}, 0, StockBlackFill().Clone());
  const HatchFill opaque(HS_VERTICAL, true);
  const HatchFill clear(HS_VERTICAL, false);
  const HatchFill custom(HatchBrush::kCustomKind, true);
  const struct {
    DeviceClass device_class;
    const CFill* fill;
    const CPen* pen;
    uint32_t each_alone, pen_adds_nothing;
  } cases[] = {
      {DeviceClass::Display, &StockBlackFill(), &StockBlackPen(), 3, 3},
      {DeviceClass::Display, &StockGreyFill(), &StockBlackPen(), 3, 0},
      {DeviceClass::Display, &StockBlackFill(), &dotted, 3, 0},
      {DeviceClass::Display, nullptr, nullptr, 0, 3},
      {DeviceClass::Display, &opaque, &patterned, 1, 0},
      {DeviceClass::Display, &clear, &StockNullPen(), 2, 0},
      {DeviceClass::Printer, &opaque, &wide, 0, 0},
      {DeviceClass::Metafile, &clear, nullptr, 1, 0},
      {DeviceClass::Metafile, &custom, nullptr, 0, 0},
      {DeviceClass::Metafile, &StockNullFill(), &round, 3, 0},
      {DeviceClass::Metafile, &StockNullFill(), &round_dashes, 3, 0},
      {DeviceClass::Display, &StockNullFill(), &round, 1, 0},
      {DeviceClass::Metafile, &StockNullFill(), &wide, 1, 0},
      {DeviceClass::Metafile, &StockNullFill(), &flat_ends, 1, 0},
      {DeviceClass::Metafile, &StockNullFill(), &mitred, 3, 0},
      {DeviceClass::Metafile, &StockNullFill(), &oval, 1, 0},
      {DeviceClass::Plotter, &StockNullFill(), &StockBlackPen(), 1, 0},
  };
  for (const auto& c : cases) {
    device.set_record({.device_class = c.device_class});
    EXPECT_EQ(device.SelectFillAndPen(c.fill, c.pen).bits(), c.each_alone) << &c - cases;
    EXPECT_EQ(device.SelectFillAndPen(c.fill, c.pen, AttributeQuery::PenAddsNothing).bits(), c.pen_adds_nothing);
  }
}

TEST_F(GdiDevice, RectanglesIncludeTheirSidesAndAreAtLeastTwoPixelsAcross) {
  device.DrawShape(ShapeList{Box({10, 10, 19, 14})});
  EXPECT_EQ(canvas.Count(kBlack), 50);
  device.DrawShape(ShapeList{Box({40, 10, 40, 19})});
  EXPECT_EQ(canvas.Count(kBlack), 70);
}

TEST_F(GdiDevice, ShapesFarLargerThanGdiCanTakeStillCoverTheView) {
  constexpr IntRect kEverything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  constexpr IntRect kVast{-50'000'000, -50'000'000, 50'000'000, 50'000'000};
  for (const ShapeRecord& shape :
       {Box(kEverything), InitRectShape(ShapeKind::Ellipse, kVast), InitRoundRectShape(kVast, {9'000'000, 9'000'000}),
        InitArcShapeRecord(kVast, {kVast.right, 0}, {0, kVast.bottom}, true, false, false)}) {
    canvas.Clear();
    EXPECT_TRUE(device.DrawShape(ShapeList{shape}));
    EXPECT_EQ(canvas.Count(kBlack), 100 * 100) << static_cast<int>(shape.kind);
  }
}

// A shape gives its own sweep: a host's DC left to turn clockwise draws the same, and turns so again afterwards.
TEST_F(GdiDevice, ArcsSweepAsTheShapeSaysWhicheverWayTheHostsDCTurns) {
  Canvas host{100, 100};
  CGdiDevice on_host{host.dc()};
  on_host.drawing = device.drawing;
  ASSERT_TRUE(SetArcDirection(host.dc(), AD_CLOCKWISE));
  for (const DeviceClass device_class : {DeviceClass::Display, DeviceClass::Printer}) {
    device.set_record({.device_class = device_class});
    on_host.set_record({.device_class = device_class});
    // Counterclockwise from the right to the left, over the top: an arc, a chord and a pie.
    for (const auto& [closed, pie] : {std::pair{false, false}, {true, false}, {true, true}}) {
      const ShapeRecord shape = InitArcShapeRecord({0, 0, 99, 99}, {99, 50}, {0, 50}, closed, false, pie);
      canvas.Clear();
      host.Clear();
      EXPECT_TRUE(device.DrawShape(ShapeList{shape}) && on_host.DrawShape(ShapeList{shape}));
      EXPECT_EQ(canvas.At(50, closed ? 10 : 0), kBlack);
      EXPECT_EQ(canvas.At(50, 90), kWhite);
      EXPECT_EQ(CountDifferences(host, canvas), 0) << static_cast<int>(device_class) << ' ' << closed << ' ' << pie;
    }
  }
  EXPECT_EQ(GetArcDirection(host.dc()), AD_CLOCKWISE);
}

TEST_F(GdiDevice, ShapesWithTooFewPointsAreNoFailure) {
  const PointBuffer points{{10, 10}, {50, 10}, {50, 50}};
  for (const Flags<DeviceCaps> caps : {DeviceCaps::Display, DeviceCaps::BezierPolygons}) {
    device.set_record({.device_class = DeviceClass::Display, .caps = caps});
    for (int kind = 0; kind <= ToNumber(ShapeKind::RoundRect); ++kind) {
      for (size_t i = 0; i < 8; ++i) {
        const ShapeRecord shape = InitShape(static_cast<ShapeKind>(kind), PointSpan(points).first(i / 2), i % 2);
        EXPECT_TRUE(device.DrawShape(ShapeList{shape}) && device.DrawShape(ShapeList{shape, shape}))
            << kind << ' ' << i;
      }
    }
  }
}

TEST_F(GdiDevice, ClosedShapesOfAListCutHolesAlsoWhenThereAreThousandsOfPoints) {
  device.DrawShape(ShapeList{Box({10, 10, 90, 90}), Box({30, 30, 70, 70})});
  EXPECT_EQ(canvas.At(20, 20), kBlack);
  EXPECT_EQ(canvas.At(50, 50), kWhite);

  PointBuffer square;
  for (int x = 10; x <= 90; ++x) square.push_back({x, 10});
  for (int y = 11; y <= 90; ++y) square.push_back({90, y});
  for (int x = 89; x >= 10; --x) square.push_back({x, 90});
  ShapeList large{Box({30, 30, 70, 70})};
  for (int i = 0; i < 101; ++i) large.push_back(InitShape(ShapeKind::Polygon, square, true));
  const Canvas other(100, 100);
  CGdiDevice other_device(other.dc());
  other_device.drawing = device.drawing;
  other_device.DrawShape(large);
  EXPECT_EQ(CountDifferences(canvas, other, 1), 0);
}

TEST_F(GdiDevice, HatchKeepsItsBackgroundUnderADashedOutline) {
  const HatchFill hatch(HS_VERTICAL, true);
  const CColourPen dashed(PS_DASH, StockBlackColour);
  device.drawing = {.fill = &hatch, .pen = &dashed};
  device.DrawShape(ShapeList{Box({10, 10, 90, 90})});
  int gaps = 0;
  for (int i = 11; i < 90; ++i) {
    EXPECT_TRUE(canvas.At(i, 50) == kRed || canvas.At(i, 50) == kBlue);
    gaps += canvas.At(90, i) == kWhite;
  }
  EXPECT_GT(gaps, 10);
  EXPECT_GT(canvas.Count(kBlack), 200);
}

TEST_F(GdiDevice, DashesThatGdiLacksAreDrawnSolid) {
  const CColourPen pen(PS_NULL, StockBlackColour);
  device.drawing.pen = &pen;
  device.DrawPolygon(PointBuffer{{0, 5}, {50, 5}}, false);
  EXPECT_EQ(canvas.Count(kBlack), 50);
}

TEST_F(GdiDevice, ClipsNestAndOutliveTheDeviceThatACloneCameFrom) {
  const int regions = CountGdiObjects(OBJ_REGION);
  ASSERT_TRUE(device.SetClipRegion(RegionOf({Box({10, 10, 50, 50})})));
  ASSERT_TRUE(device.SetClipRegion(RegionOf({Box({40, 40, 90, 90})})));
  EXPECT_EQ(device.GetClipBounds(), (IntRect{40, 40, 50, 50}));
  RefPtr<CDevice> clone = CloneOf(device);
  device.ResetClipRegion();
  EXPECT_EQ(CountUnclipped(device), 40 * 40);
  EXPECT_EQ(CountUnclipped(*clone), 10 * 10);
  clone = nullptr;
  device.ResetClipRegion();
  EXPECT_EQ(CountUnclipped(device), 100 * 100);
  EXPECT_EQ(CountGdiObjects(OBJ_REGION), regions);
}

TEST_F(GdiDevice, LeavesHarderClipsToTheEngine) {
  const RegionObject simple = RegionOf({Box({10, 10, 50, 50})});
  EXPECT_FALSE(device.SetClipRegion(RegionOf({Box({0, 0, 5, 5}), Box({10, 10, 50, 50})})));
  {
    const ScopedValue forced(Settings().force_rur_clipping, true);
    EXPECT_FALSE(device.SetClipRegion(simple));
  }
  device.set_record({.device_class = DeviceClass::Printer});
  EXPECT_FALSE(device.SetClipRegion(simple));
  EXPECT_EQ(CountUnclipped(device), 100 * 100);
}

TEST_F(GdiDevice, PlaysAMetafileFromDefaultAttributesAndPutsTheDCBack) {
  const HDC recorder = CreateMetaFileA(nullptr);
  SaveDC(recorder);
  SelectObject(recorder, GetStockObject(BLACK_BRUSH));
  Rectangle(recorder, 100, 100, 110, 110);
  const UniqueMetafile picture(CloseMetaFile(recorder));

  SetROP2(canvas.dc(), R2_NOP);
  const IntRect source{100, 100, 120, 120};
  EXPECT_TRUE(device.PlayMetafile(picture.get(), {20, 20, 80, 80}, &source));
  EXPECT_NEAR(canvas.Count(kBlack), 30 * 30, 130);
  EXPECT_EQ(canvas.At(22, 22), kBlack);
  EXPECT_EQ(GetROP2(canvas.dc()), R2_NOP);
  EXPECT_EQ(GetMapMode(canvas.dc()), MM_TEXT);
}

// GDI works on every point of an outline and strokes a pen far wider than the ellipse for seconds. The allowance
// refuses such a pen, but keeps a common one; an outline beyond any real picture is drawn only where it can be seen,
// and so is a pen beyond any real picture, which here covers the whole view.
TEST_F(GdiDevice, AMetafilesCostlyRecordsAreWeighedBeforeGDIPlaysThem) {
  const auto picture = [](int pen_width, int size, int count) {
    const HDC recorder = CreateMetaFileA(nullptr);
    const UniquePen pen(CreatePen(PS_SOLID, pen_width, kBlack));
    SelectObject(recorder, pen.get());
    SelectObject(recorder, GetStockObject(BLACK_BRUSH));
    for (int i = 0; i < count; ++i) Ellipse(recorder, 10, 10, size, size);
    return UniqueMetafile(CloseMetaFile(recorder));
  };
  const IntRect whole{0, 0, 100, 100};
  const IntRect tiny{0, 0, 1, 1};
  {
    const ScopedWorkAllowance allowance(std::chrono::seconds{1}, whole);
    EXPECT_TRUE(device.PlayMetafile(picture(1, 20'000, 1).get(), whole, &tiny));
    EXPECT_TRUE(device.PlayMetafile(picture(20'000, 90, 1).get(), whole, &tiny));
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    EXPECT_EQ(canvas.At(99, 99), kBlack);
    canvas.Clear();
    EXPECT_TRUE(device.PlayMetafile(picture(5, 90, 1).get(), whole, &whole));
    EXPECT_EQ(canvas.At(50, 12), kBlack);
  }
  const ScopedWorkAllowance allowance(std::chrono::seconds{1}, whole);
  EXPECT_FALSE(device.PlayMetafile(picture(30'000, 90, 10).get(), whole, &whole));
}

// GDI puts each edge that begins on a row among those that cross it: a polygon of many short slanted edges in few
// rows takes it seconds. It is weighed before GDI fills it; a dense outline of a common size is not refused.
TEST_F(GdiDevice, APolygonWhoseEdgesCrowdIntoFewRowsIsWeighedFirst) {
  const IntRect whole{0, 0, 100, 100};
  const auto polygon = [](int points, auto place) {
    PointBuffer corners;
    for (int i = 0; i < points; ++i) corners.push_back(place(i));
    return corners;
  };
  const PointBuffer crowded = polygon(100'000, [](int i) { return IntPoint{i % 90, i / 1000 % 90 + i % 2}; });
  const PointBuffer circle = polygon(5'000, [](int i) {
    const double angle = i * 2 * std::numbers::pi / 5'000;
    return IntPoint{50 + static_cast<int32_t>(40 * std::cos(angle)), 50 + static_cast<int32_t>(40 * std::sin(angle))};
  });
  {
    const ScopedWorkAllowance allowance(std::chrono::seconds{1}, whole);
    device.DrawPolygon(circle, true);
    EXPECT_FALSE(allowance.spent());
    EXPECT_EQ(canvas.At(50, 50), kBlack);
  }
  canvas.Clear();
  const ScopedWorkAllowance allowance(std::chrono::seconds{1}, whole);
  device.DrawPolygon(crowded, true);
  EXPECT_TRUE(allowance.spent());
  EXPECT_EQ(canvas.Count(kBlack), 0);
}

TEST_F(GdiDevice, PrintingWhereThereIsNoPrinterFails) {
  CGdiDevice unbound(nullptr);
  EXPECT_FALSE(unbound.IsValid());
  EXPECT_FALSE(unbound.StartDocument("Nothing", nullptr));
  EXPECT_FALSE(unbound.EndPage());
  EXPECT_FALSE(unbound.EndDocument());
}

TEST_F(GdiDevice, WritesTextOnlyWithAFillAndBacksItOnlyWithASolidOne) {
  const FontRecord font = InitFontRecord({0, 40}, FW_BOLD, 0, {}, "Liberation Sans", ANSI_CHARSET, FontGroup::TrueType);
  const CSolidFill red(ColourFromCOLORREF(kRed));
  const HatchFill hatch(HS_CROSS, true);
  device.drawing.font = &font;
  const IntSize cell = device.MeasureText("HI");
  ASSERT_TRUE(cell.width > 10 && cell.width < 90 && cell.height >= 40 && cell.height < 90);

  const struct {
    const CFill* fill;
    const CFill* background;
    bool inked, backed;
  } cases[] = {
      {&StockNullFill(), &StockBlackFill(), false, false},
      {&red, nullptr, true, false},
      {&red, &hatch, true, false},
      {&red, &StockBlackFill(), true, true},
  };
  for (const auto& c : cases) {
    canvas.Clear();
    device.drawing.fill = c.fill;
    EXPECT_TRUE(device.DrawTextRun({5, 5}, "HI", {}, c.background, std::nullopt));
    const int inked = 100 * 100 - canvas.Count(kWhite);
    EXPECT_EQ(canvas.Count(kRed) > 50, c.inked) << &c - cases;
    EXPECT_EQ(inked == cell.width * cell.height, c.backed) << &c - cases;
    EXPECT_LE(inked, cell.width * cell.height);
  }
}

// Text of which only a rectangle behind it, a part within a rectangle, or nothing shows in the middle of its window of
// 1000 x 1000.
ByteVector HiddenTextMetafile() {
  return RecordText({1000, 1000}, 300, "Arial", [](HDC dc) {
    SetBkColor(dc, kRed);
    const RECT above{420, 380, 580, 470}, corner{0, 0, 50, 50}, below{440, 480, 560, 530}, left{300, 560, 460, 700};
    ExtTextOutA(dc, -3000, 400, ETO_OPAQUE, &above, "Wide", 4, nullptr);
    ExtTextOutA(dc, 400, 400, ETO_CLIPPED, &corner, "Mw", 2, nullptr);
    ExtTextOutA(dc, 300, 540, ETO_CLIPPED, &left, "Mw", 2, nullptr);
    SetBkColor(dc, kBlue);
    ExtTextOutA(dc, 400, 430, ETO_CLIPPED | ETO_OPAQUE, &below, "Mw", 2, nullptr);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 480, 560, "k", 1);
  });
}

// The picture in `destination`, played by the device into `played` and by GDI into `expected`. Answers what the device
// did with its text.
PlayedText PlayAsDeviceAndAsGdi(HMETAFILE picture, const IntRect& destination, Canvas& played, Canvas& expected) {
  played.Clear();
  expected.Clear();
  PlayedText done;
  {
    CGdiDevice device(played.dc());
    const ScopedWorkAllowance allowance(std::chrono::seconds{1}, {0, 0, played.width() - 1, played.height() - 1});
    EXPECT_TRUE(device.PlayMetafile(picture, destination, nullptr));
    done = device.played_text();
  }
  const ScopedSavedDC saved(expected.dc());
  SetMapMode(expected.dc(), MM_ANISOTROPIC);
  SetViewportOrgEx(expected.dc(), destination.left, destination.top, nullptr);
  SetViewportExtEx(expected.dc(), destination.Width(), destination.Height(), nullptr);
  PlayMetaFile(expected.dc(), picture);
  return done;
}

// A glyph of tens of thousands of pixels whose background follows its advances down cannot be filled from its
// outline: GDI would render it whole, in hundreds of megabytes. It is left out, and the play fails, as it could be
// seen.
TEST(MetafileText, AGlyphTooLargeForGdiToRenderIsNeverHandedToIt) {
  const auto picture = [](uint16_t options) {
    const Bytes records =
        Meta(META_SETWINDOWEXT, Bytes().I16(150, 150))
            .Append(Meta(META_CREATEFONTINDIRECT, LogFont16(-21780, "Courier New")))
            .Append(Meta(META_SELECTOBJECT, Bytes().U16(0)))
            .Append(Meta(META_EXTTEXTOUT, Bytes().I16(650, 1960, 1, options).U8(0x9D).Fill(1).I16(200)));
    const ByteVector bits = MetafileOf(records).data();
    return UniqueMetafile(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
  };
  Canvas canvas(256, 256);
  for (const uint16_t options : {uint16_t{ETO_PDY}, uint16_t{0}}) {
    SCOPED_TRACE(options);
    CGdiDevice device(canvas.dc());
    const ScopedWorkAllowance allowance(std::chrono::seconds{1}, {0, 0, 255, 255});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(device.PlayMetafile(picture(options).get(), {0, 0, 227, 227}, nullptr), options == 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{1});
    EXPECT_EQ(device.played_text().lost, options == 0 ? 0u : 1u);
    EXPECT_EQ(device.played_text().outlined, options == 0 ? 1u : 0u);
  }
}

// GDI renders each glyph of a text record whole, however little of it can be seen. The device leaves out a record of
// which nothing can be seen, and moves the current position for it as GDI would: the picture stays GDI's own, whole
// and zoomed in, with runs placed by the current position, with a rectangle filled behind glyphs that cannot be seen,
// and with glyphs clipped to a rectangle. Whole, every record is played; zoomed in, some are left out.
TEST(MetafileText, IsLeftOutOnlyWhereNothingOfItCanBeSeen) {
  Canvas played(1024, 768), expected(1024, 768);
  const std::pair<const char*, ByteVector> pictures[] = {
      {"placed", FormulaMetafile(false)}, {"following", FormulaMetafile(true)}, {"hidden", HiddenTextMetafile()}};
  for (const auto& [what, bits] : pictures) {
    const UniqueMetafile picture(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
    for (const int zoom : {1, 8}) {
      SCOPED_TRACE(std::string(what) + " at " + std::to_string(zoom));
      const IntSize size{600 * zoom, 180 * zoom};
      const IntRect destination{512 - size.width / 2, 384 - size.height / 2, 512 + size.width / 2,
                                384 + size.height / 2};
      const PlayedText done = PlayAsDeviceAndAsGdi(picture.get(), destination, played, expected);
      EXPECT_GT(expected.width() * expected.height() - expected.Count(kWhite), 500);
      EXPECT_EQ(CountDifferences(played, expected), 0);
      EXPECT_EQ(done.left_out > 0, zoom > 1);
      EXPECT_EQ(done.outlined, 0u);
    }
  }
}

// An opaque background fills the whole cell of a glyph, beyond its outline: where only that can be seen, the record is
// still played.
TEST(MetafileText, ShowsTheOpaqueBackgroundOfGlyphsOutOfView) {
  const ByteVector bits = RecordText({1000, 1000}, 300, "Arial", [](HDC dc) {
    SetBkColor(dc, kRed);
    TextOutA(dc, 400, 400, "a", 1);
  });
  const UniqueMetafile picture(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
  Canvas played(1024, 768), expected(1024, 768);
  // 9.6 pixels a unit, with the window's (380, 420) in the corner: the glyph's top lies below the canvas, the top of
  // its cell above it.
  const IntRect destination{-3648, -4032, -3648 + 9600, -4032 + 9600};
  PlayAsDeviceAndAsGdi(picture.get(), destination, played, expected);
  EXPECT_GT(expected.Count(kRed), 10000);
  EXPECT_EQ(CountDifferences(played, expected), 0);
}

// A clip in the recording device's pixels would cut the picture wherever it is played.
TEST(MetafileDevice, RecordsNoClip) {
  const HDC recorder = CreateMetaFileA(nullptr);
  {
    CGdiDevice device(recorder);
    device.drawing.fill = &StockBlackFill();
    device.SetGdiClipRegion(UniqueRegion(CreateRectRgn(0, 0, 5, 5)));
    device.FillRectangle({0, 0, 9, 9});
    device.SetGdiClipRegion(nullptr);
    device.FillRectangle({0, 0, 9, 9});
  }
  const auto calls = ReadRecords(UniqueMetafile(CloseMetaFile(recorder)).get());
  const auto count = [&](WORD function) { return std::ranges::count(calls, function, &MetafileRecord::function); };
  EXPECT_EQ(count(META_PATBLT), 2);
  // A selected clip is recorded as a region object.
  EXPECT_EQ(count(META_CREATEREGION) + count(META_SELECTCLIPREGION), 0);
}

// A rectangle recorded for so small a shape plays as no pixel or several, SetPixel as one pixel at any size; GDI fills
// the top left pixel of a shape a unit across. The record keeps 16 bits of each coordinate, and a pixel beyond them
// would land elsewhere.
TEST(MetafileDevice, RecordsAPlainFilledShapeAUnitAcrossAsItsPixel) {
  const CSolidFill red(ColourFromCOLORREF(kRed));
  const PointBuffer point(3, IntPoint{7, 8});
  const HDC recorder = CreateMetaFileA(nullptr);
  {
    CGdiDevice device(recorder);
    device.drawing = {.fill = &red, .pen = &StockNullPen()};
    device.DrawShape(ShapeList{Box({5, 6, 5, 6})});
    device.DrawShape(ShapeList{InitShape(ShapeKind::Polygon, point, true)});
    device.DrawShape(ShapeList{Box({40000, 6, 40000, 6})});
    device.DrawShape(ShapeList{Box({9, 6, 10, 7})});
    device.DrawShape(ShapeList{Box({5, 6, 7, 6})});
    device.DrawShape(ShapeList{Box({5, 6, 5, 8})});
    device.drawing.pen = &StockBlackPen();
    device.DrawShape(ShapeList{Box({5, 6, 5, 6})});
  }
  std::vector<std::vector<int16_t>> pixels;
  int rectangles = 0;
  for (const MetafileRecord& call : ReadRecords(UniqueMetafile(CloseMetaFile(recorder)).get())) {
    if (call.function == META_SETPIXEL) pixels.push_back(call.words);
    rectangles += call.function == META_RECTANGLE;
  }
  // The colour's two words, then y and x.
  EXPECT_EQ(pixels, (std::vector<std::vector<int16_t>>{{0xFF, 0, 6, 5}, {0xFF, 0, 8, 7}, {0xFF, 0, 6, 9}}));
  EXPECT_EQ(rectangles, 3);
}

// A metafile record counts its points in 16 bits: longer lines go in pieces, and a figure that cannot be thinned to
// fit is left out.
TEST(MetafileDevice, KeepsEachRecordWithinItsPointCount) {
  constexpr size_t kMost = INT16_MAX;
  const auto zigzag = [](size_t count) {
    PointBuffer points;
    for (size_t i = 0; i < count; ++i)
      points.push_back({static_cast<int32_t>(i % 10000), static_cast<int32_t>(i % 2 * 100 + i / 10000)});
    return points;
  };
  PointBuffer square;  // many points, four corners
  for (int32_t i = 0; i < 10000; ++i) square.push_back({i, 0});
  for (int32_t i = 0; i < 10000; ++i) square.push_back({10000, i});
  for (int32_t i = 0; i < 10000; ++i) square.push_back({10000 - i, 10000});
  for (int32_t i = 0; i < 10000; ++i) square.push_back({0, 10000 - i});
  const auto box_list = [](int count) {
    ShapeList boxes;
    for (int i = 0; i < count; ++i) boxes.push_back(Box({i, i, i + 50, i + 50}));
    return boxes;
  };

  const HDC recorder = CreateMetaFileA(nullptr);
  const PointBuffer line = zigzag(70001);
  {
    CGdiDevice device(recorder);
    device.drawing.fill = &StockBlackFill();
    EXPECT_TRUE(device.DrawPolygon(line, /*closed=*/false));
    EXPECT_FALSE(device.DrawPolygon(zigzag(40000), /*closed=*/true));
    EXPECT_TRUE(device.DrawPolygon(square, /*closed=*/true));
    EXPECT_FALSE(device.DrawShape(box_list(7000)));
    EXPECT_TRUE(device.DrawShape(box_list(6000)));
  }
  const auto calls = ReadRecords(UniqueMetafile(CloseMetaFile(recorder)).get());
  PointBuffer joined;
  std::vector<size_t> polygons;
  std::vector<size_t> figures;
  for (const MetafileRecord& call : calls) {
    if (call.words.empty()) continue;
    const auto count = static_cast<uint16_t>(call.words[0]);
    if (call.function == META_POLYLINE) {
      ASSERT_LE(count, kMost);
      ASSERT_EQ(call.words.size(), 1 + 2 * size_t{count});
      if (!joined.empty()) {
        EXPECT_EQ(joined.back(), (IntPoint{call.words[1], call.words[2]}));
      }
      for (size_t i = joined.empty() ? 0 : 1; i < count; ++i)
        joined.push_back({call.words[1 + 2 * i], call.words[2 + 2 * i]});
    }
    if (call.function == META_POLYGON) polygons.push_back(count);
    if (call.function == META_POLYPOLYGON) figures.push_back(count);
  }
  ASSERT_EQ(joined.size(), line.size());
  for (size_t i = 0; i < line.size(); ++i) ASSERT_EQ(joined[i], line[i]) << i;
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_LE(polygons[0], 5u);
  EXPECT_EQ(figures, std::vector<size_t>{6000});
}

// A picture's own record may claim up to 65,535 points, which GDI cannot record again: it is left out, and as the
// recording may be played anywhere, the play fails.
TEST(MetafileDevice, PlaysOnlyTheRecordsThatItCanRecordAgain) {
  Bytes many = Bytes().U16(40000);
  for (int i = 0; i < 40000; ++i) many.I16(i % 1000, i % 2 * 100);
  const Bytes few = Bytes().U16(3).I16(0, 0, 10, 0, 0, 10);
  const Bytes bits = MetafileOf(Meta(META_POLYGON, many).Append(Meta(META_POLYGON, few)));
  const UniqueMetafile picture(SetMetaFileBitsEx(bits.size(), bits.data().data()));

  const HDC recorder = CreateMetaFileA(nullptr);
  {
    CGdiDevice device(recorder);
    EXPECT_FALSE(device.PlayMetafile(picture.get(), {0, 0, 99, 99}, nullptr));
  }
  std::vector<size_t> polygons;
  for (const MetafileRecord& call : ReadRecords(UniqueMetafile(CloseMetaFile(recorder)).get())) {
    if (call.function == META_POLYGON) polygons.push_back(static_cast<uint16_t>(call.words[0]));
  }
  EXPECT_EQ(polygons, std::vector<size_t>{3});
}

TEST(GdiShapeOutput, LastPieceBecomesACubic) {
  PointBuffer line{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {9, 9}};
  CompleteLastCubic(line);
  EXPECT_EQ(line, (PointBuffer{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 3}, {9, 9}, {9, 9}}));
  PointBuffer quadratic{{0, 0}, {30, 30}, {60, 0}};
  CompleteLastCubic(quadratic);
  EXPECT_EQ(quadratic, (PointBuffer{{0, 0}, {20, 20}, {40, 20}, {60, 0}}));
}

TEST_F(GdiDevice, OpenBezierLooksTheSameWhenGdiDrawsIt) {
  const ShapeList curve(InitShape(ShapeKind::Bezier, PointBuffer{{5, 90}, {20, -40}, {80, 150}, {95, 10}}, false));
  device.DrawShape(curve);
  const ScopedValue native(Settings().enable_poly_bezier, true);
  const Canvas other(100, 100);
  CGdiDevice other_device(other.dc());
  other_device.drawing = device.drawing;
  other_device.DrawShape(curve);
  EXPECT_GT(other.Count(kBlack), 100);
  EXPECT_EQ(CountDifferences(canvas, other, 2), 0);
}

// What a printer driver with these capabilities would be sent; a metafile DC takes the driver's place.
std::vector<MetafileRecord> DriverCalls(Flags<DeviceCaps> caps, const std::function<void(CDevice&)>& draw) {
  const HDC recorder = CreateMetaFileA(nullptr);
  {
    CGdiDevice device(recorder);
    device.set_record({.device_class = DeviceClass::Printer, .caps = caps});
    device.drawing = {.fill = &StockGreyFill(), .fill_rule = FillRule::Winding};
    draw(device);
  }
  std::vector<MetafileRecord> calls = ReadRecords(UniqueMetafile(CloseMetaFile(recorder)).get());
  std::erase_if(calls, [](const MetafileRecord& call) {
    return !std::ranges::count(std::array{META_ESCAPE, META_POLYGON, META_RECTANGLE, META_PIE}, call.function);
  });
  return calls;
}

// The function of each call, or for an escape its number.
std::vector<int> NamesOf(const std::vector<MetafileRecord>& calls) {
  std::vector<int> names;
  for (const MetafileRecord& call : calls)
    names.push_back(call.function == META_ESCAPE ? call.words[0] : call.function);
  return names;
}

using Words = std::vector<int16_t>;

TEST(PrinterEscapes, ClipIsSavedBuiltFromPathsAndRestored) {
  const auto calls = DriverCalls(DeviceCaps::Paths | DeviceCaps::ClipToPath, [](CDevice& device) {
    EXPECT_TRUE(device.SetClipRegion(RegionOf({Box({0, 0, 5, 5}), Box({10, 10, 50, 50})})));
    device.ResetClipRegion();
  });
  ASSERT_EQ(NamesOf(calls),
            (std::vector<int>{CLIP_TO_PATH, BEGIN_PATH, BEGIN_PATH, META_RECTANGLE, END_PATH, BEGIN_PATH,
                              META_RECTANGLE, END_PATH, END_PATH, CLIP_TO_PATH, CLIP_TO_PATH}));
  EXPECT_EQ(calls[0].words, (Words{CLIP_TO_PATH, 4, 0, 0}));
  EXPECT_EQ(calls[9].words, (Words{CLIP_TO_PATH, 4, 2, WINDING}));
  EXPECT_EQ(calls[10].words, (Words{CLIP_TO_PATH, 4, 1, 0}));
}

TEST(PrinterEscapes, FilledPathDescribesItsOwnPenAndBrush) {
  const auto calls = DriverCalls(DeviceCaps::Paths, [](CDevice& device) {
    EXPECT_TRUE(device.FillRegion(RegionOf({Box({10, 10, 50, 50})})));
  });
  const auto grey = static_cast<int16_t>(0x8080);
  EXPECT_EQ(calls.back().words, (Words{END_PATH,
                                       40,
                                       /*closed*/ 2,
                                       0,
                                       MAKEWORD(WINDING, OPAQUE),
                                       0,  //
                                       PS_NULL,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,  //
                                       BS_SOLID,
                                       0,
                                       grey,
                                       0x80,
                                       0,
                                       0,
                                       /*white*/ -1,
                                       0xFF}));
}

TEST(PrinterEscapes, CurvesGoToADriverThatHasThem) {
  const auto calls = DriverCalls(DeviceCaps::BezierPolygons, [](CDevice& device) {
    device.DrawShape(ShapeList(InitShape(ShapeKind::Bezier, PointBuffer{{5, 90}, {20, 0}, {80, 0}, {95, 90}}, true)));
    device.DrawShape(ShapeList(InitArcShapeRecord({0, 0, 50, 50}, {50, 25}, {25, 0}, true, true, true)));
  });
  ASSERT_EQ(NamesOf(calls), (std::vector<int>{SET_POLY_MODE, META_POLYGON, SET_POLY_MODE, META_PIE}));
  EXPECT_EQ(calls[1].words, (Words{4, 5, 90, 20, 0, 80, 0, 95, 90}));
  EXPECT_EQ(calls[3].words, (Words{25, 50, 0, 25, 51, 51, 0, 0}));  // A record lists the arguments last first.
}

}  // namespace
}  // namespace vrt::test
