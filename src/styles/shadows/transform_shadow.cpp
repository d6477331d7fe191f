/*
 * Paints a shadow by rendering the symbol's own shapes again through a matrix, with a separate pen
 * and fill. The anchor mode, matrix, fill and pen are the whole state; cloning, comparing, sizing
 * and the two readers work on these same four members. A missing fill or pen stays null in the
 * members, and the accessors put a stock one in its place when painting.
 */
#include "styles/shadows/transform_shadow.h"

#include <array>
#include <bit>
#include <utility>

#include "geometry/geometry_io.h"
#include "render/state/render_state.h"
#include "streams/record_stream.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/attributes/stock_attributes.h"

namespace vrt {
namespace {

// Integers make the comparison exact: 0.0 and -0.0 count as different, while a NaN equals another
// with the same bits.
std::array<uint64_t, 6> BitsOf(const Transform& m) {
  return std::bit_cast<std::array<uint64_t, 6>>(std::array{m.m11, m.m12, m.m21, m.m22, m.dx, m.dy});
}

}  // namespace

CTransformShadow::CTransformShadow(uint32_t anchor_mode, const Transform& matrix, std::unique_ptr<CFill> fill,
                                   std::unique_ptr<CPen> pen)
    : CShadow(ShadowType::Transform),
      anchor_mode_(anchor_mode),
      matrix_(matrix),
      fill_(std::move(fill)),
      pen_(std::move(pen)) {}

// Fill and pen are uniquely owned, so the copy gets clones of its own.
CTransformShadow::CTransformShadow(const CTransformShadow& source)
    : CTransformShadow(source.anchor_mode_, source.matrix_, CloneOrNull(source.fill_.get()),
                       CloneOrNull(source.pen_.get())) {}

const CFill& CTransformShadow::fill() const { return fill_ ? *fill_ : StockBlackFill(); }
const CPen& CTransformShadow::pen() const { return pen_ ? *pen_ : StockNullPen(); }

std::unique_ptr<CShadow> CTransformShadow::Clone() const { return std::make_unique<CTransformShadow>(*this); }

bool CTransformShadow::IsEqual(const CShadow& other) const {
  // This has to come first, as the cast below relies on the other shadow being of the same type.
  if (!CShadow::IsEqual(other)) return false;
  const auto& shadow = static_cast<const CTransformShadow&>(other);
  return anchor_mode_ == shadow.anchor_mode_ && BitsOf(matrix_) == BitsOf(shadow.matrix_) && fill_ &&
         fill_->IsEqual(shadow.fill()) && pen_ && pen_->IsEqual(shadow.pen());
}

bool CTransformShadow::Paint(CRenderState& state, ShapeList& shapes) const {
  const DoublePoint anchor = ToDoublePoint(GetRectAnchor(GetShapeListBounds(shapes), anchor_mode_));
  // Moves the anchor to the origin, applies the matrix and moves back. With the anchor at (100,
  // 50) and a scale of 2, dx goes from -200 to -100 and dy from -100 to -50, so the anchor itself
  // stays put.
  Transform about_anchor = MultiplyTransforms(Transform::Translation(-anchor.x, -anchor.y), matrix_);
  about_anchor.dx += anchor.x;
  about_anchor.dy += anchor.y;

  // These are named so that they last until the shapes are rendered; temporaries would end at
  // once.
  const ScopedPen outline(state, pen());
  const ScopedFill inside(state, fill());
  const ScopedTransform cast(state, about_anchor);
  return state.RenderShapeList(shapes);
}

// Counts two bytes for the anchor mode, as Read takes it; ReadPositional takes only one.
uint32_t CTransformShadow::GetStreamSize() const {
  return CShadow::GetStreamSize() + sizeof(uint16_t) + GetTransformStreamSize(matrix_) +
         (fill_ ? fill_->GetStreamSize() : 0) + (pen_ ? pen_->GetStreamSize() : 0);
}

bool CTransformShadow::Read(CRecordStream& stream) {
  uint16_t anchor_mode = 0;
  const bool whole = stream.Read(anchor_mode) && ReadTransform(stream, matrix_) && ReadTaggedFill(stream, fill_) &&
                     ReadTaggedPen(stream, pen_);
  // The mode changes only after a complete read, while the matrix, fill and pen are read straight
  // into their members.
  if (whole) anchor_mode_ = anchor_mode;
  return whole;
}

bool CTransformShadow::ReadPositional(CRecordStream& stream) {
  uint8_t anchor_mode = 0;
  const bool whole = stream.Read(anchor_mode) && ReadMaskedMatrix(stream, matrix_) &&
                     ReadPositionalFill(stream, fill_) && ReadPositionalPen(stream, pen_);
  if (whole) anchor_mode_ = anchor_mode;
  return whole;
}

}  // namespace vrt
