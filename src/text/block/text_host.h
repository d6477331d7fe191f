// What stands between rich text and the text engine: the engine context, the answers to the engine's questions, and
// the state that readers, drawing and the editor keep while they work with it.
//
// A rich block holds its host through a std::shared_ptr, and the members of a chain share one. The host holds a
// reference on every style that it is told of, so no style that the context points at dies with a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/flags.h"
#include "base/scope.h"
#include "geometry/transform.h"
#include "platform/windows.h"
#include "symbols/core/draw_mask.h"
#include "text/block/char_style.h"
#include "text/fonts/glyph_contours.h"
#include "textengine/context.h"

namespace vrt {

class CRecordStream;
class CRenderState;
class CTextBlock;
class ShapeList;
struct TextFrameRecord;

enum class TextHostFlag : uint32_t {
  SelectionActive = 0x1,  // highlights are drawn only while it is set
  HighlightShown = 0x2,
  Overwrite = 0x8,  // the caret is a block
  PointerEditing = 0x40,
  KeyboardDrag = 0x80,
};
void EnableFlags(TextHostFlag);

class TextHost final : public TlHost, Pinned {
 public:
  explicit TextHost(CTextBlock* block) : owning_block(block), editing_block(block) {}

  TlContext& context() { return context_; }
  bool IsVertical() const { return direction.second == 3 || direction.second == 4; }
  // The member of the owning block's chain that shows the frame, or the block itself; null when none does.
  CTextBlock* FindFrameBlock(const TlTextFrame* frame) const;

  // --- Style references ---

  // Call it for every style that goes into the context. Answers the style as the engine takes it.
  TlStyle KeepStyle(RefPtr<CCharStyle> style);
  // From now on holds exactly the styles that the context points at: for after text was copied from another context,
  // or styles have gone out of use.
  void KeepContextStyles();

  // --- The engine's questions ---

  TlStyleFormat HostApplyStyle(TlStyle style) override;
  TlFontData HostStyleFontData(TlStyle style) override;
  int32_t HostStyleFontSize(TlStyle style) override;
  int32_t HostStyleLineHeight(TlStyle style) override;
  int32_t HostStyleSpaceBefore(TlStyle style) override;
  int32_t HostStyleSpaceAfter(TlStyle style) override;
  int32_t HostStyleParagraphGap(TlStyle style) override;
  TlTabStop HostStyleFirstTab(TlStyle style) override;
  TlTabStop HostStyleNextTab(TlStyle style, int32_t position) override;
  // A new style joins the owning block's list.
  TlStyle RebaseStyle(TlStyle style, TlStyle model) override;

  bool IsStyleDbcs(TlStyle style) override;
  bool IsDbcsLeadByte(uint8_t byte) override;
  int32_t GetStyleCharWidth(TlStyle style, TlCode code) override;
  int32_t GetRiseKindOffset(TlStyle style, int16_t rise_kind) override;
  TlEmMetrics GetFontEmMetrics(TlStyle style) override;
  void SetTextHostDirection(TlTextDirection new_direction) override { direction = new_direction; }
  std::optional<TlInlineGlyph> HostInlineGlyphBox(TlStyle style, int32_t x, int32_t y,
                                                  std::span<const TlTextElement> text) override;
  // Never marks a point.
  bool ResolveFieldText(std::span<const TlCode> word, std::span<uint16_t> points) override;

  // The draw argument is the address of the frame's rectangle, which GetRecordBodyAddress answers too.
  void OutputGlyphRun(const TlGlyphRun& run) override;
  TlHostData GetRecordBodyAddress(TlHostId host_id, const TlTextFrame& frame) override;

  // Looks in the owning block's list.
  TlStyle FindCharStyleById(uint32_t id) override;
  // Also writes the style's definition to `save_stream`.
  uint32_t SaveCharStyleId(TlStyle style) override;

  // The TlStreamReader over `engine_data`; short at its end.
  size_t ReadEngineDataBlock(std::span<uint8_t> out);

  // --- Working state ---

  CTextBlock* owning_block;              // a chain's first member, except while another one is drawn
  CRenderState* render_state = nullptr;  // lent for one operation
  TlSelection* selection = nullptr;      // the context's own, or null
  TlTextDirection direction;
  Flags<TextHostFlag> flags = TextHostFlag::SelectionActive | TextHostFlag::HighlightShown;

  // Drawing.
  DrawFlags draw_mask;
  ShapeList* shape_collector = nullptr;  // takes the text as outlines, in place of drawing it
  OutlineFormat outline_mode = OutlineFormat::Beziers;
  bool plain_output = false;          // black, in drawing coordinates, and under no symbol's transform
  bool black_text = false;            // black, without pen or shadow
  int32_t own_coordinates = 0;        // while not 0, the symbol's transform has been pushed already
  int32_t path_glyphs_drawn = 0;      // the text index of the last glyph drawn on a path
  bool last_glyph_run_result = true;  // false after an output that failed

  // Reading and saving.
  std::vector<uint8_t> engine_data;
  size_t read_offset = 0;
  CRecordStream* save_stream = nullptr;
  bool save_positional = false;

  // Editing.
  CTextBlock* editing_block;
  HWND window = nullptr;  // null while the text is not being edited
  IntPoint caret_point;   // the top left corner of the last selection area
  IntRect caret_line;     // the two ends of the last caret
  IntRect highlight_bounds = kEmptyIntRect;
  TextFrameRecord* frame_under_pointer = nullptr;
  TlSelectionInfo drag_ends;
  int32_t path_hit_glyph = 0;

 private:
  std::unordered_map<const CCharStyle*, RefPtr<CCharStyle>> kept_styles_;
  std::unordered_map<const CCharStyle*, uint32_t> saved_ids_;
  TlContext context_{*this};
};

}  // namespace vrt
