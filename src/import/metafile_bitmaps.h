// The picture elements of a metafile's blit records. In each, the bitmap starts at word `at`, right after the
// destination.
#pragma once

#include <memory>
#include <optional>

#include "import/metafile_shapes.h"
#include "import/picture_element.h"
#include "symbols/embedded/metafile_records.h"

namespace vrt {

// A device bitmap is stretched to its destination unless that has over this many times its pixels; then it keeps its
// size, and is only enlarged when drawn.
inline constexpr int64_t kMaxBitmapEnlargement = 256;

// Shows what GDI shows of the DIB: the part of `source`, in pixels of the DIB, that it cuts from it, reversed where
// the source or the destination on the device runs backwards, whatever raster operation the record names. A pixel of
// the screen is `pixel` device units of `dc`.
std::optional<PictureElement> MakeDibElement(HDC dc, const MetafileRecord& record, size_t at, const IntRect& source,
                                             DevicePixel pixel);

// What GDI shows of a DIB set to the device: the part of the source rectangle that the record's band of scan lines
// holds, at its size in pixels of the device, which are `pixel` device units of `dc` each.
std::optional<PictureElement> MakeDeviceDibElement(HDC dc, const MetafileRecord& record, double pixel);

// The rows of `source`, combined with white by the record's raster operation, mirrored as GDI mirrors them.
// AttachElementBitmap is still to come. None unless the bitmap has one plane of 1 or 24 bits.
std::optional<PictureElement> MakeBitmapElement(HDC dc, const MetafileRecord& record, size_t at, const IntRect& source,
                                                DevicePixel pixel);

// The fill of a pattern brush of a DIB, as GDI lays its tile. Null for a DIB that gives its colours as indexes into a
// palette, or that the record does not hold whole.
std::shared_ptr<const CBitmapFill> MakePatternBrushFill(const MetafileRecord& record);

}  // namespace vrt
