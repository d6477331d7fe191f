// Reads the streams of a legacy text block, and keeps track of the font, the colours and the position that they set.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "import/field_reader.h"
#include "import/legacy_fonts.h"
#include "import/legacy_text_data.h"
#include "text/block/text_records.h"

namespace vrt {

// Of the horizontal place in a stored alignment byte.
TextAlignment LegacyTextAlignment(uint8_t alignment);

// Double-byte characters stay whole. `control` says what becomes of any other byte below 32.
std::string ReplaceControlBytes(std::string_view text, uint8_t charset,
                                const std::function<std::string_view(char byte)>& control);

// What the codes of a text lead to. An answer of false ends the entry, and the text.
class LegacyTextSink {
 public:
  // `text` holds no control byte but a paragraph mark.
  virtual bool OnText(std::string_view text, const MappedFont& font) = 0;
  // Stand for those of the entry until it ends. `any_set` also counts a width of the entry.
  virtual bool OnParagraphValues(const LegacyParagraphValues& values, bool any_set) = 0;
  virtual bool OnObject(int16_t index, uint8_t placement) = 0;

 protected:
  ~LegacyTextSink() = default;
};

class LegacyTextRunState {
 public:
  LegacyTextRunState(const CLegacyImporter& importer, const PictureElement& element);

  // A record that does not fit the stream, or its code, ends the entry. False when the sink has answered so.
  bool InterpretTextEntry(const TextLineEntry& entry, LegacyTextSink& sink);

  // The default font until another is chosen.
  MappedFont Font();
  int32_t requested_height() const { return font_ ? font_->height : 0; }
  COLORREF text_colour() const { return text_colour_; }
  // None for a text that lets the page show through.
  std::optional<COLORREF> BackgroundColour() const;
  bool has_char_position() const { return char_position_ != 0; }
  CharPositionRecord CharPosition() const;

 private:
  bool DispatchTextCode(const TextLineEntry& entry, LegacyTextCode code, FieldReader payload, LegacyTextSink& sink);
  void SelectTextFont(const LegacyFontSpec& spec);

  const CLegacyImporter& importer_;
  const PictureElement& element_;
  const TextBlockData& data_;
  std::optional<FontRequest> font_;
  COLORREF text_colour_;
  std::optional<COLORREF> background_;  // none for the element's
  uint32_t char_position_ = 0;
};

}  // namespace vrt
