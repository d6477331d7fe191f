// Stands in for an outline of an unknown class: it keeps the record and draws nothing.
#pragma once

#include "symbols/outlines/parameter_list.h"

namespace vrt {

class CParamGeometry final : public CGeometry {
 public:
  // The value must be the tag that opened the record, because ReadTagged goes on from list_value.
  // A positional read replaces the list.
  explicit CParamGeometry(uint32_t list_value) : CGeometry(GeometryType::ParameterList), parameters_{list_value} {}

  const CParameterList& parameters() const { return parameters_; }

  RefPtr<CGeometry> CloneGeometry() const override { return MakeRef<CParamGeometry>(*this); }
  uint32_t CountVertices() const override { return 0; }
  uint32_t CountHandles() const override { return 0; }
  size_t GetHandles(std::span<IntPoint>) const override { return 0; }
  // Success here means that nothing was appended, so a caller cannot count on a new shape after
  // true.
  bool AppendShapes(ShapeList&, OutlineForm, uint32_t) const override { return true; }
  void Offset(IntPoint) override {}
  // Coordinates inside the kept record stay as they were read, whatever the matrix.
  void Transform(const vrt::Transform&) override {}
  bool Draw(CRenderState&, DrawFlags) const override { return true; }
  IntRect GetBounds(CRenderState&, BoundsMode, DrawFlags) const override { return kEmptyIntRect; }

  // Passes itself as owner, so that the record's object id leads to this geometry.
  bool ReadTagged(CRecordStream& stream) override { return ReadParameterListTagged(parameters_, stream, this); }
  bool ReadPositional(CRecordStream& stream, uint32_t) override { return ReadParameterList(parameters_, stream); }

 private:
  CParameterList parameters_;
};

}  // namespace vrt
