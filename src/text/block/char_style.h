// The style of a run of characters: the value that the text engine keeps in its run lists and hands back to the host.
// Formatting replaces a style by a changed copy, since the engine caches what it has measured in one.
#pragma once

#include <cstdint>
#include <memory>

#include "base/flags.h"
#include "base/shared_object.h"
#include "geometry/rect.h"
#include "styles/attributes/attribute.h"
#include "text/block/text_records.h"
#include "textengine/types.h"

namespace vrt {

struct TextFrameBinding;

// What a style does with the symbol of its paragraph record.
enum class EmbeddedObject : uint32_t {
  Floating = 0x1,    // shown beside the paragraph's first line
  Inline = 0x2,      // shown in place of a character
  Unmeasured = 0x4,  // `object_box` is stale
  SkipFirst = 0x20,  // the first character of each run is not drawn
};
void EnableFlags(EmbeddedObject);

class CCharStyle final : public CSharedObject, public TlHostStyle {
 public:
  // Copies the set; the stock font and default records stand in for what it lacks. A font in the position record is
  // dropped when it is taller than the frame of `binding`.
  explicit CCharStyle(const TextAttributeSet& set, const TextFrameBinding* binding = nullptr);
  // The copy has id 0. A source that claims a symbol without holding one loses that claim too.
  explicit CCharStyle(CCharStyle& source);
  CCharStyle& operator=(const CCharStyle&) = delete;

  RefPtr<CSharedObject> Clone() const override;

  // Null unless the style both holds a symbol and shows it.
  CSymbol* ShownSymbol() const;
  // Brings `object_box` up to date when it is flagged Unmeasured.
  void MeasureEmbeddedObject();
  // The room that an inline symbol takes in its line, margins included.
  int32_t InlineObjectWidth();

  // Takes a copy of the record's symbol as a floating one, or drops its own when the record has none.
  void SetCharStyleEmbeddedObject(const ParagraphRecord& record);

  FontRecord font;
  ParagraphRecord paragraph;
  CharPositionRecord position;
  std::unique_ptr<CFill> fill;  // each of these four may be null
  std::unique_ptr<CFill> background_fill;
  std::unique_ptr<CPen> pen;
  std::unique_ptr<CShadow> shadow;

  Flags<EmbeddedObject> embedded;
  IntPoint object_position;  // where the symbol was last placed
  IntRect object_box;        // its bounds as last measured

  uint32_t id = 0;  // by which stored run lists name the style; only the readers set it

 private:
  void DropEmbeddedObject();
};

// Null stays null.
inline CCharStyle* AsCharStyle(TlStyle style) { return static_cast<CCharStyle*>(style); }

// From the alignment code of a paragraph record to TlStyleFormat::alignment.
uint16_t MapAlignmentToEngine(TextAlignment alignment);
// 0 for anything outside 0..5.
int16_t ClampRiseKind(int32_t rise_kind);
// How far a rise kind lifts text of this height.
int32_t GetRiseKindOffset(int32_t font_height, int16_t rise_kind);

struct ScriptScale {
  int32_t size = 0;
  int32_t rise = 0;  // thousandths of `size`, added to y
};
// The size and place of superscripts, subscripts and small capitals.
ScriptScale GetScriptScale(int32_t size, CharPositionFlags flags);
// The capital that stands for a character in small capitals; the character itself when it has none.
uint8_t UpperCaseSmallCapsChar(uint8_t character);

}  // namespace vrt
