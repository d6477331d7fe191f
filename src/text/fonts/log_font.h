// Conversions between GDI's font structures and the engine's. On a double-byte character set, an '@' in front of a
// face name selects its forms for vertical writing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/windows.h"
#include "render/device/font_record.h"

namespace vrt {

inline constexpr char kVerticalFacePrefix = '@';

bool IsVerticalFace(std::string_view face, uint8_t charset);
// The face with an '@' for vertical double-byte text, and without one for horizontal text.
[[nodiscard]] std::string ApplyVerticalFaceRule(std::string_view face, uint8_t charset, bool vertical);

std::string_view LogFontFace(const LOGFONTA& font);
// Keeps at most 31 characters, and always terminates them.
void SetLogFontFace(LOGFONTA& font, std::string_view face);

// The height is copied as it is.
LOGFONTA LogFontFromFontRecord(const FontRecord& font);
// With the height negated, so that GDI takes it for the height of the characters, not of their cell.
LOGFONTA LogFontForSelection(const FontRecord& font);

// The face loses its '@', which becomes the Vertical style. Only TrueType faces have a full name and a style name.
FontDescription FontDescriptionFromEnumLogFont(const ENUMLOGFONTA& font, uint32_t font_type);
// `font` is only needed to ask the Type Manager about it.
FontMetrics FontMetricsFromTextMetric(const TEXTMETRICA& metrics, const LOGFONTA& font);

// The face that GDI realises for the font selected in `dc`; empty when it does not tell.
std::string GetSelectedFace(HDC dc);

// For a TrueType face, `metrics` is the start of a NEWTEXTMETRICA. False ends the enumeration.
using GdiFontVisitor = std::function<bool(const ENUMLOGFONTA& font, const TEXTMETRICA& metrics, uint32_t font_type)>;
// Visits the fonts of one family, or for an empty name one font of each. Answers like the visitor's last call; running
// out of memory in it counts as false.
bool VisitFontFamilies(HDC dc, std::string_view family, const GdiFontVisitor& visit);

}  // namespace vrt
