// Pattern brushes of DIBs and DIBs set straight to the device, in pictures that GDI writes itself, recorded by
// DrawPageAsMetafile and played again, against GDI's own playing of the same bits in the same box.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr std::array<COLORREF, 4> kColours = {kRed, kGreen, kBlue, kYellow};

// A packed DIB whose pixel (x, y), counted from the top row, has colour `index(x, y)` of kColours; through a colour
// table for 8 bits or fewer.
struct SampleDib {
  SampleDib(int width, int height, int bits, bool top_down, const std::function<int(int, int)>& index)
      : stride((width * bits + 31) / 32 * 4) {
    const int entries = bits <= 8 ? 1 << bits : 0;
    BITMAPINFOHEADER header{sizeof header,
                            width,
                            top_down ? -height : height,
                            1,
                            static_cast<WORD>(bits),
                            BI_RGB,
                            static_cast<DWORD>(stride * height),
                            0,
                            0,
                            0,
                            0};
    bytes.resize(sizeof header + 4 * entries + stride * height);
    std::memcpy(bytes.data(), &header, sizeof header);
    for (int i = 0; i < entries; ++i) {
      const COLORREF colour = kColours[i % kColours.size()];
      const RGBQUAD quad{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
      std::memcpy(&bytes[sizeof header + 4 * i], &quad, sizeof quad);
    }
    pixels = sizeof header + 4 * entries;
    for (int y = 0; y < height; ++y) {
      uint8_t* row = &bytes[pixels + stride * (top_down ? y : height - 1 - y)];
      for (int x = 0; x < width; ++x) {
        const int i = index(x, y);
        const COLORREF colour = kColours[i];
        switch (bits) {
          case 1: row[x / 8] |= i << (7 - x % 8); break;
          case 4: row[x / 2] |= i << (x % 2 ? 0 : 4); break;
          case 8: row[x] = static_cast<uint8_t>(i); break;
          default:
            row[x * bits / 8] = GetBValue(colour);
            row[x * bits / 8 + 1] = GetGValue(colour);
            row[x * bits / 8 + 2] = GetRValue(colour);
        }
      }
    }
  }

  // Row `scan` of the stored order, which is from the bottom unless the DIB is top-down.
  const uint8_t* Scan(int scan) const { return &bytes[pixels + stride * scan]; }

  int stride;
  size_t pixels = 0;
  std::vector<uint8_t> bytes;
};

using Drawing = std::function<void(HDC)>;

// The picture's window is `window` units square, shown in a box of `box` pixels at (kCorner, kCorner) of the page.
constexpr int kCorner = 76;

struct Frame {
  int window = 150;
  int box = 150;
  int canvas = 256;

  PictureFrame Picture() const { return {{kCorner, kCorner, kCorner + box, kCorner + box}, canvas, canvas}; }
};

ByteVector Record(const Drawing& draw, const Frame& frame) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, frame.window, frame.window, nullptr);
    draw(dc);
  });
}

// The page drawn by DrawPage, where GDI plays the picture, and recorded by DrawPageAsMetafile, both shown at
// `percent`, as a printer shows a page at 300 dpi.
struct Scaled {
  Canvas drawn, recorded;
};

Scaled DrawAndRecordAt(const ByteVector& bits, const PictureFrame& frame, int percent) {
  const int side = frame.canvas_width * percent / 100;
  Scaled seen{Canvas(side, side), Canvas(side, side)};
  const HostDrawing drawing(PageWith(Picture(bits, frame.page_box(), frame.extents())));
  EXPECT_TRUE(drawing.Draw(seen.drawn, percent));
  HGLOBAL block = DrawPageAsMetafile(drawing, nullptr);
  if (!block) return seen;
  const UniqueGlobal owner(block);
  METAFILEPICT picture;
  std::memcpy(&picture, ScopedGlobalLock(block).bytes().data(), sizeof picture);
  const UniqueMetafile metafile(picture.hMF);
  const auto pixels = [&](LONG extent) { return MulDiv(extent, 96 * percent, 2540 * 100); };
  PlayInto(seen.recorded, metafile.get(), {0, 0}, {pixels(picture.xExt), pixels(picture.yExt)});
  return seen;
}

// The share of inked pixels of either canvas with no like pixel within `reach`, in percent.
double PercentApart(const Canvas& expected, const Canvas& found, int reach) {
  return 100.0 * CountDifferences(expected, found, reach, 16) / std::max(CountInk(expected), 1);
}

// The share of pixels that both canvases ink, in unlike colours, in percent of the first's ink: how far a pattern
// inside shapes is from GDI's, whether or not their edges lie a pixel apart.
double PercentUnlikeInside(const Canvas& expected, const Canvas& found) {
  int unlike = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const COLORREF a = expected.At(x, y), b = found.At(x, y);
      unlike += a != kWhite && b != kWhite && ColourDistance(a, b) > 16;
    }
  }
  return 100.0 * unlike / std::max(CountInk(expected), 1);
}

void Report(const std::string& name, double apart) {
  if (std::getenv("VRT_SAVE_PICTURES")) std::printf("%s: %.1f %% apart\n", name.c_str(), apart);
}

// --- Pattern brushes ---

// One of each record that fills with the brush.
void Shapes(HDC dc) {
  Rectangle(dc, 10, 10, 60, 50);
  Ellipse(dc, 80, 10, 140, 60);
  Pie(dc, 10, 70, 70, 130, 70, 100, 40, 70);
  const POINT rings[] = {{80, 70}, {140, 70}, {140, 95}, {80, 95}, {90, 75}, {130, 75}, {110, 90}};
  const int counts[] = {4, 3};
  PolyPolygon(dc, rings, counts, 2);
  PatBlt(dc, 90, 105, 50, 30, PATCOPY);
}

// Steps of one pixel down and two across, in a tile of 6 x 3 that no box of the fixture is a multiple of, so that a
// tile anchored anywhere but at the device's origin, or of another size, shows.
int Stripes(int x, int y) { return (x / 2 + y) % 3; }
int Checks(int x, int y) { return (x + y) % 2; }

HBRUSH DibBrush(const SampleDib& dib) { return CreateDIBPatternBrushPt(dib.bytes.data(), DIB_RGB_COLORS); }

// Of a device bitmap of the DIB's pixels: one of the screen, or a monochrome one of a 1-bit DIB stored from the
// bottom, whose clear bits are black and whose set bits are white. Wine records either as a DIB.
HBRUSH DeviceBitmapBrush(const SampleDib& dib) {
  const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(dib.bytes.data());
  UniqueBitmap bitmap;
  if (header.biBitCount == 1) {
    std::vector<uint8_t> rows;
    const int row_bytes = (header.biWidth + 15) / 16 * 2;
    for (int y = header.biHeight - 1; y >= 0; --y) rows.insert(rows.end(), dib.Scan(y), dib.Scan(y) + row_bytes);
    bitmap.reset(CreateBitmap(header.biWidth, header.biHeight, 1, 1, rows.data()));
  } else {
    const Canvas screen;
    bitmap.reset(CreateDIBitmap(screen.dc(), &header, CBM_INIT, dib.Scan(0),
                                reinterpret_cast<const BITMAPINFO*>(dib.bytes.data()), DIB_RGB_COLORS));
  }
  return CreatePatternBrush(bitmap.get());
}

// Without a pen, so that no outline stands where the pattern is to be compared.
void WithPattern(HDC dc, const SampleDib& dib, const Drawing& draw, HBRUSH (*make)(const SampleDib&) = DibBrush) {
  const UniqueBrush brush(make(dib));
  SelectObject(dc, brush.get());
  SelectObject(dc, GetStockObject(NULL_PEN));
  draw(dc);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
}

// The tile is laid in pixels of the device where the picture is played, from its origin, whatever the mapping.
TEST(MetafileBitmapOracle, APatternBrushOfADibIsRecordedAsGdiTilesIt) {
  const struct {
    const char* name;
    int bits;
    int (*index)(int, int);
    bool top_down = false;
    Frame frame = {};
    // Percent of the ink. A shape without a pen ends up to a unit of the picture short of GDI's, which is no matter
    // of its pattern.
    double edges = 2;
    HBRUSH (*brush)(const SampleDib&) = DibBrush;
  } cases[] = {
      {"pattern of 1 bit", 1, Checks},
      {"pattern of 4 bits", 4, Stripes},
      {"pattern of 8 bits", 8, Stripes},
      {"pattern of 24 bits", 24, Stripes},
      {"pattern of 32 bits", 32, Stripes},
      {"top-down pattern", 8, Stripes, true},
      {"pattern in a magnified picture", 24, Stripes, false, {.window = 60, .box = 150}, 8},
      {"pattern of a monochrome device bitmap", 1, Checks, false, {}, 2, DeviceBitmapBrush},
      {"pattern of a device bitmap", 24, Stripes, false, {}, 2, DeviceBitmapBrush},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    const SampleDib dib(6, 3, item.bits, item.top_down, item.index);
    const ByteVector bits = Record([&](HDC dc) { WithPattern(dc, dib, Shapes, item.brush); }, item.frame);
    PictureRenderings seen(item.frame.Picture());
    ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, NameOf(item.name), bits, item.frame.Picture()));
    EXPECT_EQ(CountDifferences(seen.played, seen.drawn), 0);
    // Shapes may end a pixel apart; inside them each pixel is where GDI puts it.
    const double apart = PercentApart(seen.played, seen.recorded, 1),
                 unlike = PercentUnlikeInside(seen.played, seen.recorded);
    Report(item.name, apart);
    Report(std::string(item.name) + " inside", unlike);
    EXPECT_LE(apart, item.edges);
    EXPECT_LE(unlike, 0.5);
  }
}

TEST(MetafileBitmapOracle, APatternBrushKeepsItsPixelsWhereTheRecordingIsPlayedLarger) {
  const SampleDib dib(6, 3, 24, false, Stripes);
  const ByteVector bits = Record([&](HDC dc) { WithPattern(dc, dib, Shapes); }, {});
  for (const int percent : {100, 300}) {
    SCOPED_TRACE(percent);
    const Scaled seen = DrawAndRecordAt(bits, Frame().Picture(), percent);
    const std::string name = "pattern_at_" + std::to_string(percent);
    SaveForLooking(name + "_drawn", seen.drawn);
    SaveForLooking(name + "_recorded", seen.recorded);
    const double apart = PercentApart(seen.drawn, seen.recorded, 1),
                 unlike = PercentUnlikeInside(seen.drawn, seen.recorded);
    Report(name, apart);
    Report(name + " inside", unlike);
    // The edges of shapes without a pen stray the more, the larger the page is shown.
    EXPECT_LE(apart, percent / 50.0);
    EXPECT_LE(unlike, 0.5);
  }
}

// --- DIBs set to the device ---

// Each row steps its colours one pixel on from the row above, so that rows taken from elsewhere show.
int Steps(int x, int y) { return (x / 3 + y) % 4; }

struct DeviceCall {
  int x, y, width, height, source_x, source_y, start, lines;
};

// Three pixels a unit.
constexpr Frame kMagnified{.window = 50, .box = 150};

// The picture's window, which a negative width mirrors as a whole.
Bytes WindowRecords(const Frame& frame, bool mirrored) {
  return Meta(META_SETWINDOWORG, Bytes().I16(0, mirrored ? frame.window : 0))
      .Append(Meta(META_SETWINDOWEXT, Bytes().I16(frame.window, (mirrored ? -1 : 1) * frame.window)));
}

// No inked pixel of `expected` strays further than one pixel from its like in `recorded`.
void ExpectRecordedAs(const char* name, const Canvas& expected, const Canvas& recorded) {
  const double apart = PercentApart(expected, recorded, 1);
  Report(name, apart);
  Report(std::string(name) + " exactly", PercentApart(expected, recorded, 0));
  EXPECT_GT(CountInk(expected), 100);
  EXPECT_LE(apart, 1);
}

// Drawn, the picture is what GDI plays; recorded and played again, it is as GDI plays it within a pixel.
void ExpectRecordedAsPlayed(const char* name, const ByteVector& bits, const Frame& frame) {
  PictureRenderings seen(frame.Picture());
  ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, NameOf(name), bits, frame.Picture()));
  EXPECT_EQ(CountDifferences(seen.played, seen.drawn), 0);
  ExpectRecordedAs(name, seen.played, seen.recorded);
}

// Of the DIB, only the band from scan line `start` is given, as a caller that sets a DIB in bands gives it. Wine
// records a DIB of a colour table without the table, so the record is put together here, as other writers write it.
ByteVector SetToDevice(const SampleDib& dib, const DeviceCall& call, const Frame& frame, bool mirrored = false) {
  ByteVector header(dib.bytes.begin(), dib.bytes.begin() + static_cast<std::ptrdiff_t>(dib.pixels));
  reinterpret_cast<BITMAPINFOHEADER*>(header.data())->biSizeImage = dib.stride * call.lines;
  const auto band = dib.bytes.begin() + static_cast<std::ptrdiff_t>(dib.pixels) + dib.stride * call.start;
  Bytes parameters = Bytes()
                         .U16(DIB_RGB_COLORS, call.lines, call.start)
                         .I16(call.source_y, call.source_x, call.height, call.width, call.y, call.x)
                         .Append(Bytes(header))
                         .Append(Bytes(ByteVector(band, band + dib.stride * call.lines)));
  return MetafileOf(WindowRecords(frame, mirrored).Append(Meta(META_SETDIBTODEV, parameters))).data();
}

// GDI sets the pixels of the DIB one for one on the device, however large a unit of the picture is.
TEST(MetafileBitmapOracle, ADibSetToTheDeviceIsRecordedAsGdiSetsIt) {
  const struct {
    const char* name;
    int bits;
    bool top_down;
    DeviceCall call;
    Frame frame = kMagnified;
    bool mirrored = false;  // by the window, which GDI moves the DIB's corner by but does not mirror it by
  } cases[] = {
      {"whole dib at one pixel a unit", 24, false, {20, 30, 24, 18, 0, 0, 0, 18}, {}},
      {"whole dib", 24, false, {4, 6, 24, 18, 0, 0, 0, 18}},
      {"band from the bottom", 24, false, {4, 6, 24, 18, 0, 0, 5, 7}},
      {"band of a top-down dib", 24, true, {4, 6, 24, 18, 0, 0, 5, 7}},
      {"source offsets", 8, false, {4, 6, 15, 10, 5, 3, 0, 18}},
      {"source offsets in a band", 8, false, {4, 6, 15, 10, 5, 3, 4, 9}},
      {"source offsets in a top-down band", 4, true, {4, 6, 15, 10, 5, 3, 4, 9}},
      {"source beyond the dib", 1, false, {4, 6, 40, 30, -6, -4, 0, 18}},
      {"dib in a mirrored window", 8, false, {4, 6, 15, 10, 5, 3, 0, 18}, kMagnified, true},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    const SampleDib dib(24, 18, item.bits, item.top_down, item.bits == 1 ? Checks : Steps);
    ExpectRecordedAsPlayed(item.name, SetToDevice(dib, item.call, item.frame, item.mirrored), item.frame);
  }
}

// A printer plays the recorded page at 300 dpi, and there GDI still sets each pixel of the DIB as one of the device.
TEST(MetafileBitmapOracle, ADibSetToTheDeviceKeepsItsPixelsWhereTheRecordingIsPlayedLarger) {
  const SampleDib dib(24, 18, 8, false, Steps);
  const ByteVector bits = SetToDevice(dib, {4, 6, 20, 14, 2, 1, 0, 18}, kMagnified);
  for (const int percent : {100, 300}) {
    SCOPED_TRACE(percent);
    const Scaled seen = DrawAndRecordAt(bits, kMagnified.Picture(), percent);
    const std::string name = "dib_set_to_the_device_at_" + std::to_string(percent);
    SaveForLooking(name + "_drawn", seen.drawn);
    SaveForLooking(name + "_recorded", seen.recorded);
    const double apart = PercentApart(seen.drawn, seen.recorded, 1);
    Report(name, apart);
    EXPECT_EQ(CountInk(seen.recorded), CountInk(seen.drawn));
    EXPECT_LE(apart, 1);
  }
}

// --- Mirrored blits ---

// A DIB section of the sample's pixels in a DC of its own, the source that GDI records a blit from as a DIB.
struct SourceDC {
  explicit SourceDC(const SampleDib& dib) : dc(CreateCompatibleDC(nullptr)) {
    void* bits = nullptr;
    bitmap.reset(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(dib.bytes.data()), DIB_RGB_COLORS, &bits,
                                  nullptr, 0));
    std::memcpy(bits, dib.Scan(0), dib.bytes.size() - dib.pixels);
    SelectObject(dc.get(), bitmap.get());
  }

  UniqueBitmap bitmap;
  UniqueDC dc;
};

// The destination and source of a blit, in units of the picture and pixels of the bitmap, each extent signed.
struct BlitCall {
  int x, y, width, height, source_x, source_y, source_width, source_height;
};

// StretchDIBits of a DIB of a colour table, whose table GDI's metafile DC would leave out, is put together here.
enum class BlitKind { StretchDib, DibStretchBlt, DibBitBlt, StretchDibOfColourTable };

// A window of negative width mirrors the picture as a whole.
void SetWindow(HDC dc, const Frame& frame, bool mirrored) {
  SetWindowOrgEx(dc, mirrored ? frame.window : 0, 0, nullptr);
  SetWindowExtEx(dc, mirrored ? -frame.window : frame.window, frame.window, nullptr);
}

// Two colours, set apart in one corner, so that any mirror shows.
int Corner(int x, int y) { return x < 6 && y < 5; }

// As GDI's own metafile DC records the call.
ByteVector RecordBlit(BlitKind kind, const SampleDib& dib, const BlitCall& call, const Frame& frame, bool mirrored) {
  const auto& [x, y, width, height, source_x, source_y, source_width, source_height] = call;
  if (kind == BlitKind::StretchDibOfColourTable) {
    const Bytes parameters =
        Bytes()
            .U32(SRCCOPY)
            .I16(DIB_RGB_COLORS, source_height, source_width, source_y, source_x, height, width, y, x)
            .Append(Bytes(dib.bytes));
    return MetafileOf(WindowRecords(frame, mirrored).Append(Meta(META_STRETCHDIB, parameters))).data();
  }
  return RecordMetafile([&](HDC dc) {
    SetWindow(dc, frame, mirrored);
    const SourceDC source(dib);
    switch (kind) {
      case BlitKind::StretchDib:
        StretchDIBits(dc, x, y, width, height, source_x, source_y, source_width, source_height, dib.Scan(0),
                      reinterpret_cast<const BITMAPINFO*>(dib.bytes.data()), DIB_RGB_COLORS, SRCCOPY);
        break;
      case BlitKind::DibStretchBlt:
        StretchBlt(dc, x, y, width, height, source.dc.get(), source_x, source_y, source_width, source_height, SRCCOPY);
        break;
      default: BitBlt(dc, x, y, width, height, source.dc.get(), source_x, source_y, SRCCOPY);
    }
  });
}

// A negative extent of the source or of the destination on the device mirrors the image, and two cancel. A source that
// runs off the DIB is cut, and under a mirror what is left stands where it would unmirrored, unless a source of
// negative height is moved back inside the DIB instead: GDI is asked where. A destination far longer than the source,
// most of it beyond the picture, is cut in the same shares as a short one. GDI cuts the rows of a top-down DIB that it
// stretches otherwise than those that it copies.
TEST(MetafileBitmapOracle, ACutOrMirroredBlitOfADibIsRecordedAsGdiShowsIt) {
  const struct {
    const char* name;
    BlitKind kind;
    BlitCall call;
    bool mirrored = false;
    int bits = 24;
    Frame frame = {};
    bool top_down = false;
  } cases[] = {
      {"stretched dib of negative width", BlitKind::StretchDib, {92, 30, -72, 54, 0, 0, 24, 18}},
      {"stretched dib of negative height", BlitKind::StretchDib, {20, 84, 72, -54, 0, 0, 24, 18}},
      {"stretched dib of negative source width", BlitKind::StretchDib, {20, 30, 72, 54, 24, 0, -24, 18}},
      {"stretched dib of negative source height", BlitKind::StretchDib, {20, 30, 72, 54, 0, 18, 24, -18}},
      {"stretched dib mirrored twice", BlitKind::StretchDib, {92, 30, -72, 54, 24, 0, -24, 18}},
      {"stretched dib in a mirrored window", BlitKind::StretchDib, {20, 30, 72, 54, 0, 0, 24, 18}, true},
      {"part of a stretched dib mirrored", BlitKind::StretchDib, {92, 30, -60, 40, 3, 2, 15, 10}},
      {"stretched dib mirrored off its side", BlitKind::StretchDib, {20, 30, 72, 54, 16, 0, -24, 18}},
      {"stretched dib mirrored off its other side", BlitKind::StretchDib, {92, 30, -72, 54, -8, 0, 24, 18}},
      {"stretched dib mirrored off its top", BlitKind::StretchDib, {20, 84, 72, -54, 0, 6, 24, 18}},
      {"source of negative height moved inside", BlitKind::StretchDib, {20, 30, 48, 20, 0, 4, 24, -10}},
      {"shrunk and mirrored", BlitKind::StretchDib, {60, 30, -37, 36, 3, 0, 11, 18}},
      {"stretched dib mirrored in a magnified picture",
       BlitKind::StretchDib,
       {40, 5, -30, 36, 0, 0, 24, 18},
       false,
       24,
       kMagnified},
      {"mirrored dib of 1 bit", BlitKind::StretchDibOfColourTable, {92, 84, -72, -54, 0, 0, 24, 18}, false, 1},
      {"mirrored dib of 4 bits", BlitKind::StretchDibOfColourTable, {20, 30, 72, 54, 24, 0, -24, 18}, true, 4},
      {"mirrored dib of 8 bits", BlitKind::StretchDibOfColourTable, {92, 30, -60, 40, 3, 2, 15, 10}, false, 8},
      {"blit of negative width", BlitKind::DibStretchBlt, {92, 30, -72, 54, 0, 0, 24, 18}},
      {"blit of negative source height", BlitKind::DibStretchBlt, {20, 30, 72, 54, 0, 18, 24, -18}},
      {"blit mirrored twice", BlitKind::DibStretchBlt, {92, 84, -72, -54, 24, 18, -24, -18}},
      {"part of a blit mirrored", BlitKind::DibStretchBlt, {92, 30, -60, 40, 3, 2, 15, 10}},
      {"blit mirrored off its side", BlitKind::DibStretchBlt, {20, 30, 72, 54, 16, 0, -24, 18}},
      {"blit in a mirrored window", BlitKind::DibStretchBlt, {20, 30, 72, 54, 0, 0, 24, 18}, true},
      {"plain blit of negative width", BlitKind::DibBitBlt, {44, 30, -24, 18, 20, 0, 0, 0}},
      {"plain blit in a mirrored window", BlitKind::DibBitBlt, {20, 30, 24, 18, 2, 3, 0, 0}, true},
      {"long blit off its left side", BlitKind::DibStretchBlt, {-560, 30, 1400, 54, -3, 0, 7, 18}},
      {"long blit off its right side", BlitKind::StretchDib, {-700, 30, 1400, 54, 20, 0, 7, 18}},
      {"long blit off its top", BlitKind::StretchDib, {20, -700, 72, 1400, 0, -3, 24, 7}},
      {"long blit of negative source width off its side", BlitKind::DibStretchBlt, {-700, 30, 1400, 54, 3, 0, -7, 18}},
      {"long mirrored blit off its side", BlitKind::StretchDib, {700, 30, -1400, 54, -3, 0, 7, 18}},
      {"long blit off its side in a mirrored window",
       BlitKind::DibStretchBlt,
       {-560, 30, 1400, 54, -3, 0, 7, 18},
       true},
      {"long blit off its side in a magnified picture",
       BlitKind::StretchDib,
       {-200, 5, 500, 36, -3, 0, 7, 18},
       false,
       24,
       kMagnified},
      {"shrunk off its side", BlitKind::StretchDib, {20, 30, 20, 40, 4, 0, 30, 18}},
      {"shrunk and mirrored off its side", BlitKind::DibStretchBlt, {40, 30, -20, 40, 4, 0, 30, 18}},
      {"top-down dib off its top", BlitKind::StretchDib, {20, -300, 72, 600, 0, -2, 24, 6}, false, 24, {}, true},
      {"top-down dib off its bottom", BlitKind::StretchDib, {20, 10, 72, 120, 0, 0, 24, 24}, false, 24, {}, true},
      {"mirrored part of a top-down dib", BlitKind::StretchDib, {20, 90, 72, -60, 2, 3, 20, 10}, false, 24, {}, true},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    const SampleDib dib(24, 18, item.bits, item.top_down, item.bits == 1 ? Corner : Steps);
    ExpectRecordedAsPlayed(item.name, RecordBlit(item.kind, dib, item.call, item.frame, item.mirrored), item.frame);
  }
}

// GDI's player reads the older blit of a device bitmap from other offsets, so the oracle is GDI's own blit of the
// bitmap under the picture's mapping.
TEST(MetafileBitmapOracle, AMirroredBlitOfADeviceBitmapIsRecordedAsGdiBlitsIt) {
  const struct {
    const char* name;
    bool stretched;
    BlitCall call;
    bool mirrored = false;
  } cases[] = {
      {"device bitmap of negative width", true, {92, 30, -72, 54, 0, 0, 24, 18}},
      {"device bitmap of negative height", true, {20, 84, 72, -54, 0, 0, 24, 18}},
      {"device bitmap of negative source width in a mirrored window", true, {20, 30, 72, 54, 23, 0, -24, 18}, true},
      {"device bitmap mirrored twice", true, {92, 84, -72, -54, 23, 17, -24, -18}},
      {"device bitmap in a mirrored window", true, {20, 30, 72, 54, 0, 0, 24, 18}, true},
      {"part of a device bitmap mirrored off its side", true, {92, 30, -60, 40, 12, 2, 15, 10}},
      {"plain device bitmap of negative width", false, {44, 30, -24, 18, 20, 0, 0, 0}},
      {"plain device bitmap in a mirrored window", false, {20, 30, 24, 18, 2, 3, 0, 0}, true},
  };
  const SampleDib dib(24, 18, 24, false, Steps);
  Bytes rows;
  for (int y = 0; y < 18; ++y) rows.Append(Bytes(ByteVector(dib.Scan(17 - y), dib.Scan(17 - y) + dib.stride)));
  const Frame frame;
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    const auto& [x, y, width, height, source_x, source_y, source_width, source_height] = item.call;
    const Bytes bitmap = DeviceBitmap(24, 18, static_cast<int16_t>(dib.stride), 24, rows);
    const Bytes blit =
        item.stretched
            ? Meta(META_STRETCHBLT, Bytes()
                                        .U32(SRCCOPY)
                                        .I16(source_height, source_width, source_y, source_x, height, width, y, x)
                                        .Append(bitmap))
            : Meta(META_BITBLT, Bytes().U32(SRCCOPY).I16(source_y, source_x, height, width, y, x).Append(bitmap));
    const ByteVector bits = MetafileOf(WindowRecords(frame, item.mirrored).Append(blit)).data();

    const Canvas blitted(frame.canvas, frame.canvas);
    {
      const ScopedSavedDC saved(blitted.dc());
      SetMapMode(blitted.dc(), MM_ANISOTROPIC);
      SetViewportOrgEx(blitted.dc(), kCorner, kCorner, nullptr);
      SetViewportExtEx(blitted.dc(), frame.box, frame.box, nullptr);
      SetWindow(blitted.dc(), frame, item.mirrored);
      // A bitmap of 24 bits goes into no DC of the screen's depth; a DIB section of the same pixels does.
      const SourceDC source(dib);
      if (item.stretched) {
        StretchBlt(blitted.dc(), x, y, width, height, source.dc.get(), source_x, source_y, source_width, source_height,
                   SRCCOPY);
      } else {
        BitBlt(blitted.dc(), x, y, width, height, source.dc.get(), source_x, source_y, SRCCOPY);
      }
    }
    PictureRenderings seen(frame.Picture());
    ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, NameOf(item.name), bits, frame.Picture()));
    SaveForLooking(NameOf(item.name) + "_blitted", blitted);
    ExpectRecordedAs(item.name, blitted, seen.recorded);
  }
}

}  // namespace
}  // namespace vrt::test
