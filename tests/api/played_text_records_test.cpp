// Text records of pictures drawn on a DC, against GDI playing the same metafile into the same box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/deep_view.h"
#include "support/formula_metafile.h"
#include "support/metafile_oracle.h"

namespace vrt::test {
namespace {

// The same metafile with `extra` words of zeros after the parameters of its first record of `function`, as some
// writers leave them.
ByteVector WithLongerRecord(ByteVector bits, uint16_t function, uint32_t extra) {
  constexpr size_t kFileWords = 6, kLargestRecord = 12;
  const auto u32_at = [&](size_t at) {
    uint32_t value;
    std::memcpy(&value, &bits[at], sizeof value);
    return value;
  };
  const auto set_u32 = [&](size_t at, uint32_t value) { std::memcpy(&bits[at], &value, sizeof value); };
  for (size_t at = 18; at + 6 <= bits.size() && u32_at(at) != 0; at += 2 * size_t{u32_at(at)}) {
    if ((bits[at + 4] | bits[at + 5] << 8) != function) continue;
    const uint32_t size = u32_at(at) + extra;
    bits.insert(bits.begin() + static_cast<ptrdiff_t>(at + 2 * size_t{u32_at(at)}), 2 * size_t{extra}, 0);
    set_u32(at, size);
    set_u32(kFileWords, u32_at(kFileWords) + extra);
    set_u32(kLargestRecord, std::max(u32_at(kLargestRecord), size));
    return bits;
  }
  ADD_FAILURE() << "no record " << function;
  return bits;
}

// GDI reads a pair of advances, across and down, for each character of text with ETO_PDY, from an array that the
// record holds with one for each. Read beyond it, the advances are none here; GDI's are anything. The cases keep to
// what the record holds: the last character's advance places nothing, where the background is transparent.
TEST(PlayedTextRecords, AdvanceDownByPairsOfAdvances) {
  const struct {
    const char* what;
    UINT options;
    const char* text;
  } cases[] = {
      {"pairs", ETO_PDY, "Ke"},
      {"pairs on an opaque band", ETO_PDY | ETO_OPAQUE, "Kp"},
      {"pairs clipped to a band", ETO_PDY | ETO_CLIPPED, "Wg"},
      {"one pair", ETO_PDY, "K"},
  };
  for (const auto& [what, options, text] : cases) {
    SCOPED_TRACE(what);
    const ByteVector bits = RecordText({400, 400}, 90, "Arial", [&](HDC dc) {
      const INT advances[] = {50, -20, 40, 10};
      const RECT band{10, 10, 300, 110};
      SetBkMode(dc, TRANSPARENT);
      SetBkColor(dc, RGB(255, 255, 0));
      ExtTextOutA(dc, 20, 50, options, &band, text, static_cast<UINT>(std::strlen(text)), advances);
    });
    const PictureFrame frame{.box = {20, 20, 220, 220}};
    PictureRenderings seen(frame);
    ASSERT_NO_FATAL_FAILURE(RenderPicture(seen, NameOf(what), bits, frame));
    EXPECT_GT(CountInk(seen.played), 300);
    EXPECT_EQ(CountDifferences(seen.played, seen.drawn), 0);
  }
}

// Glyphs too large for GDI to render are filled from their outlines, over the opaque background of their cells, which
// is as wide as GDI makes it: by the spacing array only where the record has exactly the room for one, and by the
// advances as they run, backwards too.
TEST(PlayedTextRecords, FillTheBackgroundOfLargeGlyphsAsWideAsGdi) {
  const auto spaced = [](std::vector<INT> advances) {
    return RecordText(kFormulaWindow, 900, "Arial", [&](HDC dc) {
      SetBkColor(dc, RGB(255, 255, 0));
      SetTextColor(dc, RGB(0, 0, 160));
      ExtTextOutA(dc, 200, 100, 0, nullptr, "Kelp", 4, advances.data());
    });
  };
  const struct {
    const char* what;
    ByteVector bits;
  } cases[] = {
      {"an array one word too long", WithLongerRecord(spaced({900, 900, 900, 900}), META_EXTTEXTOUT, 1)},
      {"advances that run back", spaced({900, -1400, 900, 1400})},
  };
  constexpr UINT kPercent = 1600;
  Canvas played(1024, 768), expected(1024, 768);
  for (const auto& [what, bits] : cases) {
    SCOPED_TRACE(what);
    const HostDrawing drawing(DeepPicturePage(bits));
    EXPECT_TRUE(DrawDeep(drawing, played, kPercent).drawn);
    PlayDeepByGdi(bits, expected, kPercent);
    const int inked = CountInk(expected);
    EXPECT_GT(expected.Count(RGB(255, 255, 0)), 10'000);
    EXPECT_LE(CountDifferences(played, expected, 1), inked / 100) << inked << " inked";
    SaveForLooking(NameOf(what) + "_drawn", played);
    SaveForLooking(NameOf(what) + "_played", expected);
  }
}

}  // namespace
}  // namespace vrt::test
