// The editor's mouse: selecting by dragging, also along a path, and the caret of a drop target.
#include "geometry/distance.h"
#include "geometry/point_math.h"
#include "text/block/frame_binding.h"
#include "text/block/kept_selection.h"
#include "text/block/linked_text.h"
#include "text/editor/editor_scopes.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

// With a frame at (100, 50), the point (130, 90) becomes (30, 40). The subtraction saturates, so
// extreme coordinates cannot overflow.
TlPoint InFrame(const TextFrameRecord& record, IntPoint point) {
  const IntPoint relative = SubtractSaturated(point, record.frame_rect.TopLeft());
  return {relative.x, relative.y};
}

bool IsSamePlace(const TlPositionInfo& a, const TlPositionInfo& b) {
  return a.paragraph_number == b.paragraph_number && a.offset == b.offset;
}

}  // namespace

// On a miss the last frame found stays in `frame_under_pointer`. A drag that ends outside every
// frame can therefore still be finished in the frame that it last crossed.
bool CTextEditor::FindFrameUnder(IntPoint point) {
  TextFrameRecord* const record = FindLinkedFrameAt(*block_, point);
  if (record) host_->frame_under_pointer = record;
  return record != nullptr;
}

// From here until TakeDraggedSelection the engine keeps the highlight up to date.
bool CTextEditor::BeginSelectionAt(IntPoint point) {
  // The host's highlight goes first, because the engine draws its own as soon as the selection
  // begins.
  HideSelectionHighlight(*host_);
  const TextFrameRecord& record = *host_->frame_under_pointer;
  return TlBeginSelection(context(), record.engine_frame, InFrame(record, point), HighlightCallbackOf(*host_)).value;
}

// Relies on `frame_under_pointer`, so callers go through FindFrameUnder first and skip this on a
// miss.
bool CTextEditor::ExtendSelectionTo(IntPoint point) {
  const TextFrameRecord& record = *host_->frame_under_pointer;
  return TlExtendSelection(context(), record.engine_frame, InFrame(record, point), HighlightCallbackOf(*host_)).ok();
}

bool CTextEditor::TakeDraggedSelection() {
  const TlResult<TlSelection*> dragged = TlGetSelection(context(), host_->frame_under_pointer->engine_frame);
  // On failure the host keeps the selection it had, but the flags change either way, since the
  // drag is over. HighlightShown is set because the engine has left its highlight on the screen.
  if (dragged.ok()) host_->selection = dragged.value;
  host_->flags = host_->flags.Without(TextHostFlag::PointerEditing).With(TextHostFlag::HighlightShown);
  return dragged.ok();
}

bool CTextEditor::OnButtonDown(IntPoint point) {
  button_pressed_ = false;
  FlushEditorKeys();
  // Queued keys and a keyboard drag both belong to the old selection, so they are finished before
  // the pointer starts a new one.
  EndKeyboardDrag();
  if (!FindFrameUnder(point)) return false;
  host_->flags.Set(TextHostFlag::PointerEditing);
  SetCapture(host_->window);
  // Remembers that the capture must be given back, by OnButtonUp or, if the editor goes away with
  // the button still down, by ReleaseHost.
  has_capture_ = true;
  // Moves and the release act on a selection only if one was really begun here.
  return button_pressed_ = content().IsTextOnPath() ? HitTestPathText(point) : BeginSelectionAt(point);
}

bool CTextEditor::OnMouseMove(IntPoint point) {
  BindHost();
  if (!button_pressed_ || !FindFrameUnder(point)) return false;
  return content().IsTextOnPath() ? ExtendPathSelection(point) : ExtendSelectionTo(point);
}

bool CTextEditor::OnButtonUp(IntPoint point) {
  BindHost();
  if (std::exchange(has_capture_, false)) ReleaseCapture();
  bool taken = false;
  if (std::exchange(button_pressed_, false)) {
    // The result does not matter: when the button is released outside every frame, the last frame
    // found is used.
    FindFrameUnder(point);
    taken = content().IsTextOnPath() ? ExtendPathSelection(point) : TakeDraggedSelection();
  }
  host_->flags.Clear(TextHostFlag::PointerEditing);
  // Enqueue would hand this style to the next key typed, which now belongs to the place that was
  // clicked.
  pending_style_ = nullptr;
  return taken;
}

// The caret position nearest to the point, among the glyphs as they were last drawn.
int32_t CTextEditor::PathGlyphAt(IntPoint point) const {
  const TextPath& path = content().path;
  const auto distance = [&](size_t glyph, int32_t along) {
    return ComputePointDistance(point, TransformPoint(path.glyph_matrices[glyph], {along, 0}));
  };
  size_t nearest = 0;
  // Measures to each glyph's origin, and a tie goes to the earlier glyph. With no glyphs the loop
  // does not run and the answer is 0.
  for (size_t glyph = 1; glyph < path.glyph_matrices.size(); ++glyph) {
    if (distance(glyph, 0) < distance(nearest, 0)) nearest = glyph;
  }
  const bool is_last = nearest + 1 == path.glyph_matrices.size() && nearest < path.glyph_advances.size();
  // The last glyph has a second caret position, behind it. With four glyphs, a point nearer to the
  // end of glyph 3 than to its origin gives 4.
  if (is_last && distance(nearest, path.glyph_advances[nearest]) < distance(nearest, 0)) ++nearest;
  return static_cast<int32_t>(nearest);
}

bool CTextEditor::HitTestPathText(IntPoint point) {
  // This glyph is the fixed end for the whole drag. Both ends start out equal, so a plain click
  // gives a caret.
  host_->path_hit_glyph = PathGlyphAt(point);
  return ExtendPathSelection(point);
}

bool CTextEditor::ExtendPathSelection(IntPoint point) {
  // Path text is addressed as paragraph 0, with offsets that count visible glyphs.
  // SetEditorSelectionEnds turns them into character offsets.
  return SetEditorSelectionEnds({{0, host_->path_hit_glyph}, {0, PathGlyphAt(point)}});
}

bool CTextEditor::BeginDragOver(IntPoint point) {
  drop_caret_.reset();
  drag_over_point_.reset();
  // EndDragOver puts this back, so that dropping or leaving does not change whether the pointer
  // was editing before.
  was_pointer_editing_ = host_->flags.Has(TextHostFlag::PointerEditing);
  host_->flags.Set(TextHostFlag::PointerEditing);
  return DragOver(point);
}

bool CTextEditor::DragOver(IntPoint point) {
  // Stores the new point while comparing it with the last one, so that repeated messages for a
  // resting pointer cost nothing.
  if (std::exchange(drag_over_point_, point) == point) return true;
  FlushEditorKeys();
  if (!FindFrameUnder(point)) return false;
  const TextFrameRecord& record = *host_->frame_under_pointer;
  const std::optional<TlHit> hit = TlPointToPosition(context(), *record.engine_frame, InFrame(record, point));
  if (!hit) return false;
  const TlPositionInfo place = TlPositionToInfo(context(), hit->position);
  // Drawing inverts, so a second drawing at the same place would erase the caret. It is left alone
  // there, and elsewhere the old one is inverted away before the new one is drawn.
  if (drop_caret_ && IsSamePlace(drop_caret_->active, place)) return true;
  if (drop_caret_) InvertDropCaret(*drop_caret_);
  InvertDropCaret(drop_caret_.emplace(TlSelectionInfo{place, place}));
  return true;
}

void CTextEditor::EndDragOver() {
  BindHost();
  if (drop_caret_) InvertDropCaret(*std::exchange(drop_caret_, std::nullopt));
  drag_over_point_.reset();
  host_->flags.Set(TextHostFlag::PointerEditing, was_pointer_editing_);
}

// Draws or erases it; the selection stays as it is.
void CTextEditor::InvertDropCaret(const TlSelectionInfo& caret) {
  const std::optional<TlSelectionInfo> kept = TakeSelection(*host_);
  // Puts the flags back when the method returns, so the caret can be drawn as active even while
  // the real selection is not.
  const ScopedValue flags(host_->flags, host_->flags.With(TextHostFlag::SelectionActive));
  PutSelectionBack(*host_, caret);
  if (host_->selection) TlShowSelection(context(), *host_->selection, HighlightCallbackOf(*host_));
  // The drop caret must not remain as the editor's selection, in particular when there was none to
  // put back.
  host_->selection = nullptr;
  PutSelectionBack(*host_, kept);
}

}  // namespace vrt
