// Stretches GDI bitmaps and DIBs onto a DC. For a display of 256 colours or fewer a DIB is dithered first.
#pragma once

#include "geometry/rect.h"
#include "platform/windows.h"

namespace vrt {

class CDCState;
class CDib;
class CGdiBitmap;
class CMaskedDib;

// The source counts its rows from the top. Only for a GDI bitmap do the rectangles exclude their far edges.
struct BitmapBlit {
  CDCState& state;
  IntRect destination;
  DWORD rop;
  IntRect source;
};

// Gives the DC the two colours in which a monochrome bitmap is drawn; other bitmaps change nothing.
void SelectBitmapColours(CDCState& state, const CGdiBitmap& bitmap);
void DrawGdiBitmap(const BitmapBlit& blit, const CGdiBitmap& bitmap);

// Whether the DIB has all the pixels and colours that its header promises to GDI.
bool IsDrawableDib(const CDib& dib);

// Both answer false for a DIB that is not drawable. A transparent 1-bit DIB ignores the raster operation; a mask counts
// only with SRCCOPY.
bool DrawDib(const BitmapBlit& blit, const CDib& dib);
// The source one for one from the destination's corner, in pixels of the device, as SetDIBitsToDevice sets it.
bool SetDibToDevice(const BitmapBlit& blit, const CDib& dib);
bool DrawMaskedDib(const BitmapBlit& blit, const CMaskedDib& dib);

}  // namespace vrt
