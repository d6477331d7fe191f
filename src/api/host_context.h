// A drawing context on a DC that the host owns, and puts back as it found it.
#pragma once

#include "api/open_drawings.h"
#include "platform/handles.h"

namespace vrt {

// In plain pixels, except on a metafile, and with the usual render units. The DC is put back afterwards.
class HostContext : Pinned {
 public:
  explicit HostContext(HDC dc);

  // False when the DC cannot be drawn on.
  explicit operator bool() const { return context_.state().device() != nullptr; }
  CRenderState& state() { return context_.state(); }

 private:
  ScopedSavedDC saved_;
  CDrawingContext context_;
};

}  // namespace vrt
