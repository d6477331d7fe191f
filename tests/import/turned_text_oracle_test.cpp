// Turned runs at every angle, with and without a spacing array, in smoothed and unsmoothed type, under upright and
// mirrored mappings, in a small picture shown large and a large one shown small. Recorded by DrawPageAsMetafile, each
// advances along its escapement and stands where GDI plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"

namespace vrt::test {
namespace {

// A picture of `units` a side in a box of `side` pixels.
struct Showing {
  const char* name;
  int units;
  int side;
};

// 5.25 pixels a unit, and 12.8 units a pixel.
constexpr Showing kSmallShownLarge{"small shown large", 128, 672};
constexpr Showing kLargeShownSmall{"large shown small", 4096, 320};

PictureFrame FrameOf(const Showing& showing) {
  constexpr int kCorner = 16;
  return {{kCorner, kCorner, kCorner + showing.side, kCorner + showing.side},
          showing.side + 2 * kCorner,
          showing.side + 2 * kCorner};
}

struct Case {
  int escapement;
  bool spaced;
  bool mirrored;
  Showing showing;
  UINT align = TA_TOP | TA_LEFT;
  BYTE quality = DEFAULT_QUALITY;
};

std::string NameOfCase(const Case& item) {
  const char* align = item.align == (TA_RIGHT | TA_TOP)       ? " from its top right"
                      : item.align == (TA_CENTER | TA_BOTTOM) ? " from its bottom centre"
                                                              : "";
  return NameOf((std::to_string(item.escapement) + (item.spaced ? " spaced" : "") + align +
                 (item.quality == NONANTIALIASED_QUALITY ? " unsmoothed" : "") +
                 (item.mirrored ? " mirrored " : " upright ") + item.showing.name)
                    .c_str());
}

void PrintTo(const Case& item, std::ostream* out) { *out << NameOfCase(item); }

// A window of the picture's units, with the y axis upwards where it is mirrored, and a font of 14 units in 128.
template <typename Drawing>
ByteVector Record(const Showing& showing, bool mirrored, int escapement, Drawing draw, BYTE quality = DEFAULT_QUALITY) {
  const int unit = showing.units / 128;
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, mirrored ? showing.units : 0, nullptr);
    SetWindowExtEx(dc, showing.units, mirrored ? -showing.units : showing.units, nullptr);
    SetBkMode(dc, TRANSPARENT);
    const UniqueFont font(CreateFontA(-14 * unit, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                                      quality, 0, "Arial"));
    SelectObject(dc, font.get());
    draw(dc, unit);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

// Six letters from the picture's middle, where a run turned any way fits, spaced by the font or by an array of
// alternating advances.
ByteVector Record(const Case& item) {
  return Record(
      item.showing, item.mirrored, item.escapement,
      [&](HDC dc, int unit) {
        constexpr std::string_view kText = "Turned";
        std::vector<INT> spacing;
        for (size_t i = 0; item.spaced && i < kText.size(); ++i) spacing.push_back((i % 2 ? 7 : 9) * unit);
        SetTextAlign(dc, item.align);
        ExtTextOutA(dc, 64 * unit, 64 * unit, 0, nullptr, kText.data(), static_cast<UINT>(kText.size()),
                    spacing.empty() ? nullptr : spacing.data());
      },
      item.quality);
}

// Each eighth of a turn and a whole one, an angle within each octant, each way of spacing, mapping and showing, in
// smoothed type; each eighth of a turn in unsmoothed type, which GDI steps upright by its glyphs' advances and turned
// by the font's; then runs aligned by their ends, whose advance GDI takes in whole pixels, in either type.
std::vector<Case> Cases() {
  const std::vector<int> eighths{0, 450, 900, 1350, 1800, 2250, 2700, 3150, 3600};
  std::vector<int> octants = eighths;
  octants.insert(octants.end(), {300, 750, 1200, 1650, 2100, 2550, 3000, 3450});
  std::sort(octants.begin(), octants.end());
  std::vector<Case> cases;
  for (const Showing& showing : {kSmallShownLarge, kLargeShownSmall}) {
    for (const bool mirrored : {false, true}) {
      for (const bool spaced : {false, true}) {
        for (const int escapement : octants) cases.push_back({escapement, spaced, mirrored, showing});
        for (const int escapement : eighths) {
          cases.push_back({escapement, spaced, mirrored, showing, TA_TOP | TA_LEFT, NONANTIALIASED_QUALITY});
        }
      }
    }
    for (const UINT align : {TA_RIGHT | TA_TOP, TA_CENTER | TA_BOTTOM}) {
      for (const bool spaced : {false, true}) {
        for (const int escapement : {750, 2700}) {
          for (const BYTE quality : {DEFAULT_QUALITY, NONANTIALIASED_QUALITY}) {
            cases.push_back({escapement, spaced, false, showing, align, quality});
          }
        }
      }
    }
  }
  return cases;
}

class TurnedText : public testing::TestWithParam<Case> {};

TEST_P(TurnedText, AdvancesAlongItsEscapementAsGdiPlaysIt) {
  const Case& item = GetParam();
  ExpectDrawnAndRecordedAsPlayed("turned_" + NameOfCase(item), Record(item), FrameOf(item.showing),
                                 {.slack = 1, .reach = 1, .percent = 1});
}

INSTANTIATE_TEST_SUITE_P(EachAngle, TurnedText, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& tested) { return NameOfCase(tested.param); });

// The recording keeps the first half of the pairs, and GDI reads past the record for the rest: spaces here. Under
// either mapping GDI steps the characters upwards on the screen.
TEST(TurnedText, StepsUpByItsVerticalAdvancesUnderEitherMapping) {
  for (const bool mirrored : {false, true}) {
    for (const int escapement : {0, 300}) {
      const ByteVector bits = Record(kSmallShownLarge, mirrored, escapement, [](HDC dc, int) {
        const INT pairs[] = {9, 4, 9, 4, 9, -8, 0, 0, 0, 0, 0, 0};
        ExtTextOutA(dc, 30, 64, ETO_PDY, nullptr, "Step  ", 6, pairs);
      });
      ExpectDrawnAndRecordedAsPlayed(
          NameOf(("steps " + std::to_string(escapement) + (mirrored ? " mirrored" : "")).c_str()), bits,
          FrameOf(kSmallShownLarge), {.slack = 1, .reach = 1, .percent = 1});
    }
  }
}

// As a recording DC writes it: a placeable file of 128 units a side at 96 an inch, and an ExtTextOut of six letters
// without a spacing array, in unsmoothed Arial turned upwards, from the window's middle by the default alignment.
TEST(TurnedText, UnsmoothedRunWithoutAnArrayAsRecorded) {
  const ByteVector placeable =
      Bytes::FromBase64(
          "183GmgAAAAAAAIAAgABgAAAAAABxVwEACQAAAz8AAAABABwAAAAAAAUAAAAMAoAAgAAEAAAAAgEBABwAAAD7AvL/AACEA4QDkAEAAAAAAAAD"
          "AEFyaWFsAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAABAAAAC0BAAAKAAAAMgpAAEAABgAAAFR1cm5lZAMAAAAAAA==")
          .data();
  ASSERT_EQ(placeable.size(), 148u);
  constexpr size_t kPlaceableHeader = 22;
  const ByteVector bits(placeable.begin() + kPlaceableHeader, placeable.end());
  ExpectDrawnAndRecordedAsPlayed("turned_unsmoothed_as_recorded", bits, FrameOf(kSmallShownLarge),
                                 {.slack = 1, .reach = 1, .percent = 1});
}

}  // namespace
}  // namespace vrt::test
