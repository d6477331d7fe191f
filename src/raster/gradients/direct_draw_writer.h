// Writes pixels straight into a DirectDraw surface in system memory, which then reaches a window in one keyed blit.
//
//   if (CDirectDrawWriter* writer = InitDirectDrawOutput()) {
//     if (writer->BeginOutput(rect, window) && writer->FillWithKey(DirectDrawKeyColour)) { SetPosition, WritePixel... }
//     writer->EndOutput(window_origin);
//   }
#pragma once

#include <cstdint>
#include <memory>

#include "base/scope.h"
#include "geometry/rect.h"
#include "platform/handles.h"
#include "styles/colour/colour_models.h"

struct IDirectDrawSurface;

namespace vrt {

struct DirectDrawScreen;

// Pixels of this colour are not shown.
inline constexpr Rgb DirectDrawKeyColour{200, 100, 160};

class CDirectDrawWriter : Pinned {
 public:
  virtual ~CDirectDrawWriter();

  // `rect` is in window coordinates and excludes its right and bottom edges. Takes a process-wide lock, so EndOutput
  // is due whatever the answer.
  bool BeginOutput(const IntRect& rect, HWND window);
  // Shows what was written. `window_origin` is where the window's point (0, 0) lies on the screen.
  bool EndOutput(IntPoint window_origin);

  // Makes `key` the colour that is left out, and fills the rectangle with it.
  bool FillWithKey(Rgb key);

  // Positions are in window coordinates. Nothing is written outside the rectangle or without a successful begin.
  void SetPosition(IntPoint position) { position_ = position; }
  void NextRow() { ++position_.y; }
  // These move the position to the right.
  void WritePixel(Rgb colour);
  void WriteRun(int32_t count, Rgb colour);

  virtual bool UsesPalette() const { return false; }

 protected:
  CDirectDrawWriter(DirectDrawScreen& screen, int bytes_per_pixel);

 private:
  // The bytes of the pixel that shows `colour` at `position`, the first of them lowest.
  virtual uint32_t PackPixel(Rgb colour, IntPoint position) const = 0;

  void StorePixel(uint32_t pixel);

  DirectDrawScreen& screen_;
  int bytes_per_pixel_;
  ComPtr<IDirectDrawSurface> surface_;
  uint8_t* pixels_ = nullptr;  // Null unless the surface is locked.
  int32_t pitch_ = 0;
  IntRect rect_;
  IntPoint position_;
};

// The process-wide writer. Null when the host has not initialised COM on this thread, when there is no DirectDraw, and
// for a screen whose pixels are not of 8 bits, 5-5-5, or 24 bits with red first.
CDirectDrawWriter* InitDirectDrawOutput();

}  // namespace vrt
