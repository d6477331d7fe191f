/*
 * Treats a list of symbols as one outline. Draw runs the members inside a region capture, which
 * gathers their shapes into a single figure, and AppendShapes uses the same capture to collect the
 * shapes without painting. Moving or transforming the compound changes only the transforms of its
 * members. Copies share those members, so each one is made unique before it is changed.
 */
#include "symbols/outlines/compound_geometry.h"

#include <algorithm>

#include "render/gdi/window_drawing_context.h"
#include "render/state/render_scopes.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/outlines/geometry_readers.h"

namespace vrt {
namespace {

constexpr RecordTag kTagCompoundData = 115;
// The tagged form stores the closed state as a two-byte number, the positional form as bit 0x1 of
// its flags.
constexpr uint32_t kCompoundDataSize = 2;

enum class CompoundFlag : uint8_t { Closed = 0x1 };

// Members contribute only their outlines, the hidden ones too; the attributes are those of the compound's owner.
constexpr DrawFlags kMemberMask = DrawMask::KeepPen | DrawMask::KeepLineEnd | DrawMask::KeepShadow |
                                  DrawMask::KeepFill | DrawMask::BlackText | DrawMask::Reserved |
                                  DrawMask::BitmapFrames | DrawMask::ObjectFrames | DrawMask::Hidden;

// The state's own callback is not asked, so that it cannot cut the figure short.
bool DrawMembers(const SymbolList& members, CRenderState& state) {
  const ScopedValue<decltype(state.continue_callback)> uninterrupted(state.continue_callback, nullptr);
  return DrawSymbolList(members, state, kMemberMask);
}

}  // namespace

CCompoundGeometry* AsCompoundGeometry(CGeometry* geometry) { return dynamic_cast<CCompoundGeometry*>(geometry); }

RefPtr<CGeometry> CCompoundGeometry::CloneGeometry() const { return MakeRef<CCompoundGeometry>(*this); }

bool CCompoundGeometry::HasCurves() const {
  // One curved member is enough; a member without an outline counts as straight.
  return std::ranges::any_of(members_, [](const RefPtr<CSymbol>& member) {
    const CGeometry* outline = member->GetSymbolGeometry();
    return outline && outline->HasCurves();
  });
}

uint32_t CCompoundGeometry::CountVertices() const {
  uint32_t count = 0;
  for (const RefPtr<CSymbol>& member : members_) {
    // A pie and a whole ellipse together give 3 + 1 = 4, and members without an outline add
    // nothing.
    if (const CGeometry* outline = member->GetSymbolGeometry()) count += outline->CountVertices();
  }
  return count;
}

uint32_t CCompoundGeometry::CountHandles() const { return 0; }

size_t CCompoundGeometry::GetHandles(std::span<IntPoint>) const { return 0; }

// As drawn: each member with the attributes of the compound's owner, its pen included.
IntRect CCompoundGeometry::GetBounds(CRenderState& state, BoundsMode mode, DrawFlags) const {
  return ComputeSymbolListBounds(members_, state, mode, kMemberMask);
}

void CCompoundGeometry::Offset(IntPoint delta) {
  for (RefPtr<CSymbol>& holder : members_) {
    // Without MakeUnique the change would also move the member in every copy of this compound.
    CSymbol& member = *holder.MakeUnique();
    TransformEntry entry = member.GetTransform();
    // Only the translation grows: a dx of 5 and a delta.x of 3 give 8, and the rest of the matrix
    // stays.
    entry.transform.dx += delta.x;
    entry.transform.dy += delta.y;
    member.SetTransform(entry);
  }
}

void CCompoundGeometry::Transform(const vrt::Transform& matrix) {
  for (RefPtr<CSymbol>& holder : members_) {
    CSymbol& member = *holder.MakeUnique();
    // The matrix is combined with the transform that the member already has, so earlier moves are
    // kept and the member's own points are not rewritten.
    member.SetTransform(ComposeTransformEntries(member.GetTransform(), {.transform = matrix}));
  }
}

bool CCompoundGeometry::Draw(CRenderState& state, DrawFlags) const {
  const ScopedOutputFlags line_ends(state, RenderOutputFlags().With(RenderOutput::LineEnds, !closed_));
  // The capture must begin before the first member is drawn, or that member would not become part
  // of the figure.
  ScopedRegionCapture figure(state, closed_ ? kClosedRegion : kOpenRegion);
  const bool complete = DrawMembers(members_, state);
  // End stands first so that it runs even when a member has stopped the drawing; the other way
  // round, && would skip it.
  return figure.End() && complete;
}

bool CCompoundGeometry::AppendShapes(ShapeList& shapes, OutlineForm form, uint32_t tolerance) const {
  // The members can only be drawn into a render state and the caller passes none, so the desktop
  // window lends one.
  CWindowDrawingContext desktop(GetDesktopWindow());
  CRenderState& state = desktop.state();
  // Declared after `desktop`, so it is destroyed first, while the state it refers to still exists.
  // It must also outlive CollectRegionShapes, which reads what was captured.
  const ScopedRegionCapture never_painted(state, closed_ ? kClosedRegion : kOpenRegion);
  const RegionForm region_form = form == OutlineForm::Beziers ? RegionForm::Beziers : RegionForm::Polylines;
  // If a member stops the drawing, nothing is collected and `shapes` gets no partial figure from
  // here.
  return DrawMembers(members_, state) && state.CollectRegionShapes(shapes, region_form, tolerance);
}

bool CCompoundGeometry::ReadTagged(CRecordStream& stream) {
  return ReadTaggedGeometryBody(stream, *this, [&](RecordTag tag) {
    switch (tag) {
      case kTagCompoundData: return stream.ReadLeaf(kCompoundDataSize, As<int16_t>(closed_));
      case kTagChildSymbols: return ReadChildSymbols(members_, stream);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CCompoundGeometry::ReadPositional(CRecordStream& stream, uint32_t) {
  Flags<CompoundFlag> flags;
  if (!stream.Read(flags)) return false;
  closed_ = flags.Has(CompoundFlag::Closed);
  return ReadSymbolListPositional(members_, stream);
}

}  // namespace vrt
