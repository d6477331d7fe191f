// What the readers of both file forms do with the parts of a stored text block, once they have read them.
#pragma once

#include <cstdint>
#include <optional>

#include "streams/record_stream.h"
#include "symbols/core/attribute_blocks.h"
#include "text/block/linked_text.h"

namespace vrt {

inline constexpr Flags<AttributeRequest> kTextAttributeRequest =
    Flags(AttributeRequest::All).Without(AttributeRequest::LineEnd);

struct StoredCharStyle {
  uint32_t id = 0;
  std::optional<ParagraphRecord> paragraph;
  std::optional<CharPositionRecord> position;
  StyleAttributes attributes;
  std::unique_ptr<CFill> background_fill;
  EmbeddedSymbol symbol;  // stands in the line
};

// Fills one new block.
class TextBlockLoader {
 public:
  TextBlockLoader(CRecordStream& stream, CTextBlock& block) : stream_(stream), block_(block) {}

  void SetAttributes(StyleAttributes attributes);
  void AddStyle(StoredCharStyle stored);
  void SetLayoutMode(TextLayoutMode mode);
  // Makes the block plain, whatever else it has.
  void MarkPlain() { plain_ = true; }

  // A new binding in place of any earlier one. Once its record is read, CreateFrame makes its engine frame.
  TextFrameBinding& NewBinding();
  void CreateFrame();
  [[nodiscard]] bool ReadEngineData(uint32_t size);

  // Null for a block that is in a chain already.
  CLinkedTextList* StartChain(int32_t id);
  // False unless `reference` names a chain that has members, and the block has a frame and no chain.
  [[nodiscard]] bool JoinChain(int32_t reference);

  // Loads the frames when all of them have come, and places the block's text.
  [[nodiscard]] bool Finish();

 private:
  bool LoadFrames();
  void FallBackToPlainText();
  bool PlaceText(TextLayoutMode mode);

  CRecordStream& stream_;
  CTextBlock& block_;
  TextLayoutMode layout_mode_ = TextLayoutMode::None;
  bool plain_ = false;
  bool has_engine_data_ = false;
  bool frame_failed_ = false;
};

}  // namespace vrt
