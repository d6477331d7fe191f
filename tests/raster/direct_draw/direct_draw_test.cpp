// The launch script gives this program a screen of 16 bits a pixel, which Wine lays out as 5-6-5.
#include <gtest/gtest.h>

#include "platform/handles.h"
#include "raster/gradients/direct_draw_writer.h"

// After <windows.h>.
#include <ddraw.h>
#include <objbase.h>

namespace vrt::test {
namespace {

// What DirectDraw itself says of the screen's pixels.
DDPIXELFORMAT PrimaryPixelFormat() {
  DDPIXELFORMAT format{.dwSize = sizeof format};
  void* object = nullptr;
  if (FAILED(CoCreateInstance(CLSID_DirectDraw, nullptr, CLSCTX_ALL, IID_IDirectDraw, &object))) return format;
  const ComPtr<IDirectDraw> direct_draw(static_cast<IDirectDraw*>(object));
  DDSURFACEDESC description{.dwSize = sizeof description, .dwFlags = DDSD_CAPS};
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* primary = nullptr;
  if (SUCCEEDED(direct_draw->Initialize(nullptr)) &&
      SUCCEEDED(direct_draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)) &&
      SUCCEEDED(direct_draw->CreateSurface(&description, &primary, nullptr))) {
    primary->GetPixelFormat(&format);
    primary->Release();
  }
  return format;
}

// The 16-bit writer packs 5-5-5 pixels, which would show wrong colours here; the caller then paints without it.
TEST(HighColourScreen, PixelsOfAnotherLayoutGetNoDirectDrawWriter) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  const DDPIXELFORMAT format = PrimaryPixelFormat();
  ASSERT_EQ(format.dwRGBBitCount, 16u);
  ASSERT_EQ(format.dwGBitMask, 0x7E0u);
  EXPECT_FALSE(InitDirectDrawOutput());
  EXPECT_FALSE(InitDirectDrawOutput());
  CoUninitialize();
}

}  // namespace
}  // namespace vrt::test
