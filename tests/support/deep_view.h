// A picture of 900 x 270 pixels at 100 % on a page, drawn zoomed about its middle, and GDI's playing of the same
// metafile mapped the same way.
#pragma once

#include <chrono>

#include "support/canvas.h"
#include "support/host_drawing.h"

namespace vrt::test {

inline constexpr SIZE kDeepPictureSize{900, 270};

// The page that holds only the picture.
inline ModelDrawing DeepPicturePage(const ByteVector& bits) {
  return OneLayer({Picture(bits, Px(0, 0, kDeepPictureSize.cx, kDeepPictureSize.cy),
                           {Px(kDeepPictureSize.cx) / 10, Px(kDeepPictureSize.cy) / 10})});
}

struct DeepOutcome {
  bool drawn;
  double seconds;
};

// About the middle of the picture, or about the point `shift` pixels from it.
inline DeepOutcome DrawDeep(const HostDrawing& drawing, Canvas& canvas, UINT percent, POINT shift = {}) {
  canvas.Clear();
  const RECT all{-shift.x, -shift.y, canvas.width() - shift.x, canvas.height() - shift.y};
  const POINT origin{};
  const auto start = std::chrono::steady_clock::now();
  const bool drawn = DrawPage(drawing, canvas.dc(), &all, nullptr, &origin, VRT_DRAW_STYLED,
                              VRT_VIEW_SCALE | VRT_VIEW_CENTRE, percent);
  return {drawn, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// Mapped as the picture is drawn; answers GDI's time.
inline double PlayDeepByGdi(const ByteVector& bits, Canvas& canvas, UINT percent, POINT shift = {}) {
  canvas.Clear();
  const UniqueMetafile picture(SetMetaFileBitsEx(static_cast<UINT>(bits.size()), bits.data()));
  const SIZE size{MulDiv(kDeepPictureSize.cx, static_cast<int>(percent), 100),
                  MulDiv(kDeepPictureSize.cy, static_cast<int>(percent), 100)};
  const ScopedSavedDC saved(canvas.dc());
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportOrgEx(canvas.dc(), (canvas.width() - size.cx) / 2 - shift.x, (canvas.height() - size.cy) / 2 - shift.y,
                   nullptr);
  SetViewportExtEx(canvas.dc(), size.cx, size.cy, nullptr);
  const auto start = std::chrono::steady_clock::now();
  PlayMetaFile(canvas.dc(), picture.get());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vrt::test
