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

// Of the DIB, only the band from scan line `start` is given, as a caller that sets a DIB in bands gives it. Wine
// records a DIB of a colour table without the table, so the record is put together here, as other writers write it.
ByteVector SetToDevice(const SampleDib& dib, const DeviceCall& call, const Frame& frame) {
  ByteVector header(dib.bytes.begin(), dib.bytes.begin() + static_cast<std::ptrdiff_t>(dib.pixels));
  reinterpret_cast<BITMAPINFOHEADER*>(header.data())->biSizeImage = dib.stride * call.lines;
  const auto band = dib.bytes.begin() + static_cast<std::ptrdiff_t>(dib.pixels) + dib.stride * call.start;
  Bytes parameters = Bytes()
                         .U16(DIB_RGB_COLORS, call.lines, call.start)
                         .I16(call.source_y, call.source_x, call.height, call.width, call.y, call.x)
                         .Append(Bytes(header))
                         .Append(Bytes(ByteVector(band, band + dib.stride * call.lines)));
  return MetafileOf(Meta(META_SETWINDOWORG, Bytes().I16(0, 0))
                        .Append(Meta(META_SETWINDOWEXT, Bytes().I16(frame.window, frame.window)))
                        .Append(Meta(META_SETDIBTODEV, parameters)))
      .data();
}

// GDI sets the pixels of the DIB one for one on the device, however large a unit of the picture is.
TEST(MetafileBitmapOracle, ADibSetToTheDeviceIsRecordedAsGdiSetsIt) {
  // Three pixels a unit.
  constexpr Frame kMagnified{.window = 50, .box = 150};
  const struct {
    const char* name;
    int bits;
    bool top_down;
    DeviceCall call;
    Frame frame = kMagnified;
  } cases[] = {
      {"whole dib at one pixel a unit", 24, false, {20, 30, 24, 18, 0, 0, 0, 18}, {}},
      {"whole dib", 24, false, {4, 6, 24, 18, 0, 0, 0, 18}},
      {"band from the bottom", 24, false, {4, 6, 24, 18, 0, 0, 5, 7}},
      {"band of a top-down dib", 24, true, {4, 6, 24, 18, 0, 0, 5, 7}},
      {"source offsets", 8, false, {4, 6, 15, 10, 5, 3, 0, 18}},
      {"source offsets in a band", 8, false, {4, 6, 15, 10, 5, 3, 4, 9}},
      {"source offsets in a top-down band", 4, true, {4, 6, 15, 10, 5, 3, 4, 9}},
      {"source beyond the dib", 1, false, {4, 6, 40, 30, -6, -4, 0, 18}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    const SampleDib dib(24, 18, item.bits, item.top_down, item.bits == 1 ? Checks : Steps);
    const ByteVector bits = SetToDevice(dib, item.call, item.frame);
    PictureRenderings seen(item.frame.Picture());
    ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, NameOf(item.name), bits, item.frame.Picture()));
    EXPECT_EQ(CountDifferences(seen.played, seen.drawn), 0);
    const double apart = PercentApart(seen.played, seen.recorded, 1);
    Report(item.name, apart);
    Report(std::string(item.name) + " exactly", PercentApart(seen.played, seen.recorded, 0));
    EXPECT_LE(apart, 1);
  }
}

// A printer plays the recorded page at 300 dpi, and there GDI still sets each pixel of the DIB as one of the device.
TEST(MetafileBitmapOracle, ADibSetToTheDeviceKeepsItsPixelsWhereTheRecordingIsPlayedLarger) {
  constexpr Frame kMagnified{.window = 50, .box = 150};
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

}  // namespace
}  // namespace vrt::test
