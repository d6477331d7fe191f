// Arcs, chords and pies whose ends lie on an axis through the centre of their ellipse or a unit beside it, of a small
// picture shown large, recorded by DrawPageAsMetafile against GDI's own playing of the picture: GDI rounds the box and
// the ends to pixels before it takes the rays, so that an end a few units from the centre turns its ray by degrees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr int kUnits = 128;

// A window of 128 units in a square box of `side` pixels.
constexpr PictureFrame FrameOf(int corner, int side) {
  return {{corner, corner, corner + side, corner + side}, side + 2 * corner, side + 2 * corner};
}

// 5.25 pixels a unit; both the box and its corner are whole drawing units, so that the recording rounds where GDI
// rounds.
constexpr PictureFrame kFrame = FrameOf(24, 672);

enum class Kind { Arc, Chord, Pie };
enum class Axis { Right, Up, Left, Down };  // counterclockwise, each to the next
enum class Reach { Inside, Outline, Outside };

// Along a half axis from the centre, and `aside` units off it towards the next half axis counterclockwise.
struct End {
  Axis axis;
  Reach reach;
  int aside = 0;
};

struct Ends {
  End start, end;
};

// Four boxes of 52 or 54 units, 273, 283 or 284 pixels: odd by odd, even by odd, odd by even and even by even, so that
// GDI's centre falls on a pixel or between two along each axis.
constexpr RECT kBoxes[4] = {{6, 6, 58, 58}, {68, 6, 122, 60}, {6, 68, 60, 122}, {68, 68, 122, 122}};

POINT PointOf(const RECT& box, const End& end) {
  const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const bool across = end.axis == Axis::Right || end.axis == Axis::Left;
  const int half = across ? (box.right - box.left) / 2 : (box.bottom - box.top) / 2;
  const int along = end.reach == Reach::Inside ? 3 : end.reach == Reach::Outline ? half : half + 20;
  // On the screen, y grows downwards.
  switch (end.axis) {
    case Axis::Right: return {centre.x + along, centre.y - end.aside};
    case Axis::Up: return {centre.x - end.aside, centre.y - along};
    case Axis::Left: return {centre.x - along, centre.y + end.aside};
    case Axis::Down: return {centre.x + end.aside, centre.y + along};
  }
  return centre;
}

void DrawShape(HDC dc, Kind kind, const RECT& box, POINT start, POINT end) {
  const auto draw = kind == Kind::Arc ? Arc : kind == Kind::Chord ? Chord : Pie;
  draw(dc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
}

// Draws with a pen of `pen` units and a green brush, and puts the stock ones back.
void WithPen(HDC dc, int pen, const std::function<void(HDC)>& draw) {
  const UniquePen own_pen(CreatePen(PS_SOLID, pen, kBlue));
  const UniqueBrush own_brush(CreateSolidBrush(kGreen));
  SelectObject(dc, own_pen.get());
  SelectObject(dc, own_brush.get());
  draw(dc);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
}

ByteVector Record(const std::function<void(HDC)>& draw) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kUnits, kUnits, nullptr);
    draw(dc);
  });
}

struct Case {
  std::string name;
  std::function<void(HDC)> draw;
  PictureFrame frame = kFrame;
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

Axis Next(Axis axis) { return static_cast<Axis>((static_cast<int>(axis) + 1) % 4); }

// One shape in each of the four boxes, its ends given by the box's index.
struct RaySet {
  const char* name;
  std::function<Ends(int)> ends;
};

const RaySet kRaySets[] = {
    // From each half axis to the next.
    {"quarters on the outline",
     [](int i) {
       return Ends{{Axis(i), Reach::Outline}, {Next(Axis(i)), Reach::Outline}};
     }},
    {"quarters inside",
     [](int i) {
       return Ends{{Axis(i), Reach::Inside}, {Next(Axis(i)), Reach::Inside}};
     }},
    {"quarters outside",
     [](int i) {
       return Ends{{Axis(i), Reach::Outside}, {Next(Axis(i)), Reach::Outside}};
     }},
    // Both ends on one half axis, GDI's whole ellipse: one end on the outline at the box's edge.
    {"one half axis from the outline out",
     [](int i) {
       return Ends{{Axis(i), Reach::Outline}, {Axis(i), Reach::Outside}};
     }},
    {"one half axis from inside to the outline",
     [](int i) {
       return Ends{{Axis(i), Reach::Inside}, {Axis(i), Reach::Outline}};
     }},
    // Ends on the axis and a unit past it, a unit and two past it, and a unit either side of it.
    {"a unit beside the x axis",
     [](int i) {
       const Ends ends[] = {{{Axis::Left, Reach::Inside, 0}, {Axis::Left, Reach::Inside, 1}},
                            {{Axis::Left, Reach::Inside, 1}, {Axis::Left, Reach::Inside, 2}},
                            {{Axis::Right, Reach::Inside, -1}, {Axis::Right, Reach::Inside, 1}},
                            {{Axis::Right, Reach::Outline, 1}, {Axis::Right, Reach::Outline, -1}}};
       return ends[i];
     }},
    {"a unit beside the y axis",
     [](int i) {
       const Ends ends[] = {{{Axis::Up, Reach::Inside, 0}, {Axis::Up, Reach::Inside, 1}},
                            {{Axis::Up, Reach::Inside, 1}, {Axis::Up, Reach::Inside, 2}},
                            {{Axis::Down, Reach::Inside, -1}, {Axis::Down, Reach::Inside, 1}},
                            {{Axis::Down, Reach::Outline, 1}, {Axis::Down, Reach::Outline, -1}}};
       return ends[i];
     }},
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const std::pair<Kind, const char*> kinds[] = {{Kind::Arc, "arcs"}, {Kind::Chord, "chords"}, {Kind::Pie, "pies"}};
  for (const int pen : {1, 7}) {
    const std::string with_pen = ", pen " + std::to_string(pen);
    for (const auto& [kind, kind_name] : kinds) {
      for (const RaySet& set : kRaySets) {
        cases.push_back({std::string(kind_name) + ", " + set.name + with_pen, [=](HDC dc) {
                           WithPen(dc, pen, [&](HDC inner) {
                             for (int i = 0; i < 4; ++i) {
                               const Ends ends = set.ends(i);
                               DrawShape(inner, kind, kBoxes[i], PointOf(kBoxes[i], ends.start),
                                         PointOf(kBoxes[i], ends.end));
                             }
                           });
                         }});
      }
    }
  }
  // As reported: the ends on the ray to the right of the centre (64, 64), one at the box's edge, in a box of 668
  // pixels, which makes the ellipse's box an odd number of pixels high; and an arc from the axis to a unit past it, and
  // from there to two past it.
  for (const Kind kind : {Kind::Chord, Kind::Pie}) {
    cases.push_back(
        {std::string(kind == Kind::Chord ? "chord" : "pie") + " of the ray to the right",
         [=](HDC dc) {
           WithPen(dc, 1, [&](HDC inner) { DrawShape(inner, kind, {8, 16, 120, 112}, {120, 64}, {176, 64}); });
         },
         FrameOf(16, 668)});
  }
  for (const int pen : {1, 7}) {
    for (const int past : {0, 1}) {
      cases.push_back({"arc from " + std::to_string(past) + " past the axis, pen " + std::to_string(pen),
                       [=](HDC dc) {
                         WithPen(dc, pen, [&](HDC inner) {
                           DrawShape(inner, Kind::Arc, {8, 8, 120, 120}, {61, 64 + past}, {61, 65 + past});
                         });
                       },
                       FrameOf(12, 672)});
    }
  }
  return cases;
}

class ArcEnds : public testing::TestWithParam<Case> {};

TEST_P(ArcEnds, RecordedAsGdiPlaysThem) {
  const Case& item = GetParam();
  ExpectDrawnAndRecordedAsPlayed("arc_ends_" + NameOf(item.name.c_str()), Record(item.draw), item.frame,
                                 {.slack = 1, .reach = 1, .percent = 1});
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcEnds, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& tested) { return NameOf(tested.param.name.c_str()); });

}  // namespace
}  // namespace vrt::test
