#include "api/host_context.h"

namespace vrt {
namespace {

// A metafile takes its mapping from whoever plays it.
HDC ResetDcMapping(HDC dc) {
  if (dc && GetDeviceCaps(dc, TECHNOLOGY) != DT_METAFILE) {
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
  }
  return dc;
}

}  // namespace

HostContext::HostContext(HDC dc) : saved_(dc), context_(ResetDcMapping(dc)) {
  state().SetRenderUnits(kRenderUnitsPerInch);
}

}  // namespace vrt
