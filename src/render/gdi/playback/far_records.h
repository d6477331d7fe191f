// Records of shapes that span more pixels than GDI can work through, drawn by the GDI device where they can be seen,
// and the weighing of curves under wide pens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/windows.h"
#include "render/gdi/playback/pixel_mapping.h"
#include "render/gdi/playback/record_reading.h"

namespace vrt {

// In pixels, of a record that GDI is handed.
double MaxSpanOf(uint16_t function);

// GDI strokes a curve under a wide pen at each pixel along it, but works through the pen's width only at those from
// which it may reach the clip box: answers how many pixels of the record's arcs those are. None where the clip box is
// not known.
std::optional<size_t> CurvePixelsWithinReach(HDC dc, const RecordWords& record, const WidePen& pen);

// What was drawn of a far record.
struct FarRecordDrawn {
  size_t points = 0;     // handed to GDI
  size_t flattened = 0;  // worked out along its curves
  bool stroked_by_gdi = true;
};

// Draws a record of a shape whose span is more than GDI can work through, as GDI draws it, but only where it can be
// seen: outlines in device pixels, curves flattened only where they may reach the view, each cut to the clip box and
// drawn with the DC's pen and brush. A pen far wider than the view is stroked here, as GDI strokes it, and so is an
// inside-frame pen that leaves the frame of an arc, a chord or a pie a pixel across or turns it over, which is
// `framed` pixels wide, as FramedPenWidth answers. None for a record of another kind.
std::optional<FarRecordDrawn> DrawFarRecord(HDC dc, const RecordWords& record, std::optional<double> framed);

}  // namespace vrt
