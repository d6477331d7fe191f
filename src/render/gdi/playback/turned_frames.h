// Arcs, chords and pies whose inside-frame pen is as wide as their box or nearly: GDI mishandles them, so the GDI
// device draws them itself, as it draws far records, with the pen no wider than the box.
#pragma once

#include <optional>

#include "platform/windows.h"
#include "render/gdi/playback/pixel_mapping.h"
#include "render/gdi/playback/record_reading.h"

namespace vrt {

// GDI strokes an arc, chord or pie under an inside-frame pen along its box moved in by the pen's width less a pixel.
// A pen wider than the box's narrow side, in device pixels as GDI maps both, turns that frame over: GDI then asks for a
// block of a negative size, overruns the block that it gets, or draws nothing. Under a pen as wide as that side, or a
// pixel narrower, the frame is a pixel or two across, and GDI draws nothing for some ends of the arc, or a dot for a
// stroke. Such a record is not handed to GDI: the device strokes it itself, with the pen no wider than that side and
// round ends, along the box's long middle line as far as GDI's stroke reaches while the frame narrows, and so paints
// a band in the pen's colour, as GDI paints it under a pen two pixels narrower. Answers that width; none for any other
// record or pen, which GDI is handed as it is.
std::optional<double> FramedPenWidth(HDC dc, const RecordWords& record, const WidePen& pen);

// The ends of the box's long middle line that such a band reaches: as the frame narrows, GDI's arc on it keeps ever
// closer to the centre but where it sweeps the direction from the centre that points to an end, where it runs out to
// that end. The arc sweeps from `start` to `end` counterclockwise as the device shows it, or clockwise; ends that meet
// sweep the whole ellipse.
struct BandEnds {
  bool first = false;   // the top of an upright box, the left of one that lies
  bool second = false;  // its bottom, or its right
};
BandEnds TurnedFrameBandEnds(DoublePoint centre, DoublePoint start, DoublePoint end, bool clockwise, bool upright);

}  // namespace vrt
