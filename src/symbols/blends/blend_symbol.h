// A run of shapes that changes step by step from one shape into another. It keeps its sources and the links between
// them; its children, which are what it shows, are made from those when it is next drawn or measured.
#pragma once

#include <span>
#include <vector>

#include "symbols/blends/blend_link.h"
#include "symbols/core/group_symbol.h"

namespace vrt {

// A copy shares the sources until either blend changes them.
class CBlendSymbol final : public CGroupSymbol {
 public:
  CBlendSymbol() : CGroupSymbol(SymbolType::Blend) {}
  CBlendSymbol(SymbolList sources, std::vector<BlendLink> links);

  // While there are more or fewer sources than the links were made for, the children stay as they are.
  SymbolList& sources() { return sources_; }
  const SymbolList& sources() const { return sources_; }
  std::span<const BlendLink> links() const { return links_; }

  // Does nothing while the children are up to date. Otherwise it also moves the blend's transform into the sources.
  void RebuildBlendSteps();

  RefPtr<CSymbol> MakeCopy() const override;
  bool Draw(CRenderState& state, DrawFlags mask) override;
  IntRect MeasureBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  // The attributes are those of the last source, and a new one goes to every source.
  const CPen* GetPen() const override;
  const CLineEnd* GetLineEnd() const override;
  const CFill* GetFill() const override;
  const CShadow* GetShadow() const override;
  const FontRecord* GetFont() const override;
  void SetPen(const CPen* pen, AttributeMask mask) override;
  void SetLineEnd(const CLineEnd* line_end, AttributeMask mask) override;
  void SetFill(const CFill* fill, AttributeMask mask) override;
  void SetShadow(const CShadow* shadow, AttributeMask mask) override;
  void SetFont(const FontRecord* font, AttributeMask mask) override;

  // Only the compressed form has blends.
  bool ReadTagged(CRecordStream&) override { return false; }
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  template <class Attribute>
  const Attribute* GetFromLastSource(const Attribute* (CStyledElement::*get)() const) const;
  template <class Attribute>
  void SetOnSources(void (CStyledElement::*set)(const Attribute*, AttributeMask), const Attribute* attribute,
                    AttributeMask mask);

  bool ReadSources(CRecordStream& stream, std::vector<uint64_t>& source_objects);
  void TieLinksToSources();
  void RequestRebuild();
  bool IsBlendSourceCountUnchanged() const { return sources_.size() == recorded_source_count_; }
  void MoveTransformIntoSources();
  void AppendLink(const BlendLink& link);

  SymbolList sources_;
  std::vector<BlendLink> links_;
  size_t recorded_source_count_ = 0;
  bool needs_rebuild_ = false;
};

}  // namespace vrt
