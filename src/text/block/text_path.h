// What a text content keeps of the path that its text follows, and how that path is made from the frame geometry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/shared_object.h"
#include "text/block/path_layout.h"

namespace vrt {

class CGeometry;
class TextHost;
struct TextContent;

// Which part of the glyphs touches the path. A file may hold any other value.
enum class PathSide : int32_t {
  Above = 0,  // the lowest descent
  Below = 1,  // the highest ascent
  Baseline = 2,
  Offset = 3,  // by `offset_code`
};

// Only its two low bits count when the path is prepared, but anything other than Forward counts as reversed.
enum class PathDirection : int32_t { Forward = 0, Backward = 1, FromOppositeVertex = 2, AsDrawn = 3 };

enum class PathOrientation : int32_t {
  Reversed = 1,
  Forward = 2,
  OldForm = 3,  // side and offset are still to be decoded from `offset_code`
  Undecided = 4,
  Fixed = 5,  // the path keeps its own direction
};

struct PathSettings {
  uint32_t placement = 0;  // a PathPlacementMode and a GlyphOrientation
  PathSide side = PathSide::Above;
  int32_t offset = 0;  // from the path, in hundredths of the ascent
  PathDirection direction = PathDirection::Forward;
  int32_t start_vertex = 0;  // of a closed path
};

struct TextPath : PathSettings {
  // Ends the path state; the settings stay.
  void DropLayout();

  std::unique_ptr<TextPathLayout> layout;  // the text is on a path while there is one
  IntPoint start = kUnsetPathStart;
  PathSide side_in_use = PathSide::Above;  // as the orientation has left it
  int32_t offset_code = 0;                 // side and offset in one; from 100 on it is the far side
  PathOrientation orientation = PathOrientation::Undecided;
  TransformEntry transform;     // the frame transform when the path was set
  int32_t selection_draws = 0;  // so many of the next drawings keep the host's selection

  // Of the last drawing, one for each glyph.
  std::vector<Transform> glyph_matrices;
  std::vector<int32_t> glyph_advances;
};

// Puts the content's text on the first outline of `geometry` under the frame transform, and makes that its frame
// geometry. A placement other than 0 moves `path.start` to the outline's first point. After a failure the text is on
// no path. Unless `keep_height`, the frame becomes twice as tall as the tallest font.
bool BuildTextPathLayout(TextContent& content, TextHost& host, RefPtr<CGeometry> geometry, PathSettings settings,
                         bool keep_height = false);

// Building a path's layout moves its start point; this puts back the one from before, if there was one.
void RestorePathStart(TextPath& path, IntPoint start);

// Keeps a drawing's placement. The first one derives the start point where the content asks for that.
void StorePathGlyphPlacement(TextContent& content, std::vector<Transform> matrices, std::vector<int32_t> advances,
                             std::span<const IntPoint> offsets);

}  // namespace vrt
