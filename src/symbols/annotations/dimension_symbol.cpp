/*
 * Lays out, draws, measures, converts and reads a dimension between two points. UpdateAnnotation
 * maps the points, settles the label's angle and anchor and stores the resulting lines in lines_;
 * DrawLayout, MeasureLayout and ConvertToShapes work from that stored result, so a layout has to
 * come before them. Reading has two forms, tagged groups and a fixed field order, which fill the
 * same points and style.
 */
#include "symbols/annotations/dimension_symbol.h"

#include <utility>

#include "geometry/geometry_io.h"
#include "render/state/render_state.h"
#include "streams/record_stream.h"
#include "styles/attributes/stock_attributes.h"
#include "symbols/core/group_symbol.h"
#include "symbols/outlines/line_geometry.h"

namespace vrt {
namespace {

constexpr RecordTag kTagDimensionData = 0xb6;
// The two 16-bit switches take 4 of these bytes, which leaves 28 for the two points and the three
// lengths.
constexpr uint32_t kDimensionDataSize = 32;

// The tagged form has a word for each switch, the compressed form one byte for both.
enum class StoredSwitch : uint16_t { On = 0x1 };
enum class StoredDimensionFlag : uint8_t { ExtensionLines = 0x1, ArrowsOutside = 0x2 };

bool DrawLine(CRenderState& state, const LineSegment& line, const CLineEnd& line_end, DrawFlags mask) {
  const ScopedLineEnd ends(state, line_end);
  return CLineGeometry(line.from, line.to).Draw(state, mask);
}

}  // namespace

CDimensionSymbol::CDimensionSymbol(AnnotationKind kind, IntPoint first, IntPoint second,
                                   const LabelPlacement& placement, RefPtr<CLabelTextSymbol> label,
                                   const DimensionStyle& dimension_style, bool show_label)
    : CLabelledAnnotation(kind, std::move(label), placement, show_label),
      first_(first),
      second_(second),
      dimension_style_(dimension_style) {}

RefPtr<CSymbol> CDimensionSymbol::MakeCopy() const { return MakeRef<CDimensionSymbol>(*this); }

// The type made here decides what a reader expects: a CDimensionLabel reads units, prefix and
// suffix before its text.
RefPtr<CLabelTextSymbol> CDimensionSymbol::CreateLabel() const { return MakeRef<CDimensionLabel>(); }

void CDimensionSymbol::MapEnds() {
  first_end_ = TransformPoint(layout_transform(), first_);
  second_end_ = TransformPoint(layout_transform(), second_);
  if (AreEndsInOrder(kind(), first_end_, second_end_)) return;
  // Stored and mapped points are exchanged together, so each mapped end still belongs to its
  // stored point.
  std::swap(first_, second_);
  std::swap(first_end_, second_end_);
}

void CDimensionSymbol::UpdateAnnotation() {
  MapEnds();
  // Layout() is built from the mapped ends and the anchor, so both must be set before its first
  // use. The anchor starts at the mapped placement point, from which GetLabelAnchor then works out
  // another one.
  set_anchor(TransformPoint(layout_transform(), placement().point));
  const auto [direction, flip] = Layout().GetLabelDirection(placement().orientation);
  ApplyLabelAngle(direction);
  // Only AtPlacement keeps the label on its point; Unset and values unknown here move it too.
  if (placement().position != LabelPosition::AtPlacement) set_anchor(GetLabelAnchor(flip));
  lines_ = Layout().GetLines(dimension_style_);
  // Comes last, because it may ask GetMeasuredValue, which reads the ends and the anchor set
  // above.
  CLabelledAnnotation::UpdateAnnotation();
}

// With the arrows outside, each piece has its own arrow, at the extension line; else the dimension line has the ends.
template <class Visit>
bool CDimensionSymbol::VisitArrowedLines(const CLineEnd& own_ends, Visit visit) const {
  if (!dimension_style_.arrows_outside) {
    return (!lines_.outer || visit(*lines_.outer, StockPlainLineEnd())) && visit(lines_.dimension, own_ends);
  }
  // The line ends live until this return expression is done, so a visitor may use the reference
  // during its call but not keep it.
  return (!lines_.outer || visit(*lines_.outer, *LineEndOnlyAt(PathEnd::First))) &&
         visit(lines_.dimension, *LineEndOnlyAt(PathEnd::Second));
}

bool CDimensionSymbol::DrawLayout(CRenderState& state, DrawFlags mask) {
  const auto draw = [&](const LineSegment& line, const CLineEnd& line_end) {
    return DrawLine(state, line, line_end, mask);
  };
  const CLineEnd& no_ends = StockPlainLineEnd();
  if (dimension_style_.extension_lines) {
    if (!draw(lines_.extensions[0], no_ends) || !draw(lines_.extensions[1], no_ends)) return false;
  }
  return VisitArrowedLines(state.line_end(), draw) && DrawLabel(state, mask);
}

// The extension lines count whether or not they are drawn, and the other two lines with the ends that they are drawn
// with.
IntRect CDimensionSymbol::MeasureLayout(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  IntRect bounds = kEmptyIntRect;
  const auto add = [&](const LineSegment& line, const CLineEnd& line_end) {
    const ScopedLineEnd ends(state, line_end);
    AddPieceBounds(bounds, CLineGeometry(line.from, line.to).GetBounds(state, mode, mask));
    return true;
  };
  for (const LineSegment& line : lines_.extensions) add(line, StockPlainLineEnd());
  VisitArrowedLines(state.line_end(), add);
  AddPieceBounds(bounds, MeasureLabel(state, mode, mask));
  return bounds;
}

RefPtr<CSymbol> CDimensionSymbol::ConvertToShapes() {
  // lines_ is from the last layout, so a change that is still waiting is laid out first.
  if (pending()) UpdateAnnotation();
  SymbolList pieces;
  const auto add = [&](const LineSegment& line, const CLineEnd* line_end) {
    pieces.push_back(MakePiece(MakeRef<CLineGeometry>(line.from, line.to), line_end));
  };
  if (dimension_style_.extension_lines) {
    for (const LineSegment& line : lines_.extensions) add(line, nullptr);
  }
  const auto one_arrow = dimension_style_.arrows_outside ? LineEndOnlyAt(PathEnd::Second) : nullptr;
  const CLineEnd* arrows = one_arrow ? one_arrow.get() : GetLineEnd();
  if (lines_.outer) add(*lines_.outer, arrows);
  add(lines_.dimension, arrows);
  AppendSymbolRef(pieces, ConvertLabel());
  return MakeRef<CGroupSymbol>(std::move(pieces));
}

bool CDimensionSymbol::ReadTagged(CRecordStream& stream) {
  int32_t id = 0;
  if (!stream.Read(id)) return false;
  stream.SetObject(id, this);
  // Any of the three tags opens the same part, but only the first one met is read; if
  // kTagDimension2 is followed by kTagDimension1, the second is skipped.
  bool seen = false;
  return stream.ReadGroup(EndTagOf(kTagSymbolObject), [&](RecordTag tag) {
    const bool is_part = tag == kTagDimension1 || tag == kTagDimension2 || tag == kTagDimension3;
    return is_part && !std::exchange(seen, true) ? ReadDimensionPart(stream) : stream.SkipRecord(tag);
  });
}

bool CDimensionSymbol::ReadDimensionPart(CRecordStream& stream) {
  return stream.ReadGroup(kTagDimensionEnd, [&](RecordTag tag) {
    switch (tag) {
      case kTagDimensionData: return stream.ReadLeafWith(kDimensionDataSize, [&] { return ReadDimensionLeaf(stream); });
      case kTagLabelledPart: return ReadLabelledPart(stream);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CDimensionSymbol::ReadDimensionLeaf(CRecordStream& stream) {
  // The names bind by position, so they must follow the order of the members of DimensionStyle.
  auto& [overshoot, gap, outside_length, extension_lines, arrows_outside] = dimension_style_;
  Flags<StoredSwitch> extensions;
  Flags<StoredSwitch> outside;
  if (!stream.Read(first_, second_, overshoot, gap, outside_length, extensions, outside)) return false;
  // Only the lowest bit counts: a stored 0x3 is on, 0x2 is off.
  extension_lines = extensions.Has(StoredSwitch::On);
  arrows_outside = outside.Has(StoredSwitch::On);
  return true;
}

bool CDimensionSymbol::ReadPositional(CRecordStream& stream, uint32_t byte_count) {
  auto& [overshoot, gap, outside_length, extension_lines, arrows_outside] = dimension_style_;
  Flags<StoredDimensionFlag> flags;
  // The order differs from the tagged form: one flag byte first, then the lengths, then the
  // points. A byte of 0x3 turns both switches on, 0x2 only the outside arrows.
  if (!CLabelledAnnotation::ReadPositional(stream, byte_count) || !stream.Read(flags)) return false;
  extension_lines = flags.Has(StoredDimensionFlag::ExtensionLines);
  arrows_outside = flags.Has(StoredDimensionFlag::ArrowsOutside);
  return stream.Read(overshoot, gap, outside_length, first_, second_);
}

}  // namespace vrt
