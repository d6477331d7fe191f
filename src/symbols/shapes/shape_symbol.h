// The symbols that most pages are made of: an outline with its five attributes, and the same clipped to a rectangle.
#pragma once

#include "streams/record_tags.h"
#include "symbols/core/symbol.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

// A copy shares the outline and has its own attributes.
class CShapeSymbol : public StyleOwner<CSymbol> {
 public:
  static constexpr RecordTag kClassTag = 0x8000005c;

  explicit CShapeSymbol(RefPtr<CGeometry> geometry = nullptr)
      : StyleOwner(SymbolType::Shape), geometry_(std::move(geometry)) {}

  CGeometry* GetSymbolGeometry() const override { return geometry_.get(); }
  void SetSymbolGeometry(RefPtr<CGeometry> geometry);

  RefPtr<CSymbol> MakeCopy() const override;
  EditLocks GetEditLocks() const override;
  uint32_t CountParts() const override;

  // A closed outline takes no line end and an open one no fill, but the mask changes all the same. A new fill keeps
  // the cached bounds.
  void SetLineEnd(const CLineEnd* line_end, AttributeMask mask) override;
  void SetFill(const CFill* fill, AttributeMask mask) override;

  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 protected:
  // Reads the common part, the attributes or the outline, and skips any other record.
  bool ReadShapeRecord(CRecordStream& stream, RecordTag tag);
  // The positional body; `clip`, when given, is read before the outline.
  bool ReadShapeBody(CRecordStream& stream, IntRect* clip);

 private:
  RefPtr<CGeometry> geometry_;  // may be null
};

class CClipShapeSymbol final : public CShapeSymbol {
 public:
  static constexpr RecordTag kClassTag = 0x80000066;

  // `clip` is in the symbol's own coordinates; an empty one does not clip.
  explicit CClipShapeSymbol(RefPtr<CGeometry> geometry = nullptr, const IntRect& clip = kEmptyIntRect)
      : CShapeSymbol(std::move(geometry)), clip_(clip) {}
  CClipShapeSymbol(const CShapeSymbol& source, const IntRect& clip) : CShapeSymbol(source), clip_(clip) {}

  const IntRect& clip() const { return clip_; }

  RefPtr<CSymbol> MakeCopy() const override;
  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;
  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  IntRect clip_;
};

}  // namespace vrt
