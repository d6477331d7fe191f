/*
 * Gives each new element the data its type needs, answers questions about outlines and insets, and
 * works out what older format levels leave unstored. SetElementDefaults rebuilds an element below
 * level 2 almost wholly, gives levels 2 and 3 just a plain nib and insets, and leaves later levels
 * alone. A group must have its children, already completed themselves, before it is normalized,
 * because its rectangles are unions of theirs.
 */
#include "import/picture_element.h"

#include <algorithm>

#include "base/checked.h"

namespace vrt {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

// Below level 2 the five high bits of the flags choose the pen width; those beyond the table choose 0.
constexpr std::array<int16_t, 11> LegacyLineWidthTable = {0, 15, 30, 48, 60, 120, 19, 38, 57, 76, 94};
constexpr int kLineWidthShift = 3;
constexpr int16_t kOldCornerRadius = 120;

// Opaque and any value outside the enumeration fall to the default and hold std::monostate.
ElementData BlankData(ElementType type) {
  using enum ElementType;
  switch (type) {
    case Arc:
    case Pie:
    case Chord:
    case ReversedArc: return ArcData{};
    case Polygon:
    case Polyline:
    case ClosedSpline:
    case Spline:
    case Bezier:
    case ClosedBezier: return PathData{};
    case Group: return GroupData{};
    case Ellipse:
    case Rectangle:
    case RoundedRectangle: return BoxData{};
    case Text:
    case OldText: return SimpleTextData{};
    case Line: return LineData{};
    case ClosedParabola:
    case Parabola: return ThreePointData{};
    case ClosedCompound:
    case OpenCompound:
    case CentredMotifCompound:
    case TiledMotifCompound: return CompoundData{};
    case DeviceBitmap:
    case Bitmap: return BitmapData{};
    case TextBlock:
    case PathText: return TextBlockElementData{};
    case PackedDib: return PackedDibData{};
    default: return {};
  }
}

void DeflateSides(int32_t& low, int32_t& high, int32_t inset) {
  low += inset;
  high -= inset;
  if (high >= low) return;
  // Rounding up keeps the low side from ending above the high one. Sides 0 and 10 with an inset of
  // 8 become 8 and 2, half is 3, and both end at 5; sides 0 and 9 end at 4 and 5.
  const int32_t half = (low - high + 1) / 2;
  low -= half;
  high += half;
}

// `value` with its distance from `origin` multiplied by `to / from`.
int32_t Rescale(int32_t value, int32_t origin, int32_t to, int32_t from) {
  // The product is formed in 64 bits, and an empty extent divides by 1. For example, 150 from
  // origin 100, scaled by 300 / 200, becomes 175.
  return origin + SaturateToInt32(int64_t{to} * (value - origin) / std::max(from, 1));
}

void SetInsets(PictureElement& element, int32_t inset) { element.insets = {inset, inset, inset, inset}; }

void ClearNib(PictureElement& element) {
  element.pen_height = 0;
  element.pen_angle = 0;
  element.cap_and_join = 0;
}

void CompleteOldText(PictureElement& element, SimpleTextData& text) {
  // Both text types hold SimpleTextData, so the type can change without new data. As Text the
  // element has no outline, and its bounds are later left as they are.
  element.type = ElementType::Text;
  element.flags =
      element.flags & (ElementFlag::Bold | ElementFlag::Italic | ElementFlag::StrikeOut | ElementFlag::Underline);
  text.escapement = 0;
  text.offset = {};
  text.line_spacing = 0;
  text.alignment = 0;
}

void CompleteOldFigure(PictureElement& element) {
  // Must be read before the flags are replaced below. Flags of 0x2B give index 5, a pen width of
  // 120, and line style 3.
  const size_t width_index = element.flags.bits() >> kLineWidthShift;
  element.pen_width = width_index < LegacyLineWidthTable.size() ? LegacyLineWidthTable[width_index] : 0;
  const int32_t inset = (element.pen_width + 1) / 2;
  SetInsets(element, inset);
  // CompleteFirstLevel adds the insets again for types with an outline. That restores the bounds
  // unless they were narrower than the pen: sides 0 and 10 with an inset of 60 meet at 5, then
  // grow to -55 and 65.
  element.bounds = DeflateRectByInset(element.bounds, inset);
  if (element.type == ElementType::Group) return NormalizeGroupElement(element);

  // The width bits overlap NameIsValue and OpaqueBackground, so nothing above the line style may
  // survive as a flag.
  element.flags = (element.flags & ElementFlag::LineStyleBits) | ElementFlag::OpaqueBackground;
  if (element.type == ElementType::RoundedRectangle) element.As<BoxData>()->corner_radius = kOldCornerRadius;
  if (auto* line = element.As<LineData>()) line->second = {};
}

void CompleteFirstLevel(PictureElement& element) {
  if (auto* text = element.As<SimpleTextData>()) {
    CompleteOldText(element, *text);
  } else {
    CompleteOldFigure(element);
  }
  const bool filled = ElementIsFilledShape(element.type) && element.fill.byte != 0;
  // The second colour contrasts with the fill of a filled shape, or else with the line: black
  // against white, and white against any other colour.
  element.second_colour = (filled ? element.fill.colour : element.line_colour) == kWhite ? kBlack : kWhite;
  element.line_ends = 0;
  element.line_end_size = 0;
  element.extra_translation = {};
  ClearNib(element);
  element.bounds = AddElementInsets(element, element.bounds);
}

int32_t OutlineInset(const PictureElement& element) {
  if (!ElementHasOutline(element.type)) return 0;
  const auto* line = element.As<LineData>();
  const bool has_ends =
      (line && line->dimension_unit != 0) || (element.line_ends != 0 && !ElementIsFilledShape(element.type));
  // A pen width of 30 with line ends of size 20 gives 15 + 20 = 35 for an open figure, but 15 for
  // a filled shape, whose line ends do not count.
  return element.pen_width / 2 + (has_ends ? element.line_end_size : 0);
}

// The children were stored at their stretched size: the group gives up its extra width and height.
void RemoveGroupStretch(PictureElement& element, IntRect& inner) {
  const IntRect stretched = inner.Translated(element.position);
  IntRect plain = stretched;
  for (IntRect* rect : {&element.bounds, &plain}) {
    rect->right -= element.extra_width;
    rect->bottom -= element.extra_height;
  }
  // The position shrinks in proportion about the top left corner. With a stretched rectangle from
  // 0 to 200 and an extra width of 50, x moves from 100 to 75, and the inner rectangle then runs
  // from -75 to 75. It has to be made relative to the new position, so it comes last.
  element.position = {Rescale(element.position.x, plain.left, plain.Width(), stretched.Width()),
                      Rescale(element.position.y, plain.top, plain.Height(), stretched.Height())};
  inner = plain.Translated(-element.position);
}

}  // namespace

PictureElement::PictureElement(ElementType element_type) : type(element_type), data(BlankData(element_type)) {}

bool ElementHasOutline(ElementType type) {
  using enum ElementType;
  // Types not listed count as having an outline, among them OldText and unknown values.
  constexpr std::array kWithout = {Group, Text, DeviceBitmap, TextBlock, Bitmap, PathText, Opaque};
  return std::ranges::find(kWithout, type) == kWithout.end();
}

bool ElementIsFilledShape(ElementType type) {
  using enum ElementType;
  constexpr std::array kFilled = {Polygon, Ellipse,        Pie,          Rectangle,      RoundedRectangle,
                                  Chord,   ClosedParabola, ClosedSpline, ClosedCompound, ClosedBezier};
  return std::ranges::find(kFilled, type) != kFilled.end() || ElementHasMotif(type);
}

bool ElementHasMotif(ElementType type) {
  return type == ElementType::CentredMotifCompound || type == ElementType::TiledMotifCompound;
}

// The pointer leads into the element's own data, so it holds just as long as that data is neither
// moved nor replaced. A compound's motif is not among the children.
ElementList* GetElementChildren(PictureElement& element) {
  if (auto* group = element.As<GroupData>()) return &group->children;
  if (auto* compound = element.As<CompoundData>()) return &compound->children;
  return nullptr;
}

IntRect RemoveElementInsets(const PictureElement& element, const IntRect& rect) {
  if (!ElementHasOutline(element.type)) return rect;
  const IntRect& by = element.insets;
  return {rect.left + by.left, rect.top + by.top, rect.right - by.right, rect.bottom - by.bottom};
}

IntRect AddElementInsets(const PictureElement& element, const IntRect& rect) {
  if (!ElementHasOutline(element.type)) return rect;
  const IntRect& by = element.insets;
  return {rect.left - by.left, rect.top - by.top, rect.right + by.right, rect.bottom + by.bottom};
}

IntRect GetElementShapeRect(const PictureElement& element) {
  const auto* group = element.As<GroupData>();
  return group ? group->inner.Translated(element.position) : RemoveElementInsets(element, element.bounds);
}

IntRect DeflateRectByInset(const IntRect& rect, int32_t inset) {
  IntRect result = rect;
  DeflateSides(result.left, result.right, inset);
  DeflateSides(result.top, result.bottom, inset);
  return result;
}

void OffsetPictureElements(ElementList& elements, IntPoint by) {
  for (PictureElement& element : elements) {
    element.position += by;
    element.bounds = element.bounds.Translated(by);
  }
}

void SetElementDefaults(PictureElement& element, int32_t level) {
  if (level < 2) {
    CompleteFirstLevel(element);
  } else if (level < 4) {
    ClearNib(element);
    // The pen width and line ends are stored at these levels, so the insets follow from them. The
    // bounds stay as stored.
    SetInsets(element, OutlineInset(element));
  }
}

void NormalizeGroupElement(PictureElement& element) {
  auto* group = element.As<GroupData>();
  // Without children there is nothing to unite, and the stored fields are kept.
  if (!group || group->children.empty()) return;

  const IntRect stored = element.bounds;
  // The children are at their stretched size but the stored bounds are not, so the position is
  // first stretched to match. With left 100, width 200 and extra width 100, x goes from 150 to
  // 175.
  element.position = {Rescale(element.position.x, stored.left, stored.Width() + element.extra_width, stored.Width()),
                      Rescale(element.position.y, stored.top, stored.Height() + element.extra_height, stored.Height())};
  IntRect bounds = kEmptyIntRect;
  group->inner = kEmptyIntRect;
  for (const PictureElement& child : group->children) {
    bounds = UnionIntRect(bounds, child.bounds);
    // The bounds take in the children's outlines, while the inner rectangle leaves them out.
    group->inner = UnionIntRect(group->inner, GetElementShapeRect(child));
  }
  // Children are relative to the group's position, so their union must be moved by it. The inner
  // rectangle stays relative.
  element.bounds = bounds.Translated(element.position);
  if (element.extra_width != 0 || element.extra_height != 0) RemoveGroupStretch(element, group->inner);
  element.pen_width = 0;
  element.flags = {};
}

}  // namespace vrt
