// Metafiles of text as a formula editor records them, made with GDI's own recording DC.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/handles.h"
#include "support/metafile_writer.h"

namespace vrt::test {

// Its window, in logical units.
inline constexpr SIZE kFormulaWindow{4000, 1200};

inline UniqueFont FormulaFont(int em, std::string_view face, bool italic = false, BYTE charset = ANSI_CHARSET) {
  LOGFONTA font{};
  font.lfHeight = -em;
  font.lfWeight = FW_NORMAL;
  font.lfItalic = italic;
  font.lfCharSet = charset;
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return UniqueFont(CreateFontIndirectA(&font));
}

// A metafile whose window runs from the origin over `window`, drawn by `draw` in a font of `em` units of `face`, which
// is put back before the recording ends.
template <typename Drawing>
ByteVector RecordText(SIZE window, int em, std::string_view face, Drawing draw) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, window.cx, window.cy, nullptr);
    const UniqueFont font = FormulaFont(em, face);
    SelectObject(dc, font.get());
    draw(dc);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

// x = (-b ± √(b² - 4ac)) / 2a, a ≠ 0: runs in three faces and two sizes, symbols, a radical's line and a fraction
// bar, in about a kilobyte. The middle of the window falls on the numerator's second b. Where `update_cp`, each run
// starts at the current position, to which the one before moved it; only a run on another baseline is placed by a
// move.
inline ByteVector FormulaMetafile(bool update_cp = false) {
  return RecordMetafile([&](HDC dc) {
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kFormulaWindow.cx, kFormulaWindow.cy, nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | (update_cp ? TA_UPDATECP : 0));
    const UniqueFont roman = FormulaFont(360, "Times New Roman");
    const UniqueFont italic = FormulaFont(360, "Times New Roman", true);
    const UniqueFont small = FormulaFont(220, "Arial");
    const UniqueFont symbol = FormulaFont(360, "Symbol", false, SYMBOL_CHARSET);
    int baseline = 0;
    const auto run = [&](const UniqueFont& font, int x, int y, std::string_view text, int advance = 0) {
      SelectObject(dc, font.get());
      if (update_cp && y != baseline) MoveToEx(dc, x, y, nullptr);
      baseline = y;
      const std::vector<INT> advances(text.size(), advance);
      ExtTextOutA(dc, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()),
                  advance ? advances.data() : nullptr);
    };
    run(italic, 100, 800, "x");
    run(symbol, 400, 800, "=");
    run(symbol, 850, 650, "-");
    run(italic, 1050, 650, "b");
    run(symbol, 1350, 650, "\xb1");
    run(symbol, 1600, 650, "\xd6");
    run(italic, 1960, 650, "b", 200);
    run(small, 2160, 480, "2");
    run(symbol, 2360, 650, "-");
    run(roman, 2600, 650, "4", 180);
    run(italic, 2780, 650, "ac", 180);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 1880, 300, nullptr);
    LineTo(dc, 3250, 300);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 850, 740, 3300, 770);
    run(roman, 1930, 1120, "2", 180);
    run(italic, 2110, 1120, "a");
    run(roman, 3380, 800, ",");
    run(italic, 3500, 800, "a ");
    run(symbol, 3690, 800, "\xb9");
    run(roman, 3850, 800, "0");
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
  });
}

}  // namespace vrt::test
