// Ellipses a few units across under pens at least as wide as they are, drawn and recorded as a host does, against
// GDI's own playing of them: tall and lying down, at about five pixels a unit and at one. GDI paints the pen's round
// stroke along the outline's pixels, which stops short of the tips of a tall ellipse three or more pixels across.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr COLORREF kPenColour = RGB(160, 0, 0);
constexpr SIZE kWindow{128, 128};
constexpr int kLengths[] = {5, 12, 25, 40, 60};
constexpr int kCell = 14;  // across each ellipse's length, in units

struct Shown {
  const char* name;
  SIZE size;  // of the window's 128 units, in pixels
};

constexpr Shown kShown[] = {{"large", {670, 670}}, {"actual size", {128, 128}}};

struct Case {
  const Shown* shown;
  int width;  // of the ellipses, in units
  int pen;    // in units
  bool lying;

  std::string Name() const {
    return test::NameOf((std::string(shown->name) + (lying ? " lying " : " tall ") + std::to_string(width) +
                         " wide pen " + std::to_string(pen))
                            .c_str());
  }
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.Name(); }

// A row of ellipses of each length, under a plain pen and no brush.
ByteVector Record(const Case& item) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kWindow.cx, kWindow.cy, nullptr);
    const UniquePen pen(CreatePen(PS_SOLID, item.pen, kPenColour));
    SelectObject(dc, pen.get());
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    int across = 6;
    for (const int length : kLengths) {
      const int along = 6;
      if (item.lying) {
        Ellipse(dc, along, across, along + length, across + item.width);
      } else {
        Ellipse(dc, across, along, across + item.width, along + length);
      }
      across += kCell;
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
  });
}

class ThinEllipseOracle : public testing::TestWithParam<Case> {};

TEST_P(ThinEllipseOracle, RecordedAsGdiPlaysIt) {
  const Case& item = GetParam();
  constexpr int kMargin = 20;
  const SIZE size = item.shown->size;
  const PictureFrame frame{
      {kMargin, kMargin, kMargin + size.cx, kMargin + size.cy}, size.cx + 2 * kMargin, size.cy + 2 * kMargin};
  ExpectDrawnAndRecordedAsPlayed(item.Name(), Record(item), frame, Tolerance{.reach = 1, .percent = 1});
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Shown& shown : kShown) {
    for (const bool lying : {false, true}) {
      for (int width = 1; width <= 3; ++width) {
        for (int pen = width; pen <= 3; ++pen) cases.push_back({&shown, width, pen, lying});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EachEllipse, ThinEllipseOracle, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& tested) { return tested.param.Name(); });

}  // namespace
}  // namespace vrt::test
