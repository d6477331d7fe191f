#include "render/device/work_allowance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "render/device/device.h"

namespace vrt {
namespace {

constexpr double kScreenWidth = 1024;
constexpr double kScreenHeight = 768;
// A metafile has no clip box, and its coordinates are finer than a screen's.
constexpr double kMetafileFactor = 2;

// In nanoseconds.
constexpr double kPerShape = 700;
constexpr double kPerPoint = 60;
constexpr double kPerDash = 1500;  // with the points of its two caps
constexpr double kPerCall = 250;
constexpr double kPerSinglePixel = 700;  // a pattern blit of one pixel, with its brush
constexpr double kPerMetafile = 20000;
constexpr double kPerLinePixel = 0.5;
constexpr double kPerEdgeRow = 5;
constexpr double kPerEdgePair = 0.5;     // GDI's time for a row grows with the square of the edges that cross it
constexpr double kPerEdgeInserted = 50;  // for each edge that crosses a row on which another begins
constexpr double kPerBandRow = 20;       // GDI fills a shape, and makes a region, band by band
constexpr double kPerWideEdgeRow = 60;
constexpr double kPerWidePenCorner = 100;  // for each pixel of the pen's width
// For each pixel of the pen's width at a pixel along a curve: GDI takes 23 to 40 on such strokes of 2,000 to 6,000
// pixels.
constexpr double kPerWidePenCurvePixel = 50;
constexpr double kPerFilledPixel = 0.05;
constexpr double kPerPatternRun = 3;  // GDI copies a patterned brush into each row one pattern at a time
constexpr double kPerBlitPixel = 2;
constexpr double kPerComputedPixel = 2;
constexpr double kPerComputedRun = 30;
constexpr double kPerSourcePixel = 0.25;
constexpr double kPerRecordedFill = 2500;  // records of its own, with those that make and select its brush
constexpr double kPerRecordedPixel = 80;   // a metafile keeps a copy of each blit's source, which must not fill memory
constexpr double kPerGlyph = 300;
constexpr double kPerGlyphPixel = 0.3;
constexpr double kPerGlyphBitmapPixel = 4;   // of a glyph's black box, which GDI renders whole
constexpr double kPerConvertedText = 15000;  // GDI realises its font several times over to measure it
constexpr double kPerOutlinePoint = 150;     // its sine, cosine and angle
constexpr double kPerOutlinePixel = 5;
// Asking GDI how it cuts a blit: a DC and a bitmap of its own, the pixels numbered and read back, and those stretched
// into, which in a column are as many scan lines.
constexpr double kPerBlitProbe = 15000;
constexpr double kPerProbePixel = 2;
constexpr double kPerProbeScanLine = 15;
// The software clipper's sweeps.
constexpr double kPerSweptLine = 100;
constexpr double kPerSweptRun = 80;
constexpr double kPerClipNodeLine = 60;
constexpr double kPerRegionLine = 60;
constexpr double kPerCheckedPixel = 12;
constexpr double kPerReducedPoint = 16;
constexpr double kPerFarStrokeEdgeRow = 60;
constexpr double kPerClippedShape = 1000;
// The engine's own polygon scanner; sorting a row's spans takes a little longer for each doubling of their count.
constexpr double kPerScannedRow = 30;
constexpr double kPerScannedSpan = 10;
constexpr double kPerSortedSpan = 5;
// A symbol's attributes, and each level of the stack of transforms that it is drawn through.
constexpr double kPerSymbol = 300;
constexpr double kPerStackLevel = 3;

// GDI scans a filled polygon row by row from its top down to the bottom of the clip box, wherever it lies across;
// only the rows above this one are cut off before GDI sees them (render/gdi/safe_box.h).
constexpr double kTopmostRow = -8192;

constinit thread_local ScopedWorkAllowance* current = nullptr;

// Added up over the edges between the points.
double EdgeRows(PointSpan points) {
  double rows = 0;
  for (size_t i = 1; i < points.size(); ++i) rows += std::abs(1.0 * points[i].y - points[i - 1].y);
  return rows;
}

// GDI's for all the rows of a polygon.
double ScanWork(PointSpan points, double edge_rows) {
  const auto [top, bottom] = std::ranges::minmax(points, {}, &IntPoint::y);
  const double height = 1.0 * bottom.y - top.y + 1;
  return edge_rows * (kPerEdgeRow + kPerEdgePair * edge_rows / height) + kPerBandRow * height;
}

}  // namespace

ScopedWorkAllowance::ScopedWorkAllowance(Work allowance, const IntRect& clip_box)
    : outer_(std::exchange(current, this)) {
  area_ = AreaOf(clip_box);
  const bool unclipped = IsUnclipped(clip_box);
  const double factor =
      unclipped ? kMetafileFactor : std::max(area_.width * area_.height / (kScreenWidth * kScreenHeight), 1.0);
  own_work_factor_ = unclipped ? kMetafileFactor : 1;
  left_ = factor * static_cast<double>(allowance.count());
}

ScopedWorkAllowance::~ScopedWorkAllowance() { current = outer_; }

bool ScopedWorkAllowance::IsSpent() { return current && current->spent(); }

ScopedWorkAllowance::Area ScopedWorkAllowance::AreaOf(const IntRect& clip_box) {
  const bool unclipped = IsUnclipped(clip_box);
  Area area;
  if (!unclipped && clip_box.right > clip_box.left) area.clip_box = clip_box;
  area.width = unclipped ? kScreenWidth : std::abs(1.0 * clip_box.right - clip_box.left) + 1;
  area.height = unclipped ? kScreenHeight : std::abs(1.0 * clip_box.bottom - clip_box.top) + 1;
  return area;
}

ScopedWorkArea::ScopedWorkArea(const IntRect& clip_box) {
  if (current) saved_.emplace(current->area_, ScopedWorkAllowance::AreaOf(clip_box));
}

bool ScopedWorkAllowance::Misses(const IntRect& area) const {
  return area_.clip_box && IntersectIntRect(InflateIntRect(area, 1, 1), *area_.clip_box).IsEmpty();
}

bool ScopedWorkAllowance::MissesRows(const IntRect& area) const {
  return area_.clip_box && (area.bottom < area_.clip_box->top - 1 || area.top > area_.clip_box->bottom + 1);
}

double ScopedWorkAllowance::Across(double from, double to) const { return std::min(std::abs(to - from), area_.width); }

double ScopedWorkAllowance::Down(double from, double to) const { return std::min(std::abs(to - from), area_.height); }

double ScopedWorkAllowance::RowsScanned(double from, double to) const {
  if (!area_.clip_box) return Down(from, to);
  return std::max(
      std::min(std::max(from, to), 1.0 * area_.clip_box->bottom) - std::max(std::min(from, to), kTopmostRow), 0.0);
}

double ScopedWorkAllowance::RowsSeen(const IntRect& area) const {
  if (!area_.clip_box) return Down(area.top, area.bottom);
  return std::max(1.0 * std::min(area.bottom, area_.clip_box->bottom) - std::max(area.top, area_.clip_box->top) + 1,
                  0.0);
}

double ScopedWorkAllowance::Pixels(const IntRect& area) const {
  return Across(area.left, area.right) * Down(area.top, area.bottom);
}

double ScopedWorkAllowance::PixelsSeen(const IntRect& area) const {
  if (!area_.clip_box) return Pixels(area);
  const IntRect seen = IntersectIntRect(area, *area_.clip_box);
  return seen.IsEmpty() ? 0 : Pixels(seen);
}

double ScopedWorkAllowance::RecordsWork(size_t bytes, double pixels) {
  constexpr double kBytesPerRecord = 16;
  return (kPerShape + kPerFilledPixel * pixels) * static_cast<double>(bytes) / kBytesPerRecord;
}

bool ScopedWorkAllowance::SpendOnMeasuring(const ShapeList& shapes) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  for (const ShapeRecord& shape : shapes)
    self->left_ -= kPerCall + kPerPoint * static_cast<double>(shape.points.size());
  return !self->spent();
}

bool ScopedWorkAllowance::SpendOnShapes(const ShapeList& shapes, bool filled, bool wide_pen) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  for (const ShapeRecord& shape : shapes) {
    const PointBuffer& points = shape.points;
    IntRect box = points.empty() ? shape.rect : IntRect{points[0].x, points[0].y, points[0].x, points[0].y};
    double columns = 2 * self->Across(box.left, box.right);
    double rows = 2 * self->Down(box.top, box.bottom);
    double rows_scanned = 2 * self->RowsScanned(box.top, box.bottom);
    for (size_t i = 1; i < points.size(); ++i) {
      const auto [x, y] = points[i];
      columns += self->Across(points[i - 1].x, x);
      rows += self->Down(points[i - 1].y, y);
      rows_scanned += self->RowsScanned(points[i - 1].y, y);
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
    // GDI passes over a shape that misses the clip box whole; the engine's own strokes may still reach it.
    const bool unseen = !wide_pen && (filled ? self->MissesRows(box) : self->Misses(box));
    self->left_ -= kPerShape + kPerPoint * static_cast<double>(points.size());
    if (unseen) continue;
    self->left_ -= kPerLinePixel * (columns + rows);
    if (filled) {
      const double edges_in_row = rows / (self->Down(box.top, box.bottom) + 1);
      self->left_ -= rows_scanned * (kPerEdgeRow + kPerEdgePair * edges_in_row) + kPerBandRow * self->RowsSeen(box) +
                     kPerFilledPixel * self->Pixels(box);
    }
    if (wide_pen) self->left_ -= kPerWideEdgeRow * rows;
  }
  return !self->spent();
}

bool ScopedWorkAllowance::SpendOnMetafile(size_t bytes, const IntRect& destination) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  self->left_ -= kPerMetafile + self->RecordsWork(bytes, self->Pixels(destination));
  return !self->spent();
}

bool ScopedWorkAllowance::SpendOnPlayedRecord(size_t bytes, const IntRect& extent) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  self->left_ -= self->RecordsWork(bytes, self->PixelsSeen(extent));
  return !self->spent();
}

bool ScopedWorkAllowance::SpendOnTangle(PointSpan points) {
  constexpr size_t kFewPoints = 32;
  constexpr double kManyEdgeRows = 500'000;
  if (points.size() <= kFewPoints || !current) return true;
  double rows = 0;
  double slanted = 0;  // edges that are not level, which GDI keeps in a table by rows
  for (size_t i = 1; i < points.size(); ++i) {
    const double down = std::abs(1.0 * points[i].y - points[i - 1].y);
    rows += down;
    slanted += down > 0 ? 1 : 0;
  }
  const auto [top, bottom] = std::ranges::minmax(points, {}, &IntPoint::y);
  const double height = 1.0 * bottom.y - top.y + 1;
  // GDI puts each edge that begins on a row in its place among those that cross the row, one by one.
  current->left_ -= kPerEdgeInserted * slanted * rows / height;
  if (rows >= kManyEdgeRows) current->left_ -= ScanWork(points, rows);
  return !current->spent();
}

void ScopedWorkAllowance::SpendOnRegion(PointSpan points) {
  if (current && !points.empty()) current->left_ -= kPerCall + ScanWork(points, EdgeRows(points));
}

bool ScopedWorkAllowance::SpendOnWidePen(double width, size_t corners, const IntRect& extent) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  // GDI fills the stroke of a curve only where it meets the device: beyond it, its corners cost next to nothing.
  const double curve = extent.IsEmpty() || self->Misses(extent)
                           ? 0
                           : 2 * (self->Across(extent.left, extent.right) + self->Down(extent.top, extent.bottom));
  self->left_ -= kPerWidePenCorner * width * (static_cast<double>(corners) + curve);
  return !self->spent();
}

bool ScopedWorkAllowance::SpendOnWidePenCurve(double width, size_t pixels) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  self->left_ -= kPerWidePenCurvePixel * width * static_cast<double>(pixels);
  return !self->spent();
}

void ScopedWorkAllowance::SpendOnDashes(size_t count) {
  if (ScopedWorkAllowance* self = current) self->left_ -= kPerDash * static_cast<double>(count);
}

void ScopedWorkAllowance::SpendOnFill(const IntRect& area) {
  ScopedWorkAllowance* const self = current;
  if (self) self->left_ -= (self->area_.clip_box ? kPerCall : kPerRecordedFill) + kPerFilledPixel * self->Pixels(area);
}

void ScopedWorkAllowance::SpendOnSinglePixel() {
  // A metafile keeps each such pixel as a record of its own, so its larger allowance does not take more of them.
  if (ScopedWorkAllowance* self = current)
    self->left_ -= self->area_.clip_box ? kPerSinglePixel : kMetafileFactor * kPerSinglePixel;
}

void ScopedWorkAllowance::SpendOnPattern(const IntRect& area, int32_t width) {
  ScopedWorkAllowance* const self = current;
  if (self && width > 0 && !self->Misses(area)) self->left_ -= kPerPatternRun * self->Pixels(area) / width;
}

void ScopedWorkAllowance::SpendOnPixels(const IntRect& area, size_t runs) {
  ScopedWorkAllowance* const self = current;
  if (self) self->left_ -= kPerComputedPixel * self->Pixels(area) + kPerComputedRun * static_cast<double>(runs);
}

void ScopedWorkAllowance::SpendOnBlit(const IntRect& destination, IntSize source) {
  ScopedWorkAllowance* const self = current;
  if (!self) return;
  self->left_ -= 4 * kPerCall;
  if (self->Misses(destination)) return;
  const double source_pixels = std::abs(1.0 * source.width * source.height);
  const double per_source_pixel = self->area_.clip_box ? kPerSourcePixel : kPerRecordedPixel;
  self->left_ -= kPerBlitPixel * self->Pixels(destination) + per_source_pixel * source_pixels;
}

void ScopedWorkAllowance::SpendOnText(size_t glyphs, int32_t height, const IntRect& reach) {
  ScopedWorkAllowance* const self = current;
  if (!self) return;
  const double side = self->Misses(reach) ? 0 : self->Down(0, height);
  self->left_ -= kPerCall + static_cast<double>(glyphs) * (kPerGlyph + kPerGlyphPixel * side * side);
}

bool ScopedWorkAllowance::SpendOnPlayedText(size_t glyphs, int32_t height, const IntRect& reach, double glyph_pixels) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  SpendOnText(glyphs, height, reach);
  self->left_ -= kPerGlyphBitmapPixel * glyph_pixels;
  return !self->spent();
}

bool ScopedWorkAllowance::SpendOnOwnWork(double work) {
  ScopedWorkAllowance* const self = current;
  if (!self) return true;
  self->left_ -= self->own_work_factor_ * work;
  return !self->spent();
}

bool ScopedWorkAllowance::SpendOnSweptLine(size_t clip_nodes, size_t regions, size_t runs, size_t checked_pixels) {
  return SpendOnOwnWork(kPerSweptLine + kPerClipNodeLine * static_cast<double>(clip_nodes) +
                        kPerRegionLine * static_cast<double>(regions) + kPerSweptRun * static_cast<double>(runs) +
                        kPerCheckedPixel * static_cast<double>(checked_pixels));
}

bool ScopedWorkAllowance::SpendOnConvertedText() { return SpendOnOwnWork(kPerConvertedText); }

void ScopedWorkAllowance::SpendOnOutlinePoints(size_t points) {
  SpendOnOwnWork(kPerOutlinePoint * static_cast<double>(points));
}

void ScopedWorkAllowance::SpendOnOutlinePixels(size_t pixels) {
  SpendOnOwnWork(kPerOutlinePixel * static_cast<double>(pixels));
}

bool ScopedWorkAllowance::SpendOnBlitProbe(int64_t pixels, int64_t stretched, bool column) {
  const double per_stretched = column ? kPerProbeScanLine : kPerProbePixel;
  return SpendOnOwnWork(kPerBlitProbe + kPerProbePixel * static_cast<double>(pixels) +
                        per_stretched * static_cast<double>(stretched));
}

bool ScopedWorkAllowance::SpendOnPiece(size_t points) {
  return SpendOnOwnWork(kPerPoint * static_cast<double>(points));
}

bool ScopedWorkAllowance::SpendOnReduction(size_t points) {
  return SpendOnOwnWork(kPerReducedPoint * static_cast<double>(points));
}

bool ScopedWorkAllowance::SpendOnFarStroke(size_t rows, size_t edges) {
  return SpendOnOwnWork(kPerFarStrokeEdgeRow * static_cast<double>(rows) * static_cast<double>(edges));
}

bool ScopedWorkAllowance::SpendOnScannedRows(size_t rows, size_t spans) {
  const double doublings = rows == 0 ? 0 : std::bit_width(spans / rows);
  return SpendOnOwnWork(static_cast<double>(rows) * kPerScannedRow +
                        static_cast<double>(spans) * (kPerScannedSpan + kPerSortedSpan * doublings));
}

void ScopedWorkAllowance::SpendOnStackProduct(size_t levels) {
  SpendOnOwnWork(kPerStackLevel * static_cast<double>(levels));
}

void ScopedWorkAllowance::SpendOnSymbol() { SpendOnOwnWork(kPerSymbol); }

bool ScopedWorkAllowance::SpendOnClippedShape() { return SpendOnOwnWork(kPerClippedShape); }

}  // namespace vrt
