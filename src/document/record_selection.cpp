/*
 * Follows a load by writing its progress into the caller's own list: a choice that is met moves to
 * its found state, which turns away later records of that type, and the destructor moves it back.
 */
#include "document/record_selection.h"

#include <algorithm>

namespace vrt {

using enum RecordChoice::State;

RecordSelection::~RecordSelection() {
  for (RecordChoice& choice : choices_) {
    if (choice.state == FirstFound) choice.state = ReadFirst;
    if (choice.state == ChunkFound) choice.state = ReadFirstWithChunk;
  }
}

bool RecordSelection::Takes(DocumentRecordType type, std::optional<RiffChunkId> first_chunk) {
  const auto choice = std::ranges::find(choices_, type, &RecordChoice::type);
  // A type without an entry is read if the list is empty or holds some Skip entry. A list with a
  // single ReadFirst entry therefore shuts out the other types.
  if (choice == choices_.end()) return empty() || std::ranges::count(choices_, Skip, &RecordChoice::state) > 0;
  if (choice->state == ReadFirst) {
    choice->state = FirstFound;
    return true;
  }
  if (choice->state == ReadFirstWithChunk && first_chunk == choice->chunk_id) {
    choice->state = ChunkFound;
    return true;
  }
  return choice->state == ReadAll;
}

bool RecordSelection::IsComplete() const {
  // A ReadAll or Skip entry keeps this false, so such a load is never reported as complete.
  return !empty() && std::ranges::all_of(choices_, [](const RecordChoice& choice) {
    return choice.state == FirstFound || choice.state == ChunkFound;
  });
}

}  // namespace vrt
