// Where the clipper sends the visible pieces of a shape.
#pragma once

#include <cstdint>

#include "geometry/point_buffer.h"

namespace vrt {

class CFill;
class CPen;

// Rectangles cover all four sides, except where noted. `rop` is a ternary raster operation. Each piece answers whether
// the clipper may go on: false once the work allowance is spent.
class SinkOutput {
 public:
  virtual bool DrawPolygon(PointSpan points, bool closed) = 0;
  virtual bool BlitRect(const IntRect& piece, IntPoint source, uint32_t rop) = 0;
  virtual bool StretchRect(const IntRect& piece, uint32_t rop) = 0;
  virtual bool FillRectPiece(const IntRect& piece) = 0;
  // A rectangle shape: with the null pen it leaves out its right and bottom sides.
  virtual bool DrawRectPiece(const IntRect& rect) = 0;
  // The attribute must outlive its use.
  virtual void SetDeviceFill(const CFill& fill) = 0;
  virtual void SetDevicePen(const CPen& pen) = 0;

 protected:
  ~SinkOutput() = default;
};

}  // namespace vrt
