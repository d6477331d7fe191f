#include "raster/dither/dib_band_output.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "base/checked.h"
#include "base/flags.h"
#include "platform/frames/dib_rows.h"

namespace vrt {
namespace {

constexpr int64_t kBandBytes = 65500;

int32_t RowsPerBand(size_t row_bytes, int32_t caller_limit) {
  const auto fitting = static_cast<int32_t>(kBandBytes / static_cast<int64_t>(row_bytes) - 1);
  return std::max(1, caller_limit > 0 ? std::min(fitting, caller_limit) : fitting);
}

}  // namespace

DibBandOutput::DibBandOutput(HDC dc, DitherContext& context, const IntRect& destination, DitherSource source,
                             DibBandOptions options)
    : dc_(dc),
      context_(context),
      source_(source),
      options_(std::move(options)),
      convert_(GetRowConverter(context.setup(), source)),
      band_origin_(destination.TopLeft()),
      width_(PixelSizeOf(destination).width) {
  if (CheckedSize(width_, 3, sizeof(int32_t)).value_or(0) == 0) return;
  if (!context.options().row_filter) options_.row_filter = nullptr;
  if (!context.NeedsToneStep()) options_.apply_tone = false;

  const uint16_t depth = context.bits_per_pixel();
  info_.header.biSize = sizeof info_.header;
  info_.header.biWidth = width_;
  info_.header.biPlanes = 1;
  info_.header.biBitCount = depth;
  info_.header.biClrUsed = depth <= 8 ? 1 << depth : 0;
  std::iota(info_.indexes.begin(), info_.indexes.end(), WORD{0});

  row_bytes_ = static_cast<size_t>(DibRowBytes(width_, depth));
  max_rows_ = RowsPerBand(row_bytes_, options_.max_rows);
  band_ = std::exchange(context.spare_band_, {});
  band_.resize(row_bytes_ * max_rows_);
  if (context.diffuses_errors()) errors_.resize(size_t{3} * width_);
  if (!CreateGdiObjects()) return;

  if (context.palette() && context.options().select_palette) {
    earlier_palette_ = SelectPalette(dc_, context.palette(), FALSE);
    RealizePalette(dc_);
  }
  failed_ = false;
}

DibBandOutput::~DibBandOutput() {
  if (rows_ > 0) OutputBand();
  if (earlier_palette_) SelectPalette(dc_, earlier_palette_, FALSE);
  context_.spare_band_ = std::move(band_);
}

bool DibBandOutput::CreateGdiObjects() {
  if (options_.mode == DibOutputMode::Direct) {
    if (!options_.target) return true;
    target_dc_.reset(CreateCompatibleDC(dc_));
    if (!target_dc_) return false;
  } else if (options_.mode == DibOutputMode::CompatibleBitmap) {
    kept_bitmap_.reset(CreateCompatibleBitmap(dc_, width_, max_rows_));
    if (!kept_bitmap_) return false;
  }
  band_dc_.reset(CreateCompatibleDC(dc_));
  return band_dc_ != nullptr;
}

void DibBandOutput::FlushDibBand(std::span<const uint8_t> row) {
  const size_t source_bytes = static_cast<size_t>(width_) * ToNumber(source_);
  if (failed_ || row.size() < source_bytes) return;
  if (rows_ == max_rows_) OutputBand();
  convert_({.source = PrepareRow(row.first(source_bytes)),
            .destination = std::span(band_).last(row_bytes_ * (rows_ + 1)).first(row_bytes_),
            .errors = errors_,
            .origin = band_origin_ + options_.dither_offset + IntPoint{0, rows_},
            .dc = dc_});
  ++rows_;
}

std::span<const uint8_t> DibBandOutput::PrepareRow(std::span<const uint8_t> row) {
  if (!options_.row_filter && !options_.apply_tone) return row;
  prepared_row_.assign(row.begin(), row.end());
  if (options_.row_filter) options_.row_filter(prepared_row_);
  if (options_.apply_tone) context_.ApplyToneStep(source_, prepared_row_);
  return prepared_row_;
}

void DibBandOutput::OutputBand() {
  info_.header.biHeight = rows_;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(&info_);
  const uint8_t* bits = std::span(band_).last(row_bytes_ * rows_).data();
  const UINT colour_use = info_.header.biClrUsed ? DIB_PAL_COLORS : DIB_RGB_COLORS;

  if (kept_bitmap_) {
    SetDIBits(dc_, kept_bitmap_.get(), 0, rows_, bits, info, colour_use);
    CopyBand(kept_bitmap_.get(), dc_);
  } else if (!band_dc_) {
    SetDIBitsToDevice(dc_, band_origin_.x, band_origin_.y, width_, rows_, 0, 0, 0, rows_, bits, info, colour_use);
  } else if (const UniqueBitmap band{CreateDIBitmap(dc_, &info_.header, CBM_INIT, bits, info, colour_use)}) {
    if (!target_dc_) {
      CopyBand(band.get(), dc_);
    } else if (const ScopedSelection target{target_dc_.get(), options_.target}) {
      CopyBand(band.get(), target_dc_.get());
    }
  }
  band_origin_.y += std::exchange(rows_, 0);
}

void DibBandOutput::CopyBand(HBITMAP band, HDC to) const {
  if (const ScopedSelection selected{band_dc_.get(), band}) {
    BitBlt(to, band_origin_.x, band_origin_.y, width_, rows_, band_dc_.get(), 0, 0, SRCCOPY);
  }
}

}  // namespace vrt
