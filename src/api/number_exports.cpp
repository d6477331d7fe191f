// The exports that need no drawing.
#include "api/version.h"
#include "base/number_text.h"
#include "platform/windows.h"
#include "vrtkelp.h"

// The major number goes in the high word: 2 and 5 would give 0x00020005.
DWORD WINAPI GetVRTRenderVersion() { return MAKELONG(VRT_VERSION_MINOR, VRT_VERSION_MAJOR); }

// Without `vrt::` the name would find this export itself and recurse.
const char* WINAPI StrToInt(const char* text, int* value) { return vrt::StrToInt(text, value); }

int WINAPI IntToStr(int value, char* buffer, int width) { return vrt::IntToStr(value, buffer, width); }

int WINAPI LongToStr(LONG value, char* buffer, int width) { return vrt::IntToStr(value, buffer, width); }
