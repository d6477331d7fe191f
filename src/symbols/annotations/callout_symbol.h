// The annotation that leads from a point to a label, which may have a bar beside it and a frame around it.
#pragma once

#include <cstdint>

#include "geometry/point_buffer.h"
#include "symbols/annotations/labelled_annotation.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/path_geometry.h"
#include "symbols/outlines/rect_geometry.h"

namespace vrt {

// By its number of points. The last segment of a bent leader is horizontal.
enum class LeaderForm : uint32_t {
  Straight = 2,
  Elbow = 3,
  Return = 4,  // runs past the end and comes back to it
};

struct CalloutStyle {
  bool bar = false;
  bool frame = false;
  int32_t shoulder = 2381;  // from the leader's end to the label
  int32_t margin = 706;     // around the text, for frame and bar
};

// Only the compressed form has callouts, and only its reader gives one a label.
class CCalloutSymbol final : public CLabelledAnnotation {
 public:
  explicit CCalloutSymbol(IntPoint start = {}, IntPoint end = {}, const CalloutStyle& callout_style = {});
  CCalloutSymbol(const CCalloutSymbol& source);

  // In the annotation's own coordinates; two to four.
  PointSpan points() const { return points_; }
  // Works out the points between the two.
  void SetCalloutPoints(IntPoint start, IntPoint end, LeaderForm form);
  // False, with nothing changed, for a number of points that no leader has.
  bool SetCalloutPointArray(PointSpan points);

  // Of the last segment: as laid out or, while pending, in the annotation's own coordinates.
  bool IsCalloutLeaderRightward() const;
  // In the coordinates of the layout.
  IntPoint GetLeaderEnd() const;

  int32_t GetMeasuredValue() const override { return 0; }
  IntPoint GetLabelAnchor(bool /*flip*/) const override { return points_.back(); }
  void UpdateAnnotation() override;
  RefPtr<CSymbol> ConvertToShapes() override;

  RefPtr<CSymbol> MakeCopy() const override;
  bool ReadTagged(CRecordStream&) override { return false; }
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  RefPtr<CLabelTextSymbol> CreateLabel() const override;
  bool DrawLayout(CRenderState& state, DrawFlags mask) override;
  IntRect MeasureLayout(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  void SetLeader(PointBuffer points);
  IntPoint BeyondShoulder(IntPoint end) const;
  void LayOutBarAndFrame();
  const CFill& FrameFill() const;

  PointBuffer points_;
  CalloutStyle callout_style_;

  // As laid out. The leader is there whenever nothing is pending; bar and frame need a label that covers something.
  RefPtr<CPathGeometry> leader_;
  RefPtr<CLineGeometry> bar_;
  RefPtr<CRectGeometry> frame_;
};

}  // namespace vrt
