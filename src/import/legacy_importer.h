// The state of one import of a legacy drawing, or of one conversion of a metafile into symbols. The steps that work on
// it are functions in the files beside this one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/flags.h"
#include "base/handler_registry.h"
#include "geometry/rect.h"
#include "platform/handles.h"
#include "raster/bitmaps/built_in_patterns.h"

namespace vrt {

class CDrawingDocument;
class CDrawingObject;
class CLayer;
class CPage;
class LegacyRecordReader;
struct CLegacyImporter;

enum class TilingFlag : uint16_t {
  AllOnFirstPage = 0x1,  // which grows to cover every tile used
  FirstTileOnly = 0x2,
};
using TilingFlags = Flags<TilingFlag>;

// Asked once, when the first symbol reaches beyond the first page.
using LegacyTilingHook = TilingFlags();
inline constexpr HandlerId<LegacyTilingHook> LegacyTilingHookId{0x110004};

// Offered `count` records, or objects, that the importer has no use for; answers how many it has read.
using LegacyRecordHook = uint16_t(CLegacyImporter& importer, uint8_t opcode, uint16_t count);
inline constexpr HandlerId<LegacyRecordHook> LegacyRecordHookId{0xD0004};

struct LegacyUnits {
  // Drawing units per file unit.
  double factor() const;

  uint16_t count = 480;  // per inch, or per centimetre; never 0
  bool metric = false;
};

struct ImportFont {
  std::string face;
  std::optional<LOGFONTA> log_font;  // none when the file gave only a face name
  // The log font describes what GDI realised for a metafile's: its face, character set, weight, italic, and pitch
  // and family stand in for those that a text element asks for.
  bool chosen_by_gdi = false;
};

struct LegacyGradient {
  uint8_t kind = 0;
  uint8_t first_percentage = 0;
  uint8_t second_percentage = 0;
  uint16_t angle = 0;
};

struct LegacyLayerRecord {
  bool own_style = false;  // the layer's pen and fill replace those of its symbols
  COLORREF colour = 0;
  int16_t flag_value = 0;
  int16_t visible_value = 1;
  std::optional<std::string> name;
};

// How the plane is cut into printer pages, in file units.
struct PageGrid {
  IntSize tile;
  IntRect margins;  // each from its own side
};

// Where symbols go, and what the tiling has met so far.
struct ImportPages {
  CPage* current_page = nullptr;
  CLayer* current_layer = nullptr;
  int32_t pages_per_column = 0;  // fixed at the first placement on a grid
  int64_t highest_column = 0;
  int64_t highest_row = 0;
  bool tiling_asked = false;
  TilingFlags tiling_flags;
  int64_t spent_bytes = 0;  // see kMaxTilingBytes
};

inline constexpr int32_t kLegacyLayerCount = 64;
inline constexpr size_t kFirstFilePattern = BuiltInPatterns.size();

struct CLegacyImporter : Pinned {
  CLegacyImporter();
  ~CLegacyImporter();

  void BindImportTarget(CDrawingDocument& target_document, CDrawingObject& target_drawing);
  double unit_factor() const { return units.factor(); }

  // Null for a number that names none.
  const ImportFont* FontAt(int32_t number) const;
  void SetImportFont(size_t number, ImportFont font);
  // The number of an entry of a font that GDI chose, added unless one like it is there.
  int32_t AddChosenFont(const LOGFONTA& font);

  // That of the current layer index, made on first use.
  LegacyLayerRecord& GetLayerRecord();

  // Both are null while a metafile is converted.
  CDrawingDocument* document = nullptr;
  CDrawingObject* drawing = nullptr;
  std::unique_ptr<LegacyRecordReader> input;  // null unless a source is open

  bool ok = false;                    // the import's result so far; no record is dispatched without it
  bool forbids_preset_bounds = true;  // symbols measure themselves, and do not take their element's bounds
  UniqueDC information_dc;            // for measuring
  LegacyRecordHook* record_hook = GetHandler(LegacyRecordHookId);
  LegacyTilingHook* tiling_hook = GetHandler(LegacyTilingHookId);

  LegacyUnits units;
  std::vector<std::optional<ImportFont>> fonts;
  size_t face_name_count = 0;
  std::array<LegacyGradient, 64> gradients{};
  std::array<MonoPattern, 32> patterns{};  // from kFirstFilePattern on
  uint16_t text_property_count = 0;
  int32_t compound_depth = 0;  // of the element that is being converted

  PageGrid grid;
  COLORREF page_colour = 0xFFFFFFFF;
  int32_t layer_index = 0;        // below kLegacyLayerCount
  uint16_t page_layer_index = 0;  // the layer that is current on every page in the end
  std::array<std::optional<LegacyLayerRecord>, kLegacyLayerCount> layer_records;
  ImportPages pages;
};

}  // namespace vrt
