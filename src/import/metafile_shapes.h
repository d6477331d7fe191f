// The picture elements of a metafile's shape records, as yet without a style. Each function takes the logical
// coordinates of the reference DC, and makes an element in its device coordinates.
#pragma once

#include <optional>

#include "import/picture_element.h"
#include "symbols/embedded/metafile_records.h"

namespace vrt {

// A record stores the arguments of its call last first: y before x, and bottom, right, top, left.
inline IntPoint PointAt(const MetafileRecord& record, size_t at) { return {record[at + 1], record[at]}; }
inline IntRect RectAt(const MetafileRecord& record, size_t at) {
  return {record[at + 3], record[at + 2], record[at + 1], record[at]};
}
// From height, width, y and x.
IntRect AreaAt(const MetafileRecord& record, size_t at);

IntPoint MapToDevice(HDC dc, IntPoint point);
// With its sides in order.
IntRect MapToDevice(HDC dc, const IntRect& rect);
// The extents by which the DC maps its logical units to device units; a DC that sets none has 1 and 1.
struct MappingExtents {
  SIZE window{1, 1};
  SIZE viewport{1, 1};
};
MappingExtents ExtentsOf(HDC dc);

// Lengths, which no origin moves and no mirroring makes negative.
IntSize LPtoDPSize(HDC dc, IntSize size);

// What GDI leaves out at the right and bottom of a framed box, in device units of `dc`: one `pixel` of the device
// drawn on, or one logical unit where that is less.
IntSize LeftOutEdges(HDC dc, DoublePoint pixel);

PictureElement MakeLineElement(HDC dc, IntPoint from, IntPoint to);
PictureElement MakeRectElement(HDC dc, ElementType type, const IntRect& rect);
// Of a box in device units, with its sides in order.
PictureElement MakeBoxElement(ElementType type, const IntRect& box);
// Moves the frame of a rectangle or ellipse in by `inset` on every side, keeping it at least one unit wide.
void MoveBoxInside(PictureElement& element, int32_t inset);
// With its frame moved in by `inset`, where an inside-frame pen keeps its outline, and otherwise without the edges
// that GDI leaves out.
PictureElement MakeRoundedRectElement(HDC dc, const MetafileRecord& record, int32_t inset, IntSize left_out);
PictureElement MakeArcElement(HDC dc, ElementType type, const MetafileRecord& record);
// Two points make a line, fewer nothing.
std::optional<PictureElement> MakePolyElement(HDC dc, ElementType type, const MetafileRecord& record);
// A compound of several polygons.
std::optional<PictureElement> MakeRingElement(HDC dc, const MetafileRecord& record);

}  // namespace vrt
