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

// A pixel of the device where GDI shows the picture, in device units of the reference DC: one of the screen that the
// DC belongs to, which shows the picture at its own size. The DC's device has `units_per_inch`.
struct DevicePixel {
  double width = 1;
  double height = 1;
};
DevicePixel ScreenPixelOf(HDC dc, int32_t units_per_inch);

// Lines, rectangles and the outlines below whose points reach further than their symbols' coordinates hold are
// measured in doubles and cut to a box that lies far beyond all that a view of the picture shows; GDI's own mapping
// answers nothing of use for points beyond 32 bits.
// None where nothing of it lies within that box.
std::optional<PictureElement> MakeLineElement(HDC dc, IntPoint from, IntPoint to);
PictureElement MakeRectElement(HDC dc, ElementType type, const IntRect& rect);

// How GDI frames a box with its pen, `pen` wide in device units (0 for none). A pen kept inside the frame moves it in
// by `inset` on every side; where the sides pass each other, the frame lies between them. A pen at least as wide as the
// frame's narrower side covers all within it: the shape is then the frame grown by half the pen and rounded by the
// pen's round tip, to be painted in the pen's colour, and the maker sets `covered`.
struct BoxFraming {
  int32_t inset = 0;
  int32_t pen = 0;
  bool covered = false;
};
// A frame moved in by `inset` on every side, as above.
IntRect FrameInside(const IntRect& rect, int32_t inset);

// None where the box has no width or height, as GDI then draws nothing. Under a pen that covers it, the ellipse is
// what GDI's pen paints along its outline on the pixels where GDI shows the picture, `pixel` large: a polygon.
std::optional<PictureElement> MakeEllipseElement(HDC dc, const MetafileRecord& record, DevicePixel pixel,
                                                 BoxFraming& framing);
// Rectangle and RoundRect keep the frame of the record: GDI leaves out its right and bottom edges, one pixel of the
// device whatever the size of a unit, also where it plays the rectangle that the converted outline records. None where
// the box has no width or height.
std::optional<PictureElement> MakeFramedRectElement(HDC dc, const MetafileRecord& record, BoxFraming& framing);
std::optional<PictureElement> MakeRoundedRectElement(HDC dc, const MetafileRecord& record, BoxFraming& framing);
// GDI rounds the box and the ends to pixels where it shows the picture before it takes the rays through the ends: the
// arc is given ends whose rays pick the same pixels of the outline, and ends that meet where GDI draws the whole
// ellipse. A pen kept inside the frame moves the ellipse's frame in as GDI moves it, in whole pixels where it shows the
// picture, for an open arc too: by half the pen on the left and top, and by half of it less a pixel on the right and
// bottom for an even pen; the ends are picked on that frame. One at most a pixel narrower than the box's narrow side
// where GDI shows the picture leaves a frame two pixels across or less: the shape is then the band that the pen, no
// wider than that side, strokes along that frame, to be painted in the pen's colour, and the maker sets `covered`.
PictureElement MakeArcElement(HDC dc, ElementType type, const MetafileRecord& record, DevicePixel pixel,
                              BoxFraming& framing);
// Two points make a line, fewer nothing.
std::optional<PictureElement> MakePolyElement(HDC dc, ElementType type, const MetafileRecord& record);
// A compound of several polygons.
std::optional<PictureElement> MakeRingElement(HDC dc, const MetafileRecord& record);

}  // namespace vrt
