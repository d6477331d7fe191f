// A drawing as plain values, and writers that store it in either document form. They share no code with the library.
//
//   ModelDrawing drawing = OneLayer({Box({0, 0, 9000, 9000}, kRed).Named("door"), Group({...}).Moved(500, 0)});
//   const TempFile file(WriteCompressed(drawing));
//
// A class that the model lacks goes in as a StoredSymbol, an attribute as ModelStyle::more. Lengths are micrometres.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/windows.h"
#include "support/document_writers.h"

namespace vrt::test {

struct ModelProperties {
  std::optional<std::string> name;
  bool visible = true;
  std::map<uint16_t, uint16_t> numbers;      // by property id
  std::map<std::string, std::string> texts;  // by property name
};

// ---- Attributes. The enumerators have the values that files store. ----

struct ModelFill {
  enum class Kind { Solid = 2, Gradient = 5, Null = 6 };
  enum class Spread { Linear = 0, Radial = 1, Rectangular = 2, Conical = 3 };

  Kind kind = Kind::Solid;
  COLORREF colour = 0;
  bool winding = false;
  // Of a gradient.
  COLORREF end_colour = 0;
  Spread spread = Spread::Linear;
  int16_t angle = 0;
  uint8_t centre_x = 0;
  uint8_t centre_y = 0;
};

struct ModelPen {
  enum class Kind { Thin = 2, Wide = 4, Null = 5 };

  Kind kind = Kind::Thin;
  COLORREF colour = 0;
  int32_t width = 0;  // of a wide pen, which has round caps and joins
  uint8_t dashes = 0;
};

inline ModelFill Solid(COLORREF colour) { return {.colour = colour}; }
inline ModelFill NoFill() { return {.kind = ModelFill::Kind::Null}; }
inline ModelPen ThinPen(COLORREF colour) { return {.colour = colour}; }
inline ModelPen WidePen(COLORREF colour, int32_t width) { return {ModelPen::Kind::Wide, colour, width}; }
inline ModelPen NoPen() { return {.kind = ModelPen::Kind::Null}; }

struct StoredAttribute {
  uint8_t kind = 0;
  std::function<Bytes(uint16_t version)> positional;  // what follows the kind byte
  Bytes tagged;                                       // the whole leaf or group
};

struct ModelStyle {
  std::optional<ModelPen> pen;
  std::optional<ModelFill> fill;
  uint32_t mask = 0;  // the attribute-mask word
  std::vector<StoredAttribute> more;
};

// ---- Outlines ----

struct RectOutline {
  RECT rect{};
  int32_t radius = 0;
};

struct EllipseOutline {
  RECT rect{};
};

struct LineOutline {
  POINT from{};
  POINT to{};
};

struct StarOutline {
  POINT centre{};
  POINT tip{};
  uint16_t tips = 5;
  uint16_t inner_percent = 0;  // 0 for a regular polygon
};

struct PathOutline {
  static constexpr uint8_t kPlain = 0x00;
  static constexpr uint8_t kAnchor = 0x01;
  static constexpr uint8_t kControl = 0x10;
  static constexpr uint8_t kCloses = 0x80;

  std::vector<POINT> points;
  std::vector<uint8_t> flags;  // one for each point
};

// Straight sides through the points, back to the first.
PathOutline ClosedPolygon(std::vector<POINT> points);
// Cubic curves: an anchor, then two controls and an anchor for each.
PathOutline Curves(std::vector<POINT> points, bool closed);

using ModelOutline = std::variant<RectOutline, EllipseOutline, LineOutline, StarOutline, PathOutline>;

// ---- Symbols ----

struct ModelSymbol;
using ModelSymbols = std::vector<ModelSymbol>;

// A record that the caller has built. Nothing of the symbol around it is written but its object id.
struct StoredSymbol {
  uint8_t type = 0;
  std::function<Bytes(uint16_t version)> positional;  // what follows the type byte
  Bytes tagged;                                       // what follows the object id
};

struct ModelSymbol {
  // These answer a changed copy.
  ModelSymbol Named(std::string name) const;
  ModelSymbol Hidden() const;
  ModelSymbol With(const ModelPen& pen) const;
  ModelSymbol With(const ModelFill& fill) const;
  ModelSymbol With(const StoredAttribute& attribute) const;  // after the others
  ModelSymbol Moved(double dx, double dy) const;
  ModelSymbol SharedAs(int32_t id) const;

  std::variant<ModelOutline, ModelSymbols, StoredSymbol> content;  // a shape, a group, or anything else
  ModelProperties properties;
  ModelStyle style;
  std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
  int32_t object_id = 0;  // positive when shared; a negative one refers back, and nothing else is written
};

inline ModelSymbol Shape(ModelOutline outline) { return {.content = std::move(outline)}; }
inline ModelSymbol Group(ModelSymbols children) { return {.content = std::move(children)}; }
inline ModelSymbol Reference(int32_t id) { return {.object_id = -id}; }
// A filled rectangle without an outline.
inline ModelSymbol Box(const RECT& rect, COLORREF colour) {
  return Shape(RectOutline{rect}).With(Solid(colour)).With(NoPen());
}

// ---- Layers, pages, drawings ----

struct ModelLayer {
  ModelSymbols symbols;
  ModelProperties properties;
  ModelStyle style;
};

struct ModelPage {
  std::vector<ModelLayer> layers;
  ModelProperties properties;
  ModelStyle style;
  int16_t current_layer = 0;
  SIZE size{215900, 279400};
};

struct ModelDrawing {
  std::vector<ModelPage> pages;
  int16_t current_page = 0;
  std::optional<ModelPage> background;
};

inline ModelDrawing OneLayer(ModelSymbols symbols) {
  return {.pages = {{.layers = {{.symbols = std::move(symbols)}}}}};
}

// ---- The compressed form ----

// The stream of a drawing file. It loads as a plain file too; CompoundFile wraps it as the editing program does.
ByteVector WriteCompressed(const ModelDrawing& drawing, uint16_t version = 0x500, Encoding encoding = Encoding::Zlib);

// Its pieces, for tests that build or damage records. The first gives all that CompressedForm takes.
Bytes PositionalDocument(const ModelDrawing& drawing, uint16_t version);
Bytes PositionalSymbol(const ModelSymbol& symbol, uint16_t version);
Bytes PositionalSymbolList(const ModelSymbols& symbols, uint16_t version);
Bytes PositionalCommonPart(const ModelSymbol& symbol, uint16_t version);
Bytes PositionalAttributes(const ModelStyle& style, uint16_t version);
Bytes PositionalGeometry(const ModelOutline& outline, uint16_t version);

// ---- Classes that only the compressed form stores here. The RIFF writer has no form for them. ----

// A bitmap object, as bitmap symbols and bitmap fills hold it.
struct ModelBitmap {
  enum class Kind : uint8_t { Dib = 2, Frame = 3, MaskedDib = 6 };

  Kind kind = Kind::Dib;
  uint8_t bits = 24;  // 1, 4, 8 or 24; a frame has 1, 8 or 24
  SIZE size{};
  std::vector<COLORREF> colours;  // the palette, below 24 bits
  std::vector<uint32_t> pixels;   // row by row from the top: an index into the colours, or at 24 bits a COLORREF
  bool transparent = false;       // the DIB's own flag
  std::vector<bool> mask;         // of a masked DIB, like the pixels: set where it is drawn; empty for no mask
};

// Its kind and then its body.
Bytes PositionalBitmap(const ModelBitmap& bitmap, uint16_t version);
// A fill that tiles the bitmap; `options` are the stored option bits.
StoredAttribute BitmapFill(const ModelBitmap& bitmap, uint16_t tile_scale = 100, uint8_t options = 0);

// A copy of the outline under the symbol, moved by `matrix` about an anchor and painted with a fill and pen of its own.
struct ModelShadow {
  uint8_t anchor = 2;  // the point of the outline's bounds that stays: high nibble x, low nibble y
  std::array<double, 6> matrix{1, 0, 0, 1, 0, 0};
  std::optional<ModelFill> fill;
  std::optional<ModelPen> pen;
};
StoredAttribute Shadow(const ModelShadow& shadow);

// A bitmap symbol, which draws the `source` pixels of its bitmap into `destination`; both rectangles are inclusive.
struct ModelImage {
  std::optional<ModelBitmap> bitmap;  // none: the symbol has no bitmap reference, unless `bitmap_id` refers back
  int32_t bitmap_id = 0;              // positive when shared; a negative one refers back, and no bitmap is written
  RECT source{};
  RECT destination{};
  std::optional<ModelOutline> outline;  // none: the destination's
  std::optional<ModelFill> fill;
};
ModelSymbol Image(const ModelImage& image);

// A symbol that holds a Windows metafile, drawn into `rect`; `id` shares the picture, a negative one refers back.
// `matrix` is the symbol's transform.
ModelSymbol Picture(const ByteVector& metafile, const RECT& rect, SIZE extents, int32_t id = 0,
                    const std::array<double, 6>& matrix = {1, 0, 0, 1, 0, 0});

// A shape whose outline is the polygon through `points` turned about `centre` in `copies` copies.
struct RadialOutline {
  POINT centre{};
  std::vector<POINT> points;
  uint16_t copies = 0;
  bool smooth = false;  // the points are those of a spline
};
ModelSymbol RadialShape(const RadialOutline& outline, const ModelStyle& style = {});

// ---- The RIFF form ----

ByteVector WriteRiff(const ModelDrawing& drawing, BlockKind kind = BlockKind::Lzw12, size_t block_size = 8192);

// Its pieces. The first gives all that RiffForm takes, the second the records of one drawing's data chunk.
Bytes TaggedDocument(const ModelDrawing& drawing, BlockKind kind = BlockKind::Stored, size_t block_size = 8192);
Bytes TaggedDrawing(const std::vector<ModelPage>& pages, int16_t current_page = 0, bool is_background = false);
Bytes TaggedSymbol(const ModelSymbol& symbol);
Bytes TaggedSymbolList(const ModelSymbols& symbols);
Bytes TaggedCommonPart(const ModelSymbol& symbol);
Bytes TaggedAttributes(const ModelStyle& style);
Bytes TaggedGeometry(const ModelOutline& outline);

// Records of classes that the model lacks, for StoredSymbol::tagged (the body of a symbol record, which follows its
// object id) and StoredAttribute::tagged.

// A dimension of the class tag 0x800000b6, 0x800000b8 or 0x800000ba: `data` is its leaf of points, lengths and
// flags, `labelled` what its labelled part holds.
Bytes TaggedDimension(uint32_t class_tag, const Bytes& data, const Bytes& labelled);
// A dimension's label, which follows the leaf of its placement: units, prefix and suffix, and a text symbol's body.
Bytes TaggedDimensionLabel(std::string_view units, std::string_view prefix, std::string_view suffix,
                           const Bytes& text_body);
// A bitmap symbol: its placement leaf (raster operation, source and destination), then its reference.
Bytes TaggedBitmap(const Bytes& placement, const Bytes& reference);
// A bitmap reference that holds `image`, a stored bitmap, or refers back when the id is negative.
Bytes TaggedBitmapReference(int32_t id, const Bytes& image);
// An attribute of a registered class: its handler code and its records.
Bytes TaggedRegisteredAttribute(uint32_t handler_code, const Bytes& records);
// A colour as a typed value.
Bytes TaggedColour(COLORREF colour);

}  // namespace vrt::test
