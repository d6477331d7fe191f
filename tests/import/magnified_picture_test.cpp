// A small picture shown large: 128 units in a box of seven inches, 5.25 pixels a unit. Recorded by
// DrawPageAsMetafile, its shapes and text stand where GDI puts them when it plays the picture in that box.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "symbols/embedded/metafile_records.h"

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

constexpr int kUnits = 128;
constexpr int kCorner = 16;
constexpr int kSide = 672;
constexpr PictureFrame kFrame{
    {kCorner, kCorner, kCorner + kSide, kCorner + kSide}, kSide + 2 * kCorner, kSide + 2 * kCorner};

using Drawing = std::function<void(HDC)>;

struct Case {
  const char* name;
  Drawing draw;
  Tolerance tolerance = {.slack = 1, .reach = 1, .percent = 1};
};

void PrintTo(const Case& item, std::ostream* out) { *out << item.name; }

// A run of Arial 12 units high, 63 pixels in the box.
void TextRun(HDC dc, UINT align, int x, int y, const char* text, int height = -12, int escapement = 0) {
  const UniqueFont font(
      CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
  SelectObject(dc, font.get());
  SetTextAlign(dc, align);
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

ByteVector Record(const Drawing& draw) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kUnits, kUnits, nullptr);
    SetBkMode(dc, TRANSPARENT);
    draw(dc);
  });
}

const Case kCases[] = {
    {"lines",
     [](HDC dc) {
       MoveToEx(dc, 10, 10, nullptr);
       LineTo(dc, 117, 37);
       for (int x = 4; x < 124; x += 3) {
         MoveToEx(dc, x, 60, nullptr);
         LineTo(dc, x, 124);
       }
     }},
    // GDI leaves out one pixel at the right and bottom, not one unit of the picture.
    {"box", [](HDC dc) { Rectangle(dc, 11, 13, 117, 119); }},
    {"box with the y axis upward",
     [](HDC dc) {
       SetWindowOrgEx(dc, 0, kUnits, nullptr);
       SetWindowExtEx(dc, kUnits, -kUnits, nullptr);
       Rectangle(dc, 11, 13, 117, 119);
     }},
    {"round box", [](HDC dc) { RoundRect(dc, 11, 13, 117, 119, 20, 20); }},
    {"filled box without a pen",
     [](HDC dc) {
       SelectObject(dc, GetStockObject(NULL_PEN));
       SelectObject(dc, GetStockObject(GRAY_BRUSH));
       Rectangle(dc, 11, 13, 117, 119);
     }},
    // GDI aligns a run by its ascent, descent and width as it reads them in whole units of the picture.
    {"text from its top", [](HDC dc) { TextRun(dc, TA_TOP, 11, 21, "Topmost"); }},
    {"text from its bottom", [](HDC dc) { TextRun(dc, TA_BOTTOM, 11, 61, "Bottom"); }},
    {"text from its right", [](HDC dc) { TextRun(dc, TA_TOP | TA_RIGHT, 117, 21, "Right"); }},
    // GDI spaces a turned run as if by an array of its characters' positions in whole units, and turns each position
    // in those units, cut down to whole ones. It aligns the run by its top or end in whole pixels.
    {"turned text", [](HDC dc) { TextRun(dc, TA_BASELINE, 21, 109, "Turned", -12, 450); }},
    {"turned text from its top", [](HDC dc) { TextRun(dc, TA_TOP, 21, 109, "Turned", -12, 300); }},
    {"turned text from its bottom and end",
     [](HDC dc) { TextRun(dc, TA_BOTTOM | TA_RIGHT, 117, 117, "Turned", -12, 150); }},
};

class MagnifiedPicture : public testing::TestWithParam<Case> {};

TEST_P(MagnifiedPicture, IsRecordedWhereGdiPlaysIt) {
  const Case& item = GetParam();
  ExpectDrawnAndRecordedAsPlayed("magnified_" + NameOf(item.name), Record(item.draw), kFrame, item.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, MagnifiedPicture, testing::ValuesIn(kCases));

// What DrawPageAsMetafile records of the picture: its window's width and the y of each text record.
struct RecordedText {
  int window_width = 0;
  std::vector<int> baselines;
};

RecordedText RecordText(const ByteVector& bits) {
  const HostDrawing drawing(PageWith(Picture(bits, kFrame.page_box(), kFrame.extents())));
  const UniqueGlobal block(DrawPageAsMetafile(drawing, nullptr));
  METAFILEPICT picture{};
  if (block) std::memcpy(&picture, ScopedGlobalLock(block.get()).bytes().data(), sizeof picture);
  const UniqueMetafile metafile(picture.hMF);
  ByteVector recorded(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
  GetMetaFileBitsEx(metafile.get(), static_cast<UINT>(recorded.size()), recorded.data());
  RecordedText text;
  ForEachMetafileRecord(recorded, [&](const MetafileRecord& record) {
    if (record.function == META_SETWINDOWEXT) text.window_width = record[1];
    if (record.function == META_EXTTEXTOUT) text.baselines.push_back(record[0]);
  });
  return text;
}

// The engine lays out each converted run with the ascent that it measures; recorded, the run keeps that baseline
// rather than one of the font measured again at the size recorded.
TEST(MagnifiedPicture, RecordsEachRunOnTheBaselineOfItsLayout) {
  for (const int window : {kUnits, kSide, 4 * kSide}) {
    const int baseline = window / 2 + 1;
    for (const int pixels : {7, 13, 24, 41, 63}) {
      const int height = -pixels * window / kSide;
      const RecordedText text = RecordText(RecordMetafile([&](HDC dc) {
        SetWindowExtEx(dc, window, window, nullptr);
        TextRun(dc, TA_BASELINE, window / 10, baseline, "Baseline", height);
      }));
      ASSERT_FALSE(text.baselines.empty());
      // The recording counts from the page's corner, which its window shows with a margin of two units.
      const double units_per_pixel = (text.window_width - 2) / (kCorner + kSide + 0.0);
      const double exact = (kCorner + kSide * baseline / static_cast<double>(window)) * units_per_pixel;
      for (const int found : text.baselines) {
        EXPECT_NEAR(found, exact, 0.55) << window << " " << height;
      }
    }
  }
}

}  // namespace
}  // namespace vrt::test
