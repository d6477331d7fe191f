// Sets a host's selection aside while the text is laid out or drawn. The highlight is left as it is.
#pragma once

#include <optional>

#include "text/block/text_host.h"
#include "textengine/selection.h"

namespace vrt {

inline std::optional<TlSelectionInfo> GetSelectionEnds(TextHost& host) {
  if (!host.selection) return std::nullopt;
  const TlResult<TlSelectionInfo> ends = TlGetSelectionPositions(host.context(), *host.selection);
  return ends.ok() ? std::optional(ends.value) : std::nullopt;
}

// Leaves the host without a selection.
inline std::optional<TlSelectionInfo> TakeSelection(TextHost& host) {
  std::optional<TlSelectionInfo> ends = GetSelectionEnds(host);
  host.selection = nullptr;
  return ends;
}

inline void PutSelectionBack(TextHost& host, const std::optional<TlSelectionInfo>& ends) {
  if (ends) host.selection = TlMakeSelection(host.context(), ends->anchor, ends->active);
}

}  // namespace vrt
