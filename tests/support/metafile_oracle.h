// Metafile pictures embedded in a drawing and drawn as a host draws them: on a DC, which plays them, and recorded by
// DrawPageAsMetafile, which converts them into symbols. The oracle is GDI's own PlayMetaFile of the same bits into the
// same box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "support/canvas.h"
#include "support/host_drawing.h"

namespace vrt::test {

// Where the picture stands on the page, in pixels at 100 %, and the canvas that shows the page.
struct PictureFrame {
  RECT box{};
  int canvas_width = 256;
  int canvas_height = 256;

  SIZE size() const { return {box.right - box.left, box.bottom - box.top}; }
  // In hundredths of a millimetre.
  SIZE extents() const { return {Px(size().cx) / 10, Px(size().cy) / 10}; }
  RECT page_box() const { return Px(box.left, box.top, box.right, box.bottom); }
};

// How far the recorded picture may stray from GDI's, and why.
struct Tolerance {
  int slack = 1;             // pixels by which the ink box may stray, for edges on the other side of a pixel's centre
  std::optional<int> reach;  // how far a pixel may look for its like in the other picture; none: the slack
  int percent = 3;           // of the inked pixels that may differ all the same
};

// The window starts at the origin with the viewport's extent, for pictures that set neither.
inline void PlayInto(const Canvas& canvas, HMETAFILE metafile, POINT origin, SIZE size) {
  const ScopedSavedDC saved(canvas.dc());
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportOrgEx(canvas.dc(), origin.x, origin.y, nullptr);
  SetViewportExtEx(canvas.dc(), size.cx, size.cy, nullptr);
  SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
  SetWindowExtEx(canvas.dc(), size.cx, size.cy, nullptr);
  PlayMetaFile(canvas.dc(), metafile);
}

// Plays what DrawPageAsMetafile recorded at its true size on a device of `dpi` dots per inch, which on a screen is that
// of the page at 100 %, with the page's origin in the corner.
inline bool PlayRecorded(const Canvas& canvas, HGLOBAL block, int dpi = 96) {
  if (!block) return false;
  const UniqueGlobal owner(block);
  METAFILEPICT picture;
  std::memcpy(&picture, ScopedGlobalLock(block).bytes().data(), sizeof picture);
  const UniqueMetafile metafile(picture.hMF);
  // The extents are in hundredths of a millimetre.
  PlayInto(canvas, metafile.get(), {0, 0}, {MulDiv(picture.xExt, dpi, 2540), MulDiv(picture.yExt, dpi, 2540)});
  return picture.mm == MM_ANISOTROPIC;
}

// Plays the picture as GDI does into its box on a page shown `scale` times as large as at 100 %.
inline void PlayScaled(const Canvas& canvas, const ByteVector& bits, const PictureFrame& frame, double scale) {
  const auto scaled = [scale](LONG length) { return static_cast<LONG>(std::lround(length * scale)); };
  PlayInto(canvas, UniqueMetafile(SetMetaFileBitsEx(bits.size(), bits.data())).get(),
           {scaled(frame.box.left), scaled(frame.box.top)}, {scaled(frame.size().cx), scaled(frame.size().cy)});
}

// A white box at the page's origin, so that the recorded picture starts there too.
inline ModelDrawing PageWith(const ModelSymbol& picture) { return OneLayer({Box({0, 0, 100, 100}, kWhite), picture}); }

inline int CountInk(const Canvas& canvas) { return canvas.width() * canvas.height() - canvas.Count(kWhite); }

// `found` inks as many pixels as `expected`, within `percent`, over the same box, within `slack` pixels. Answers how
// far the box strayed.
inline LONG ExpectInkedAlike(const Canvas& expected, const Canvas& found, int percent, int slack) {
  const int ink = CountInk(expected);
  EXPECT_GT(ink, 50);
  EXPECT_NEAR(CountInk(found), ink, ink * percent / 100.0);
  const RECT box = expected.InkBox().value_or(RECT{}), found_box = found.InkBox().value_or(RECT{});
  LONG strayed = 0;
  for (const auto side : {&RECT::left, &RECT::top, &RECT::right, &RECT::bottom}) {
    EXPECT_NEAR(found_box.*side, box.*side, slack);
    strayed = std::max(strayed, std::abs(found_box.*side - box.*side));
  }
  return strayed;
}

inline void SaveForLooking(const std::string& name, const Canvas& canvas) {
  if (const char* folder = std::getenv("VRT_SAVE_PICTURES")) canvas.SavePng(std::string(folder) + "/" + name + ".png");
}

inline std::string NameOf(const char* words) {
  std::string name;
  for (const char c : std::string(words)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// The picture as GDI plays it, as DrawPage draws it, and as DrawPageAsMetafile records it.
struct PictureRenderings {
  explicit PictureRenderings(const PictureFrame& frame)
      : played(frame.canvas_width, frame.canvas_height),
        drawn(frame.canvas_width, frame.canvas_height),
        recorded(frame.canvas_width, frame.canvas_height) {}

  Canvas played, drawn, recorded;
};

// GDI plays `oracle`, which is `bits` unless GDI would read beyond a record of them, where it reads what it finds.
inline void RenderPicture(PictureRenderings& seen, const std::string& name, const ByteVector& bits,
                          const PictureFrame& frame, const ByteVector& oracle) {
  const HostDrawing drawing(PageWith(Picture(bits, frame.page_box(), frame.extents())));
  ASSERT_TRUE(HVRTDRAWING{drawing});
  PlayInto(seen.played, UniqueMetafile(SetMetaFileBitsEx(oracle.size(), oracle.data())).get(),
           {frame.box.left, frame.box.top}, frame.size());
  ASSERT_TRUE(drawing.Draw(seen.drawn));
  ASSERT_TRUE(PlayRecorded(seen.recorded, DrawPageAsMetafile(drawing, nullptr)));
  SaveForLooking(name + "_played", seen.played);
  SaveForLooking(name + "_drawn", seen.drawn);
  SaveForLooking(name + "_recorded", seen.recorded);
}

inline void RenderPicture(PictureRenderings& seen, const std::string& name, const ByteVector& bits,
                          const PictureFrame& frame) {
  RenderPicture(seen, name, bits, frame, bits);
}

// Drawn on a DC, the picture is what GDI plays of `oracle`; recorded, it strays no further than `tolerance`. Where
// pictures are saved for looking, how far it strayed is printed too.
inline void ExpectDrawnAndRecordedAs(const std::string& name, const ByteVector& bits, const ByteVector& oracle,
                                     const PictureFrame& frame, const Tolerance& tolerance) {
  PictureRenderings seen(frame);
  ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, name, bits, frame, oracle));
  const auto& [played, drawn, recorded] = seen;

  const int ink = CountInk(played);
  EXPECT_GT(ink, 50);
  EXPECT_EQ(CountDifferences(played, drawn), 0);
  const RECT expected = played.InkBox().value(), found = recorded.InkBox().value_or(RECT{});
  LONG strayed = 0;
  for (const auto side : {&RECT::left, &RECT::top, &RECT::right, &RECT::bottom}) {
    EXPECT_NEAR(found.*side, expected.*side, tolerance.slack);
    strayed = std::max(strayed, std::abs(found.*side - expected.*side));
  }
  const int differences = CountDifferences(played, recorded, tolerance.reach.value_or(tolerance.slack), 16);
  EXPECT_LE(differences * 100, ink * tolerance.percent) << differences << " of " << ink;
  if (std::getenv("VRT_SAVE_PICTURES")) {
    std::printf("%s: ink box %ld px apart, %.1f %% of %d pixels apart\n", name.c_str(), static_cast<long>(strayed),
                100.0 * differences / std::max(ink, 1), ink);
  }
}

inline void ExpectDrawnAndRecordedAsPlayed(const std::string& name, const ByteVector& bits, const PictureFrame& frame,
                                           const Tolerance& tolerance) {
  ExpectDrawnAndRecordedAs(name, bits, bits, frame, tolerance);
}

}  // namespace vrt::test
