// Asks a device context, and the printer driver behind it, what it is and what it can do.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "render/device/device_record.h"

namespace vrt {

// A metafile DC is not asked: its record is the screen at the resolution of the setting MetafileResolution.
DeviceRecord GetDeviceRecord(HDC dc, DeviceClass device_class);

// Whether the driver has an escape, asked through Escape and through ExtEscape.
bool QueryEscapeSupport(HDC dc, int32_t escape);
bool QueryExtEscapeSupport(HDC dc, int32_t escape);

// One word of the EXT_DEVICE_CAPS escape; 0 when the driver does not answer.
uint32_t QueryExtDeviceCaps(HDC dc, uint32_t index);

bool IsPostScriptTechnology(HDC dc);
bool IsWpsTechnology(HDC dc);

// Whether the setting PSExcludeDrivers names the driver.
bool IsExcludedDriver(const char* name);

// Whether PostScript code can be sent straight through the driver.
bool PostScriptPassthroughOK(HDC dc, const char* driver_name);

// Sends an escape whose input is the bytes of `input` and which has no output.
template <class Input>
int SendEscape(HDC dc, int escape, const Input& input) {
  return Escape(dc, escape, sizeof input, reinterpret_cast<const char*>(&input), nullptr);
}

}  // namespace vrt
