// Takes the rows of a picture from the top down, brings them to a device's depth and sends them there in bands.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/scope.h"
#include "geometry/rect.h"
#include "platform/handles.h"
#include "raster/dither/dither_context.h"

namespace vrt {

// How a band reaches the device.
enum class DibOutputMode {
  Direct,            // SetDIBitsToDevice
  NewBitmap,         // through a bitmap made for each band
  CompatibleBitmap,  // through one bitmap that is kept
};

struct DibBandOptions {
  DibOutputMode mode = DibOutputMode::Direct;
  HBITMAP target = nullptr;  // In direct mode, receives the picture in place of the DC.
  int32_t max_rows = 0;      // Of a band, if above 0; a band also ends at about 64 KB.
  IntPoint dither_offset{};
  bool apply_tone = false;  // Correct the pixels by the context's gammas.
  // Changes a copy of each row first. Ignored unless the context allows row filters.
  std::function<void(std::span<uint8_t> row)> row_filter{};
};

class DibBandOutput : Pinned {
 public:
  // Only the top and the two sides of `destination` count. The context must outlive the output.
  DibBandOutput(HDC dc, DitherContext& context, const IntRect& destination, DitherSource source,
                DibBandOptions options = {});
  // Sends the rows that are still pending.
  ~DibBandOutput();

  // True when the width is impossible or GDI refused a DC or bitmap; the rows then go nowhere.
  bool failed() const { return failed_; }

  // Adds a row, after sending the band if it is full. A row shorter than the destination's width is ignored.
  void FlushDibBand(std::span<const uint8_t> row);

 private:
  // A BITMAPINFO whose colour table indexes the selected palette.
  struct BandInfo {
    BITMAPINFOHEADER header;
    std::array<WORD, 256> indexes;
  };

  bool CreateGdiObjects();
  std::span<const uint8_t> PrepareRow(std::span<const uint8_t> row);
  void OutputBand();
  void CopyBand(HBITMAP band, HDC to) const;

  HDC dc_;
  DitherContext& context_;
  DitherSource source_;
  DibBandOptions options_;
  RowConverter convert_;
  IntPoint band_origin_;
  int32_t width_;
  bool failed_ = true;

  BandInfo info_{};
  size_t row_bytes_ = 0;
  int32_t max_rows_ = 1;
  int32_t rows_ = 0;
  std::vector<uint8_t> band_;  // Filled from its end, since the rows of a DIB run upwards.
  std::vector<uint8_t> prepared_row_;
  std::vector<int32_t> errors_;

  UniqueBitmap kept_bitmap_;
  UniqueDC band_dc_;
  UniqueDC target_dc_;
  HPALETTE earlier_palette_ = nullptr;
};

}  // namespace vrt
