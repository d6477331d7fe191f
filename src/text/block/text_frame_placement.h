// Where a block's text stands: in a rectangle placed around an anchor, which grows with the text, or in an outline.
#pragma once

#include <cstdint>

#include "text/block/text_block.h"
#include "textengine/text_frame.h"

namespace vrt {

TlVerticalAlignment MapLayoutKindToVerticalAlignment(TextLayoutKind kind);

// --- These make a plain block rich first ---

// PlaceTextFrame.
bool SetTextBlockFrameSize(CTextBlock& block, IntPoint anchor, TextAlignment alignment, TextLayoutKind kind,
                           int32_t height = 0);
// SetContentFrameGeometry, under `transform`; null stands for the identity.
bool SetTextBlockFrameGeometry(CTextBlock& block, RefPtr<CGeometry> geometry, const TransformEntry* transform);
// BuildTextPathLayout, under `transform` in the same way.
bool SetTextBlockPath(CTextBlock& block, RefPtr<CGeometry> geometry, PathSettings settings,
                      const TransformEntry* transform);
// A frame keeps its direction, so a different one only places it again.
bool SetTextBlockDirection(CTextBlock& block, TlTextDirection direction);

// --- For plain and rich blocks ---

void SetContentLayoutKind(CTextBlock& block, TextLayoutKind kind);
bool SetContentAlignment(CTextBlock& block, TextAlignment alignment);
int32_t GetContentLineCount(CTextBlock& block);
// Makes a placed rectangle taller while that shows more text.
void GrowFrameToFitText(CTextBlock& block);

// --- For a block with a host ---

// Gives the content a new, empty frame at `anchor`.
bool MakeContentRich(CTextBlock& block, IntPoint anchor);
// The same in the content's frame geometry, or in `rect` when it has none; the frame is not placed.
bool BindNewFrame(CTextBlock& block, const IntRect& rect);
// Ends any shape or path, and gives every style the alignment. With a height of 0 the frame fits the text.
bool PlaceTextFrame(CTextBlock& block, IntPoint anchor, TextAlignment alignment, TextLayoutKind kind,
                    int32_t height = 0);
// The text flows in the geometry, or follows it when it is on a path. Null returns it to a placed rectangle.
bool SetContentFrameGeometry(CTextBlock& block, RefPtr<CGeometry> geometry);

}  // namespace vrt
