// How a rich block reaches its engine frame, and gives it a rectangle or a shape.
//
// Operations that lay the frame out keep the host's selection. They answer the engine's status, or BadArgument for
// shapes without points.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/scope.h"
#include "geometry/rect.h"
#include "render/shapes/shape_list.h"
#include "render/shapes/transform_stack.h"
#include "textengine/span_region.h"
#include "textengine/status.h"
#include "textengine/types.h"

namespace vrt {

class CCharStyle;
class CGeometry;
class CTextBlock;
class TextHost;
struct CharPositionRecord;

// Its address is the engine frame's host id.
struct TextFrameRecord {
  uint32_t carried_a = 0;  // read and copied, but of no effect
  uint32_t carried_b = 0;
  TlTextFrame* engine_frame = nullptr;  // the context's
  IntRect frame_rect;
  IntRect text_bounds;
  TlRect relative_text_bounds;  // from the frame's top left corner
  int32_t width = 0;
  int32_t height = 0;
};

// The engine frame outlives its binding, so take it out of a context that lives on before the binding goes.
struct TextFrameBinding : Pinned {
  bool bounds_tracking = false;  // drawing adds to `drawn_bounds`
  bool measuring = false;        // the block is drawn only to be measured
  int32_t measuring_value = 0;
  IntRect drawn_bounds;                     // in drawing coordinates
  std::optional<TlSpanRegion> wrap_region;  // from the frame's top left corner
  TextFrameRecord record;
};

// There is a binding whatever the status, but after a failure it may lack its engine frame.
struct NewFrameBinding {
  std::unique_ptr<TextFrameBinding> binding;
  TlStatus status = TlStatus::Ok;
};

// The outlines of a geometry that text flows in or follows, before its transform; none when they cannot be made.
ShapeList ShapesOfFrameGeometry(const CGeometry& geometry);

NewFrameBinding ConstructTextFrameBinding(TextHost& host, ShapeList shapes, const TransformEntry& entry);
// A frame of the source's size and shape. It gets the text that the source shows when that is a member of a chain, and
// otherwise the whole story if `copy_text` is set. `host` keeps the styles of the copied text.
NewFrameBinding CopyTextFrameBinding(TextHost& host, const TextFrameBinding& source, TextHost& source_host,
                                     bool copy_text);
// Makes the record's engine frame in the size of `rect`.
TlStatus NewEngineFrameForRect(TextHost& host, const IntRect& rect, TextFrameRecord& record);

// With `relayout`, the engine's updates go to ProcessFrameUpdates.
TlStatus SetFrameRect(TextFrameBinding& binding, TextHost& host, const IntRect& rect, bool relayout = true);
// An open shape counts as its bounds.
TlStatus SetFrameShape(TextFrameBinding& binding, TextHost& host, ShapeRecord shape, const TransformEntry& entry,
                       bool relayout = true);
// The text flows where all the shapes overlap.
TlStatus SetFrameShapes(TextFrameBinding& binding, TextHost& host, const ShapeList& shapes, const TransformEntry& entry,
                        bool relayout = true);
TlStatus AddShapeToFrameRegion(TextFrameBinding& binding, TextHost& host, ShapeRecord shape);

inline const IntRect& GetFrameRect(const TextFrameBinding& binding) { return binding.record.frame_rect; }
// None without an engine frame.
std::optional<TlTextDirection> GetFrameDirection(const TextFrameBinding& binding, TextHost& host);
// The engine frame's vertical alignment when that is 1..5, else 2.
int32_t GetFrameLayoutKind(const TextFrameBinding& binding);
bool HasFrameOverflow(const TextFrameBinding& binding);

// Acts on the context's update list, but only while the host has a window: the records take their new text bounds, and
// edited lines are drawn at once. `count_redraws` keeps the selection through the next drawing of text on a path.
void ProcessFrameUpdates(TextHost& host, CTextBlock* block, bool count_redraws = false);

// Gives the style the record's font, or none when that is taller than the frame; false in that case.
bool ApplyCharPositionFont(CCharStyle& style, const CharPositionRecord& record, const TextFrameBinding& binding);

}  // namespace vrt
