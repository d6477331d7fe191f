// From the file units and the placement fields of a picture element to drawing units and a symbol's transform.
#pragma once

#include "geometry/rect.h"
#include "render/shapes/transform_stack.h"

namespace vrt {

class CSymbol;
struct CLegacyImporter;
struct PictureElement;

// From file units to drawing units: truncated toward zero, and stopping at the ends of the 32-bit range.
int32_t ScaleLegacyLength(double length, double factor);
// Each coordinate as a length.
IntPoint ScaleLegacyPoint(IntPoint point, double factor);
IntRect ScaleLegacyRect(const IntRect& rect, double factor);

// Where the plane of the file begins on the paper, in file units.
IntPoint GetPlacementOffset(const CLegacyImporter& importer);
// Moves by that offset first.
IntRect ScaleOffsetLegacyRect(const CLegacyImporter& importer, const IntRect& rect);

// Text is aligned by the bounds of `symbol`, which has no transform yet; null leaves it unaligned.
TransformEntry BuildLegacyTransform(const CLegacyImporter& importer, const PictureElement& element, CSymbol* symbol,
                                    int32_t extra_rotation = 0);

}  // namespace vrt
