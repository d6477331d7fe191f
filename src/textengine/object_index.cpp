// Turns the indexes of loaded records into links. A chain and its story are checked whole before anything is linked.
#include "textengine/object_index.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "textengine/context.h"
#include "textengine/record_stream.h"
#include "textengine/story.h"
#include "textengine/story_flow.h"

namespace vrt {
namespace {

using Chain = std::vector<const TlLoadedObject*>;

// Null for an index that no record has, which the callers take as a link to nothing. The pointer
// leads into `loaded` and holds while that table is unchanged.
const TlLoadedObject* TlLookupObjectIndex(const TlContext& context, uint32_t index) {
  const TlObjectIndex& table = context.object_index;
  const auto found = table.by_index.find(index);
  return found == table.by_index.end() ? nullptr : &table.loaded[found->second];
}

const TlLoadedObject* FindLoaded(const TlContext& context, const void* object) {
  const TlObjectIndex& table = context.object_index;
  const auto found = table.by_object.find(object);
  return found == table.by_object.end() ? nullptr : &table.loaded[found->second];
}

template <class T>
bool IsUnresolved(const TlContext& context, const T* object) {
  // Membership is tested first, so the flags of an object that is null or already freed are not
  // read.
  return TlIsObjectOfContext(context, object) && !object->flags.Has(TlObjectFlag::LinksResolved);
}

// The whole chain that `start` belongs to, from its head. None unless every member is an unresolved object of the kind
// that `kind` names and every link is answered by one back; such a chain can only run in a circle through `start`.
template <class T>
std::optional<Chain> TraceChain(const TlContext& context, const TlLoadedObject& start, T* TlLoadedObject::*kind) {
  if (!IsUnresolved(context, start.*kind)) return std::nullopt;
  Chain chain{&start};
  const auto extend = [&](uint32_t TlLoadedObject::*onward, uint32_t TlLoadedObject::*back) {
    while (const TlLoadedObject* member = TlLookupObjectIndex(context, chain.back()->*onward)) {
      if (member == &start || !IsUnresolved(context, member->*kind)) return false;
      // Without this test two records could claim the same neighbour, and the walk could enter a
      // circle that does not pass through `start`.
      if (TlLookupObjectIndex(context, member->*back) != chain.back()) return false;
      chain.push_back(member);
    }
    return true;
  };
  // Walking back from B in A-B-C collects B, A; reversed, that is A, B, and the walk onward from B
  // adds C. If `start` is the head, the first walk adds nothing.
  if (!extend(&TlLoadedObject::previous, &TlLoadedObject::next)) return std::nullopt;
  std::ranges::reverse(chain);
  if (!extend(&TlLoadedObject::next, &TlLoadedObject::previous)) return std::nullopt;
  return chain;
}

template <class T>
T& LinkChain(const Chain& chain, T* TlLoadedObject::*kind) {
  T* previous = nullptr;
  // The chain must be in order, not empty, and made of objects not yet linked, since linking moves
  // whatever follows an object along with it. The flag keeps a later call from resolving the same
  // objects again.
  for (const TlLoadedObject* member : chain) {
    T& object = *(member->*kind);
    object.flags.Set(TlObjectFlag::LinksResolved);
    if (previous) TlLinkChainAfter(*previous, object);
    previous = &object;
  }
  return *(chain.front()->*kind);
}

// The runs end at the first style that the host does not know.
void TlFixupRunValues(TlHost& host, const TlLoadedObject& loaded, TlStyle fallback) {
  TlRunList runs;
  for (const TlLoadedObject::Run& run : loaded.runs) {
    const TlStyle style = host.FindCharStyleById(run.style_id);
    // With runs at 0, 10 and 20 and the style at 10 unknown, just the run at 0 is left, even if
    // the style at 20 is known.
    if (!style) break;
    runs.push_back({run.position, style});
  }
  // Reached when there are no runs or the first style is unknown. The fallback may itself be null,
  // as it is for a list without frames.
  if (runs.empty()) runs.push_back({0, fallback});
  TlNormalizeRunList(runs, loaded.paragraph->length());
  loaded.paragraph->runs = std::move(runs);
}

TlParagraph& LinkStory(TlContext& context, const Chain& story, TlStyle fallback) {
  for (const TlLoadedObject* member : story) TlFixupRunValues(context.host, *member, fallback);
  TlParagraph& head = LinkChain(story, &TlLoadedObject::paragraph);
  TlRenumberParagraphs(head);
  return head;
}

// The story that the head of a chain of frames names, which is empty when it names no object.
std::optional<Chain> TraceStory(const TlContext& context, const Chain& frames) {
  // Any frame that names a record other than a paragraph spoils the chain, although the story
  // itself is taken from the head alone.
  for (const TlLoadedObject* frame : frames) {
    const TlLoadedObject* story = TlLookupObjectIndex(context, frame->story);
    if (story && !story->paragraph) return std::nullopt;
  }
  const TlLoadedObject* first = TlLookupObjectIndex(context, frames.front()->story);
  if (!first) return Chain{};
  std::optional<Chain> story = TraceChain(context, *first, &TlLoadedObject::paragraph);
  // The head frame must name the first paragraph of its story; one from the middle makes the link
  // bad.
  return story && story->front() == first ? story : std::nullopt;
}

}  // namespace

void TlBeginObjectIndex(TlContext& context) { TlDestroyObjectIndex(context); }

TlStatus TlResolveObjectLinks(TlContext& context, TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  const TlLoadedObject* loaded = FindLoaded(context, frame);
  // Any frame of a chain may be passed, and once one has been resolved the calls for the others
  // end here.
  if (!loaded || !IsUnresolved(context, frame)) return TlStatus::Ok;
  const std::optional<Chain> frames = TraceChain(context, *loaded, &TlLoadedObject::frame);
  const std::optional<Chain> story = frames ? TraceStory(context, *frames) : std::nullopt;
  if (!story) return TlStatus::BadLink;

  // The styles are set before the story is linked, because the head's default style stands in for
  // unknown ones in its paragraphs.
  for (const TlLoadedObject* member : *frames) {
    member->frame->default_style = context.host.FindCharStyleById(member->default_style_id);
  }
  TlTextFrame& head = LinkChain(*frames, &TlLoadedObject::frame);
  TlNumberChain(head);
  if (!story->empty()) TlSetChainStory(head, &LinkStory(context, *story, head.default_style));
  return TlStatus::Ok;
}

TlStatus TlResolveObjectLinks(TlContext& context, TlParagraph* list) {
  if (!TlIsObjectOfContext(context, list)) return TlStatus::NotAnObject;
  const TlLoadedObject* loaded = FindLoaded(context, list);
  if (!loaded || !IsUnresolved(context, list)) return TlStatus::Ok;
  const std::optional<Chain> story = TraceChain(context, *loaded, &TlLoadedObject::paragraph);
  // Unlike a frame, a list has to be passed by its head.
  if (!story || story->front() != loaded) return TlStatus::BadLink;
  LinkStory(context, *story, nullptr);
  return TlStatus::Ok;
}

void TlDestroyObjectIndex(TlContext& context) {
  // The context's table is emptied before the first paragraph is freed, and the loop keeps the old
  // one alive until it ends. Paragraphs that were resolved stay, and so do frames, resolved or
  // not.
  for (const TlLoadedObject& loaded : std::exchange(context.object_index, {}).loaded) {
    if (IsUnresolved(context, loaded.paragraph)) TlFreeParagraph(context, *loaded.paragraph);
  }
}

TlStatus TlEndObjectIndex(TlContext& context) {
  // Paragraphs left unresolved go before the layout runs, and the layout's status is the result.
  TlDestroyObjectIndex(context);
  context.updates.clear();
  return TlLayoutFlaggedChains(context);
}

void TlFreeIndexedObjects(TlContext& context) {
  // Resolved objects are freed too, unlike in TlDestroyObjectIndex. Membership is tested before
  // each one is freed, so those already gone are passed over.
  const TlObjectIndex index = std::exchange(context.object_index, {});
  for (const TlLoadedObject& loaded : index.loaded) {
    if (TlIsObjectOfContext(context, loaded.frame)) TlFreeTextFrame(context, *loaded.frame);
  }
  // Heads go last: a list that loses its head is numbered again.
  for (const bool heads : {false, true}) {
    for (const TlLoadedObject& loaded : index.loaded) {
      TlParagraph* const paragraph = loaded.paragraph;
      // Skips a paragraph whose place does not match the pass: in A-B-C the first pass frees B and
      // C, which have a predecessor, and the second frees A.
      if (!TlIsObjectOfContext(context, paragraph) || !paragraph->previous != heads) continue;
      TlFreeParagraph(context, *paragraph);
    }
  }
}

}  // namespace vrt
