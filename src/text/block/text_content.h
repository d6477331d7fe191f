// What a text block holds: its text and attributes, its character styles, and the geometry that the text is placed in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "symbols/outlines/geometry.h"
#include "text/block/text_path.h"
#include "text/block/text_records.h"

namespace vrt {

class CCharStyle;
struct TextFrameBinding;

// Where the text stands, up and down, about its anchor or in its frame. Files may hold any other value: Top.
enum class TextLayoutKind : int32_t { Unset = 0, Centre = 1, Top = 2, Bottom = 3, SpreadUnlessLast = 4, Spread = 5 };

// What the anchor or the path's start point means. Other stored values are carried along.
enum class TextOriginMode : int32_t {
  FromMetrics = 0,  // plain text is moved from the anchor by the font's metrics
  AtAnchor = 1,
  PathStartPending = 5,  // the start point comes from the first drawing
};

struct TextContent {
  static constexpr int32_t kDefaultFrameWidth = 2000000000;

  TextContent();
  ~TextContent();

  // The content's font, or the stock one when it has none.
  const FontRecord& FontOrStock() const { return font ? *font : StockSystemFontRecord(); }
  // The content's own seven attributes.
  TextAttributeSet Attributes() const;

  TextAlignment GetContentAlignment() const;
  TextLayoutKind GetContentLayoutKind() const;
  bool HasNoFrameGeometry() const { return !frame_geometry; }
  bool IsTextOnPath() const { return path.layout != nullptr; }
  bool IsTextInShape() const { return frame_geometry && !IsTextOnPath(); }

  // Null when no listed style has the id; the style added last wins.
  CCharStyle* FindContentCharStyle(uint32_t id) const;
  // The style added last; null for an empty list.
  CCharStyle* NewestCharStyle() const;
  // Whether a listed style has a floating symbol.
  bool HasEmbeddedObjectStyle() const;
  // The greatest width and height of those symbols; none without any.
  std::optional<IntSize> GetEmbeddedSymbolExtent() const;

  // Plain content is `text` in one set of attributes; rich content is a story in the frame of `frame_binding`.
  bool plain = true;
  std::string text;

  std::unique_ptr<CFill> fill;
  std::unique_ptr<CFill> background_fill;
  std::unique_ptr<CPen> pen;
  std::unique_ptr<CShadow> shadow;
  std::unique_ptr<FontRecord> font;
  // Rich content has all three.
  std::unique_ptr<ParagraphRecord> paragraph;
  std::unique_ptr<CharPositionRecord> char_position;
  std::unique_ptr<TextFrameBinding> frame_binding;
  // Oldest first. Add to it with CTextBlock::AddCharStyle.
  std::vector<RefPtr<CCharStyle>> char_styles;

  int32_t frame_flag = 0;
  TextOriginMode origin_mode = TextOriginMode::FromMetrics;
  TextAlignment plain_alignment = TextAlignment::Default;
  TextLayoutKind layout_kind = TextLayoutKind::Top;

  // The outline that the text flows in or follows. Without one, a rectangle is placed around the anchor.
  RefPtr<CGeometry> frame_geometry;
  TransformEntry frame_transform;
  IntPoint anchor;
  int32_t frame_width = kDefaultFrameWidth;

  TextPath path;
};

}  // namespace vrt
