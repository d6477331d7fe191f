// An outline made of the outlines of other symbols, which are painted together as one figure.
#pragma once

#include "streams/record_tags.h"
#include "symbols/core/symbol_list.h"
#include "symbols/outlines/geometry.h"

namespace vrt {

// A copy shares the members.
class CCompoundGeometry final : public CGeometry {
 public:
  static constexpr RecordTag kClassTag = 0x80000078;

  explicit CCompoundGeometry(bool closed = true, SymbolList members = {})
      : CGeometry(GeometryType::Compound), members_(std::move(members)), closed_(closed) {}

  SymbolList& members() { return members_; }
  const SymbolList& members() const { return members_; }

  bool IsGeometryClosed() const override { return closed_; }
  bool HasCurves() const override;
  EditLocks GetEditLocks() const override { return GetSymbolListEditLocks(members_); }
  uint32_t CountParts() const override { return CountSymbolListParts(members_); }
  IntRect GetBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) const override;
  RefPtr<CGeometry> CloneGeometry() const override;
  uint32_t CountVertices() const override;
  uint32_t CountHandles() const override;
  size_t GetHandles(std::span<IntPoint> out) const override;
  bool AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t tolerance) const override;
  void Offset(IntPoint delta) override;
  void Transform(const vrt::Transform& matrix) override;
  bool Draw(CRenderState& state, DrawFlags mask) const override;
  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  SymbolList members_;
  bool closed_;
};

// Null for null and for any other kind.
CCompoundGeometry* AsCompoundGeometry(CGeometry* geometry);

}  // namespace vrt
