#include "import/metafile_converter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "import/legacy_fonts.h"
#include "import/legacy_importer.h"
#include "import/metafile_objects.h"
#include "render/gdi/drawing_context.h"
#include "support/byte_builder.h"
#include "support/canvas.h"
#include "support/gdi_objects.h"
#include "support/geometry_printers.h"
#include "support/metafile_writer.h"
#include "support/temp_file.h"
#include "symbols/embedded/metafile_records.h"

namespace vrt::test {
namespace {

constexpr int kSide = 240;
constexpr int kExtent = kSide * 2540 / 96;

// For records that GDI no longer writes. The first word of each is its function.
ByteVector Assemble(const std::vector<std::vector<int>>& records) {
  Bytes bits;
  for (const std::vector<int>& record : records) {
    Bytes parameters;
    for (size_t i = 1; i < record.size(); ++i) parameters.U16(record[i]);
    bits.Append(Meta(record[0], parameters));
  }
  return MetafileOf(bits).data();
}

ElementList ElementsOf(const ByteVector& bits, CLegacyImporter& importer) {
  return ImportMetafileElements(KeepSoundRecords(bits), Canvas().dc(), 2540, importer).value();
}

ElementList ElementsOf(const ByteVector& bits) {
  CLegacyImporter importer;
  return ElementsOf(bits, importer);
}

// What GDI realises for the font, selected into a DC of its own.
struct GdiChoice {
  std::string face;
  TEXTMETRICA metrics{};
};

GdiChoice ChoiceOf(const LOGFONTA& font) {
  const Canvas canvas;
  const UniqueFont handle(CreateFontIndirectA(&font));
  const ScopedSelection selected(canvas.dc(), handle.get());
  GdiChoice choice;
  char face[LF_FACESIZE]{};
  GetTextFaceA(canvas.dc(), LF_FACESIZE, face);
  choice.face = face;
  GetTextMetricsA(canvas.dc(), &choice.metrics);
  return choice;
}

void DrawConverted(const ByteVector& bits, const Canvas& canvas) {
  const RefPtr<CSymbol> symbols = ConvertMetafileToSymbols(KeepSoundRecords(bits), {0, 0, kExtent * 10, kExtent * 10});
  CDrawingContext context(canvas.dc());
  context.state().SetRenderUnits(25400);
  if (symbols) symbols->Draw(context.state(), {});
}

void Play(const ByteVector& bits, const Canvas& canvas) {
  const ScopedSavedDC saved(canvas.dc());
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(canvas.dc(), kSide, kSide, nullptr);
  PlayMetaFile(canvas.dc(), UniqueMetafile(SetMetaFileBitsEx(bits.size(), bits.data())).get());
}

void RecordScene(HDC dc) {
  SetWindowOrgEx(dc, -100, -50, nullptr);
  SetWindowExtEx(dc, 480, 480, nullptr);
  UniqueBrush red(CreateSolidBrush(kRed));
  const UniquePen wide(CreatePen(PS_SOLID, 12, kBlue));
  SelectObject(dc, red.get());
  Rectangle(dc, -80, -30, 0, 50);
  const UniqueBrush green(CreateSolidBrush(kGreen));
  SelectObject(dc, wide.get());
  SelectObject(dc, green.get());
  red.reset();
  Ellipse(dc, 20, -30, 140, 50);
  RoundRect(dc, 170, -30, 340, 50, 16, 16);

  SaveDC(dc);
  const UniqueBrush yellow(CreateSolidBrush(RGB(255, 255, 0)));  // takes the slot of the red one
  SelectObject(dc, yellow.get());
  OffsetWindowOrgEx(dc, 0, -100, nullptr);
  Pie(dc, -80, -20, 20, 80, 20, 30, -30, 80);
  Chord(dc, 40, -20, 140, 80, 90, -20, 140, 30);
  Arc(dc, 160, -20, 260, 80, 260, 30, 160, 30);
  RestoreDC(dc, -1);

  const POINT star[] = {{-30, 200}, {0, 290}, {-80, 235}, {20, 235}, {-60, 290}};
  const POINT ring[] = {{50, 200}, {150, 200}, {150, 300}, {50, 300}, {75, 225}, {125, 225}, {100, 275}};
  const POINT open[] = {{180, 200}, {230, 290}, {280, 200}};
  const int counts[] = {4, 3};
  ::Polyline(dc, open, 3);
  MoveToEx(dc, 300, 100, nullptr);
  LineTo(dc, 350, 200);
  LineTo(dc, 300, 300);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  PolyPolygon(dc, ring, counts, 2);
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  PatBlt(dc, -80, 330, 100, 60, PATCOPY);

  const BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 16, 0, 0, 0, 0}, {}};
  const uint8_t pixels[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0};
  StretchDIBits(dc, 60, 320, 160, 80, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

TEST(MetafileConverter, SymbolsDrawAsTheMetafilePlays) {
  const ByteVector bits = RecordMetafile(RecordScene);
  const Canvas played(kSide, kSide), converted(kSide, kSide);
  Play(bits, played);
  DrawConverted(bits, converted);
  EXPECT_GT(played.Count(kRed), 2000);
  EXPECT_EQ(CountDifferences(played, converted, 2), 0);
}

TEST(MetafileConverter, TextLandsWhereItIsPlayed) {
  for (const UINT align : {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM}) {
    const ByteVector bits = RecordMetafile([&](HDC dc) {
      SetWindowExtEx(dc, kSide, kSide, nullptr);
      const UniqueFont font(CreateFontA(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
      SelectObject(dc, font.get());
      SetTextAlign(dc, align);
      SetTextColor(dc, kRed);
      TextOutA(dc, 120, 120, "Hog", 3);
    });
    const Canvas played(kSide, kSide), converted(kSide, kSide);
    Play(bits, played);
    DrawConverted(bits, converted);
    const RECT expected = played.InkBox().value(), found = converted.InkBox().value();
    EXPECT_GT(converted.Count(kRed), 300);
    for (const auto side : {&RECT::left, &RECT::top, &RECT::right, &RECT::bottom}) {
      // A text symbol puts its baseline by rules of its own, a tenth of the height from where GDI does.
      EXPECT_NEAR(found.*side, expected.*side, 5) << align;
    }
  }
}

// Each character stands where the spacing array puts it, and text placed at the current position moves it on by the
// advances of the array, as GDI does.
TEST(MetafileConverter, TextFollowsItsSpacingArray) {
  const ElementList elements = ElementsOf(RecordMetafile([](HDC dc) {
    SetBkMode(dc, TRANSPARENT);  // the cells of an opaque background would be elements too
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 10, 40, nullptr);
    const INT spacing[] = {16, 16, 16};
    ExtTextOutA(dc, 0, 0, 0, nullptr, "Elk", 3, spacing);
    TextOutA(dc, 0, 0, "Wig", 3);
  }));
  std::vector<std::pair<std::string, int32_t>> pieces;
  for (const PictureElement& element : elements)
    pieces.emplace_back(*element.As<SimpleTextData>()->text, element.position.x);
  EXPECT_EQ(pieces, (std::vector<std::pair<std::string, int32_t>>{{"E", 10}, {"l", 26}, {"k", 42}, {"Wig", 58}}));
  for (const PictureElement& element : elements) EXPECT_EQ(element.position.y, elements[0].position.y);
}

struct PlacedText {
  std::string text;
  IntPoint position;
  int16_t rotation = 0;
  bool operator==(const PlacedText&) const = default;
};

void PrintTo(const PlacedText& placed, std::ostream* out) {
  *out << placed.text << " at " << placed.position.x << "," << placed.position.y << " turned " << placed.rotation;
}

std::vector<PlacedText> Placed(const ElementList& elements) {
  std::vector<PlacedText> placed;
  for (const PictureElement& element : elements)
    placed.push_back({*element.As<SimpleTextData>()->text, element.position, element.rotation});
  return placed;
}

// The text that a picture's own mapping places, on a reference DC of one unit a pixel whose viewport is 3 x 100 pixels
// from (500, 500).
std::vector<PlacedText> PlacedOnThinViewport(const ByteVector& bits) {
  const Canvas canvas;
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportOrgEx(canvas.dc(), 500, 500, nullptr);
  SetViewportExtEx(canvas.dc(), 3, 100, nullptr);
  CLegacyImporter importer;
  return Placed(ImportMetafileElements(bits, canvas.dc(), 96, importer).value());
}

// Text of a window ten thousand times as wide as the viewport lands where GDI plays it, with or without its spacing
// array, as it does under a mapping of one unit a pixel.
TEST(MetafileConverter, TextUnderAThinAxisLandsWhereItIsPlayed) {
  const auto placed = [](int window_width, int x, const INT* spacing) {
    return PlacedOnThinViewport(RecordMetafile([&](HDC dc) {
      SetBkMode(dc, TRANSPARENT);  // the cells of an opaque background would be elements too
      SetWindowExtEx(dc, window_width, 100, nullptr);
      const UniqueFont font(CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
      SelectObject(dc, font.get());
      ExtTextOutA(dc, x, 50, 0, nullptr, "abc", 3, spacing);
      SelectObject(dc, GetStockObject(SYSTEM_FONT));
    }));
  };
  // A hundred units of the thin window are a hundredth of a pixel.
  const INT none[] = {0, 0, 0}, hundredths[] = {100, 100, 100};
  const std::vector<PlacedText> plain = placed(3, 1, nullptr);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_NEAR(plain[0].position.x, 501, 1);
  EXPECT_NEAR(plain[0].position.y, 550, 20);
  EXPECT_EQ(placed(30000, 10000, nullptr), plain);
  EXPECT_EQ(placed(30000, 10000, hundredths), placed(3, 1, none));
}

// Under a mirrored axis the escapement turns the other way; an element turns by as much as its characters are placed,
// whatever number of whole circles the record adds.
TEST(MetafileConverter, TurnedTextTurnsAsItIsPlaced) {
  const auto placed = [](int escapement) {
    return PlacedOnThinViewport(RecordMetafile([&](HDC dc) {
      SetBkMode(dc, TRANSPARENT);  // the cells of an opaque background would be elements too
      SetWindowExtEx(dc, 3, -100, nullptr);
      const UniqueFont font(CreateFontA(-20, 0, escapement, escapement, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
      SelectObject(dc, font.get());
      const INT spacing[] = {30, 30, 30, 30};
      ExtTextOutA(dc, 1, -50, 0, nullptr, "Tilt", 4, spacing);
      SelectObject(dc, GetStockObject(SYSTEM_FONT));
    }));
  };
  const std::vector<PlacedText> turned = placed(-368);
  ASSERT_EQ(turned.size(), 4u);
  EXPECT_EQ(turned[0].rotation, 368);
  EXPECT_EQ(placed(-32768), turned);
}

// The face, character set, weight and italic that GDI picks, and the width of the font as the picture maps it.
TEST(MetafileConverter, TextTakesTheFontThatGdiChooses) {
  LOGFONTA requested{.lfHeight = -30, .lfWidth = 8, .lfWeight = 600, .lfItalic = true, .lfCharSet = SYMBOL_CHARSET};
  requested.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  std::strcpy(requested.lfFaceName, "No Such Face");
  const ByteVector bits = RecordMetafile([&](HDC dc) {
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetBkMode(dc, TRANSPARENT);
    const UniqueFont font(CreateFontIndirectA(&requested));
    SelectObject(dc, font.get());
    TextOutA(dc, 10, 10, "ab", 2);
  });
  CLegacyImporter importer;
  // Fonts take whole pixels of the screen, which the reference DC counts in, whatever window the picture sets.
  const Canvas reference;
  const ElementList elements =
      ImportMetafileElements(bits, reference.dc(), GetDeviceCaps(reference.dc(), LOGPIXELSY), importer).value();
  ASSERT_EQ(elements.size(), 1u);
  const SimpleTextData& text = *elements[0].As<SimpleTextData>();
  EXPECT_EQ(text.font_height, 30);
  EXPECT_EQ(text.font_width, 8);

  const GdiChoice choice = ChoiceOf(requested);
  const MappedFont font =
      MapImportFont(importer, {.number = text.font_number, .height = 1000, .width = 300, .style = elements[0].flags});
  EXPECT_EQ(font.record.Face(), choice.face);
  EXPECT_EQ(font.record.charset, choice.metrics.tmCharSet);
  EXPECT_EQ(font.record.weight, choice.metrics.tmWeight);
  EXPECT_EQ(font.record.style.Has(FontStyle::Italic), choice.metrics.tmItalic != 0);
  EXPECT_EQ(font.record.width, 300);
}

TEST(MetafileConverter, ElementsOfSmallRecords) {
  const ElementList elements = ElementsOf(Assemble({
      {META_SETBKMODE, TRANSPARENT},
      {META_POLYLINE, 1, 5, 5},
      {META_POLYLINE, 2, 5, 6, 15, 26},
      {META_RECTANGLE, 20, 20, 10, 10},
      {META_SETPIXEL, 255, 0, 4, 3},
      {META_TEXTOUT, 2, 0x4100, 0, 0},
      {META_SETTEXTALIGN, TA_UPDATECP},
      {META_MOVETO, 8, 7},
      {META_EXTTEXTOUT, 0, 0, 4, ETO_CLIPPED, 0, 0, 9, 9, 0x6948, 0x2100},
      {META_DIBBITBLT, 0x21, 0xF0, 0, 0, 0, 9, 9, 0, 0},
      {META_SETWINDOWORG, 100, 100},
      {META_ROUNDRECT, 13, -13, 50, 50, 0, 0},
  }));
  ASSERT_EQ(elements.size(), 5u);
  EXPECT_EQ(elements[0].As<LineData>()->first, (IntPoint{10, 20}));
  // The frame as stored: GDI leaves out its right and bottom edges where it plays the converted rectangle too.
  EXPECT_EQ(elements[1].As<BoxData>()->rect.Translated(elements[1].position), (IntRect{10, 10, 20, 20}));
  // A pixel: a solid rectangle of its point alone, in its colour, without an outline.
  ASSERT_EQ(elements[2].type, ElementType::Rectangle);
  EXPECT_EQ(elements[2].As<BoxData>()->rect.Translated(elements[2].position), (IntRect{3, 4, 3, 4}));
  EXPECT_EQ(elements[2].fill.kind(), LegacyFillKind::SolidOrGradient);
  EXPECT_EQ(elements[2].line_style(), kNoLineStyle);
  EXPECT_EQ(elements[2].pen_width, 0);
  EXPECT_EQ(elements[2].fill.colour, kRed);
  EXPECT_EQ(elements[3].As<SimpleTextData>()->text, "Hi");
  EXPECT_EQ(elements[3].position.x, 7);
  EXPECT_EQ(elements[4].As<BoxData>()->corner_radius, 13);
}

// A pattern whose colours are indexes into a palette fills as the last other brush, in black.
TEST(MetafileConverter, RegionsAndPatternBrushesTakeSlots) {
  const ElementList elements = ElementsOf(Assemble({
      {META_CREATEREGION, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {META_CREATEBRUSHINDIRECT, BS_HATCHED, 255, 0, HS_CROSS},
      {META_DIBCREATEPATTERNBRUSH, BS_DIBPATTERN, DIB_PAL_COLORS, 12, 0, 1, 1, 1, 24, 0, 0},
      {META_DELETEOBJECT, 0},
      {META_SELECTOBJECT, 1},
      {META_SELECTOBJECT, 0},
      {META_SELECTOBJECT, 999},
      {META_ELLIPSE, 9, 9, 0, 0},
      {META_SELECTOBJECT, 2},
      {META_ELLIPSE, 9, 9, 0, 0},
  }));
  ASSERT_EQ(elements.size(), 2u);
  for (const PictureElement& element : elements) EXPECT_EQ(element.fill.byte, 0xC0 | HS_CROSS);
  EXPECT_EQ(elements[0].fill.colour, kRed);
  EXPECT_EQ(elements[1].fill.colour, kBlack);
}

TEST(MetafileConverter, OldVersionsCountSlotsButOverwriteNone) {
  for (const auto& [version, slot] : {std::pair{0x100, 1}, {0x300, 0}}) {
    MetafileObjectTable table(version, 3);
    for (int i = 0; i < 4; ++i) table.Create({});
    EXPECT_FALSE(table.Find(3));
    for (const int deleted : {0, 1, 1, 7}) table.Delete(deleted);
    table.Create(LOGPEN());
    table.Create(LOGBRUSH());
    EXPECT_TRUE(std::get_if<LOGPEN>(table.Find(slot)));
    EXPECT_TRUE(std::get_if<LOGBRUSH>(table.Find(1 - slot)));
    EXPECT_TRUE(std::get_if<std::monostate>(table.Find(2)));
  }
}

TEST(MetafileConverter, DeviceBitmapsKeepTheirPixels) {
  const int objects = CountGdiObjects(OBJ_BITMAP);
  const ElementList elements = ElementsOf(Assemble({
      // Red over blue, inverted and stretched to 6 x 8.
      {META_STRETCHBLT,
       LOWORD(NOTSRCCOPY),
       HIWORD(NOTSRCCOPY),
       2,
       1,
       0,
       0,
       8,
       6,
       20,
       10,
       0,
       1,
       2,
       4,
       0x1801,
       0,
       0xFF,
       0xFF,
       0},
      {META_CREATEPENINDIRECT, 0, 0, 0, 0, 255},  // blue, which a blit does not use
      {META_SELECTOBJECT, 0},
      {META_SETTEXTCOLOR, 255, 0},
      {META_SETBKCOLOR, 0xFF00, 0},
      {META_SETBKMODE, TRANSPARENT},
      {META_STRETCHBLT, LOWORD(SRCCOPY), HIWORD(SRCCOPY), 1, 2, 0, 0, 32767, 32767, 0, 0, 0, 2, 1, 2, 0x0101, 0x80},
  }));
  EXPECT_EQ(CountGdiObjects(OBJ_BITMAP), objects);
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].bounds, (IntRect{10, 20, 16, 28}));
  const auto pixel = [&](int i, IntPoint at) {
    return ColourToCOLORREF(elements[i].As<BitmapData>()->dib->GetPixel(at));
  };
  EXPECT_EQ(pixel(0, {0, 0}), RGB(0, 255, 255));
  EXPECT_EQ(pixel(0, {5, 7}), RGB(255, 255, 0));
  EXPECT_EQ(elements[1].As<BitmapData>()->size, (IntSize{2, 1}));
  // As GDI paints a monochrome bitmap: set bits in the background colour, clear ones in the text colour, both
  // whatever the background mode.
  EXPECT_EQ(pixel(1, {0, 0}), kGreen);
  EXPECT_EQ(pixel(1, {1, 0}), kRed);
  EXPECT_FALSE(elements[1].As<BitmapData>()->dib->transparent_flag());
}

// Each blit at its own place in a window of kSide x kSide, in a colour of its own; then text in the stock font, and in
// the second of the fonts that the file makes.
Bytes BlitsAndFaces() {
  const Bytes uniform_runs = [] {
    Bytes runs;
    for (int row = 0; row < 16; ++row) runs.U8(16, 1, 0, 0);
    return runs.U8(0, 1);
  }();
  const Bytes core_dib = Bytes().U32(12).U16(12, 12, 1, 4).Fill(6).U8(0, 255, 255).Fill(39).Fill(96, 0x22);
  const auto blit = [](uint16_t function, const Bytes& words, const Bytes& bitmap) {
    return Meta(function, Bytes(words).Append(bitmap));
  };
  return Meta(META_SETWINDOWEXT, Bytes().I16(kSide, kSide))
      .Append(Meta(META_SETBKMODE, Bytes().U16(TRANSPARENT)))
      .Append(Meta(META_CREATEPENINDIRECT, Bytes().U16(PS_SOLID, 0, 0).U32(kRed)))
      .Append(Meta(META_SELECTOBJECT, Bytes().U16(0)))
      .Append(blit(META_DIBBITBLT, Bytes().U32(SRCCOPY).I16(0, 0, 16, 16, 10, 10),
                   PackedDib(16, 16, 8, Bytes().U32(0, 0x00FF00), uniform_runs, BI_RLE8)))
      .Append(blit(META_DIBSTRETCHBLT, Bytes().U32(SRCCOPY).I16(2, 2, 0, 0, 30, 30, 10, 40),
                   PackedDib(2, 2, 1, Bytes().U32(0x0000FF, 0xFF0000), Bytes().U32(0, 0))))
      .Append(blit(META_SETDIBTODEV, Bytes().I16(DIB_RGB_COLORS, 12, 0, 0, 0, 12, 12, 10, 80), core_dib))
      .Append(blit(META_STRETCHDIB, Bytes().U32(SRCCOPY).I16(DIB_RGB_COLORS, 2, 2, 0, 0, 40, 40, 10, 110),
                   PackedDib(2, 2, 16, {}, Bytes().U16(0x03FF, 0x03FF, 0x03FF, 0x03FF))))
      .Append(Meta(META_SETTEXTCOLOR, Bytes().U32(kBlue)))
      .Append(blit(META_BITBLT, Bytes().U32(SRCCOPY).I16(0, 0, 16, 16, 60, 10),
                   DeviceBitmap(16, 16, 2, 1, Bytes().Fill(32))))
      .Append(Meta(META_SETTEXTCOLOR, Bytes().U32(kBlack)))
      .Append(blit(META_STRETCHBLT, Bytes().U32(SRCCOPY).I16(2, 2, 0, 0, 20, 20, 60, 40),
                   DeviceBitmap(2, 2, 6, 24, Bytes().U16(0xFF, 0xFFFF, 0xFF00, 0xFF, 0xFFFF, 0xFF00))))
      .Append(Meta(META_TEXTOUT, Bytes().I16(2).Raw("Hi").I16(120, 10)))
      .Append(Meta(META_CREATEFONTINDIRECT, LogFont16(-20, "Courier New")))
      .Append(Meta(META_CREATEFONTINDIRECT, LogFont16(-20, "Arial")))
      .Append(Meta(META_SELECTOBJECT, Bytes().U16(2)))
      .Append(Meta(META_TEXTOUT, Bytes().I16(2).Raw("Hi").I16(120, 60)));
}

TEST(MetafileConverter, BlitsOfEveryKindAndTheFacesOfItsFonts) {
  // Through a file, which also seeds the fuzzer's corpus.
  const ByteVector bits = ReadFileContents(TempFile(MetafileOf(BlitsAndFaces()).data(), ".wmf").path());
  CLegacyImporter importer;
  const ElementList elements = ElementsOf(bits, importer);
  ASSERT_EQ(elements.size(), 8u);
  // The DIB set to the device keeps its 12 pixels of the screen, which are 318 units of a device of 2540 an inch.
  const std::pair<IntRect, IntPoint> dibs[] = {{{10, 10, 26, 26}, {15, 15}},
                                               {{40, 10, 70, 40}, {1, 1}},
                                               {{80, 10, 398, 328}, {11, 11}},
                                               {{110, 10, 150, 50}, {1, 1}}};
  for (size_t i = 0; i < std::size(dibs); ++i) {
    EXPECT_EQ(elements[i].type, ElementType::PackedDib) << i;
    EXPECT_EQ(elements[i].bounds, dibs[i].first) << i;
    EXPECT_EQ(elements[i].As<PackedDibData>()->source, (IntRect{0, 0, dibs[i].second.x, dibs[i].second.y})) << i;
  }
  const auto pixel = [&](size_t i) { return ColourToCOLORREF(elements[i].As<BitmapData>()->dib->GetPixel({0, 0})); };
  EXPECT_EQ(elements[4].bounds, (IntRect{10, 60, 26, 76}));
  EXPECT_EQ(pixel(4), kBlue);  // the text colour stands for the bits that are clear, not the pen's
  EXPECT_EQ(elements[5].As<BitmapData>()->size, (IntSize{20, 20}));
  EXPECT_EQ(pixel(5), RGB(255, 0, 255));
  const auto face = [&](size_t i) { return importer.FontAt(elements[i].As<SimpleTextData>()->font_number)->face; };
  LOGFONTA system{};
  GetObjectA(GetStockObject(SYSTEM_FONT), sizeof system, &system);
  EXPECT_EQ(face(6), ChoiceOf(system).face);
  EXPECT_EQ(face(7), ChoiceOf(LOGFONTA{.lfHeight = -20, .lfFaceName = "Arial"}).face);

  const Canvas canvas(kSide, kSide);
  DrawConverted(bits, canvas);
  const std::pair<POINT, COLORREF> colours[] = {
      {{18, 18}, kGreen}, {{55, 25}, kBlue},           {{86, 16}, RGB(255, 255, 0)}, {{130, 30}, RGB(0, 255, 255)},
      {{18, 68}, kBlue},  {{50, 70}, RGB(255, 0, 255)}};
  for (const auto& [at, colour] : colours) EXPECT_EQ(canvas.At(at.x, at.y), colour) << at.x << ", " << at.y;
  EXPECT_GT(canvas.Count(kBlack), 20);  // the text
}

TEST(MetafileConverter, SurvivesDamage) {
  EXPECT_FALSE(ConvertMetafileToSymbols({}, {0, 0, 1000, 1000}));
  EXPECT_FALSE(ConvertMetafileToSymbols(Assemble({{META_SAVEDC}}), {0, 0, 1000, 1000}));
  const ByteVector sound = RecordMetafile(RecordScene);
  const Canvas canvas(64, 64);
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    ByteVector bits = sound;
    for (int i = 0; i < 6; ++i) bits[random() % bits.size()] = static_cast<uint8_t>(random());
    DrawConverted(bits, canvas);
  }
}

// A viewport too small to show a single pixel leaves a turned run no scale to read its spacing in.
TEST(MetafileConverter, TurnedTextOnAViewportOfNoPixels) {
  const ByteVector bits = RecordMetafile([](HDC dc) {
    SetWindowExtEx(dc, 10000, 10000, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    const UniqueFont font(CreateFontA(-400, 0, 900, 900, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    SelectObject(dc, font.get());
    TextOutA(dc, 100, 100, "Tilt", 4);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
  const ElementList elements = ElementsOf(bits);
  EXPECT_FALSE(elements.empty());
}

}  // namespace
}  // namespace vrt::test
