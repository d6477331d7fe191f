// Writes the sample drawing, a kelp forest, with the tests' drawing writers.
//   usage: make_sample examples/kelp.vrt
#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>

#include "support/drawing_model.h"

using namespace vrt::test;

namespace {

// The scene is laid out in millimetres.
constexpr double kWidth = 240;
constexpr double kHeight = 135;

// Drawings are measured in micrometres: 1.3 mm gives 1300. Rounding to the nearest keeps a product
// such as 1.3 * 0.6 from falling one short.
LONG Mm(double length) { return std::lround(length * 1000); }
POINT Mm(double x, double y) { return {Mm(x), Mm(y)}; }
RECT Mm(double left, double top, double right, double bottom) { return {Mm(left), Mm(top), Mm(right), Mm(bottom)}; }

// The seed is fixed, so each run of the program draws the same forest. All callers share one
// sequence: an added, dropped or moved call changes every value after it. `high` is never quite
// reached, as the remainder stops at 999: 12 to 22 gives at most 21.99.
double Between(double low, double high) {
  static std::mt19937 random(11);
  return low + (high - low) * (random() % 1000) / 1000;
}

// From `top` to `bottom`.
ModelFill Fade(COLORREF top, COLORREF bottom) {
  return {.kind = ModelFill::Kind::Gradient, .colour = top, .end_colour = bottom};
}

ModelSymbol Filled(ModelOutline outline, const ModelFill& fill) { return Shape(outline).With(fill).With(NoPen()); }

ModelSymbol Placed(ModelSymbol symbol, double x, double y, double degrees, double scale) {
  const double angle = degrees * std::numbers::pi / 180;
  const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
  // Turns and scales the symbol about its own origin and then moves that origin to (x, y). Symbols
  // meant for this are therefore drawn around (0, 0). The offsets are in micrometres, like the
  // points.
  symbol.matrix = {c, -s, s, c, x * 1000, y * 1000};
  return symbol;
}

ModelSymbol Kelp(double x, double height, double size, COLORREF light, COLORREF dark) {
  const ModelSymbol blade = Filled(
      Curves({Mm(0, 0), Mm(5, -5), Mm(14, 0), Mm(24, -6), Mm(17, 4), Mm(7, 4), Mm(0, 0)}, true), Fade(light, dark));
  // At 127 mm the roots lie below the upper edge of both dunes, which are added after the plants
  // and so cover them.
  const double root = kHeight - 8;
  const double sway = Between(12, 22);
  // The x of the stem's Bézier curve at t, for control points at x, x + sway, x - sway and x. With
  // a sway of 16, t = 0.25 lies 3 * 16 * 0.25 * 0.75 * 0.5 = 4.5 mm to the right. The heights of
  // the control points are evenly spaced, so y is simply root - height * t. Blades leave the stem
  // if one formula changes without the other.
  const auto stem_x = [&](double t) { return x + 3 * sway * t * (1 - t) * (1 - 2 * t); };
  ModelSymbols parts{Shape(Curves({Mm(x, root), Mm(x + sway, root - height / 3), Mm(x - sway, root - height * 2 / 3),
                                   Mm(x, root - height)},
                                  false))
                         .With(WidePen(dark, Mm(1.3 * size)))};
  // One blade to 6 mm of stem at full size: a height of 100 gives 16 steps. The loop starts at 2,
  // which leaves the foot bare.
  const int count = static_cast<int>(height / (6 * size));
  for (int i = 2; i <= count; ++i) {
    const double t = static_cast<double>(i) / count;
    const double lean = Between(35, 62) * (i == count ? 0.3 : 1);
    // Odd and even blades lean to opposite sides, and they shrink towards the tip, from about 1.1
    // to 0.77 of the size. The last one leans less, so that it carries on the line of the stem.
    parts.push_back(Placed(blade, stem_x(t), root - height * t, i % 2 ? 80 - lean : 80 + lean, size * (1.1 - t / 3)));
  }
  return Group(parts).Named("kelp");
}

ModelSymbol Fish(COLORREF back, COLORREF belly) {
  const PathOutline body =
      Curves({Mm(-10, 0), Mm(-3, -8), Mm(7, -8), Mm(12, 0), Mm(7, 7), Mm(-3, 7), Mm(-10, 0)}, true);
  // Later parts cover earlier ones: the body hides where tail and fin join it, and the pupil lies
  // on the white of the eye.
  return Group({Filled(ClosedPolygon({Mm(-8, 0), Mm(-16, -6), Mm(-14, 0), Mm(-16, 6)}), Solid(back)),
                Filled(ClosedPolygon({Mm(-4, -4), Mm(-3, -9), Mm(5, -5)}), Solid(back)),
                Filled(body, Fade(back, belly)),
                Filled(EllipseOutline{Mm(5.5, -2.8, 8.3, 0)}, Solid(RGB(255, 255, 255))),
                Filled(EllipseOutline{Mm(6.5, -2.1, 7.9, -0.7)}, Solid(RGB(20, 30, 50)))})
      .Named("fish");
}

ModelSymbol Dune(double left, double right, const ModelFill& fill) {
  PathOutline outline = Curves({Mm(0, left), Mm(70, left - 16), Mm(150, right + 14), Mm(kWidth, right)}, false);
  // Closes the area under the curve, round the two bottom corners and back to the start. Points
  // and flags run in parallel, so each point needs its flag.
  for (const POINT corner : {Mm(kWidth, kHeight), Mm(0, kHeight), Mm(0, left)}) {
    outline.points.push_back(corner);
    outline.flags.push_back(PathOutline::kPlain);
  }
  outline.flags.back() |= PathOutline::kCloses;
  return Filled(outline, fill);
}

ModelLayer Water() {
  ModelSymbols symbols{Filled(RectOutline{Mm(0, 0, kWidth, kHeight)}, Fade(RGB(96, 208, 214), RGB(8, 52, 98)))};
  // The step is drawn anew for each plant, so the gaps vary between 20 and 30 mm.
  for (double x = 18; x < kWidth - 18; x += Between(20, 30)) {
    symbols.push_back(Kelp(x, Between(55, 95), 0.6, RGB(48, 146, 156), RGB(24, 104, 128)));
  }
  symbols.push_back(Dune(118, 112, Fade(RGB(52, 108, 128), RGB(24, 66, 98))));
  return {.symbols = symbols, .properties = {"water"}};
}

ModelLayer Forest() {
  ModelSymbols symbols;
  // The space between 84 and 186 is left free for the two large fish of Swimmers, at 128 and 150.
  for (const auto& [x, height] : {std::pair{24, 100}, {52, 74}, {84, 46}, {186, 66}, {214, 102}}) {
    symbols.push_back(Kelp(x, height, 1, RGB(176, 214, 74), RGB(40, 122, 62)));
  }
  symbols.push_back(Dune(126, 121, Fade(RGB(238, 214, 158), RGB(186, 150, 98))));
  symbols.push_back(Shape(StarOutline{Mm(118, 128), Mm(120, 122.5), 5, 45})
                        .With(Solid(RGB(226, 84, 72)))
                        .With(WidePen(RGB(226, 84, 72), Mm(1.4)))
                        .Named("starfish"));
  return {.symbols = symbols, .properties = {"forest"}};
}

ModelLayer Swimmers() {
  ModelSymbols symbols{Placed(Fish(RGB(244, 104, 32), RGB(255, 206, 96)), 128, 68, 6, 1.4),
                       Placed(Fish(RGB(244, 104, 32), RGB(255, 206, 96)), 150, 95, -4, 0.8)};
  for (int i = 0; i < 9; ++i) {
    const ModelSymbol small = Fish(RGB(30, 96, 150), RGB(214, 238, 246));
    // Three staggered rows, at 16, 25 and 34 mm, each fish shifted down by up to 4.
    symbols.push_back(Placed(small, 70 + i * 7.0, 16 + i % 3 * 9 + Between(0, 4), Between(0, 12), 0.38));
  }
  for (int i = 0; i < 6; ++i) {
    // The bubbles grow as they rise: from a radius of 1 at y = 58 to 3.25 at y = 13.
    const double x = 150 + i * 2 + Between(0, 6), y = 58 - i * 9, radius = 1 + i * 0.45;
    symbols.push_back(Shape(EllipseOutline{Mm(x - radius, y - radius, x + radius, y + radius)})
                          .With(NoFill())
                          .With(WidePen(RGB(226, 248, 250), Mm(0.5))));
  }
  return {.symbols = symbols, .properties = {"swimmers"}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // From back to front. The layers are also built in this order, and so share out the random
  // sequence.
  const ModelPage page{
      .layers = {Water(), Forest(), Swimmers()}, .properties = {"Kelp forest"}, .size = {Mm(kWidth), Mm(kHeight)}};
  const ByteVector file = CompoundFile(WriteCompressed({.pages = {page}}, 0x510));
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), std::ssize(file));
  // Flushed first, so that an error in writing the last buffered bytes still reaches the exit
  // code.
  return out.flush() ? 0 : 1;
}
