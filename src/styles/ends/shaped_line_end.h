// The line end that puts a built-in shape on each end of a path, and never shortens the path.
#pragma once

#include "styles/attributes/attribute.h"
#include "styles/ends/end_shapes.h"

namespace vrt {

class CShapedLineEnd final : public CLineEnd {
 public:
  explicit CShapedLineEnd(LineEndKind first_kind = LineEndKind::None, LineEndKind second_kind = LineEndKind::None)
      : CLineEnd(LineEndType::Shaped), first{.kind = first_kind}, second{.kind = second_kind} {}

  // The width of line that the ends are sized for; 0 when the size factor is.
  double GetShapedEndWidth(const CPen& pen) const;

  std::unique_ptr<CLineEnd> Clone() const override;
  // The sizing is not compared.
  bool IsEqual(const CLineEnd& other) const override;
  bool DrawEnds(CRenderState& state, const PathEnds& ends, const CPen& pen, bool shortened) const override;
  uint32_t GetStreamSize() const override;
  // A failed read changes nothing.
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

  LineEndSettings first;
  LineEndSettings second;
  LineEndSizing sizing;
};

// Null for a line end of another type.
inline const CShapedLineEnd* AsShapedLineEnd(const CLineEnd& line_end) {
  return line_end.type() == LineEndType::Shaped ? static_cast<const CShapedLineEnd*>(&line_end) : nullptr;
}

// Draws one shape in the frame that the state's transform stack makes.
void DrawShapedEndShape(CRenderState& state, LineEndKind kind, const CPen& pen, bool uses_line_pen);

}  // namespace vrt
