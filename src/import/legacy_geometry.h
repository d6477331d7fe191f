// The outlines of those picture elements that hold no other elements.
#pragma once

#include "symbols/outlines/geometry.h"

namespace vrt {

struct PictureElement;

// Null for a path without points, and for every type that is no single outline.
RefPtr<CGeometry> ConvertLegacyGeometry(const PictureElement& element, double factor);

}  // namespace vrt
