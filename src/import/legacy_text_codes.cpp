/*
 * Walks the records in the streams of a text block and turns them into calls on a sink. Font,
 * colour and position codes only change the run state, while runs, paragraph ends and objects go
 * to the sink, which can read that state back during the call. The state is not reset between
 * entries, so the entries of a text belong to one object, in order.
 */
#include "import/legacy_text_codes.h"

#include "import/legacy_importer.h"
#include "import/legacy_transform.h"
#include "text/block/text_characters.h"

namespace vrt {
namespace {

constexpr size_t kCodeHeaderSize = 3;
constexpr size_t kRunLengthOffset = 12;
constexpr size_t kRunTextOffset = 14;

bool Fits(LegacyTextCode code, FieldReader payload) {
  switch (code) {
    case LegacyTextCode::Font: return payload.size() >= 6;
    case LegacyTextCode::Paragraph:
    case LegacyTextCode::Object: return payload.size() >= 9;
    // A run needs its 14 bytes of head and its text: a length of 5 asks for a payload of at least
    // 19 bytes. A negative length is refused.
    case LegacyTextCode::Run:
      return payload.I16(kRunLengthOffset) >= 0 && payload.size() >= kRunTextOffset + payload.U16(kRunLengthOffset);
    case LegacyTextCode::TextColour:
    case LegacyTextCode::BackgroundColour:
    case LegacyTextCode::CharPosition: return payload.size() >= 4;
    default: return true;
  }
}

}  // namespace

// Byte 6 has End in bits 0-1, which gives EndVariant; its vertical place plays no part.
TextAlignment LegacyTextAlignment(uint8_t alignment) {
  switch (HorizontalPlaceOf(alignment)) {
    case LegacyPlace::Start: return TextAlignment::Default;
    case LegacyPlace::End: return TextAlignment::EndVariant;
    default: return TextAlignment::Centre;
  }
}

std::string ReplaceControlBytes(std::string_view text, uint8_t charset,
                                const std::function<std::string_view(char)>& control) {
  std::string clean;
  size_t at = 0;
  ForEachCharacter(text, charset, [&](TlCode code, size_t size) {
    clean += size == 1 && code < kTlSpace ? control(text[at]) : text.substr(at, size);
    at += size;
  });
  return clean;
}

// The element must hold text block data with its text set, since both are dereferenced here. The
// importer and the element are kept by reference and must outlive this object.
LegacyTextRunState::LegacyTextRunState(const CLegacyImporter& importer, const PictureElement& element)
    : importer_(importer),
      element_(element),
      data_(*element.As<TextBlockElementData>()->text),
      text_colour_(element.line_colour) {}

bool LegacyTextRunState::InterpretTextEntry(const TextLineEntry& entry, LegacyTextSink& sink) {
  for (FieldReader rest(entry.stream); rest.size() >= kCodeHeaderSize;) {
    const auto code = static_cast<LegacyTextCode>(rest.U8(0));
    const int16_t length = rest.I16(1);
    const FieldReader payload = rest.Slice(kCodeHeaderSize, rest.U16(1));
    // A stored length of -1 is sliced as 65535 but compared as -1, which no payload size equals,
    // so it ends the loop.
    if (length != std::ssize(payload) || !Fits(code, payload)) break;
    if (!DispatchTextCode(entry, code, payload, sink)) return false;
    rest = rest.Slice(kCodeHeaderSize + payload.size());
  }
  return true;
}

bool LegacyTextRunState::DispatchTextCode(const TextLineEntry& entry, LegacyTextCode code, FieldReader payload,
                                          LegacyTextSink& sink) {
  switch (code) {
    case LegacyTextCode::Font: SelectTextFont({payload.U8(0), payload.U8(1), payload.I16(2), payload.I16(4)}); break;
    case LegacyTextCode::DefaultFont: SelectTextFont(data_.default_font); break;
    case LegacyTextCode::TextColour: text_colour_ = payload.U32(0); break;
    case LegacyTextCode::DefaultTextColour: text_colour_ = element_.line_colour; break;
    case LegacyTextCode::BackgroundColour: background_ = payload.U32(0); break;
    case LegacyTextCode::DefaultBackgroundColour: background_.reset(); break;
    case LegacyTextCode::CharPosition: char_position_ = payload.U32(0); break;
    case LegacyTextCode::DefaultCharPosition: char_position_ = data_.default_char_position; break;
    case LegacyTextCode::Object: return sink.OnObject(payload.I16(0), payload.U8(4));
    case LegacyTextCode::Paragraph: {
      const LegacyParagraphValues values{payload.U8(0), payload.I16(1)};
      const bool any_set = entry.right != entry.left || values.alignment != 0 || values.line_spacing != 0;
      // The values go first, so that the sink has them when the mark arrives; if it refuses them,
      // it gets no mark.
      return sink.OnParagraphValues(values, any_set) && sink.OnText(std::string(1, kTlParagraphMark), Font());
    }
    case LegacyTextCode::Run: {
      const std::span<const uint8_t> bytes = payload.Slice(kRunTextOffset, payload.U16(kRunLengthOffset)).bytes();
      const MappedFont font = Font();
      const auto dot = [](char) { return "."; };
      return sink.OnText(ReplaceControlBytes(std::string(bytes.begin(), bytes.end()), font.record.charset, dot), font);
    }
    default: break;
  }
  return true;
}

// The stored width has no effect: every imported font has its face's own.
void LegacyTextRunState::SelectTextFont(const LegacyFontSpec& spec) {
  font_ = FontRequest{.number = spec.font_number,
                      .height = LegacyFontHeight(importer_, spec.size),
                      .style = ElementFlags::FromBits(spec.style_bits),
                      .escapement = data_.escapement};
  // Each selection of a font puts the position back, so a position code lasts only until the next
  // font code.
  char_position_ = data_.default_char_position;
}

MappedFont LegacyTextRunState::Font() {
  if (!font_) SelectTextFont(data_.default_font);
  MappedFont font = MapImportFont(importer_, *font_);
  // The block's flag decides this style, whatever the style bits of the font said.
  font.record.style.Set(FontStyle::Vertical, element_.As<TextBlockElementData>()->flags.Has(LegacyTextFlag::Vertical));
  return font;
}

std::optional<COLORREF> LegacyTextRunState::BackgroundColour() const {
  if (background_ || !element_.flags.Has(ElementFlag::OpaqueBackground)) return background_;
  return element_.second_colour;
}

CharPositionRecord LegacyTextRunState::CharPosition() const {
  // The halves are signed: 0x0002FFFF holds a space width of 2 and a baseline shift of -1, which a
  // factor of 10 makes 20 and -10.
  const auto scaled = [this](WORD half) {
    return ScaleLegacyLength(static_cast<int16_t>(half), importer_.unit_factor());
  };
  return {.space_width = scaled(HIWORD(char_position_)), .baseline_shift = scaled(LOWORD(char_position_))};
}

}  // namespace vrt
