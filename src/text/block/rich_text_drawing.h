// Drawing a rich block: its background, then its lines or its glyphs on a path.
#pragma once

#include "base/scope.h"

namespace vrt {

class CRenderState;
class CTextBlock;
class TextHost;

// Attaches a block's host to a render state and to that block; the host gets back what it had at the end of the scope.
// A block without a host is given one, and must keep it meanwhile.
class TextHostScope : Pinned {
 public:
  TextHostScope(CRenderState& state, CTextBlock& block);

  CRenderState& state() const { return state_; }
  CTextBlock& block() const { return block_; }
  TextHost& host() const { return host_; }

 private:
  CRenderState& state_;
  CTextBlock& block_;
  TextHost& host_;
  ScopedValue<CRenderState*> host_state_;
  ScopedValue<CTextBlock*> host_block_;
};

// Draws under the host's draw mask. `counted` says that the transform of the block's symbol has been pushed already.
// False when the story cannot be read, or a path's glyphs cannot be placed or drawn; a line that fails shows only in
// the host's `last_glyph_run_result`.
bool RenderRichTextBlock(const TextHostScope& scope, bool counted);

}  // namespace vrt
