/*
 * Samples a curved piece at evenly spaced parameters, and hands back pieces of one or two points
 * as they are.
 */
#include "raster/stroke/stroke_pieces.h"

#include "geometry/bezier.h"

namespace vrt {

PointSpan FlattenCubicForStroke(PointSpan piece, StrokePieceStorage& storage) {
  if (piece.size() < 3) return piece;
  // With both handles on their ends the curve is straight, and the middle two points equal its
  // ends.
  if (piece.size() == 4 && piece[1] == piece[0] && piece[2] == piece[3]) return piece.subspan(1, 2);

  const Cubic cubic = piece.size() == 3 ? ElevateQuadraticToCubic(piece[0], piece[1], piece[2])
                                        : Cubic{piece[0], piece[1], piece[2], piece[3]};
  for (size_t i = 0; i < storage.size(); ++i) {
    storage[i] = EvaluateBezierAt(cubic, static_cast<CurveT1024>(i * kCurveEnd / (storage.size() - 1)));
  }
  return storage;
}

}  // namespace vrt
