// Draws image frames on a DC a few rows at a time, so that no bitmap of the whole picture is ever made.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/rect.h"
#include "raster/dither/dither_context.h"

namespace vrt {

class CFrameBitmap;
class CRenderState;
struct Frame;

// What is kept from one drawing to the next. The dithering is chosen for the DC of the first.
struct BandBuffer {
  std::optional<DitherContext> context;
  std::vector<uint8_t> sampled_row;
  std::vector<uint8_t> converted_row;
};

void OpenBandBuffer(BandBuffer& buffer, HDC dc);

// Whether a bitmap can be selected into the DC.
bool IsMemoryDC(HDC dc);
// A rectangle outside which nothing drawn on the DC shows.
IntRect VisibleAreaOfDC(HDC dc);

// Stretches `source`, in the frame's pixels, onto `destination`. The render state, if there is one, gives the clip
// rectangle and is asked now and then whether to go on; `clip_region` is selected again after each such question.
// False when it said no, or when GDI refused the means of output.
bool DrawFrameInBands(BandBuffer& buffer, const Frame& frame, const IntRect& destination, const IntRect& source, HDC dc,
                      CRenderState* state, HRGN clip_region);

// The same through a process-wide buffer. An empty bitmap draws nothing and answers false.
bool DrawFrameBitmapInBands(const CFrameBitmap& bitmap, const IntRect& destination, const IntRect& source, HDC dc,
                            CRenderState* state, HRGN clip_region);

}  // namespace vrt
