// The library's start and stop, which the DLL's entry point and the tests both call.
#pragma once

namespace vrt {

// False, with everything stopped again, when the library cannot work.
[[nodiscard]] bool StartLibrary();
void StopLibrary();

}  // namespace vrt
