// The shadow that is a moved, scaled, sheared or turned copy of the outline, with a fill and a pen of its own.
#pragma once

#include "geometry/transform.h"
#include "styles/attributes/attribute.h"

namespace vrt {

class CTransformShadow final : public CShadow {
 public:
  CTransformShadow() : CShadow(ShadowType::Transform) {}
  // `matrix` acts about the point of the outline's bounds that `anchor_mode` names (see GetRectAnchor). Without a fill
  // the shadow is black, and without a pen it has no outline.
  CTransformShadow(uint32_t anchor_mode, const Transform& matrix, std::unique_ptr<CFill> fill,
                   std::unique_ptr<CPen> pen);
  CTransformShadow(const CTransformShadow& source);
  CTransformShadow(CTransformShadow&&) = default;
  CTransformShadow& operator=(const CTransformShadow& source) { return *this = CTransformShadow(source); }
  CTransformShadow& operator=(CTransformShadow&&) = default;

  uint32_t anchor_mode() const { return anchor_mode_; }
  const Transform& matrix() const { return matrix_; }
  // What the shadow is painted with.
  const CFill& fill() const;
  const CPen& pen() const;

  std::unique_ptr<CShadow> Clone() const override;
  // A shadow that lacks its fill or its pen equals no shadow. Matrices are compared bit for bit.
  bool IsEqual(const CShadow& other) const override;
  bool Paint(CRenderState& state, ShapeList& shapes) const override;
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  uint32_t anchor_mode_ = kAnchorLeft | kAnchorBottom;
  Transform matrix_;
  std::unique_ptr<CFill> fill_;
  std::unique_ptr<CPen> pen_;
};

}  // namespace vrt
