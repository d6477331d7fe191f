// Saving and loading frames and paragraphs as big-endian records.
//
// Objects refer to one another by index, so a chain is loaded in steps: TlBeginObjectIndex, TlLoadTextFrame for each
// frame, TlResolveObjectLinks for each, and TlEndObjectIndex; after a failure, TlFreeIndexedObjects in place of the
// rest. Until it is resolved a loaded object is linked to nothing, so a context is sound at every step.
#pragma once

#include <cstddef>

#include "textengine/status.h"
#include "textengine/stream.h"
#include "textengine/types.h"

namespace vrt {

// Numbers from 1 again, and forgets the indexes of earlier saves and loads, so that no record links outside its stream.
void TlResetObjectCounter(TlContext& context);
// Gives each paragraph of a list, or a frame and (for a chain's head) its story, the next index; Refused past 65535.
TlStatus TlNumberObjects(TlContext& context, TlParagraph& list);
TlStatus TlNumberObjects(TlContext& context, TlTextFrame* frame);

// Numbers the list on from the last index given, and writes it with an end record.
TlStatus TlSaveParagraphs(TlContext& context, TlParagraph& list, const TlStreamWriter& write);
// Writes the frame, the story of a chain's head, and an end record. The whole chain must have been numbered.
TlStatus TlSaveTextFrame(TlContext& context, const TlTextFrame* frame, const TlStreamWriter& write);
// Numbers from 1 and saves.
TlStatus TlSaveObject(TlContext& context, TlParagraph& list, const TlStreamWriter& write);
TlStatus TlSaveObject(TlContext& context, TlTextFrame* frame, const TlStreamWriter& write);
// An upper bound of what TlSaveTextFrame writes.
TlResult<size_t> TlGetFrameSaveSize(const TlContext& context, const TlTextFrame* frame);

void TlBeginObjectIndex(TlContext& context);
// Reads a frame and the paragraphs that follow it.
TlResult<TlTextFrame*> TlLoadTextFrame(TlContext& context, TlHostId host_id, const TlStreamReader& read);
// Reads paragraphs; the value is the first, or null when there is none.
TlResult<TlParagraph*> TlLoadParagraphs(TlContext& context, const TlStreamReader& read);
// Links a loaded frame's whole chain and story, or a loaded list, and looks up their styles. BadLink, with nothing
// linked, when the stored indexes do not make a proper chain.
TlStatus TlResolveObjectLinks(TlContext& context, TlTextFrame* frame);
TlStatus TlResolveObjectLinks(TlContext& context, TlParagraph* list);
// Forgets the indexes, and frees the loaded paragraphs that nothing has reached.
void TlDestroyObjectIndex(TlContext& context);
// The same, and then lays out the frames that need it.
TlStatus TlEndObjectIndex(TlContext& context);
// Frees all that was loaded since TlBeginObjectIndex.
void TlFreeIndexedObjects(TlContext& context);

// Loads and resolves one frame, without host id and without layout. After a failure nothing of it is left.
TlResult<TlTextFrame*> TlLoadObjects(TlContext& context, const TlStreamReader& read);

}  // namespace vrt
