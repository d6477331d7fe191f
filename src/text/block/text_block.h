// CTextBlock, the text of a text symbol. It is plain (one string, drawn directly) until an operation needs the layout
// engine, and rich from then on.
//
// Who owns what: a block owns its content, and the content its frame binding. The members of a chain share one host,
// whose engine context holds all their frames and their one story. A character style lives as long as a content lists
// it or a host holds it. The links to the owning symbol, from a chain to its members and from a host to its block own
// nothing, and are cleared by whoever goes first.
//
// Further operations: text_frame_placement.h, text_attributes.h, text_exchange.h, linked_text.h, text_block_readers.h.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/block/text_content.h"
#include "text/fonts/glyph_contours.h"
#include "textengine/rect.h"
#include "textengine/text_block.h"

namespace vrt {

class CLinkedTextList;
class TextHost;

class CTextBlock final : public CSharedObject {
 public:
  // What a new block is made from; all of it is copied. With a paragraph record, a position record or a geometry the
  // block is rich. The background fill is not taken.
  struct Settings {
    std::optional<std::string_view> text{};
    TextAttributeSet attributes{};
    RefPtr<CGeometry> geometry{};
    bool skip_placement = false;  // leaves a rich block's frame at the origin, three font heights tall
  };
  enum class CopyStyles { No, Share };

  CTextBlock();
  explicit CTextBlock(const Settings& settings);
  // Outside any chain, with a host of its own. A member of a chain gives the text that its frame shows; any other rich
  // block gives its story only along with its styles.
  CTextBlock(CTextBlock& source, CopyStyles styles);
  ~CTextBlock() override;

  // A block keeps its identity while it is shared, as its chain and its host name it.
  RefPtr<CSharedObject> Clone() const override { return Self(); }
  RefPtr<CTextBlock> CloneTextBlock() { return MakeRef<CTextBlock>(*this, CopyStyles::Share); }

  // --- Plain and rich ---

  // The host, made for this block when it has none. The content stays as it is.
  TextHost& EnsureHost();
  // Makes a plain block rich; no effect on a rich one.
  void BuildTextLayout();
  // Turns a rich block back, if it is one line in one style that plain text can show.
  void MakeTextBlockPlain();
  // Leaves the chain and drops host, frame and styles; `content.text` is shown from now on.
  void DiscardTextLayout();
  // Builds the layout, and hands out the string that the editor works on.
  std::string& GetTextBlockString();
  // Whether the story holds a field or a character whose advance was adjusted.
  bool StoryHasSpecialCharacters() const;

  // Null without a frame binding.
  TlTextFrame* engine_frame() const;
  // The first paragraph of the frame's story, or null.
  TlParagraph* story() const;
  // Both answer false without a host.
  bool SuspendTextBlockLayout();
  bool ResumeTextBlockLayout();

  // --- Character styles ---

  // Lists a style that the content does not list yet, and has the host hold it.
  CCharStyle* AddCharStyleAlways(RefPtr<CCharStyle> style);
  // The same for one that it may list already.
  void AddCharStyle(CCharStyle& style);
  // A new style in these attributes, listed.
  CCharStyle* NewCharStyle(const TextAttributeSet& attributes);
  // Adds the styles that `source` lists, newest first, and any others that this block's story uses.
  void ShareCharStyles(const TextContent& source);
  // Drops the styles that the story does not use.
  void PruneCharStyles();

  // --- Building rich text piece by piece; no effect on a plain block ---

  // In the content's attributes, but with these fills; a null background is the content's. A string that would take
  // the pending text to 32 KB is refused.
  void AppendPendingTextRun(std::string_view text, const CFill* fill, const CFill* background_fill);
  // Appends the pending text to the story.
  void FlushPendingTextRuns();
  void ResetPendingTextRuns() { pending_ = {}; }

  // --- Drawing and measuring ---

  // Under the transform of the block's symbol, which the caller has pushed. False stops the drawing.
  bool DrawTextBlock(CRenderState& state, DrawFlags mask);
  // In the state's drawing coordinates.
  IntRect GetTextBlockBounds(CRenderState& state, BoundsMode mode, DrawFlags mask);
  // Appends the outlines of the glyphs, in place of drawing them.
  bool CollectTextBlockShapes(CRenderState& state, ShapeList& out, OutlineFormat format);

  TextContent content;
  CSymbol* owner = nullptr;
  RefPtr<CLinkedTextList> chain;   // null outside a chain
  std::shared_ptr<TextHost> host;  // every rich block has one

 private:
  void ConstructRichContent(const Settings& settings);
  void CopyRichContent(CTextBlock& source, CopyStyles styles);

  TlTextBlock pending_;
  size_t pending_capacity_ = 0;
};

}  // namespace vrt
