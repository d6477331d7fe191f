// The base scene, which is both written into a drawing and drawn with bare GDI calls.
#pragma once

#include <random>
#include <vector>

#include "platform/windows.h"

namespace vrt::bench {

inline constexpr SIZE kViewPixels{1024, 768};
// The same at 96 pixels per inch, in micrometres.
inline constexpr SIZE kViewSize{kViewPixels.cx * 25400 / 96, kViewPixels.cy * 25400 / 96};

inline constexpr int kBaseShapeCount = 20'000;
inline constexpr int kColourCount = 16;

inline COLORREF SceneColour(int index) { return RGB(40 + index % 4 * 60, 40 + index / 4 * 60, 240 - index * 12); }

struct SceneShape {
  RECT box;  // micrometres
  bool is_ellipse;
  int colour_index;
};

// Rectangles and ellipses of 8 mm, in turn, strewn over the view. Every call gives the same ones.
inline std::vector<SceneShape> BaseScene(int count) {
  constexpr LONG kSide = 8000;
  std::minstd_rand random;
  std::vector<SceneShape> shapes;
  for (int i = 0; i < count; ++i) {
    const LONG x = random() % (kViewSize.cx - kSide);
    const LONG y = random() % (kViewSize.cy - kSide);
    shapes.push_back({{x, y, x + kSide, y + kSide}, i % 2 == 1, i % kColourCount});
  }
  return shapes;
}

}  // namespace vrt::bench
