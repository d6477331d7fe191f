// What a blend that is being read will cost to build and to draw. Forty stored bytes can ask for thousands of shapes,
// and blends can hold and repeat one another, so they are held to the document's limit on repeated objects.
#pragma once

#include <cstdint>
#include <span>

#include "symbols/blends/blend_link.h"

namespace vrt {

// Counts the steps, and every showing of a source after its first. `source_objects` has the number of objects that each
// source stands for, and `entry` is the blend's own transform; a warp in it is followed into the blends among the
// sources, whose steps count again. False beyond the limit, which ends the load.
[[nodiscard]] bool ChargeBlendLinks(CRecordStream& stream, std::span<const BlendLink> links, const SymbolList& sources,
                                    std::span<const uint64_t> source_objects, const TransformEntry& entry);

}  // namespace vrt
