/*
 * Keeps the shown children of a blend in line with its sources and links, and does so late.
 * Setting an attribute or tying the links only marks the blend, and the next Draw or MeasureBounds
 * makes the children anew through RebuildBlendSteps. A rebuild first moves the blend's own
 * transform into the sources, then goes through the links in order and appends start, steps and
 * end. Reading fills the sources and links, ties them together and then charges the stream for
 * them.
 */
#include "symbols/blends/blend_symbol.h"

#include <utility>

#include "symbols/blends/blend_cost.h"
#include "symbols/blends/blend_steps.h"
#include "symbols/core/drawing_lock.h"
#include "symbols/core/symbol_readers.h"

namespace vrt {

CBlendSymbol::CBlendSymbol(SymbolList sources, std::vector<BlendLink> links)
    : CGroupSymbol(SymbolType::Blend), sources_(std::move(sources)), links_(std::move(links)) {
  TieLinksToSources();
}

RefPtr<CSymbol> CBlendSymbol::MakeCopy() const { return MakeRef<CBlendSymbol>(*this); }

// --- The children ---

// Both rebuild before the blend's transform is pushed, since the rebuild moves it into the sources.
bool CBlendSymbol::Draw(CRenderState& state, DrawFlags mask) {
  RebuildBlendSteps();
  return DrawStyledSymbol(state, mask);
}

IntRect CBlendSymbol::MeasureBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) {
  RebuildBlendSteps();
  return CGroupSymbol::MeasureBounds(state, mode, mask);
}

void CBlendSymbol::RebuildBlendSteps() {
  const ScopedDrawingLock lock;
  // If the number of sources has changed, the children stay and the flag is still cleared, so
  // nothing is tried again until the next RequestRebuild.
  if (needs_rebuild_ && IsBlendSourceCountUnchanged()) {
    // The children can include the sources themselves, and moving the transform can replace
    // entries of `sources_`, so the list is emptied first and filled from the entries as they are
    // afterwards.
    children().clear();
    if (!HasIdentityTransform()) MoveTransformIntoSources();
    for (const BlendLink& link : links_) AppendLink(link);
    SetSymbolDirty();
  }
  needs_rebuild_ = false;
}

void CBlendSymbol::MoveTransformIntoSources() {
  // Taken before the reset. With the blend's own transform back at identity, a later rebuild does
  // not apply it to the sources a second time.
  const TransformEntry own = GetTransform();
  ResetTransform();
  for (RefPtr<CSymbol>& holder : sources_) {
    CSymbol& source = *holder.MakeUnique();
    source.SetTransform(ComposeTransformEntries(source.GetTransform(), own));
  }
}

// Ends that cannot be blended are shown all the same.
void CBlendSymbol::AppendLink(const BlendLink& link) {
  CSymbol* start = GetBlendSourceAt(sources_, link.start.index);
  CSymbol* end = GetBlendSourceAt(sources_, link.end.index);
  if (link.start.shown) AppendSymbolRef(children(), start);
  if (start && end) BlendShapes(*start, *end, link, children());
  if (link.end.shown) AppendSymbolRef(children(), end);
}

// Needs the sources and the links both in place, so the constructor and ReadPositional call it
// once the two are filled.
void CBlendSymbol::TieLinksToSources() {
  recorded_source_count_ = sources_.size();
  ResolveBlendLinks(links_, sources_);
  RequestRebuild();
}

void CBlendSymbol::RequestRebuild() {
  needs_rebuild_ = true;
  SetSymbolDirty();
}

// --- Attributes ---

template <class Attribute>
const Attribute* CBlendSymbol::GetFromLastSource(const Attribute* (CStyledElement::*get)() const) const {
  return sources_.empty() ? nullptr : (sources_.back().get()->*get)();
}

template <class Attribute>
void CBlendSymbol::SetOnSources(void (CStyledElement::*set)(const Attribute*, AttributeMask),
                                const Attribute* attribute, AttributeMask mask) {
  // MakeUnique parts a source from a copy of the blend that shares it, so the change stays in this
  // one.
  for (RefPtr<CSymbol>& source : sources_) (source.MakeUnique()->*set)(attribute, mask);
  RequestRebuild();
}

const CPen* CBlendSymbol::GetPen() const { return GetFromLastSource(&CStyledElement::GetPen); }
const CLineEnd* CBlendSymbol::GetLineEnd() const { return GetFromLastSource(&CStyledElement::GetLineEnd); }
const CFill* CBlendSymbol::GetFill() const { return GetFromLastSource(&CStyledElement::GetFill); }
const CShadow* CBlendSymbol::GetShadow() const { return GetFromLastSource(&CStyledElement::GetShadow); }
const FontRecord* CBlendSymbol::GetFont() const { return GetFromLastSource(&CStyledElement::GetFont); }

void CBlendSymbol::SetPen(const CPen* pen, AttributeMask mask) { SetOnSources(&CStyledElement::SetPen, pen, mask); }

void CBlendSymbol::SetLineEnd(const CLineEnd* line_end, AttributeMask mask) {
  SetOnSources(&CStyledElement::SetLineEnd, line_end, mask);
}

void CBlendSymbol::SetFill(const CFill* fill, AttributeMask mask) {
  SetOnSources(&CStyledElement::SetFill, fill, mask);
}

void CBlendSymbol::SetShadow(const CShadow* shadow, AttributeMask mask) {
  SetOnSources(&CStyledElement::SetShadow, shadow, mask);
}

void CBlendSymbol::SetFont(const FontRecord* font, AttributeMask mask) {
  SetOnSources(&CStyledElement::SetFont, font, mask);
}

// --- The stored form ---

bool CBlendSymbol::ReadPositional(CRecordStream& stream, uint32_t) {
  std::vector<uint64_t> source_objects;
  if (!ReadSymbolHeader(stream) || !ReadStyleAttributes(stream, style()) || !ReadSources(stream, source_objects) ||
      !stream.ReadCountedArray(links_)) {
    return false;
  }
  // Comes before the charge, so that ChargeBlendLinks gets the resolved links.
  TieLinksToSources();
  return ChargeBlendLinks(stream, links_, sources_, source_objects, GetTransform());
}

bool CBlendSymbol::ReadSources(CRecordStream& stream, std::vector<uint64_t>& source_objects) {
  uint32_t count = 0;
  if (!stream.ReadNumber(count)) return false;
  for (; count > 0; --count) {
    const uint64_t objects_before = stream.CountOpenObjects();
    RefPtr<CSymbol> source;
    if (!ReadSymbol(stream, source)) return false;
    // An empty record is passed over in both lists, which keeps `source_objects[i]` the count for
    // `sources_[i]`.
    if (!source) continue;
    sources_.push_back(std::move(source));
    // If the stream counts 10 objects before the source and 14 after it, the source is entered
    // with 4.
    source_objects.push_back(stream.CountOpenObjects() - objects_before);
  }
  return true;
}

}  // namespace vrt
