#include "render/gdi/gdi_bitmap_output.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "base/checked.h"
#include "base/scope.h"
#include "platform/frames/dib_rows.h"
#include "raster/bitmaps/banded_output.h"
#include "raster/bitmaps/gdi_bitmap.h"
#include "raster/bitmaps/masked_dib.h"
#include "raster/dither/dib_conversion.h"
#include "raster/dither/halftone.h"
#include "render/dc/dc_state.h"

namespace vrt {
namespace {

// A larger destination is left to GDI undithered.
constexpr size_t kMaxDitheredPixels = size_t{1} << 24;

constexpr RGBQUAD kBlack{0, 0, 0, 0};
constexpr RGBQUAD kWhite{255, 255, 255, 0};

struct BitmapInfo {
  BITMAPINFOHEADER header{};
  std::array<RGBQUAD, 256> colours{};
};

BitmapInfo MakeBitmapInfo(const CDib& dib) {
  const std::vector<uint8_t> packed = dib.Pack(CDib::Packing::HeaderOnly);
  BitmapInfo info;
  std::copy_n(packed.begin(), std::min(packed.size(), sizeof info), reinterpret_cast<uint8_t*>(&info));
  return info;
}

BitmapInfo MakeMaskInfo(const CMaskedDib& dib) {
  const MaskBitmapInfo mask = dib.GetMaskBitmapInfo();
  return {mask.header, {mask.colours[0], mask.colours[1]}};
}

// The depth that a DIB is dithered to for this device, if any.
std::optional<uint16_t> DitherDepth(const DeviceRecord& record) {
  const int32_t depth = record.bits_pixel * record.planes;
  if (record.device_class != DeviceClass::Display || depth > 8) return std::nullopt;
  return depth < 4 ? 1 : depth < 8 ? 4 : 8;
}

// Makes a shrinking blit drop pixels rather than merge them.
class ScopedStretchMode : Pinned {
 public:
  explicit ScopedStretchMode(const CDCState& state) : dc_(state.dc()), earlier_(SetStretchBltMode(dc_, COLORONCOLOR)) {}
  ~ScopedStretchMode() {
    if (earlier_) SetStretchBltMode(dc_, earlier_);
  }

 private:
  HDC dc_;
  int earlier_;
};

// A DIB on its way to the destination of a blit.
class PlacedDib : Pinned {
 public:
  PlacedDib(const BitmapBlit& blit, const BitmapInfo& info, std::span<const uint8_t> bits)
      : blit_(blit), info_(info), bits_(bits), source_size_(PixelSizeOf(blit.source)) {
    // Wine records as many bytes in a metafile as this field says, and none for 0.
    info_.header.biSizeImage = static_cast<DWORD>(bits.size());
    CountColours();
    const int32_t height = info.header.biHeight;
    const int32_t bottom = blit.source.bottom;
    source_origin_ = {blit.source.left, bottom >= 0 && bottom < height ? height - 1 - bottom : 0};
  }

  std::array<RGBQUAD, 256>& colours() { return info_.colours; }

  // Replaces the image by one of the destination's size in the default colours of `depth`, where that can be done.
  void Dither(uint16_t depth) {
    const IntSize size = PixelSizeOf(blit_.destination);
    const size_t pixels = CheckedSize(size.width, size.height).value_or(0);
    const IntRect image{0, 0, info_.header.biWidth - 1, info_.header.biHeight - 1};
    if (pixels == 0 || pixels > kMaxDitheredPixels || !image.Contains(blit_.source)) return;

    dithered_.resize(static_cast<size_t>(DibRowBytes(size.width, depth) * size.height));
    const DibConversion conversion{source_origin_, source_size_, blit_.destination.TopLeft(), size, depth};
    if (!ConvertDibDepth({info_.header, info_.colours, bits_}, conversion, dithered_)) return;

    info_ = {.header = {sizeof info_.header, size.width, size.height, 1, depth, BI_RGB, 0, 0, 0, 0, 0}};
    GetDefaultPaletteEntries(info_.colours, depth);
    CountColours();
    bits_ = dithered_;
    source_origin_ = {};
    source_size_ = size;
  }

  bool SetToDevice() const {
    return SetDIBitsToDevice(blit_.state.dc(), blit_.destination.left, blit_.destination.top, source_size_.width,
                             source_size_.height, source_origin_.x, source_origin_.y, 0, info_.header.biHeight,
                             bits_.data(), reinterpret_cast<const BITMAPINFO*>(&info_), DIB_RGB_COLORS) != 0;
  }

  bool Draw(DWORD rop) const {
    const IntSize size = PixelSizeOf(blit_.destination);
    return StretchDIBits(blit_.state.dc(), blit_.destination.left, blit_.destination.top, size.width, size.height,
                         source_origin_.x, source_origin_.y, source_size_.width, source_size_.height, bits_.data(),
                         reinterpret_cast<const BITMAPINFO*>(&info_), DIB_RGB_COLORS, rop) != 0;
  }

 private:
  // Wine also records as many colours as the header counts, and none for 0, which means all of them.
  void CountColours() {
    BITMAPINFOHEADER& header = info_.header;
    if (header.biClrUsed == 0 && header.biBitCount <= 8 && header.biCompression != BI_BITFIELDS) {
      header.biClrUsed = DWORD{1} << header.biBitCount;
    }
  }

  const BitmapBlit& blit_;
  BitmapInfo info_;
  std::span<const uint8_t> bits_;
  IntPoint source_origin_;  // In stored rows, which run upwards.
  IntSize source_size_;
  std::vector<uint8_t> dithered_;
};

// Blackens the opaque pixels, then paints their colour.
bool DrawTransparentDib(PlacedDib& image) {
  const RGBQUAD colour = std::exchange(image.colours()[0], kBlack);
  image.colours()[1] = kWhite;
  if (!image.Draw(SRCAND)) return false;
  image.colours()[0] = colour;
  image.colours()[1] = kBlack;
  return image.Draw(SRCPAINT);
}

// GDI may report a blit of which nothing shows as a failure. A metafile cannot be asked.
bool IsHidden(const BitmapBlit& blit) {
  if (blit.state.record().device_class == DeviceClass::Metafile) return false;
  return !blit.destination.Normalized().Overlaps(VisibleAreaOfDC(blit.state.dc()));
}

}  // namespace

void SelectBitmapColours(CDCState& state, const CGdiBitmap& bitmap) {
  if (!bitmap.IsMonochrome()) return;
  state.DCSetTextColor(ColourToCOLORREF(bitmap.foreground()));
  state.DCSetBkColor(ColourToCOLORREF(bitmap.background()));
}

void DrawGdiBitmap(const BitmapBlit& blit, const CGdiBitmap& bitmap) {
  const auto& [state, to, rop, from] = blit;
  SelectBitmapColours(state, bitmap);
  const bool metafile = state.record().device_class == DeviceClass::Metafile;
  const UniqueDC memory_dc(CreateCompatibleDC(metafile ? nullptr : state.dc()));
  if (const ScopedSelection selected{memory_dc.get(), bitmap.handle()}) {
    StretchBlt(state.dc(), to.left, to.top, to.Width(), to.Height(), memory_dc.get(), from.left, from.top, from.Width(),
               from.Height(), rop);
  }
}

bool IsDrawableDib(const CDib& dib) {
  constexpr std::array kDepths = {1, 4, 8, 16, 24, 32};
  return dib.IsWholeForGdi() && !dib.PixelBounds().IsEmpty() && dib.palette().size() == dib.GetDibPaletteSize() &&
         std::ranges::count(kDepths, dib.format().bits_per_pixel) > 0;
}

bool DrawDib(const BitmapBlit& blit, const CDib& dib) {
  if (!IsDrawableDib(dib)) return false;
  if (IsHidden(blit)) return true;
  const ScopedStretchMode mode(blit.state);
  PlacedDib image(blit, MakeBitmapInfo(dib), dib.bits());
  if (dib.IsMonochrome() && dib.transparent_flag()) return DrawTransparentDib(image);
  if (const std::optional<uint16_t> depth = DitherDepth(blit.state.record())) image.Dither(*depth);
  return image.Draw(blit.rop);
}

bool SetDibToDevice(const BitmapBlit& blit, const CDib& dib) {
  if (!IsDrawableDib(dib)) return false;
  return PlacedDib(blit, MakeBitmapInfo(dib), dib.bits()).SetToDevice();
}

bool DrawMaskedDib(const BitmapBlit& blit, const CMaskedDib& dib) {
  if (!IsDrawableDib(dib)) return false;
  if (IsHidden(blit)) return true;
  const ScopedStretchMode mode(blit.state);
  const std::optional<uint16_t> depth = DitherDepth(blit.state.record());
  PlacedDib image(blit, MakeBitmapInfo(dib), dib.bits());
  if (depth) image.Dither(*depth);
  if (!dib.HasDibMask() || blit.rop != SRCCOPY) return image.Draw(blit.rop);

  // Where the mask is white the two inversions cancel out; where it is black the second one leaves the image.
  PlacedDib mask(blit, MakeMaskInfo(dib), dib.mask().bits());
  if (depth) mask.Dither(1);
  return image.Draw(SRCINVERT) && mask.Draw(SRCAND) && image.Draw(SRCINVERT);
}

}  // namespace vrt
