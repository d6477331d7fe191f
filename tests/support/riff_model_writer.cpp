// Stores the drawing model in the RIFF form.
#include "support/model_fields.h"

namespace vrt::test {
namespace {

// Turns a drawing into nested tagged records, from WriteRiff down through document, drawing, page,
// layer and symbol to the outline. Each function returns finished Bytes that its caller appends or
// wraps in a tag of its own, so no state is shared and the order of the appends is the order in
// the file. Leaves have small tags, groups have the top bit set, and objects, which also carry an
// id, have the top two. Symbols recurse: ClassPart writes the children of a group through
// TaggedSymbolList, which comes back to ClassPart for each child it stores in full.
Bytes Properties(const ModelProperties& properties) {
  enum : uint32_t { kBlock = 0x80000010, kFlags = 0x10, kKey = 0x11, kValue = 0x12 };
  enum : uint32_t { kNamedText = 0x80000012, kNumberedText = 0x80000016, kNumberedNumber = 0x80000018 };
  Bytes block = Bytes().Leaf(kFlags, Bytes().U16(FlagsOf(properties)));
  // The tag tells how to read both halves of an entry: a name becomes a kNumberedText with the key
  // 5 and the text as its value.
  const auto add = [&](uint32_t tag, const Bytes& key, const Bytes& value) {
    block.Group(tag, Bytes().Leaf(kKey, key).Leaf(kValue, value));
  };
  // A missing name writes no entry, whereas an empty one writes an entry with an empty value.
  if (properties.name) add(kNumberedText, Bytes().U16(kNameProperty), Bytes().Raw(*properties.name));
  for (const auto& [id, number] : properties.numbers) add(kNumberedNumber, Bytes().U16(id), Bytes().U16(number));
  for (const auto& [name, text] : properties.texts) add(kNamedText, Bytes().Raw(name), Bytes().Raw(text));
  return Bytes().Group(kBlock, block);
}

// Pages, layers and symbols wrap their properties like this; the drawing and the "prop" chunk hold
// the bare block.
Bytes OwnProperties(const ModelProperties& properties) { return Bytes().Group(0x80000044, Properties(properties)); }

// Seven bytes: RGB(1, 2, 3) gives 0, 0, 0, 0, 1, 2, 3.
Bytes Colour(COLORREF colour) { return Bytes().U32(0).Append(Channels(colour)); }

// The kind decides the length, so each branch must write exactly its own fields: 6 bytes for a
// null fill, 11 for a solid one. Any other kind is written as a gradient between two colours.
Bytes Fill(const ModelFill& fill) {
  Bytes out = Bytes().U16(fill.kind, RuleOf(fill));
  if (fill.kind == ModelFill::Kind::Null) return out.U16(0);
  if (fill.kind == ModelFill::Kind::Solid) return out.Append(Colour(fill.colour));
  out.U16(fill.spread, 0, fill.angle).U8(0, 0, fill.centre_x, fill.centre_y);
  return out.Append(Colour(fill.colour)).Append(Colour(fill.end_colour));
}

Bytes Pen(const ModelPen& pen) {
  Bytes out = Bytes().U16(pen.kind);
  if (pen.kind == ModelPen::Kind::Null) return out.U16(0);
  if (pen.kind == ModelPen::Kind::Thin) return out.Append(Colour(pen.colour)).U16(pen.dashes);
  // A wide pen holds its colour as a complete solid fill, with kind and rule, where a thin one has
  // the bare colour.
  return out.U16(0).Append(Fill(Solid(pen.colour))).I32(pen.width, pen.width).U16(0, pen.dashes).U8(kRoundNib);
}

// Each gives the group of its class.
Bytes Outline(const EllipseOutline& ellipse) {
  return Bytes().Group(0x80000072, Bytes().Leaf(112, Bytes().U16(0).Fill(16).Append(Field(ellipse.rect))));
}
Bytes Outline(const LineOutline& line) {
  return Bytes().Group(0x80000074, Bytes().Leaf(113, Field(line.from).Append(Field(line.to))));
}
Bytes Outline(const StarOutline& star) {
  Bytes data = Bytes().U16(0, star.inner_percent, star.tips);
  return Bytes().Group(0x80000076, Bytes().Leaf(114, data.Append(Field(star.centre)).Append(Field(star.tip))));
}
Bytes Outline(const PathOutline& path) {
  // The count has 16 bits, so a path can have up to 65535 points. Three points take 2 + 3 x 8 = 26
  // bytes.
  const Bytes points = Bytes().U16(path.points.size()).Append(Field(path.points));
  return Bytes().Group(0x8000007a, Bytes().Leaf(116, path.flags).Leaf(212, points));
}
Bytes Outline(const RectOutline& box) {
  return Bytes().Group(0x8000007c, Bytes().Leaf(117, Bytes().I32(box.radius).Append(Field(box.rect))));
}

Bytes ClassPart(const ModelSymbol& symbol) {
  enum : uint32_t { kGroup = 0x80000056, kShape = 0x8000005c };
  // Stored bytes go out as they are, without the common part and attributes added below, so they
  // must bring their own.
  if (const auto* stored = std::get_if<StoredSymbol>(&symbol.content)) return stored->tagged;
  Bytes body = TaggedCommonPart(symbol).Append(TaggedAttributes(symbol.style));
  if (const auto* children = std::get_if<ModelSymbols>(&symbol.content)) {
    return Bytes().Group(kGroup, body.Append(TaggedSymbolList(*children)));
  }
  return Bytes().Group(kShape, body.Append(TaggedGeometry(std::get<ModelOutline>(symbol.content))));
}

// Pages and layers keep their mask here; a symbol has its mask in the common part instead.
Bytes StyleOwner(const ModelProperties& properties, const ModelStyle& style) {
  enum : uint32_t { kOwner = 0x80000042, kMask = 0x40 };
  Bytes body = Bytes().Leaf(kMask, Bytes().U32(style.mask));
  return Bytes().Group(kOwner, body.Append(OwnProperties(properties)).Append(TaggedAttributes(style)));
}

Bytes Page(const ModelPage& page) {
  enum : uint32_t { kPage = 0x80000030, kHeader = 0x30, kLayout = 0x80000032, kPaper = 0x31, kLayer = 0x80000040 };
  Bytes body = Bytes().Leaf(kHeader, Bytes().I16(page.current_layer, 0).I32(0, 0).I16(-1).Fill(16));
  body.Group(kLayout, Bytes().Leaf(kPaper, Bytes().I16(0, 0).Append(PaperOf(page))));
  body.Append(StyleOwner(page.properties, page.style));
  for (const ModelLayer& layer : page.layers) {
    // The symbol list follows the style owner inside the layer's group; it is not nested in the
    // owner.
    body.Group(kLayer, StyleOwner(layer.properties, layer.style).Append(TaggedSymbolList(layer.symbols)));
  }
  return Bytes().Group(kPage, body);
}

}  // namespace

Bytes TaggedGeometry(const ModelOutline& outline) {
  // Overload resolution picks the Outline for the kind held, so a new kind of outline does not
  // compile until it has one.
  return Bytes().Object(0xc0000070, 0, std::visit([](const auto& kind) { return Outline(kind); }, outline));
}

Bytes TaggedDimension(uint32_t class_tag, const Bytes& data, const Bytes& labelled) {
  // The parts of all three kinds end with the end tag of the first.
  constexpr uint32_t kDimensionEnd = 0x800000b7;
  // The opening tag is written by hand because Group takes a single tag, and here the closing one
  // stays the same whatever `class_tag` is.
  return Bytes().U32(class_tag).Leaf(0xb6, data).Group(0x800000b2, labelled).U32(kDimensionEnd);
}

Bytes TaggedDimensionLabel(std::string_view units, std::string_view prefix, std::string_view suffix,
                           const Bytes& text_body) {
  Bytes format = Bytes().Leaf(0xb0, Bytes().Raw(units));
  // Both texts lie after the units leaf, each behind a 32-bit length. An empty one still writes
  // its zero, or the suffix would be taken for the prefix.
  for (const std::string_view text : {prefix, suffix}) format.U32(text.size()).Raw(text);
  return Bytes().Group(0x800000b4, format).Object(0xc0000050, 0, text_body);
}

Bytes TaggedBitmap(const Bytes& placement, const Bytes& reference) {
  return Bytes().Group(0x80000058, Bytes().Leaf(83, placement).Append(reference));
}

Bytes TaggedBitmapReference(int32_t id, const Bytes& image) {
  // A negative id is written without a body, and `image` is then ignored.
  return Bytes().Object(0xc0000060, id, id < 0 ? Bytes() : Bytes().Leaf(226, image));
}

Bytes TaggedRegisteredAttribute(uint32_t handler_code, const Bytes& records) {
  return Bytes().Group(0x800000c2, Bytes().U32(handler_code).Append(records));
}

Bytes TaggedColour(COLORREF colour) { return Bytes().Leaf(222, Colour(colour)); }

// A style without a pen writes no pen leaf, which differs from a pen of kind Null, whose leaf says
// so. The block is written even when it is empty.
Bytes TaggedAttributes(const ModelStyle& style) {
  enum : uint32_t { kBlock = 0x800000c0, kPen = 0xc0, kFill = 0xc2 };
  Bytes block;
  if (style.pen) block.Leaf(kPen, Pen(*style.pen));
  if (style.fill) block.Leaf(kFill, Fill(*style.fill));
  for (const StoredAttribute& more : style.more) block.Append(more.tagged);
  return Bytes().Group(kBlock, block);
}

Bytes TaggedCommonPart(const ModelSymbol& symbol) {
  enum : uint32_t { kCommon = 0x80000052, kPointAndMask = 80, kTransformEntry = 219 };
  Bytes body = Bytes().Leaf(kPointAndMask, Bytes().I32(0, 0).U32(symbol.style.mask).U16(0));
  // The identity takes a single zero byte before the closing word. If only element 4 differs, the
  // byte is 1 << 4 = 16 and one double follows.
  body.Leaf(kTransformEntry, Field(symbol.matrix).U16(0));
  return Bytes().Group(kCommon, body.Append(OwnProperties(symbol.properties)));
}

Bytes TaggedSymbol(const ModelSymbol& symbol) {
  // As with bitmaps, a negative id leaves the body empty, whatever content the symbol has.
  return Bytes().Object(0xc0000050, symbol.object_id, symbol.object_id < 0 ? Bytes() : ClassPart(symbol));
}

Bytes TaggedSymbolList(const ModelSymbols& symbols) {
  Bytes list;
  for (const ModelSymbol& symbol : symbols) list.Append(TaggedSymbol(symbol));
  return Bytes().Group(0x80000046, list);
}

Bytes TaggedDrawing(const std::vector<ModelPage>& pages, int16_t current_page, bool is_background) {
  enum : uint32_t { kDrawing = 0x80000020, kCurrentPage = 0x20, kCommon = 0x80000000 };
  Bytes body = Bytes().Leaf(kCurrentPage, Bytes().I16(current_page));
  // The drawing kind among these properties is what marks a background: 3 for one, 1 for an
  // ordinary drawing.
  body.Group(kCommon, Properties(DrawingProperties(is_background)));
  for (const ModelPage& page : pages) body.Append(Page(page));
  return Bytes().Group(kDrawing, body);
}

// The properties chunk comes first, then one "dids" list for each drawing, the main one before the
// background. The same block kind and size apply to every chunk.
Bytes TaggedDocument(const ModelDrawing& drawing, BlockKind kind, size_t block_size) {
  Bytes out = DataChunk("prop", Properties({}), kind, block_size);
  const auto add = [&](const Bytes& records) {
    out.Append(List("dids", DataChunk("drst", records, kind, block_size)));
  };
  add(TaggedDrawing(drawing.pages, drawing.current_page));
  // The background is one page, stored as a drawing of its own whose current page is 0.
  if (drawing.background) add(TaggedDrawing({*drawing.background}, 0, true));
  return out;
}

ByteVector WriteRiff(const ModelDrawing& drawing, BlockKind kind, size_t block_size) {
  return RiffForm(TaggedDocument(drawing, kind, block_size));
}

}  // namespace vrt::test
