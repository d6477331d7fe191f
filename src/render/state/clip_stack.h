// The region clips of a render state, innermost last. The device applies those that it can; the first one that it
// cannot brings in the raster sink, which then takes all later ones too.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/fill_rule.h"
#include "raster/clip/clip_node.h"

namespace vrt {

class CDevice;
class CRasterSink;
class RegionObject;

class ClipStack {
 public:
  ClipStack();
  ~ClipStack();

  size_t depth() const { return levels_.size(); }
  CRasterSink* sink() const { return sink_.get(); }

  // Adds a level, unless only the device may clip to the region and it cannot. When the sink cannot take the region
  // either, the level leaves the clip as it is.
  bool ClipToRegion(CDevice& device, RegionObject& region, FillRule rule);
  // Removes the innermost level, if there is one.
  void Pop(CDevice& device);

  // Keeps a sink that hides whatever falls on earlier output, clips or no clips. False when there is one already.
  bool CreateFrontToBackSink(CDevice& device);
  // Drops the sink with the clips that it holds; their levels remain to be popped. False when there is none.
  bool ReleaseSink();

 private:
  struct Level {
    bool on_device = false;
    std::optional<ClipMark> outer_sink_clip;  // set for a level in the sink
  };

  std::optional<ClipMark> ClipInSink(CDevice& device, const RegionObject& region, FillRule rule);
  void RestoreSinkClip(const ClipMark& mark);

  std::vector<Level> levels_;
  std::unique_ptr<CRasterSink> sink_;
  bool front_to_back_ = false;
};

}  // namespace vrt
