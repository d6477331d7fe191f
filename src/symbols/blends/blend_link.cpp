/*
 * Reads blend links and redirects them to the first listing of each source. ResolveBlendLinks
 * needs the complete source list; when an index changes, NormaliseBlendLinks sets the order and
 * the shown flags anew for all links.
 */
#include "symbols/blends/blend_link.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "streams/record_stream.h"

namespace vrt {
namespace {

bool ReadLinkEnd(CRecordStream& stream, BlendLinkEnd& end) {
  return stream.Read(end.index, end.point, Unused<uint32_t>(), As<uint32_t>(end.shown));
}

// Every link runs from the earlier source to the later. A source is shown by the first link that starts on it and by
// the last that ends on it.
void NormaliseBlendLinks(std::span<BlendLink> links) {
  std::unordered_set<int32_t> started;
  for (BlendLink& link : links) {
    if (link.end.index < link.start.index) std::swap(link.start, link.end);
    // With links 0-1 and 0-2, only the first shows source 0 at its start.
    link.start.shown = started.insert(link.start.index).second;
  }
  std::unordered_set<int32_t> ended;
  for (auto link = links.rbegin(); link != links.rend(); ++link) link->end.shown = ended.insert(link->end.index).second;
}

}  // namespace

bool ReadField(CRecordStream& stream, BlendLink& link) {
  return ReadLinkEnd(stream, link.start) && ReadLinkEnd(stream, link.end) &&
         stream.Read(link.step_count, As<uint32_t>(link.reversed));
}

CSymbol* GetBlendSourceAt(const SymbolList& sources, int32_t index) {
  // A negative index means the first source; with three sources, -1 gives source 0 and 3 gives
  // null.
  index = std::max(index, 0);
  return index < std::ssize(sources) ? sources[index].get() : nullptr;
}

void ResolveBlendLinks(std::span<BlendLink> links, const SymbolList& sources) {
  std::unordered_map<const CSymbol*, int32_t> first_index;
  // try_emplace keeps the lowest index of a repeated source. With sources A, B, A, a link 1-2
  // becomes 1-0 and is then turned round to 0-1.
  for (int32_t i = 0; i < std::ssize(sources); ++i) first_index.try_emplace(sources[i].get(), i);

  bool changed = false;
  for (BlendLink& link : links) {
    const CSymbol* start = GetBlendSourceAt(sources, link.start.index);
    const CSymbol* end = GetBlendSourceAt(sources, link.end.index);
    const std::pair stored(link.start.index, link.end.index);
    if (start) link.start.index = first_index[start];
    if (end) link.end.index = first_index[end];
    changed |= start && end && stored != std::pair(link.start.index, link.end.index);
  }
  // Otherwise the stored order and shown flags stand.
  if (changed) NormaliseBlendLinks(links);
}

}  // namespace vrt
