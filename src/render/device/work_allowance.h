// A limit on the work of one drawing call. Each fill, pen and text bounds its own cost, but back-references and
// compression let a few kilobytes hold a hundred thousand of the costliest.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "base/scope.h"
#include "geometry/rect.h"
#include "render/shapes/shape_list.h"

namespace vrt {

// Work is estimated, in the time that it takes on a common machine. No clock is read, so a drawing that is finished
// once always is.
using Work = std::chrono::nanoseconds;

// While it lasts, what this thread paints and measures is taken from it.
class ScopedWorkAllowance : Pinned {
  friend class ScopedWorkArea;

 public:
  // `allowance` is for a screenful of pixels; it grows with a larger `clip_box`, which is the device's.
  ScopedWorkAllowance(Work allowance, const IntRect& clip_box = {});
  ~ScopedWorkAllowance();

  bool spent() const { return left_ < 0; }
  // Whether this thread's allowance has run out; false outside one.
  static bool IsSpent();

  // These do nothing outside an allowance. Those that answer do so with false once nothing is left.
  static bool SpendOnMeasuring(const ShapeList& shapes);
  static bool SpendOnShapes(const ShapeList& shapes, bool filled, bool wide_pen);
  static bool SpendOnMetafile(size_t bytes, const IntRect& destination);
  // For a record of a metafile that GDI plays, as many records as its size holds, each of which fills what the clip
  // box lets through of `extent`: that of its outline and pen, or the metafile's destination.
  static bool SpendOnPlayedRecord(size_t bytes, const IntRect& extent);
  // For a polygon on its way to GDI, which scans all its rows, visible or not. Only a tangle is charged again here.
  static bool SpendOnTangle(PointSpan points);
  // For a polygon that GDI makes into a region, scanning all its rows wherever the region is used.
  static void SpendOnRegion(PointSpan points);
  // For GDI's own wide pen, which it strokes corner by corner over its whole width; a curve has one corner for each
  // pixel of `extent`, the reach of its pen, that could be seen, and none where that reach misses the clip box.
  static bool SpendOnWidePen(double width, size_t corners, const IntRect& extent = kEmptyIntRect);
  // For GDI's own wide pen along a curve, at the `pixels` along it from which the pen may reach the clip box.
  static bool SpendOnWidePenCurve(double width, size_t pixels);
  static void SpendOnDashes(size_t count);
  static void SpendOnFill(const IntRect& area);
  // For the pixels that GDI fills with a brush whose pattern is `width` pixels wide, on top of those of the fill.
  static void SpendOnPattern(const IntRect& area, int32_t width);
  // For a pixel that is set by a call of its own, as the engine's dashes are.
  static void SpendOnSinglePixel();
  // For pixels that the engine works out one by one before they are blitted, in `runs` of one colour.
  static void SpendOnPixels(const IntRect& area, size_t runs);
  // Only a blit that may meet the clip box pays for its pixels.
  static void SpendOnBlit(const IntRect& destination, IntSize source = {});
  // Only a run that may meet the clip box pays for its pixels.
  static void SpendOnText(size_t glyphs, int32_t height, const IntRect& reach);
  // For a text record of a metafile that GDI plays, as a run, and for the bitmaps that GDI makes of its glyphs, each
  // whole however little of it can be seen: `glyph_pixels` in all. A record that is left out has none.
  static bool SpendOnPlayedText(size_t glyphs, int32_t height, const IntRect& reach, double glyph_pixels);
  // For a text record of a metafile that is converted into symbols: its font chosen and measured, and its run laid out.
  static bool SpendOnConvertedText();
  // For the points of an ellipse's outline worked out one by one: by the conversion of an arc record or of an ellipse
  // that its pen covers, or along a record too large for GDI.
  static void SpendOnOutlinePoints(size_t points);
  // For the pixels of an ellipse's outline stepped along one by one, as GDI steps along them, by the conversion of an
  // arc record.
  static void SpendOnOutlinePixels(size_t pixels);
  // For asking GDI how it cuts a blit, by stretching a row or column into a bitmap of its own: `pixels` of both,
  // numbered and read back, and those that GDI `stretched` into, one scan line at a time in a column.
  static bool SpendOnBlitProbe(int64_t pixels, int64_t stretched, bool column);
  // For one line that the software clipper sweeps: the nodes of its clip and the painted regions that it works
  // through there, the runs of pixels that it finds, and those pixels that it checks one by one against what the
  // shape has stroked already.
  static bool SpendOnSweptLine(size_t clip_nodes, size_t regions, size_t runs, size_t checked_pixels);
  // For the points of a piece that the software clipper hands its device, beyond the device's own charge; with none,
  // answers only whether anything is left.
  static bool SpendOnPiece(size_t points);
  // For an outline of the software clipper that is thinned point by point before it goes out.
  static bool SpendOnReduction(size_t points);
  // For the stroke of a pen wider than the view that the device works out itself, each of `edges` on each of `rows`.
  static bool SpendOnFarStroke(size_t rows, size_t edges);
  // For rows that the engine scans through a polygon, sorting the `spans` of the edges that cross them.
  static bool SpendOnScannedRows(size_t rows, size_t spans);
  // For the product of a stack of symbol transforms, worked out anew after each push and pop.
  static void SpendOnStackProduct(size_t levels);
  // For a symbol drawn in a list, with its attributes, before its shapes.
  static void SpendOnSymbol();
  // For a shape that the software clipper takes: its outline stored, indexed and set against those already painted.
  static bool SpendOnClippedShape();

 private:
  bool Misses(const IntRect& area) const;
  // Above or below it; GDI scans a filled shape beside it all the same.
  bool MissesRows(const IntRect& area) const;
  // No more than can be seen of it.
  double Across(double from, double to) const;
  double Down(double from, double to) const;
  // Those that GDI scans to fill.
  double RowsScanned(double from, double to) const;
  double RowsSeen(const IntRect& area) const;
  double Pixels(const IntRect& area) const;
  double PixelsSeen(const IntRect& area) const;
  // For metafile records of `bytes` in all, each of which fills `pixels`.
  static double RecordsWork(size_t bytes, double pixels);

  // For the engine's own work, which costs the same on any device; false once nothing is left.
  static bool SpendOnOwnWork(double work);

  // What the work is weighed against.
  struct Area {
    std::optional<IntRect> clip_box;  // of a device that clips
    double width = 0;
    double height = 0;
  };
  static Area AreaOf(const IntRect& clip_box);

  ScopedWorkAllowance* const outer_;
  Area area_;
  // The engine's own work is the same on any device, so a metafile's larger allowance must not cover it.
  double own_work_factor_;
  double left_;
};

// While it lasts, the work of the current allowance is weighed against another device's clip box, as that of a bitmap
// drawn off the screen.
class ScopedWorkArea : Pinned {
 public:
  explicit ScopedWorkArea(const IntRect& clip_box);

 private:
  std::optional<ScopedValue<ScopedWorkAllowance::Area>> saved_;  // none outside an allowance
};

}  // namespace vrt
