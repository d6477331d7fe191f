// The text layout engine as its host sees it.
//
// The host implements TlHost, makes a TlContext on it, and passes that to every call. A context owns its frames, lines
// and paragraphs; the pointers that calls hand out only name them. A call that changes the layout leaves the frames
// that it touched in the context's `updates`, until the next such call.
#pragma once

#include "textengine/caret_commands.h"
#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/editing.h"
#include "textengine/frame_chain.h"
#include "textengine/frame_drawing.h"
#include "textengine/frame_ops.h"
#include "textengine/highlight.h"
#include "textengine/hit_test.h"
#include "textengine/plain_text.h"
#include "textengine/record_stream.h"
#include "textengine/selection.h"
#include "textengine/story.h"
#include "textengine/story_flow.h"
#include "textengine/style_lists.h"
#include "textengine/text_block.h"
#include "textengine/word_walk.h"
