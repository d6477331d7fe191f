// The state behind every call of the text engine. Contexts share nothing, so the engine has no start-up of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/flags.h"
#include "textengine/frame_update.h"
#include "textengine/host.h"
#include "textengine/object.h"
#include "textengine/object_index.h"
#include "textengine/paragraph.h"
#include "textengine/position.h"
#include "textengine/status.h"
#include "textengine/text_frame.h"

namespace vrt {

struct TlHyphenation {
  bool enabled = false;
  bool capitalised_words = true;
  bool capitals_only_words = true;
  TlCode hyphen = kTlHyphen;
  int32_t min_letters_before = 2;
  int32_t min_letters_after = 2;
  int32_t min_word_length = 4;
};

// The selected style: the host's format and what the engine derives from it.
struct TlCurrentStyle : TlStyleFormat {
  static constexpr int32_t kUnmeasured = kTlNoCoordinate;

  TlStyle style = nullptr;
  uint16_t kind = 0;
  int32_t width_factor = 1000;
  double scale = 1.0;
  double point_size = 0;  // the font size in whole thousands
  int32_t rise_with_offset = 0;
  TlHyphenation hyphenation;
  int32_t hyphen_width = 0;
  int32_t left_extent = 0, ascent = 0, right_extent = 0, descent = 0;
  std::array<int32_t, kTlFirstDoubleByte> advances{};  // by code, filled as they are asked for
};

// Owns every frame and paragraph made in it, linked or not, until they are deleted or the context ends.
struct TlContext {
  explicit TlContext(TlHost& context_host) : host(context_host) {}
  TlContext(const TlContext&) = delete;
  TlContext& operator=(const TlContext&) = delete;

  TlHost& host;
  TlObjectStore<TlParagraph> paragraphs;
  TlObjectStore<TlTextFrame> frames;
  uint32_t paragraph_id_counter = 0;
  TlParagraph* numbered_paragraph = nullptr;  // where the last search by number ended; may be stale

  TlCurrentStyle current;
  TlStyle default_style = nullptr;  // for new frames, and for paragraphs that the engine makes
  TlTextDirection direction;

  bool auto_layout = true;  // while false, edits only flag their frames
  TlTextFrame* current_frame = nullptr;
  std::vector<TlFrameUpdate> updates;  // the frames that the last layout or editing call changed

  TlSelection selection;
  TlDragState drag;
  uint16_t mode = 0;  // while 0, highlights come from the lines' own boxes

  uint16_t save_counter = 0;
  TlObjectIndex object_index;
};

// Makes `style` current; BadArgument for null, which changes nothing.
TlStatus TlSelectStyle(TlContext& context, TlStyle style);

inline bool TlIsObjectOfContext(const TlContext& context, const TlTextFrame* frame) {
  return context.frames.Contains(frame);
}
inline bool TlIsObjectOfContext(const TlContext& context, const TlParagraph* paragraph) {
  return context.paragraphs.Contains(paragraph);
}

inline void TlSetContextMode(TlContext& context, uint16_t mode) { context.mode = mode; }
inline uint16_t TlGetContextMode(const TlContext& context) { return context.mode; }

// Style lists and text blocks are handed out by value, so only the update list ever has memory to give back.
enum class TlCompactTarget : uint8_t { StyleList = 1, UpdateList = 2, TextBlock = 4 };
void EnableFlags(TlCompactTarget);
// Returns the bytes released.
size_t TlCompactContext(TlContext& context, Flags<TlCompactTarget> targets);

}  // namespace vrt
