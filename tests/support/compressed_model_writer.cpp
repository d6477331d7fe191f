// Stores the drawing model in the compressed form.
#include "support/model_fields.h"

namespace vrt::test {
namespace {

// Kinds of record, which decide with the version whether there is a length.
constexpr uint32_t kAttributeRecord = 0x1;
// Only version 0x510 leaves out the length of this kind and the two below; kAttributeRecord loses
// its own from 0x500 on.
constexpr uint32_t kDataRecord = 0x8;  // also the parts of bitmap symbols and embedded objects
constexpr uint32_t kSymbolRecord = 0x20;
constexpr uint32_t kGeometryRecord = 0x40;

// Property entries and attributes start with a code, whose top bit marks the last.
struct Entry {
  uint8_t code;
  Bytes body;
};
constexpr uint8_t kLast = 0x80;
constexpr uint8_t kEmptyEntry = 64;

Bytes Entries(const std::vector<Entry>& entries) {
  // A list needs a last entry even when nothing is in it, so it becomes the single byte 0xC0.
  if (entries.empty()) return {kEmptyEntry | kLast};
  Bytes out;
  // The last entry is known by its address, as codes may repeat. Codes 1 and 4 come out as 0x01
  // and 0x84.
  for (const Entry& entry : entries) out.U8(entry.code | (&entry == &entries.back() ? kLast : 0)).Append(entry.body);
  return out;
}

// For lists, whose length depends on the version alone and not on a kind of record: below 0x500
// they have one, from there on none.
Bytes FramedBefore500(const Bytes& body, uint16_t version) { return version < 0x500 ? Bytes().Record(body) : body; }

Bytes Properties(const ModelProperties& properties, uint16_t version) {
  enum : uint8_t { kFlags = 1, kNamedText = 2, kNumberedText = 4, kNumberedShort = 5 };
  // The flags are written even when nothing else is, so this list is not empty; alone they get the
  // code 0x81.
  std::vector<Entry> entries{{kFlags, Bytes().U8(FlagsOf(properties))}};
  if (properties.name) entries.push_back({kNumberedText, Bytes().U16(kNameProperty).CountedText(*properties.name)});
  for (const auto& [id, number] : properties.numbers) entries.push_back({kNumberedShort, Bytes().U16(id, number)});
  for (const auto& [name, text] : properties.texts) {
    entries.push_back({kNamedText, Bytes().CountedText(name).CountedText(text)});
  }
  return FramedBefore500(Entries(entries), version);
}

Bytes Colour(COLORREF colour) { return Bytes().U8(0).Append(Channels(colour)); }

Bytes Fill(const ModelFill& fill, uint16_t version) {
  Bytes body = Bytes().U8(fill.kind, RuleOf(fill));
  if (fill.kind == ModelFill::Kind::Solid) body.Append(Colour(fill.colour));
  if (fill.kind == ModelFill::Kind::Gradient) {
    body.U8(fill.centre_x, fill.centre_y, 0, fill.spread, 0).I16(fill.angle);
    body.Append(Colour(fill.colour)).Append(Colour(fill.end_colour)).Number(0);
  }
  return Bytes().Record(version, kAttributeRecord, body);
}

Bytes Pen(const ModelPen& pen, uint16_t version) {
  Bytes body = Bytes().U8(pen.kind);
  if (pen.kind == ModelPen::Kind::Thin) body.U8(pen.dashes).Append(Colour(pen.colour));
  if (pen.kind == ModelPen::Kind::Wide) {
    // The colour of a wide pen is a whole solid fill inside the pen, with a length of its own
    // before 0x500.
    body.U8(kRoundNib, 1, pen.dashes).I16(0).I32(pen.width, pen.width).Append(Fill(Solid(pen.colour), version));
  }
  return Bytes().Record(version, kAttributeRecord, body);
}

// Each gives the type byte and the body.
Bytes Outline(const RectOutline& box) { return Bytes().U8(1).I32(box.radius).Append(Field(box.rect)); }
Bytes Outline(const EllipseOutline& ellipse) { return Bytes().U8(2, 0).Fill(16).Append(Field(ellipse.rect)); }
Bytes Outline(const StarOutline& star) {
  return Bytes().U8(3, 0).U16(star.inner_percent, star.tips).Append(Field(star.centre)).Append(Field(star.tip));
}
Bytes Outline(const LineOutline& line) { return Bytes().U8(4).Append(Field(line.from)).Append(Field(line.to)); }
Bytes Outline(const PathOutline& path) {
  Bytes flags = Bytes().U8(5).Number(path.flags.size()).Append(path.flags);
  // Flags and points each have their own count, the second in points and not in bytes.
  return flags.Number(path.points.size()).Append(Field(path.points));
}

// Goes round in a circle with PositionalSymbolList and PositionalSymbol, one turn for each level
// of groups. A stored symbol itself writes all that follows its type; a group and a shape share
// the common part and the attributes, then differ in having a list of children or a geometry.
Bytes TypeAndBody(const ModelSymbol& symbol, uint16_t version) {
  enum : uint8_t { kShape = 1, kGroup = 5, kHasGeometry = 1 };
  if (const auto* stored = std::get_if<StoredSymbol>(&symbol.content)) {
    return Bytes().U8(stored->type).Append(stored->positional(version));
  }
  const auto* children = std::get_if<ModelSymbols>(&symbol.content);
  Bytes out = Bytes().U8(children ? kGroup : kShape).Append(PositionalCommonPart(symbol, version));
  out.Append(PositionalAttributes(symbol.style, version));
  if (children) return out.Append(PositionalSymbolList(*children, version));
  // Stored symbols and groups have returned by now, so std::get is left with an outline; any other
  // content would make it throw.
  return out.U8(kHasGeometry).Append(PositionalGeometry(std::get<ModelOutline>(symbol.content), version));
}

// The head that pages and layers share: one data record with properties, mask and attributes. What
// belongs to the page or the layer alone comes after it.
Bytes StyleOwner(const ModelProperties& properties, const ModelStyle& style, uint16_t version) {
  return Bytes().Record(version, kDataRecord,
                        Properties(properties, version).U32(style.mask).Append(PositionalAttributes(style, version)));
}

Bytes Page(const ModelPage& page, uint16_t version) {
  Bytes body = StyleOwner(page.properties, page.style, version);
  body.Record(version, kDataRecord, Bytes().U8(0).Append(PaperOf(page)));
  body.Record(version, kDataRecord, Bytes().U8(0).I16(page.current_layer, -1).Fill(24).U8(0, 0));
  // The layers follow their count directly, each as a record that holds the head record and then
  // the symbols.
  body.Number(page.layers.size());
  for (const ModelLayer& layer : page.layers) {
    const Bytes symbols = PositionalSymbolList(layer.symbols, version);
    body.Record(version, kDataRecord, StyleOwner(layer.properties, layer.style, version).Append(symbols));
  }
  return Bytes().Record(version, kDataRecord, body);
}

// ---- Bitmaps ----

uint32_t Stride(const ModelBitmap& bitmap) { return (bitmap.size.cx * bitmap.bits + 31) / 32 * 4; }

// From the bottom row up, each row padded to the stride. A 24-bit value is a COLORREF, stored blue first unless
// `red_first`; the others are packed from the highest bit down.
Bytes Rows(const ModelBitmap& bitmap, int bits, const std::function<uint32_t(size_t)>& value, bool red_first = false) {
  const auto [width, height] = bitmap.size;
  Bytes rows;
  // `value` is asked by an index that counts from the top left, so the last row of the model is
  // written first.
  for (int y = height - 1; y >= 0; --y) {
    // Rounded up to whole 32-bit words, with zeros as padding: 5 pixels of 24 bits need 15 bytes
    // and get 16.
    ByteVector row((width * bits + 31) / 32 * 4);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = value(static_cast<size_t>(y) * width + x);
      if (bits == 24) {
        row[3 * x] = static_cast<uint8_t>(red_first ? v : v >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(red_first ? v >> 16 : v);
      } else {
        // Pixel 9 of a 1-bit row goes into byte 1, shifted left by 6. The bit count must divide 8,
        // and a value wider than it would run into the pixels beside it.
        row[x * bits / 8] |= static_cast<uint8_t>(v << (8 - bits - x * bits % 8));
      }
    }
    rows.Append(row);
  }
  return rows;
}

Bytes PixelRows(const ModelBitmap& bitmap, bool red_first = false) {
  return Rows(
      bitmap, bitmap.bits, [&](size_t i) { return bitmap.pixels.at(i); }, red_first);
}

Bytes DibBody(const ModelBitmap& bitmap, uint16_t version) {
  // Version 0x300 has no such flag.
  const uint8_t transparent = bitmap.transparent && version > 0x300 ? 0x80 : 0;
  // Depth and flag share a byte: 8 bits and transparent give 0x88, but 0x08 in version 0x300.
  Bytes body = Bytes().U8(bitmap.bits | transparent, BI_RGB).Number(0).Number(0);
  body.U32(0).I32(0, 0, bitmap.size.cx, bitmap.size.cy);
  // The table is as long as the depth allows, whatever the model has: 4 bits with 3 colours write
  // 13 blacks after them. Above 8 bits there is none.
  const size_t palette_size = bitmap.bits <= 8 ? size_t{1} << bitmap.bits : 0;
  for (size_t i = 0; i < palette_size; ++i) body.Append(Colour(i < bitmap.colours.size() ? bitmap.colours[i] : 0));
  return Bytes().Record(version, kAttributeRecord, body.Append(PixelRows(bitmap)));
}

Bytes FrameBody(const ModelBitmap& bitmap, uint16_t version) {
  enum : uint8_t { kMono = 0, kMapped = 2, kRgb = 3 };
  // Applies to the colour table and to 24-bit pixels alike.
  const bool red_first = version < 0x400;
  const uint8_t type = bitmap.bits == 1 ? kMono : bitmap.bits == 8 ? kMapped : kRgb;
  // The first number is the size of the pixel rows: 10 by 4 pixels of 24 bits have a stride of 32
  // and so take 128 bytes.
  Bytes body = Bytes().Number(Stride(bitmap) * bitmap.size.cy).U8(type).U32(Stride(bitmap), 96);
  body.I32(bitmap.size.cx, bitmap.size.cy).Number(type == kMapped ? bitmap.colours.size() : 0);
  if (type == kMapped) {
    for (const COLORREF colour : bitmap.colours) {
      red_first ? body.Append(Channels(colour)) : body.U8(colour >> 16, colour >> 8, colour);
    }
  }
  return Bytes().Record(version, kAttributeRecord, body.Append(PixelRows(bitmap, red_first)));
}

Bytes MaskedDibBody(const ModelBitmap& bitmap, uint16_t version) {
  constexpr uint8_t kHasMask = 1;
  Bytes body = Bytes().U8(bitmap.mask.empty() ? 0 : kHasMask).Append(DibBody(bitmap, version));
  if (!bitmap.mask.empty()) {
    // The mask has one bit per pixel and so a stride of its own: 33 pixels take 8 bytes.
    const uint32_t stride = (bitmap.size.cx + 31) / 32 * 4;
    const Bytes plane = Bytes().U32(bitmap.size.cx, bitmap.size.cy, stride);
    body.Record(version, kAttributeRecord,
                Bytes(plane).Append(Rows(bitmap, 1, [&](size_t i) { return bitmap.mask.at(i) ? 1 : 0; })));
  }
  return Bytes().Record(version, kAttributeRecord, body);
}

// ---- Symbols that the model has no content for ----

// A symbol of `type` whose body is a common part without anything in it, then `rest`.
// `common` gives the common part its matrix.
ModelSymbol WithCommonPart(uint8_t type, std::function<Bytes(uint16_t)> rest, const ModelSymbol& common = {}) {
  // The body is built only when the version is known, after this function has returned, so `rest`
  // and `common` are kept by value.
  return {.content = StoredSymbol{.type = type, .positional = [rest = std::move(rest), common](uint16_t version) {
                                    return PositionalCommonPart(common, version).Append(rest(version));
                                  }}};
}

Bytes Drawing(const std::vector<ModelPage>& pages, int16_t current_page, bool is_background, uint16_t version) {
  constexpr uint8_t kDrawingType = 10;
  Bytes body = Properties(DrawingProperties(is_background), version);
  // Through uint16_t, -1 becomes 0xFFFF and is written as C0 00 FF FF; straight to uint32_t it
  // would be sign-extended to 0xFFFFFFFF.
  body.Number(pages.size()).Number(static_cast<uint16_t>(current_page));
  for (const ModelPage& page : pages) body.Append(Page(page, version));
  return Bytes().U8(kDrawingType).Record(body);
}

}  // namespace

Bytes PositionalGeometry(const ModelOutline& outline, uint16_t version) {
  // The generic lambda picks the Outline overload at compile time, so a new kind of outline needs
  // one before this builds.
  const Bytes body = std::visit([](const auto& kind) { return Outline(kind); }, outline);
  return Bytes().Record(version, kGeometryRecord, Bytes().I32(0).Append(body));
}

Bytes PositionalAttributes(const ModelStyle& style, uint16_t version) {
  enum : uint8_t { kPen = 0, kFill = 2 };
  std::vector<Entry> entries;
  if (style.pen) entries.push_back({kPen, Pen(*style.pen, version)});
  if (style.fill) entries.push_back({kFill, Fill(*style.fill, version)});
  for (const StoredAttribute& more : style.more) entries.push_back({more.kind, more.positional(version)});
  // Without any attributes this gives C0 from 0x500 on, and 01 C0 before it.
  return FramedBefore500(Entries(entries), version);
}

Bytes PositionalCommonPart(const ModelSymbol& symbol, uint16_t version) {
  constexpr uint8_t kOnlyTheMaskFollows = 0x07;
  Bytes out = Properties(symbol.properties, version).Append(Field(symbol.matrix)).Number(0);
  if (version >= 0x500) return out.U8(kOnlyTheMaskFollows).U32(symbol.style.mask);
  // Earlier versions have four records here, with the mask in the third. An empty one is a single
  // zero byte; the third has 1 + 4 + 8 = 13 bytes after its length.
  return out.Record({}).Record({}).Record(Bytes().U8(0).U32(symbol.style.mask).I32(0, 0)).Record({});
}

Bytes PositionalSymbol(const ModelSymbol& symbol, uint16_t version) {
  Bytes body = Bytes().I32(symbol.object_id);
  // A negative id stands alone, without type or body.
  if (symbol.object_id >= 0) body.Append(TypeAndBody(symbol, version));
  return Bytes().Record(version, kSymbolRecord, body);
}

Bytes PositionalSymbolList(const ModelSymbols& symbols, uint16_t version) {
  Bytes list = Bytes().Number(symbols.size());
  for (const ModelSymbol& symbol : symbols) list.Append(PositionalSymbol(symbol, version));
  return FramedBefore500(list, version);
}

Bytes PositionalDocument(const ModelDrawing& drawing, uint16_t version) {
  constexpr uint8_t kPropertiesType = 35;
  Bytes out = Bytes().U8(kPropertiesType).Record(Properties({}, version));
  out.Append(Drawing(drawing.pages, drawing.current_page, false, version));
  // The background is one more drawing with the same type byte; `is_background` changes only its
  // properties. If the model has none, nothing is written for it.
  if (drawing.background) out.Append(Drawing({*drawing.background}, 0, true, version));
  return out;
}

ByteVector WriteCompressed(const ModelDrawing& drawing, uint16_t version, Encoding encoding) {
  return CompressedForm(PositionalDocument(drawing, version), version, encoding);
}

Bytes PositionalBitmap(const ModelBitmap& bitmap, uint16_t version) {
  using Kind = ModelBitmap::Kind;
  const Bytes body = bitmap.kind == Kind::Dib     ? DibBody(bitmap, version)
                     : bitmap.kind == Kind::Frame ? FrameBody(bitmap, version)
                                                  : MaskedDibBody(bitmap, version);
  // Kind and body form a record around the body's own record, so before 0x500 there are two
  // lengths, one inside the other.
  return Bytes().Record(version, kAttributeRecord, Bytes().U8(bitmap.kind).Append(body));
}

StoredAttribute BitmapFill(const ModelBitmap& bitmap, uint16_t tile_scale, uint8_t options) {
  enum : uint8_t { kFill = 2, kBitmapFill = 4, kFlags = 1 };
  return {kFill, [=](uint16_t version) {
            const Bytes body = Bytes().U8(kBitmapFill, kFlags, options).U16(tile_scale);
            return Bytes().Record(version, kAttributeRecord, Bytes(body).Append(PositionalBitmap(bitmap, version)));
          }};
}

StoredAttribute Shadow(const ModelShadow& shadow) {
  enum : uint8_t { kShadow = 3, kTransformShadow = 2 };
  return {kShadow, [=](uint16_t version) {
            Bytes body = Bytes().U8(kTransformShadow, shadow.anchor).Append(Field(shadow.matrix));
            // Absent parts are written as records of a kind that no reader knows, which leave them empty.
            body.Append(shadow.fill ? Fill(*shadow.fill, version) : Bytes().Record(version, kAttributeRecord, {0}));
            // No flag says which parts are there, so both places must be filled. An absent part is
            // 01 00 before 0x500 and a bare 00 from there on.
            body.Append(shadow.pen ? Pen(*shadow.pen, version) : Bytes().Record(version, kAttributeRecord, {0}));
            return Bytes().Record(version, kAttributeRecord, body);
          }};
}

ModelSymbol Image(const ModelImage& image) {
  enum : uint8_t { kBitmapSymbol = 3, kHasReference = 1, kHasOutline = 2 };
  return WithCommonPart(kBitmapSymbol, [=](uint16_t version) {
    // A negative id is written alone, without a bitmap after it. With an id of 0 or more and no
    // bitmap, the whole reference is left out and its flag stays clear.
    const bool referred = image.bitmap_id < 0 || image.bitmap;
    const int flags = (referred ? kHasReference : 0) | (image.outline ? kHasOutline : 0);
    Bytes out = PositionalAttributes({.fill = image.fill}, version);
    out.Record(version, kDataRecord, Bytes().U8(flags).Append(Field(image.source)).Append(Field(image.destination)));
    if (referred) {
      Bytes reference = Bytes().I32(image.bitmap_id);
      if (image.bitmap_id >= 0) reference.Append(PositionalBitmap(*image.bitmap, version));
      out.Record(version, kDataRecord, reference);
    }
    return image.outline ? out.Append(PositionalGeometry(*image.outline, version)) : out;
  });
}

ModelSymbol Picture(const ByteVector& metafile, const RECT& rect, SIZE extents, int32_t id,
                    const std::array<double, 6>& matrix) {
  enum : uint8_t { kEmbeddedObjectSymbol = 4, kMetafilePicture = 1 };
  return WithCommonPart(kEmbeddedObjectSymbol,
                        [=](uint16_t version) {
                          Bytes out = Bytes().U8(0, kMetafilePicture).I32(id);
                          // As with images, a negative id ends the body here, and the metafile,
                          // rect and extents go unused.
                          if (id < 0) return out;
                          // The extents are cut to 16 bits, so each must fit a signed 16-bit
                          // number.
                          Bytes picture = Bytes().I16(MM_ANISOTROPIC, extents.cx, extents.cy).Append(Field(rect));
                          picture.Number(metafile.size()).Append(metafile);
                          return out.Record(version, kDataRecord, picture);
                        },
                        {.matrix = matrix});
}

ModelSymbol RadialShape(const RadialOutline& outline, const ModelStyle& style) {
  enum : uint8_t { kShape = 1, kHasGeometry = 1, kRadial = 7 };
  return WithCommonPart(kShape, [=](uint16_t version) {
    // Built by hand, with the same leading zero and record kind that PositionalGeometry uses.
    Bytes geometry = Bytes().I32(0).U8(kRadial, outline.smooth).U16(outline.copies).Append(Field(outline.centre));
    geometry.Number(outline.points.size()).Append(Field(outline.points));
    // Attributes, geometry flag and geometry keep the order that TypeAndBody gives a shape.
    return PositionalAttributes(style, version).U8(kHasGeometry).Record(version, kGeometryRecord, geometry);
  });
}

}  // namespace vrt::test
