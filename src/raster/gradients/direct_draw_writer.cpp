/*
 * Draws pixels into an off-screen surface in system memory and then copies them to a window's
 * place on the primary surface, leaving out those in a key colour. The order of calls is
 * BeginOutput, FillWithKey, positioned writes, EndOutput; the screen's lock is held throughout,
 * because the one writer and its surface serve all callers. The base class keeps position and
 * memory, while a subclass for the screen's pixel format packs colours through PackPixel.
 * InitDirectDrawOutput opens the screen on first use and hands out that writer.
 */
#include "raster/gradients/direct_draw_writer.h"

#include <array>
#include <cstring>
#include <optional>

#include "base/checked.h"
#include "raster/dither/halftone.h"
#include "styles/colour/colour.h"

// This one needs <windows.h> first.
#include <ddraw.h>

namespace vrt {

struct DirectDrawScreen {
  ComPtr<IDirectDraw> direct_draw;
  ComPtr<IDirectDrawSurface> primary;
  ComPtr<IDirectDrawClipper> clipper;
  DDPIXELFORMAT format{};
  CriticalSection lock;  // Held from BeginOutput to EndOutput.
  // Null when no subclass fits the screen's format. The writer keeps a reference to this struct,
  // which must therefore stay at its address.
  std::unique_ptr<CDirectDrawWriter> writer;
};

namespace {

template <class Interface>
ComPtr<Interface> CreateInstance(const GUID& class_id, const GUID& interface_id) {
  void* object = nullptr;
  if (FAILED(CoCreateInstance(class_id, nullptr, CLSCTX_ALL, interface_id, &object))) return nullptr;
  return ComPtr<Interface>(static_cast<Interface*>(object));
}

DDSURFACEDESC BlankDescription() {
  DDSURFACEDESC description{};
  // DirectDraw rejects a description whose size field is not set.
  description.dwSize = sizeof description;
  return description;
}

// A plain surface in system memory, or without a size the primary one.
ComPtr<IDirectDrawSurface> CreateSurface(IDirectDraw& direct_draw, std::optional<IntSize> size) {
  DDSURFACEDESC description = BlankDescription();
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  // No pixel format is given, so the surface takes that of the display. The packed pixels rely on
  // this.
  if (size) {
    description.dwFlags |= DDSD_HEIGHT | DDSD_WIDTH;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    description.dwWidth = size->width;
    description.dwHeight = size->height;
  }
  IDirectDrawSurface* surface = nullptr;
  if (FAILED(direct_draw.CreateSurface(&description, &surface, nullptr))) return nullptr;
  return ComPtr<IDirectDrawSurface>(surface);
}

// For each halftone colour, the entry of the screen's palette that GDI chooses. All 0 when it cannot be asked.
using PaletteTranslation = std::array<uint8_t, 256>;

// GDI does the matching: each colour is set as a pixel of an 8-bit surface, and the bytes read
// back are the palette entries. Entries past the halftone colours stay 0.
PaletteTranslation BuildPaletteTranslation(IDirectDraw& direct_draw) {
  PaletteTranslation table{};
  const ComPtr<IDirectDrawSurface> surface = CreateSurface(direct_draw, IntSize{kHalftoneColourCount, 1});
  HDC dc = nullptr;
  if (!surface || FAILED(surface->GetDC(&dc))) return table;
  for (int i = 0; i < kHalftoneColourCount; ++i) SetPixel(dc, i, 0, GetHalftoneColour(i));
  // The DC must go back first, because a surface cannot be locked while its DC is out.
  surface->ReleaseDC(dc);

  DDSURFACEDESC locked = BlankDescription();
  if (FAILED(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) return table;
  // One row at one byte a pixel, so the pitch does not matter and byte i belongs to colour i.
  std::memcpy(table.data(), locked.lpSurface, kHalftoneColourCount);
  surface->Unlock(nullptr);
  return table;
}

class CDirectDrawWriter8 final : public CDirectDrawWriter {
 public:
  explicit CDirectDrawWriter8(DirectDrawScreen& screen)
      : CDirectDrawWriter(screen, 1), translation_(BuildPaletteTranslation(*screen.direct_draw)) {}

  bool UsesPalette() const override { return true; }

 private:
  uint32_t PackPixel(Rgb colour, IntPoint position) const override {
    // The position is in the window's coordinates, not the surface's, so areas painted separately
    // share one dither pattern.
    return translation_[DitherColourIndex(RgbToCOLORREF(colour), position.x, position.y)];
  }

  PaletteTranslation translation_;
};

class CDirectDrawWriter16 final : public CDirectDrawWriter {
 public:
  explicit CDirectDrawWriter16(DirectDrawScreen& screen) : CDirectDrawWriter(screen, 2) {}

 private:
  uint32_t PackPixel(Rgb colour, IntPoint) const override {
    // Keeps the top five bits of each channel: red 255, green 128 and blue 8 give 0x7C00 + 0x0200
    // + 0x0001 = 0x7E01.
    return (colour.red >> 3) << 10 | (colour.green >> 3) << 5 | colour.blue >> 3;
  }
};

class CDirectDrawWriter24 final : public CDirectDrawWriter {
 public:
  explicit CDirectDrawWriter24(DirectDrawScreen& screen) : CDirectDrawWriter(screen, 3) {}

 private:
  // A COLORREF has red in its lowest byte, which is the layout MakeWriter demands for 24 bits.
  uint32_t PackPixel(Rgb colour, IntPoint) const override { return RgbToCOLORREF(colour); }
};

std::unique_ptr<CDirectDrawWriter> MakeWriter(DirectDrawScreen& screen) {
  const DDPIXELFORMAT& format = screen.format;
  const auto has_layout = [&](DWORD bits, DWORD red, DWORD green, DWORD blue) {
    return format.dwRGBBitCount == bits && format.dwRBitMask == red && format.dwGBitMask == green &&
           format.dwBBitMask == blue;
  };
  // Depth alone decides here, as palette pixels have no channel masks. The other writers need
  // exact masks, so a 5-6-5 or 32-bit screen gets null.
  if (format.dwRGBBitCount == 8) return std::make_unique<CDirectDrawWriter8>(screen);
  if (has_layout(16, 0x7C00, 0x03E0, 0x001F)) return std::make_unique<CDirectDrawWriter16>(screen);
  if (has_layout(24, 0x0000FF, 0x00FF00, 0xFF0000)) return std::make_unique<CDirectDrawWriter24>(screen);
  return nullptr;
}

std::unique_ptr<DirectDrawScreen> OpenScreen() {
  auto screen = std::make_unique<DirectDrawScreen>();
  screen->direct_draw = CreateInstance<IDirectDraw>(CLSID_DirectDraw, IID_IDirectDraw);
  IDirectDraw* const direct_draw = screen->direct_draw.get();
  // Objects made through CoCreateInstance must be initialized before other use, and the
  // cooperative level must be set before a surface can be created.
  if (!direct_draw || FAILED(direct_draw->Initialize(nullptr))) return nullptr;
  if (FAILED(direct_draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) return nullptr;

  screen->primary = CreateSurface(*direct_draw, std::nullopt);
  if (!screen->primary) return nullptr;
  screen->clipper = CreateInstance<IDirectDrawClipper>(CLSID_DirectDrawClipper, IID_IDirectDrawClipper);
  if (!screen->clipper || FAILED(screen->clipper->Initialize(direct_draw, 0))) return nullptr;
  screen->format.dwSize = sizeof screen->format;
  if (FAILED(screen->primary->GetPixelFormat(&screen->format))) return nullptr;

  // Comes last because the choice needs the format, and the 8-bit writer already creates a surface
  // while it is constructed.
  screen->writer = MakeWriter(*screen);
  return screen;
}

}  // namespace

CDirectDrawWriter::CDirectDrawWriter(DirectDrawScreen& screen, int bytes_per_pixel)
    : screen_(screen), bytes_per_pixel_(bytes_per_pixel) {}

CDirectDrawWriter::~CDirectDrawWriter() = default;

bool CDirectDrawWriter::BeginOutput(const IntRect& rect, HWND window) {
  // The lock stays held even when this returns false, so EndOutput must follow every call.
  screen_.lock.Enter();
  rect_ = rect;
  // Stays null until the surface is locked; EndOutput and StorePixel go by it.
  pixels_ = nullptr;
  // The differences are taken in 64 bits, so edges far apart saturate instead of overflowing.
  const IntSize size{SaturateToInt32(int64_t{rect.right} - rect.left + 3),
                     SaturateToInt32(int64_t{rect.bottom} - rect.top + 3)};
  if (rect.IsEmpty() || !CheckedSize(size.width, size.height, bytes_per_pixel_)) return false;
  surface_ = CreateSurface(*screen_.direct_draw, size);
  // The primary surface can lose its memory, for example on a change of display mode, and is
  // unusable until restored.
  if (!surface_ || FAILED(screen_.primary->Restore())) return false;

  // The primary surface is the whole screen; the clipper confines the copy to the visible parts of
  // this window.
  screen_.clipper->SetHWnd(0, window);
  screen_.primary->SetClipper(screen_.clipper.get());
  screen_.primary->SetPalette(nullptr);

  RECT area{0, 0, rect.Width() + 1, rect.Height() + 1};
  DDSURFACEDESC locked = BlankDescription();
  if (FAILED(surface_->Lock(&area, &locked, DDLOCK_WAIT, nullptr))) return false;
  pixels_ = static_cast<uint8_t*>(locked.lpSurface);
  pitch_ = locked.lPitch;
  return true;
}

bool CDirectDrawWriter::EndOutput(IntPoint window_origin) {
  // Runs after the result of the copy is known, and on the early return too, so the lock is
  // released on every path.
  const ScopeExit finish([this] {
    pixels_ = nullptr;
    surface_.reset();
    screen_.lock.Leave();
  });
  if (!pixels_) return false;

  // A locked surface cannot be copied from.
  surface_->Unlock(pixels_);
  // The primary surface counts from the screen's corner, so a left edge of 10 in a window at 300
  // becomes 310.
  const IntRect on_screen = rect_.Translated(window_origin);
  RECT destination{on_screen.left, on_screen.top, on_screen.right, on_screen.bottom};
  RECT source{0, 0, rect_.Width(), rect_.Height()};
  return SUCCEEDED(screen_.primary->Blt(&destination, surface_.get(), &source, DDBLT_WAIT | DDBLT_KEYSRC, nullptr));
}

bool CDirectDrawWriter::FillWithKey(Rgb key) {
  // The key is packed once and stored as it is. Through WritePixel the 8-bit writer would dither
  // it by position, and some pixels would no longer match the key.
  const uint32_t pixel = PackPixel(key, {0, 0});
  DDCOLORKEY range{pixel, pixel};
  if (!pixels_ || FAILED(surface_->SetColorKey(DDCKEY_SRCBLT, &range))) return false;
  for (int32_t row = 0; row <= rect_.Height(); ++row) {
    SetPosition({rect_.left, rect_.top + row});
    while (position_.x < rect_.right) StorePixel(pixel);
  }
  return true;
}

void CDirectDrawWriter::WritePixel(Rgb colour) { StorePixel(PackPixel(colour, position_)); }

void CDirectDrawWriter::WriteRun(int32_t count, Rgb colour) {
  // Goes pixel by pixel because a dithered colour can differ at each position. A count of zero or
  // less writes nothing.
  for (; count > 0; --count) WritePixel(colour);
}

void CDirectDrawWriter::StorePixel(uint32_t pixel) {
  if (pixels_ && rect_.Contains(position_)) {
    const IntPoint at = position_ - rect_.TopLeft();
    uint8_t* const bytes = pixels_ + ptrdiff_t{at.y} * pitch_ + ptrdiff_t{at.x} * bytes_per_pixel_;
    // Lowest byte first, so 0x7E01 is stored as 01, 7E.
    for (int i = 0; i < bytes_per_pixel_; ++i) bytes[i] = static_cast<uint8_t>(pixel >> 8 * i);
  }
  // Advances even when the pixel was dropped, so a run that starts left of the area still lands in
  // the right columns.
  ++position_.x;
}

CDirectDrawWriter* InitDirectDrawOutput() {
  // Never released: the host may have shut COM down, and so unloaded DirectDraw, before this library is unloaded.
  static constinit DirectDrawScreen* screen = nullptr;
  // A failed opening leaves null and is tried again on the next call. A screen without a fitting
  // writer is kept, and each later call returns null at once.
  if (!screen) screen = OpenScreen().release();
  return screen ? screen->writer.get() : nullptr;
}

}  // namespace vrt
