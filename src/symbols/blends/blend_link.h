// The links of a blend: which two of its sources each run of steps lies between.
#pragma once

#include <cstdint>
#include <span>

#include "symbols/core/symbol_list.h"

namespace vrt {

inline constexpr int32_t kMaxBlendSteps = 32767;

struct BlendLinkEnd {
  int32_t index = 0;  // into the sources
  int32_t point = 0;  // where the outline is to begin, counted from 1; 0 leaves it as it is
  bool shown = true;  // the source itself is drawn, before or after the steps
};

struct BlendLink {
  bool HasSteps() const { return step_count > 0 && step_count <= kMaxBlendSteps; }

  BlendLinkEnd start;
  BlendLinkEnd end;
  int32_t step_count = 0;
  bool reversed = false;  // the end's paths are followed backwards
};

// The ten stored words, as a field of CRecordStream::Read.
bool ReadField(CRecordStream& stream, BlendLink& link);

// A negative index stands for the first source; null beyond the last.
CSymbol* GetBlendSourceAt(const SymbolList& sources, int32_t index);

// Makes each index the first position of the source that it stands for. If that changes a link that has both its
// sources, all links are put in order, and what they show is worked out anew.
void ResolveBlendLinks(std::span<BlendLink> links, const SymbolList& sources);

}  // namespace vrt
