// Double-byte text in metafiles, recorded by DrawPageAsMetafile, looks as GDI plays it: each character advances by
// its own width, with or without a spacing array; and the same bytes in a single-byte font stand one by one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/metafile_oracle.h"
#include "support/metafile_writer.h"
#include "text/fonts/shift_jis/shift_jis_text.h"

namespace vrt::test {
namespace {

constexpr PictureFrame kFrame{{40, 40, 360, 200}, 400, 240};
constexpr Tolerance kPlaced{.slack = 1, .reach = 1, .percent = 4};

// Kanji, Latin letters and hiragana in IPAGothic, as the font spaces them and by an array, from bytes and from wide
// characters that the recording turns into bytes; turned by `escapement`.
ByteVector DoubleByteRuns(int escapement) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 4000, 2000, nullptr);
    SetBkMode(dc, TRANSPARENT);
    const UniqueFont font(
        CreateFontA(-300, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "IPAGothic"));
    SelectObject(dc, font.get());
    const std::string text = std::string(kShiftJisText) + std::string(kShiftJisText) + "\x82\xA2\x82\xA4";
    TextOutA(dc, 200, 300, text.data(), static_cast<int>(text.size()));
    // A double-byte character's advance is that of its lead byte and its trail byte together.
    std::vector<INT> advances;
    for (size_t i = 0; i < text.size(); ++i) {
      const bool lead = IsDBCSLeadByte(text[i]);
      advances.push_back(lead ? 300 : 200);
      if (lead) advances.push_back(80);
      i += lead;
    }
    ExtTextOutA(dc, 200, 1200, 0, nullptr, text.data(), static_cast<UINT>(text.size()), advances.data());
    const WCHAR wide[] = {0x8868, 0x3042, 0x3044, 0x0041, 0x3046, 0x6F22, 0x5B57};
    TextOutW(dc, 200, 700, wide, 7);
    const INT spaced[] = {300, 300, 300, 200, 300, 300, 300};
    ExtTextOutW(dc, 200, 1600, 0, nullptr, wide, 7, spaced);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

// The bytes of Shift-JIS in Arial, which GDI reads as one character each, placed and from the current position.
ByteVector DoubleByteBytesInASingleByteFont() {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 4000, 2000, nullptr);
    SetBkMode(dc, TRANSPARENT);
    const UniqueFont font(CreateFontA(-300, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    SelectObject(dc, font.get());
    const std::string text = std::string(kShiftJisText) + "\x82\xA2\x95\x5C\x82\xA4\x8A\xBF\x8E\x9A";
    TextOutA(dc, 200, 300, text.data(), static_cast<int>(text.size()));
    SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
    MoveToEx(dc, 200, 1200, nullptr);
    TextOutA(dc, 0, 0, kShiftJisText.data(), static_cast<int>(kShiftJisText.size()));
    TextOutA(dc, 0, 0, text.data(), static_cast<int>(text.size()));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

// An ExtTextOut record as a program writes it for those bytes in Arial: an advance for each byte, a little off the
// font's own, which GDI's recording would have put together for each pair of the system's code page.
ByteVector HandSpacedBytesInASingleByteFont() {
  const std::string text = std::string(kShiftJisText) + "\x82\xA2\x95\x5C\x8A\xBF";
  // The font is 24 pixels high where the picture is shown, at 12.5 units a pixel.
  const UniqueDC screen(CreateCompatibleDC(nullptr));
  const UniqueFont arial(CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
  const ScopedSelection selected(screen.get(), arial.get());
  Bytes parameters = Bytes().I16(1200, 200, text.size(), 0).Raw(text).Fill(text.size() % 2);
  for (size_t i = 0; i < text.size(); ++i) {
    SIZE extent{};
    GetTextExtentPoint32A(screen.get(), &text[i], 1, &extent);
    parameters.I16(extent.cx * 25 / 2 + (i % 2 == 0 ? 5 : -5));
  }
  const Bytes records = Meta(META_SETWINDOWORG, Bytes().I16(0, 0))
                            .Append(Meta(META_SETWINDOWEXT, Bytes().I16(2000, 4000)))
                            .Append(Meta(META_SETBKMODE, Bytes().U16(TRANSPARENT)))
                            .Append(Meta(META_CREATEFONTINDIRECT, LogFont16(-300, "Arial")))
                            .Append(Meta(META_SELECTOBJECT, Bytes().U16(0)))
                            .Append(Meta(META_EXTTEXTOUT, parameters));
  return MetafileOf(records).data();
}

TEST(MetafileDoubleByteText, RecordedAsGdiPlaysIt) {
  ASSERT_EQ(GetACP(), 932u);
  ExpectDrawnAndRecordedAsPlayed("double_byte_runs", DoubleByteRuns(0), kFrame, kPlaced);
  ExpectDrawnAndRecordedAsPlayed("turned_double_byte_runs", DoubleByteRuns(300), kFrame, kPlaced);
}

TEST(MetafileDoubleByteText, BytesInASingleByteFontRecordedAsGdiPlaysThem) {
  ASSERT_EQ(GetACP(), 932u);
  ExpectDrawnAndRecordedAsPlayed("double_byte_bytes_in_a_single_byte_font", DoubleByteBytesInASingleByteFont(), kFrame,
                                 kPlaced);
  ExpectDrawnAndRecordedAsPlayed("spaced_double_byte_bytes_in_a_single_byte_font", HandSpacedBytesInASingleByteFont(),
                                 kFrame, kPlaced);
}

}  // namespace
}  // namespace vrt::test
