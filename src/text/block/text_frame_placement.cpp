/*
 * Decides where a block's text stands and drives the engine to lay it out there. For a rectangle,
 * PlaceTextFrame picks a height, PlaceRectangle shapes the frame around the anchor, and
 * GrowFrameToFitText then tries greater heights. SetContentFrameGeometry takes the other route,
 * into an outline or along a path. All of them share the anchor, frame geometry, path and
 * transform in the block's content, and a null frame geometry is what marks a placed rectangle.
 */
#include "text/block/text_frame_placement.h"

#include <algorithm>

#include "base/checked.h"
#include "symbols/outlines/rect_geometry.h"
#include "text/block/frame_binding.h"
#include "text/block/kept_selection.h"
#include "text/block/linked_text.h"
#include "text/block/measuring.h"
#include "text/block/selection_display.h"
#include "text/block/text_attributes.h"
#include "textengine/engine.h"

namespace vrt {
namespace {

// Provisional: MakeContentRich binds the frame at this height, and PlaceTextFrame then works out a
// fitting one.
constexpr int32_t kNewFrameHeight = 100;
// In font heights.
constexpr int64_t kEmptyFrameLines = 4;
constexpr int64_t kSpareLines = 5;
constexpr int64_t kGrowthLines = 10;
// A frame grows no further, so that its edges stay within 32 bits.
constexpr int64_t kMaxGrownHeight = 1'000'000'000;

IntRect RectAround(IntPoint anchor, int64_t width, int64_t height, TextAlignment alignment, TextLayoutKind kind) {
  const auto edges = [](int64_t at, int64_t size, bool centred, bool before) {
    // For an anchor at 100 and a size of 50, centring gives 75 to 125, `before` gives 50 to 100,
    // and otherwise the result is 100 to 150. An odd size loses one unit when centred, as both
    // halves round down.
    if (centred) return std::pair(at - size / 2, at + size / 2);
    return before ? std::pair(at - size, at) : std::pair(at, at + size);
  };
  const auto [left, right] = edges(anchor.x, width, alignment == TextAlignment::Centre, IsEndAligned(alignment));
  const auto [top, bottom] = edges(anchor.y, height, kind == TextLayoutKind::Centre, kind == TextLayoutKind::Bottom);
  return {SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(right), SaturateToInt32(bottom)};
}

// Hands the updates of an engine call that has succeeded on to the host.
bool Report(CTextBlock& block, TlStatus status) {
  if (status == TlStatus::Ok) ProcessFrameUpdates(*block.host, &block);
  return status == TlStatus::Ok;
}

// Makes the frame a plain rectangle of its record's size, and lays it out.
bool LayOutAsRectangle(CTextBlock& block, TextLayoutKind kind) {
  TlContext& context = block.host->context();
  const TextFrameRecord& record = block.content.frame_binding->record;
  TlTextFrame* frame = record.engine_frame;
  // Each step runs only if the one before it succeeded. Layout comes last, so that it works on the
  // new shape, alignment and size.
  return Report(block, TlResetFrameShape(context, frame)) &&
         TlSetVerticalAlignment(context, frame, MapLayoutKindToVerticalAlignment(kind)) == TlStatus::Ok &&
         Report(block, TlSetFrameSize(context, frame, record.width, record.height)) &&
         Report(block, TlLayoutFrameNow(context, frame));
}

// Changes the styles in place.
void AlignStoryStyles(CTextBlock& block, TextAlignment alignment) {
  if (!block.story()) return;
  const TlStyleRunList runs = TlListStyleRuns(block.host->context(), block.story()).value;
  bool changed = false;
  for (const TlStyleRun& run : runs) {
    // Runs may share a style. The exchange then reports a change only at the first of them, and
    // `|=` keeps that result for the runs that follow.
    if (run.style) changed |= std::exchange(AsCharStyle(run.style)->paragraph.alignment, alignment) != alignment;
  }
  if (changed) TlApplyStyleRuns(block.host->context(), runs);
}

void MeasureUnlessLaidOut(CTextBlock& block) {
  // All-zero text bounds on a story that has text are taken to mean that it was not laid out yet.
  // The bounds call is made for its effect, and its result is dropped.
  if (TlGetParagraphsLength(block.story()) == 0 || block.engine_frame()->text_bounds != TlRect{}) return;
  const MeasuringContext measuring;
  block.GetTextBlockBounds(measuring.state(), BoundsMode::Mode1, {});
}

bool PlaceRectangle(CTextBlock& block, IntPoint anchor, TextAlignment alignment, TextLayoutKind kind, int32_t height) {
  TextContent& content = block.content;
  TextHost& host = *block.host;
  const MeasuringContextScope measuring(host);
  content.anchor = anchor;
  MeasureUnlessLaidOut(block);
  content.frame_transform = {};
  content.path.DropLayout();

  // The selection is taken before styles and frame change, and put back only if placing succeeded.
  // The layout kind and alignment are recorded in either case.
  const auto selection = TakeSelection(host);
  AlignStoryStyles(block, alignment);
  // Must be cleared, since SetContentLayoutKind, GrowFrameToFitText and BindNewFrame all tell a
  // placed rectangle by it.
  content.frame_geometry = nullptr;
  if (content.paragraph) content.paragraph->alignment = alignment;
  const CRectGeometry rectangle(RectAround(anchor, content.frame_width, height, alignment, kind));
  const bool placed =
      SetFrameShapes(*content.frame_binding, host, ShapesOfFrameGeometry(rectangle), {}) == TlStatus::Ok &&
      LayOutAsRectangle(block, kind);
  content.layout_kind = kind;
  content.plain_alignment = alignment;
  if (placed) PutSelectionBack(host, selection);
  return placed;
}

// The least number of steps, up to `most`, at which `lines_at` has all that it has at `most`.
template <class LinesAt>
int64_t FindEnoughSteps(int64_t most, LinesAt lines_at) {
  // `lines_at` must not fall as the steps rise. The step count is first raised to 1, 3, 7 and so
  // on until nothing is missing, then the gap is halved. If 5 steps are needed, 0, 1 and 3 fail, 7
  // is enough, 5 is enough and 4 fails, so the answer is 5.
  const int32_t all = lines_at(most);
  // Stands below the first candidate, so that the halving loop ends at once when 0 steps are
  // enough.
  int64_t too_few = -1;
  int64_t enough = 0;
  while (enough < most && lines_at(enough) < all) too_few = std::exchange(enough, std::min(2 * enough + 1, most));
  while (enough - too_few > 1) {
    const int64_t middle = (too_few + enough) / 2;
    (lines_at(middle) < all ? too_few : enough) = middle;
  }
  return enough;
}

bool PlaceAgain(CTextBlock& block, IntPoint anchor) {
  return PlaceTextFrame(block, anchor, block.content.GetContentAlignment(), block.content.GetContentLayoutKind());
}

void SetFrameTransform(TextContent& content, const TransformEntry* transform) {
  content.frame_transform = transform ? TransformEntry(*transform) : TransformEntry();
}

}  // namespace

TlVerticalAlignment MapLayoutKindToVerticalAlignment(TextLayoutKind kind) {
  switch (kind) {
    case TextLayoutKind::Centre: return TlVerticalAlignment::Centre;
    case TextLayoutKind::Bottom: return TlVerticalAlignment::Bottom;
    case TextLayoutKind::SpreadUnlessLast:
    case TextLayoutKind::Spread: return TlVerticalAlignment::Spread;
    default: return TlVerticalAlignment::Top;
  }
}

bool SetTextBlockFrameSize(CTextBlock& block, IntPoint anchor, TextAlignment alignment, TextLayoutKind kind,
                           int32_t height) {
  block.BuildTextLayout();
  return PlaceTextFrame(block, anchor, alignment, kind, height);
}

bool SetTextBlockFrameGeometry(CTextBlock& block, RefPtr<CGeometry> geometry, const TransformEntry* transform) {
  block.BuildTextLayout();
  // Stored first, because SetContentFrameGeometry reads the transform from the content. When a
  // null geometry leads back to a rectangle, PlaceRectangle resets it to the identity.
  SetFrameTransform(block.content, transform);
  return SetContentFrameGeometry(block, std::move(geometry));
}

bool SetTextBlockPath(CTextBlock& block, RefPtr<CGeometry> geometry, PathSettings settings,
                      const TransformEntry* transform) {
  block.BuildTextLayout();
  SetFrameTransform(block.content, transform);
  block.content.path.transform = block.content.frame_transform;
  return BuildTextPathLayout(block.content, *block.host, std::move(geometry), settings);
}

bool SetTextBlockDirection(CTextBlock& block, TlTextDirection direction) {
  block.BuildTextLayout();
  const MeasuringContextScope measuring(*block.host);
  if (GetFrameDirection(*block.content.frame_binding, *block.host) != direction) {
    SetContentLayoutKind(block, block.content.GetContentLayoutKind());
  }
  return true;
}

void SetContentLayoutKind(CTextBlock& block, TextLayoutKind kind) {
  TextContent& content = block.content;
  // Recorded before the test for plain content, so a plain block remembers the kind although
  // nothing is laid out.
  content.layout_kind = kind;
  if (content.plain) return;
  if (!content.frame_geometry) {
    PlaceTextFrame(block, content.anchor, content.GetContentAlignment(), kind);
    return;
  }
  TextHost& host = *block.host;
  TlContext& context = host.context();
  TlTextFrame* frame = block.engine_frame();
  const auto selection = SaveSelectionForRelayout(host, frame);
  // Automatic sizes are cleared first, as LayOutAsRectangle then gives the frame an explicit size.
  if (TlGetAutoWidth(context, frame).value) Report(block, TlClearAutoWidth(context, frame));
  if (TlGetAutoHeight(context, frame).value) Report(block, TlClearAutoHeight(context, frame));
  LayOutAsRectangle(block, kind);
  RestoreSelectionAfterRelayout(host, selection);
}

bool SetContentAlignment(CTextBlock& block, TextAlignment alignment) {
  if (block.content.plain) {
    block.content.plain_alignment = alignment;
    return true;
  }
  ParagraphRecord record;
  record.alignment = alignment;
  // The field argument names the one member of the record that was filled in above.
  return ApplyContentParagraphRecord(block, std::move(record), ParagraphField::Alignment, ApplyTo::StoryAndGrowFrame);
}

int32_t GetContentLineCount(CTextBlock& block) {
  if (block.content.plain) return 1;
  // 0 stands for a missing engine frame alone; a frame with an empty story counts as one line.
  // PlaceTextFrame relies on the difference.
  if (!block.engine_frame()) return 0;
  // A placed frame is too wide for any paragraph to wrap.
  int32_t count = 0;
  for (const TlParagraph* paragraph = block.story(); paragraph; paragraph = paragraph->next) ++count;
  return std::max(count, 1);
}

void GrowFrameToFitText(CTextBlock& block) {
  const TextContent& content = block.content;
  TlTextFrame* frame = block.engine_frame();
  if (content.plain || content.frame_geometry || !frame || frame->direction.vertical()) return;
  // Pending chain layout has to be finished before the overflow test below can be relied on.
  if (block.chain) block.chain->FinishLayout();
  const TextFrameRecord& record = content.frame_binding->record;
  const int64_t height = int64_t{record.frame_rect.bottom} - record.frame_rect.top;
  const int64_t step = kGrowthLines * content.FontOrStock().height;
  // A positive step keeps the division below valid, and the last test leaves room for at least one
  // step. With a font height of 200 a step is 2000.
  if (!HasFrameOverflow(*content.frame_binding) || step <= 0 || height < 0 || height + step > kMaxGrownHeight) return;

  TlContext& context = block.host->context();
  const auto selection = TakeSelection(*block.host);
  TlResetFrameShape(context, frame);
  const auto height_at = [&](int64_t steps) { return static_cast<int32_t>(height + steps * step); };
  // From a height of 1600 with steps of 2000 there are up to 499999 steps to choose from, so the
  // search matters: it needs some tens of layouts instead of one for each step.
  const int64_t steps = FindEnoughSteps((kMaxGrownHeight - height) / step, [&](int64_t tried) {
    TlSetFrameSize(context, frame, content.frame_width, height_at(tried));
    // The lines counted next must come from the size just set, so the layout is forced when the
    // context does not do it by itself.
    if (!context.auto_layout) TlLayoutFrameNow(context, frame);
    return TlCountFrameLines(*frame);
  });
  // The trials resized only the engine frame, and the last one tried need not be the answer.
  // PlaceRectangle builds the real shape around the anchor. PlaceTextFrame would not do here,
  // since with its default height it computes a new one and calls this function again.
  PlaceRectangle(block, content.anchor, content.GetContentAlignment(), content.GetContentLayoutKind(),
                 height_at(steps));
  PutSelectionBack(*block.host, selection);
}

bool BindNewFrame(CTextBlock& block, const IntRect& rect) {
  TextContent& content = block.content;
  ShapeList shapes = content.frame_geometry ? ShapesOfFrameGeometry(*content.frame_geometry)
                                            : ShapesOfFrameGeometry(CRectGeometry(rect));
  // The old engine frame is released before its replacement is made. The new binding is stored
  // whatever the status, so callers have to check the result.
  if (content.frame_binding) ReleaseEngineFrame(*block.host, *content.frame_binding);
  NewFrameBinding made = ConstructTextFrameBinding(*block.host, std::move(shapes), content.frame_transform);
  content.frame_binding = std::move(made.binding);
  return made.status == TlStatus::Ok;
}

bool MakeContentRich(CTextBlock& block, IntPoint anchor) {
  TextContent& content = block.content;
  // Makes BindNewFrame use the rectangle passed to it.
  content.frame_geometry = nullptr;
  const bool bound = BindNewFrame(
      block, RectAround(anchor, content.frame_width, kNewFrameHeight, TextAlignment::Default, TextLayoutKind::Top));
  // For a block that was plain, `plain` is still set here: GetContentLineCount answers 1, the
  // frame gets 1 + 5 = 6 font heights, and GrowFrameToFitText returns at once.
  if (bound) PlaceTextFrame(block, anchor, TextAlignment::Default, TextLayoutKind::Top);
  content.char_styles.clear();
  // Set even when no frame could be bound. SetContentAttributedString then stores text directly if
  // there is no binding.
  content.plain = false;
  return bound;
}

bool PlaceTextFrame(CTextBlock& block, IntPoint anchor, TextAlignment alignment, TextLayoutKind kind, int32_t height) {
  if (!block.content.frame_binding) return false;
  // An explicit height is used as it is, without growing the frame afterwards.
  if (height != 0) return PlaceRectangle(block, anchor, alignment, kind, height);
  const int32_t lines = GetContentLineCount(block);
  // At a font height of 200, three lines give (3 + 5) * 200 = 1600, and a missing frame gives 4 *
  // 200 = 800.
  const int64_t fitted = (lines == 0 ? kEmptyFrameLines : lines + kSpareLines) * block.content.FontOrStock().height;
  // The lower bound keeps out INT32_MIN, which cannot be negated in 32 bits.
  const bool placed = PlaceRectangle(block, anchor, alignment, kind, std::max(SaturateToInt32(fitted), -INT32_MAX));
  GrowFrameToFitText(block);
  return placed;
}

bool SetContentFrameGeometry(CTextBlock& block, RefPtr<CGeometry> geometry) {
  TextContent& content = block.content;
  TextHost& host = *block.host;
  if (!geometry) {
    content.path.DropLayout();
    if (!content.frame_geometry) return PlaceAgain(block, content.anchor);
    const ShapeList shapes = ShapesOfFrameGeometry(*content.frame_geometry);
    // Leaving an outline, the first point of its first shape becomes the new anchor. Without such
    // a point the call fails and the geometry stays.
    return !shapes.empty() && !shapes.front().points.empty() && PlaceAgain(block, shapes.front().points.front());
  }
  content.frame_geometry = geometry;
  if (content.IsTextOnPath()) {
    // Read before the path is built again and restored afterwards, even if building failed, so
    // that the text keeps its starting place.
    const IntPoint start = content.path.start;
    const bool built = BuildTextPathLayout(content, host, std::move(geometry), content.path);
    RestorePathStart(content.path, start);
    return built;
  }
  const TlStatus shaped =
      SetFrameShapes(*content.frame_binding, host, ShapesOfFrameGeometry(*geometry), content.frame_transform);
  // The layout runs even if shaping failed, but the result is true only when both succeeded.
  return Report(block, TlLayoutFrame(host.context(), block.engine_frame())) && shaped == TlStatus::Ok;
}

}  // namespace vrt
