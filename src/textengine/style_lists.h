// Which styles a text uses, and where.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "textengine/status.h"
#include "textengine/types.h"

namespace vrt {

struct TlSelection;

// Distinct styles, in the order in which they were met.
class TlStyleList {
 public:
  void Add(TlStyle style) {
    if (known_.insert(style).second) values_.push_back(style);
  }
  bool Contains(TlStyle style) const { return known_.contains(style); }
  const std::vector<TlStyle>& values() const { return values_; }

 private:
  std::vector<TlStyle> values_;
  std::unordered_set<TlStyle> known_;
};

// A piece of a paragraph that reaches to the next entry's position. Each paragraph's pieces end with a null style.
struct TlStyleRun {
  TlParagraph* story = nullptr;
  int32_t paragraph_number = 0;
  int32_t position = 0;
  TlStyle style = nullptr;  // null: leave as it is
};
using TlStyleRunList = std::vector<TlStyleRun>;

// The style of the character at `start`, then of each run that starts before `end`.
void TlCollectRangeStyles(const TlParagraph& paragraph, int32_t start, int32_t end, TlStyleList& styles);
// The styles of every paragraph, empty ones included.
TlStyleList TlCollectListStyles(const TlParagraph* list);

// Adds nothing when `start` equals `end`.
void TlCollectRangeStyleRuns(const TlParagraph& paragraph, TlParagraph& story, int32_t start, int32_t end,
                             TlStyleRunList& runs);
TlResult<TlStyleRunList> TlListStyleRuns(const TlContext& context, TlParagraph* list);

TlResult<TlStyleList> TlCollectSelectionStyles(const TlContext& context, const TlSelection& selection);
TlResult<TlStyleRunList> TlGetSelectionStyleRuns(const TlContext& context, const TlSelection& selection);

// Sets the styles of the entries and lays the story out.
TlStatus TlApplyStyleRuns(TlContext& context, const TlStyleRunList& runs);

}  // namespace vrt
