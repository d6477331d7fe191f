/*
 * Makes engine frames for text blocks, turns rectangles and outlines into the regions that text
 * wraps in, and carries layout results back to the frame records and the screen. A record gets its
 * rectangle together with its region, since the region is stored from the rectangle's top left
 * corner. The setters work inside Relayout, which sets the selection aside, and finish in
 * ApplyWrapRegion, which hands the region to the engine. A list of shapes starts from its first
 * outline, and the others are intersected into the region one by one.
 */
#include "text/block/frame_binding.h"

#include <algorithm>

#include "base/checked.h"
#include "geometry/point_math.h"
#include "render/shapes/shape_warp.h"
#include "text/block/measuring.h"
#include "text/block/selection_display.h"
#include "text/block/text_block.h"
#include "text/block/text_host.h"
#include "textengine/engine.h"
#include "textengine/polygon_region.h"

namespace vrt {
namespace {

// Each outline lays the text out again. Those beyond this number do not narrow the frame any further.
constexpr size_t kMaxFrameOutlines = 64;

// Subtracts in 64 bits, because far edges would overflow 32. A left of -2,000,000,000 and a right
// of 2,000,000,000 differ by 4,000,000,000, which is stored as 2,147,483,647.
void SetRecordSize(TextFrameRecord& record, const IntRect& rect) {
  record.width = SaturateToInt32(int64_t{rect.right} - rect.left);
  record.height = SaturateToInt32(int64_t{rect.bottom} - rect.top);
}

// Changes the record alone. The engine learns of the new extent from the wrap region that the
// callers apply next.
void SetRecordRect(TextFrameRecord& record, const IntRect& rect) {
  record.frame_rect = rect;
  SetRecordSize(record, rect);
}

// Needs the current frame_rect, as the engine reports from the frame's corner. With that corner at
// (100, 50), a relative {5, 7, 40, 20} becomes text bounds of 105, 57, 145, 77.
void SetRecordTextBounds(TextFrameRecord& record, const TlRect& relative) {
  record.relative_text_bounds = relative;
  const IntPoint first = AddSaturated(record.frame_rect.TopLeft(), {relative.x, relative.y});
  const IntPoint last = AddSaturated(first, {relative.width, relative.height});
  record.text_bounds = {first.x, first.y, last.x, last.y};
}

// The record's address becomes the host id, which ProcessFrameUpdates casts back to a record. So
// the record must not move while the engine frame exists.
TlStatus NewEngineFrame(TextHost& host, TextFrameRecord& record) {
  const TlResult<TlTextFrame*> frame = TlNewTextFrame(host.context(), &record, record.width, record.height);
  record.engine_frame = frame.value;
  return frame.status;
}

// Runs `change`, which lays the frame out, with the selection set aside.
template <class Change>
TlStatus Relayout(TextFrameBinding& binding, TextHost& host, Change change) {
  // The ends are read before `change` runs, while the old layout still stands. After a failed
  // change they are dropped instead of being handed on.
  const std::optional<TlSelectionInfo> saved = SaveSelectionForRelayout(host, binding.record.engine_frame);
  const TlStatus status = change();
  RestoreSelectionAfterRelayout(host, status == TlStatus::Ok ? saved : std::nullopt);
  return status;
}

// The binding must hold a region, as it is dereferenced unchecked. Without `relayout` the engine's
// updates stay in the context's list for the caller to process.
TlStatus ApplyWrapRegion(TextFrameBinding& binding, TextHost& host, bool relayout) {
  const TlStatus status = TlSetFrameWrapRegion(host.context(), binding.record.engine_frame, &*binding.wrap_region);
  if (status == TlStatus::Ok && relayout) ProcessFrameUpdates(host, host.owning_block);
  return status;
}

// A closed outline is expected to repeat its first point, hence 5 points instead of 4. The points
// (0,0) (10,0) (10,5) (0,5) (0,0) fail with a vertical first side but pass with a horizontal one,
// so both starts are tried.
bool IsAxisAlignedRectangle(PointSpan points, bool closed) {
  if (points.size() != (closed ? 5 : 4)) return false;
  const auto sides_alternate = [points](bool vertical) {
    for (size_t i = 1; i < points.size(); ++i, vertical = !vertical) {
      if (vertical ? points[i].x != points[i - 1].x : points[i].y != points[i - 1].y) return false;
    }
    return true;
  };
  return sides_alternate(true) || sides_alternate(false);
}

// `points` must not be empty.
TlStatus FillRegion(TlSpanRegion& region, PointSpan points, IntPoint origin) {
  // One more entry than there are points, for the End entry that leads back to the start.
  FixedPath polygon;
  polygon.reserve(points.size() + 1);
  for (const IntPoint point : points) {
    // Regions count from the frame's corner, so the origin is taken off each point.
    const IntPoint relative = SubtractSaturated(point, origin);
    polygon.push_back({relative.x, relative.y, polygon.empty() ? FixedPointType::ContourStart : FixedPointType::Line});
  }
  polygon.push_back({polygon.front().x, polygon.front().y, FixedPointType::End});
  return TlSpanRegionFromPolygon(region, polygon);
}

// An empty story adds nothing and counts as success. Otherwise the host takes hold of the styles
// before the copy goes in, because the copied runs refer to them.
TlStatus AppendStoryCopy(TextHost& host, TlTextFrame* frame, const TlParagraph* story) {
  if (TlGetParagraphsLength(story) == 0) return TlStatus::Ok;
  const TlStyleList styles = TlCollectListStyles(story);
  for (const TlStyle style : styles.values()) host.KeepStyle(AsCharStyle(style));
  return TlAppendParagraphs(host.context(), frame, TlCopyParagraphs(host.context(), story));
}

// Goes through a temporary frame with just the text that the source shows, since the story of a
// chained frame runs on through the other members. The temporary frame belongs to the source's
// context and is deleted there, whether or not appending worked.
TlStatus AppendShownText(TextHost& host, TlTextFrame* frame, TextHost& source_host, const TlTextFrame* source) {
  const TlResult<TlTextFrame*> shown = TlCopyTextFrame(source_host.context(), source, nullptr);
  if (!shown.ok()) return shown.status;
  const TlStatus status = AppendStoryCopy(host, frame, shown.value->story);
  TlDeleteObject(source_host.context(), shown.value);
  return status;
}

// The model must have a frame geometry. If no outlines can be made from it, the empty list leads
// to BadArgument and the frame is not laid out.
TlStatus ShapeFrameLike(TextFrameBinding& binding, TextHost& host, const TextContent& model) {
  const ShapeList shapes = ShapesOfFrameGeometry(*model.frame_geometry);
  const TlStatus status = SetFrameShapes(binding, host, shapes, model.frame_transform);
  return status == TlStatus::Ok ? TlLayoutFrame(host.context(), binding.record.engine_frame) : status;
}

TlStatus CopyFrameShape(TextFrameBinding& binding, TextHost& host, const TextFrameBinding& source,
                        TextHost& source_host, bool copy_text) {
  const TlTextFrame* source_frame = source.record.engine_frame;
  const CTextBlock* source_block = source_host.FindFrameBlock(source_frame);
  TlTextFrame* frame = binding.record.engine_frame;

  // The region goes in before the text, so the text is laid out in its final shape.
  binding.wrap_region = source.wrap_region;
  TlStatus status = binding.wrap_region ? ApplyWrapRegion(binding, host, false) : TlStatus::Ok;
  if (status != TlStatus::Ok) return status;

  // For a chain member the shown text is copied even when `copy_text` is false.
  if (source_block && source_block->chain) {
    status = AppendShownText(host, frame, source_host, source_frame);
  } else if (copy_text && source_frame) {
    status = AppendStoryCopy(host, frame, source_frame->story);
  }
  // A copied region already carries the shape. Only a source without one, whose text still stands
  // in a shape, has its outline made again from the geometry.
  if (status == TlStatus::Ok && !source.wrap_region && source_block && source_block->content.IsTextInShape()) {
    status = ShapeFrameLike(binding, host, source_block->content);
  }
  if (status == TlStatus::Ok) ProcessFrameUpdates(host, host.owning_block);
  return status;
}

}  // namespace

ShapeList ShapesOfFrameGeometry(const CGeometry& geometry) {
  // Only the paths and compounds among frames heed a tolerance; theirs is the finest.
  constexpr uint32_t kFinestTolerance = 1;
  ShapeList shapes;
  // A failure may leave some outlines in the list. Clearing it lets callers take an empty list as
  // the sign of failure.
  if (!geometry.AppendShapes(shapes, OutlineForm::Polygons, kFinestTolerance)) shapes.clear();
  return shapes;
}

NewFrameBinding ConstructTextFrameBinding(TextHost& host, ShapeList shapes, const TransformEntry& entry) {
  auto binding = std::make_unique<TextFrameBinding>();
  const IntRect bounds = GetShapeListBounds(shapes);
  // The binding is returned here without an engine frame, so callers must look at the status
  // first.
  if (bounds.IsEmpty()) return {std::move(binding), TlStatus::BadArgument};
  FlattenShapeList(shapes, true);
  // This size comes from the outlines before their transform. SetFrameShapes then replaces it with
  // the bounds of the transformed first outline.
  TlStatus status = NewEngineFrameForRect(host, bounds, binding->record);
  if (status == TlStatus::Ok) status = SetFrameShapes(*binding, host, shapes, entry);
  return {std::move(binding), status};
}

NewFrameBinding CopyTextFrameBinding(TextHost& host, const TextFrameBinding& source, TextHost& source_host,
                                     bool copy_text) {
  auto binding = std::make_unique<TextFrameBinding>();
  // This also copies the source's engine frame pointer, which the next step overwrites with a new
  // frame. The rectangles stay, so the copy stands where the source does.
  binding->record = source.record;
  TlStatus status = NewEngineFrame(host, binding->record);
  if (status == TlStatus::Ok) status = CopyFrameShape(*binding, host, source, source_host, copy_text);
  return {std::move(binding), status};
}

// Sets only width and height; frame_rect keeps its old value until a rectangle or shape is set.
TlStatus NewEngineFrameForRect(TextHost& host, const IntRect& rect, TextFrameRecord& record) {
  SetRecordSize(record, rect);
  return NewEngineFrame(host, record);
}

TlStatus SetFrameRect(TextFrameBinding& binding, TextHost& host, const IntRect& rect, bool relayout) {
  return Relayout(binding, host, [&] {
    SetRecordRect(binding.record, rect);
    const TlRect area{0, 0, binding.record.width, binding.record.height};
    // `emplace` discards any earlier region, so a rectangle replaces a shape instead of narrowing
    // it. The area starts at 0, 0 because regions are relative to the frame.
    const TlStatus status = TlSetSpanRegionFromRect(binding.wrap_region.emplace(), area);
    return status == TlStatus::Ok ? ApplyWrapRegion(binding, host, relayout) : status;
  });
}

TlStatus SetFrameShape(TextFrameBinding& binding, TextHost& host, ShapeRecord shape, const TransformEntry& entry,
                       bool relayout) {
  const MeasuringContextScope measuring(host);
  FlattenShape(shape, true);
  MapShapeThroughEntry(shape, entry, true);
  if (shape.points.empty()) return TlStatus::BadArgument;
  // Taken after the mapping, so frame_rect lies in transformed coordinates.
  const IntRect bounds = ComputePointBounds(shape.points);
  // An upright rectangle equals its bounds and needs no polygon. One that the transform turns by
  // 30 degrees fails the test and goes through FillRegion.
  if (!shape.closed || IsAxisAlignedRectangle(shape.points, shape.closed)) {
    return SetFrameRect(binding, host, bounds, relayout);
  }
  return Relayout(binding, host, [&] {
    SetRecordRect(binding.record, bounds);
    const TlStatus status = FillRegion(binding.wrap_region.emplace(), shape.points, bounds.TopLeft());
    return status == TlStatus::Ok ? ApplyWrapRegion(binding, host, relayout) : status;
  });
}

TlStatus SetFrameShapes(TextFrameBinding& binding, TextHost& host, const ShapeList& shapes, const TransformEntry& entry,
                        bool relayout) {
  if (shapes.empty()) return TlStatus::BadArgument;
  TlStatus status = SetFrameShape(binding, host, shapes.front(), entry, relayout);
  // The first shape counts towards the limit. Of 100 shapes, index 0 sets the frame, 1 to 63
  // narrow it, and 36 are left out. The first failure ends the loop.
  for (size_t i = 1; i < std::min(shapes.size(), kMaxFrameOutlines) && status == TlStatus::Ok; ++i) {
    status = AddShapeToFrameRegion(binding, host, shapes[i]);
  }
  return status;
}

TlStatus AddShapeToFrameRegion(TextFrameBinding& binding, TextHost& host, ShapeRecord shape) {
  const CTextBlock* block = host.FindFrameBlock(binding.record.engine_frame);
  if (block && block->owner) {
    const TransformEntry& entry = block->owner->GetTransform();
    MapShapeThroughEntry(shape, {InvertTransform(entry.transform), entry.warps}, true);
  }
  FlattenShape(shape, true);
  // There must be a region to intersect with, so a rectangle or shape has to be set before this is
  // called.
  if (shape.points.empty() || !binding.wrap_region) return TlStatus::BadArgument;

  return Relayout(binding, host, [&] {
    // The shape's bounds become the frame's rectangle, so the old region moves to that corner too.
    const IntRect bounds = ComputePointBounds(shape.points);
    // With the old corner at (100, 100) and the new one at (120, 90), the shift is (-20, 10). An
    // old region point (30, 0) becomes (10, 10), and both stand for (130, 100).
    const IntPoint shift = SubtractSaturated(binding.record.frame_rect.TopLeft(), bounds.TopLeft());
    TlSpanRegion old_region = *binding.wrap_region, added;
    TlOffsetSpanRegion(old_region, shift.x, shift.y);
    TlStatus status = FillRegion(added, shape.points, bounds.TopLeft());
    if (status == TlStatus::Ok) status = TlIntersectSpanRegions(old_region, added, *binding.wrap_region);
    if (status != TlStatus::Ok) return status;
    // Must follow the shift, which is worked out from the old rectangle. If FillRegion fails,
    // region and rectangle are both still the old ones.
    SetRecordRect(binding.record, bounds);
    return ApplyWrapRegion(binding, host, true);
  });
}

std::optional<TlTextDirection> GetFrameDirection(const TextFrameBinding& binding, TextHost& host) {
  const TlResult<TlTextDirection> direction = TlGetTextDirection(host.context(), binding.record.engine_frame);
  return direction.ok() ? std::optional(direction.value) : std::nullopt;
}

int32_t GetFrameLayoutKind(const TextFrameBinding& binding) {
  const TlTextFrame* frame = binding.record.engine_frame;
  const bool known = frame && frame->vertical_alignment >= TlVerticalAlignment::Centre &&
                     frame->vertical_alignment <= TlVerticalAlignment::Spread;
  return static_cast<int32_t>(known ? frame->vertical_alignment : TlVerticalAlignment::Top);
}

bool HasFrameOverflow(const TextFrameBinding& binding) {
  return binding.record.engine_frame && TlHasOverflow(*binding.record.engine_frame);
}

void ProcessFrameUpdates(TextHost& host, CTextBlock* block, bool count_redraws) {
  // Without a window the list is neither read nor cleared.
  if (!host.window) return;
  // A copy, since drawing an embedded symbol may lay text out.
  for (const TlFrameUpdate& update : std::vector(host.context().updates)) {
    if (!update.host_id) break;
    // Relies on NewEngineFrame having passed the record's address as the host id.
    TextFrameRecord& record = *static_cast<TextFrameRecord*>(update.host_id);
    SetRecordTextBounds(record, update.text_bounds);
    host.path_glyphs_drawn = 0;
    if (count_redraws && block) {
      // In a chain the update may concern another member than `block`, so the draw is counted for
      // the one that owns the updated frame.
      if (CTextBlock* member = block->chain ? host.FindFrameBlock(update.frame) : block) {
        ++member->content.path.selection_draws;
      }
    }
    // Text on a path does not stand in lines, so its edited lines are not drawn here.
    if (update.edited_lines && !(block && block->content.IsTextOnPath())) {
      TlDrawFrameLineRange(host.context(), update.frame, *update.edited_lines, &record.frame_rect);
    }
  }
}

bool ApplyCharPositionFont(CCharStyle& style, const CharPositionRecord& record, const TextFrameBinding& binding) {
  if (!record.font) return true;
  const IntRect& frame = binding.record.frame_rect;
  // A frame from 100 to 148 takes a font of height 48 but not 49. A font that is too tall also
  // clears the one the style had, whereas a record without a font leaves the style alone.
  const bool fits = record.font->height <= int64_t{frame.bottom} - frame.top;
  style.position.SetFont(fits ? &*record.font : nullptr);
  return fits;
}

}  // namespace vrt
