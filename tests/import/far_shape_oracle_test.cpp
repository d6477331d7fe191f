// Straight shapes of a metafile picture whose points map further than 32 bits of drawing units from its box, recorded
// as a host does, against GDI's own playing of them: each reaches into the box, which shows a unit of the picture's
// window at 300 pixels.
#include <gtest/gtest.h>

#include <functional>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

using Drawing = std::function<void(HDC)>;

// A window of 2 x 2 units in a box of 600 pixels: a unit is 79,375 drawing units, and 32,000 units lie 2.5e9 away.
constexpr PictureFrame kFrame{{20, 20, 620, 620}, 640, 640};

ByteVector Record(const Drawing& draw) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 2, 2, nullptr);
    const UniqueBrush brush(CreateSolidBrush(kBlue));
    SelectObject(dc, brush.get());
    SelectObject(dc, GetStockObject(NULL_PEN));
    draw(dc);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
  });
}

// Drawn with the stock black pen of one pixel and no brush.
ByteVector RecordStroked(const Drawing& draw) {
  return Record([&](HDC dc) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    draw(dc);
  });
}

struct Case {
  const char* name;
  ByteVector bits;
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

const POINT kVee[] = {{-32000, -32000}, {32000, -32000}, {1, 2}};

const Case kCases[] = {
    {"rectangle over all", Record([](HDC dc) { Rectangle(dc, -32000, -32000, 32000, 32000); })},
    {"rectangle from the middle", Record([](HDC dc) { Rectangle(dc, 1, 1, 32000, 32000); })},
    // 6.3e7 drawing units away: within 32 bits, but beyond what the symbol's file units hold.
    {"rectangle beyond the symbol's reach", Record([](HDC dc) { Rectangle(dc, -800, -800, 800, 800); })},
    {"polygon", Record([](HDC dc) { Polygon(dc, kVee, 3); })},
    {"polyline", RecordStroked([](HDC dc) {
       const POINT vee[] = {{-32000, -32000}, {1, 2}, {32000, -32000}};
       Polyline(dc, vee, 3);
     })},
    {"line", RecordStroked([](HDC dc) {
       MoveToEx(dc, -31999, -31999, nullptr);
       LineTo(dc, 32001, 32001);
     })},
};

class FarShapeOracle : public testing::TestWithParam<Case> {};

// Only the recording is weighed here: drawn on a DC, the picture is played by the engine's own playback.
TEST_P(FarShapeOracle, RecordedAsGdiPlaysIt) {
  const Case& item = GetParam();
  PictureRenderings seen(kFrame);
  ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, NameOf(item.name), item.bits, kFrame));
  const int ink = CountInk(seen.played);
  ASSERT_GT(ink, 50);
  const RECT expected = seen.played.InkBox().value(), found = seen.recorded.InkBox().value_or(RECT{});
  for (const auto side : {&RECT::left, &RECT::top, &RECT::right, &RECT::bottom})
    EXPECT_NEAR(found.*side, expected.*side, 1);
  const int differences = CountDifferences(seen.played, seen.recorded, 1, 16);
  EXPECT_LE(differences * 100, ink * 3) << differences << " of " << ink;
  if (std::getenv("VRT_SAVE_PICTURES")) {
    std::printf("%s: %.1f %% of %d pixels apart\n", item.name, 100.0 * differences / ink, ink);
  }
}

INSTANTIATE_TEST_SUITE_P(EachShape, FarShapeOracle, testing::ValuesIn(kCases),
                         [](const auto& item) { return NameOf(item.param.name); });

}  // namespace
}  // namespace vrt::test
