// Arcs, chords and pies whose inside-frame pen is wider than their box: GDI mishandles them, so the GDI device plays
// them with the widest pen that GDI draws them with.
#pragma once

#include <optional>

#include "platform/windows.h"
#include "render/gdi/playback/pixel_mapping.h"
#include "render/gdi/playback/record_reading.h"

namespace vrt {

// GDI strokes an arc, chord or pie under an inside-frame pen along its box moved in by the pen's width less a pixel.
// A pen wider than the box's narrow side, in device pixels as GDI maps both, turns that frame over: GDI then asks for a
// block of a negative size, overruns the block that it gets, or draws nothing. Such a record is drawn with the pen as
// wide as that side, the widest that GDI draws it with, which fills the frame in the pen's colour: answers that width.
// None for any other record or pen, which GDI is handed as it is.
std::optional<double> FramedPenWidth(HDC dc, const RecordWords& record, const WidePen& pen);

// Plays an arc, chord or pie record in device pixels, as GDI plays it, but under the DC's pen `width` pixels wide.
void PlayWithPenWidth(HDC dc, const RecordWords& record, double width);

}  // namespace vrt
