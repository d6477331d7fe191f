// The line end that gives each end of a path a built-in shape or a group of symbols, and shortens a wide line so that
// it does not show through an arrow.
#pragma once

#include "styles/ends/end_shapes.h"
#include "styles/motifs/motif.h"
#include "symbols/core/attribute_blocks.h"

namespace vrt {

class CShapedLineEnd;

struct EndSpec : LineEndSettings {
  bool IsActive() const { return symbol || kind != LineEndKind::None; }
  // None while there is a symbol.
  LineEndKind BuiltInKind() const { return symbol ? LineEndKind::None : kind; }

  Motif symbol{};  // drawn in place of the built-in shape
};

class CCustomLineEnd final : public CLineEnd {
 public:
  explicit CCustomLineEnd(LineEndKind first_kind = LineEndKind::None, LineEndKind second_kind = LineEndKind::None)
      : CLineEnd(LineEndType::Custom), first{{.kind = first_kind}}, second{{.kind = second_kind}} {}
  explicit CCustomLineEnd(const CShapedLineEnd& shaped);

  // Each takes the end's symbol away.
  void SetFirstLineEnd(LineEndKind kind);
  void SetSecondLineEnd(LineEndKind kind);

  // The width of line that the ends are sized for, in drawing units.
  double GetLineEndPenWidth(const CPen& pen, const CRenderState& state) const;
  // By how much the corner of an arrow drawn with a wide pen reaches beyond its tip.
  LineEndInsets GetCustomLineEndInsets(const CPen& pen, const CRenderState& state) const;

  std::unique_ptr<CLineEnd> Clone() const override;
  bool IsEqual(const CLineEnd& other) const override;
  std::optional<LineEndInsets> GetInsets(CRenderState& state, const PathEnds& ends, const CPen& pen) const override;
  bool DrawEnds(CRenderState& state, const PathEnds& ends, const CPen& pen, bool shortened) const override;

  // The tagged body runs to the end of its group; the positional one is a record of its own.
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

  EndSpec first;
  EndSpec second;
  LineEndSizing sizing;
};

// Null for a line end of another type.
inline const CCustomLineEnd* AsCustomLineEnd(const CLineEnd& line_end) {
  return line_end.type() == LineEndType::Custom ? static_cast<const CCustomLineEnd*>(&line_end) : nullptr;
}

inline constexpr HandlerId<RegisteredAttributeReader<CLineEnd>> kCustomLineEndClassId{0x180007};
std::unique_ptr<CLineEnd> CreateCustomLineEnd(CRecordStream& stream);

// Moves each point toward the other by its inset.
void ShortenSegmentEnds(IntPoint& first, IntPoint& second, LineEndInsets insets);

}  // namespace vrt
