/*
 * Puts together page, layer and drawing records byte by byte and reads them back through the
 * classes that own them. The builders nest as the records do: a layer wraps a style owner and its
 * symbols, a page wraps a style owner, its paper, its settings and its layers, and a drawing wraps
 * pages. Counts are passed apart from the content, so a record can promise more than it holds. The
 * tests then check the values read and how much survives when a symbol deep inside fails.
 */
#include "symbols/pages/page.h"

#include <gtest/gtest.h>

#include "document/drawing_object.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"

namespace vrt {
namespace {

using namespace test;

// Kind flags of the record frames.
constexpr uint32_t kDrawingKind = 0x4, kObjectKind = 0x8, kSymbolKind = 0x20;

// No properties, no transform, nothing cached, no attributes, no children.
Bytes EmptyGroup(uint16_t version, int32_t id) {
  return Bytes().Record(version, kSymbolKind, Bytes().I32(id).U8(5, 0xC0, 0, 0, 0x0F, 0xFF).Number(0));
}
// A symbol given by its id alone. A negative id points back to an object read earlier from the
// same stream, so -1 means the symbol stored with id 1.
Bytes Reference(uint16_t version, int32_t id) { return Bytes().Record(version, kSymbolKind, Bytes().I32(id)); }
// A record too short for its id, or one of a type without class where records have no length.
Bytes BadSymbol(uint16_t version) { return version == 0x510 ? Bytes().I32(0).U8(6) : Bytes().Record({0}); }

Bytes StyleOwner(uint16_t version, uint32_t mask) {
  return Bytes().Record(version, kObjectKind, Bytes().U8(0xC0).U32(mask).U8(0xFF));
}

// The count is written as given and not derived from `symbols`.
Bytes Layer(uint16_t version, uint32_t symbol_count, const Bytes& symbols) {
  return Bytes().Record(version, kObjectKind, StyleOwner(version, 0).Number(symbol_count).Append(symbols));
}

// `transform` is what follows the second flag byte: the mask and its values.
Bytes Page(uint16_t version, const Bytes& transform, uint32_t layer_count, const Bytes& layers) {
  // The leading 3 sets both `changed` and `orientation` to 1. The paper size 1000 by 2000 follows,
  // then the printable rectangle.
  const Bytes layout = Bytes().Record(version, kObjectKind, Bytes().U8(3).I32(1000, 2000, 10, 20, 990, 1990));
  const Bytes settings =
      Bytes().Record(version, kObjectKind, Bytes().U8(1).I16(1, -2).U32(7, 8).I32(1, 2, 3, 4).U8(1).Append(transform));
  return Bytes().Record(
      version, kObjectKind,
      StyleOwner(version, 0x30000).Append(layout).Append(settings).Number(layer_count).Append(layers));
}

// The current page is written ahead of the pages, although the reader takes it over only once all
// of them have been read.
Bytes Drawing(uint32_t page_count, uint32_t current_page, const Bytes& pages) {
  return Bytes().Record(0x500, kDrawingKind, Bytes().U8(0xC0).Number(page_count).Number(current_page).Append(pages));
}

TEST(PageRecords, APageReadsItsPaperSettingsAndLayersInOrder) {
  for (const uint16_t version : {0x500, 0x510}) {
    SCOPED_TRACE(version);
    for (const bool moved : {false, true}) {
      // The mask 0x30 is followed by two doubles, which give the translation (5, 6). The mask 0
      // has no values after it and gives the identity.
      const Bytes transform = moved ? Bytes().U8(0x30).F64(5, 6) : Bytes().U8(0);
      // The second layer refers back to the group of the first, so both layers must end up with
      // the same symbol object.
      const Bytes layers = Layer(version, 1, EmptyGroup(version, 1)).Append(Layer(version, 1, Reference(version, -1)));
      PositionalStream stream(Page(version, transform, 2, layers), version);
      CPage page;
      ASSERT_TRUE(page.ReadPagePositional(stream));
      // Stopping exactly at the end matters most for 0x510. Its records carry no length that would
      // put a misaligned reader back on course.
      EXPECT_TRUE(stream.AtEnd());

      EXPECT_EQ(page.attribute_mask(), AttributeMask::FromWord(0x30000));
      EXPECT_EQ(page.layout().changed, 1);
      EXPECT_EQ(page.layout().orientation, 1);
      EXPECT_EQ(page.layout().size, (IntSize{1000, 2000}));
      EXPECT_EQ(page.layout().printable, (IntRect{10, 20, 990, 1990}));
      EXPECT_EQ(page.current_layer(), 1);
      EXPECT_EQ(page.settings().first_value, 1);
      EXPECT_EQ(page.settings().short_value, -2);
      EXPECT_EQ(page.settings().second_value, 7);
      EXPECT_EQ(page.settings().third_value, 8);
      EXPECT_EQ(page.settings().second_point, (IntPoint{3, 4}));
      EXPECT_EQ(page.settings().transform, moved ? Transform::Translation(5, 6) : Transform{});

      ASSERT_EQ(page.layers().size(), 2u);
      for (const auto& layer : page.layers()) {
        EXPECT_TRUE(layer->properties().visible());
        ASSERT_EQ(layer->symbols().size(), 1u);
      }
      EXPECT_EQ(page.layers()[0]->symbols()[0], page.layers()[1]->symbols()[0]);
    }
  }
}

// In the failing case the second page breaks in its second layer. The whole page is dropped,
// including its good first layer, while the page before it stays.
TEST(PageRecords, ADrawingKeepsOnlyThePagesReadWholeAndItsCurrentPageOnlyAfterAll) {
  const Bytes good = Page(0x500, Bytes().U8(0), 1, Layer(0x500, 0, {}));
  const Bytes bad =
      Page(0x500, Bytes().U8(0), 2, Layer(0x500, 1, EmptyGroup(0x500, 0)).Append(Layer(0x500, 1, BadSymbol(0x500))));
  const struct {
    Bytes record;
    bool read;
    size_t pages;
    // The stored number is cut to 16 bits, so 70000 arrives as 70000 - 65536 = 4464. After a
    // failure it is still -1.
    int16_t current_page;
  } cases[] = {
      {Drawing(0, 70000, {}), true, 0, 70000 & 0xFFFF},
      {Drawing(2, 1, Bytes(good).Append(good)), true, 2, 1},
      {Drawing(2, 1, Bytes(good).Append(bad)), false, 1, -1},
  };
  for (const auto& c : cases) {
    // The distance from the start of the array is the index of the case.
    SCOPED_TRACE(&c - cases);
    PositionalStream stream(c.record);
    CDrawingObject drawing;
    EXPECT_EQ(drawing.ReadPositional(stream, RiffChunkId{}), c.read);
    EXPECT_EQ(drawing.pages().size(), c.pages);
    EXPECT_EQ(drawing.current_page(), c.current_page);
  }
}

// A layer keeps its partial content, unlike a drawing, which drops the page that fails. Three
// symbols are promised, the second is bad, and the one before it remains.
TEST(PageRecords, ALayerWhoseSymbolFailsKeepsWhatCameBefore) {
  for (const uint16_t version : {0x500, 0x510}) {
    SCOPED_TRACE(version);
    PositionalStream stream(Layer(version, 3, EmptyGroup(version, 0).Append(BadSymbol(version))), version);
    CLayer layer;
    EXPECT_FALSE(layer.ReadLayerPositional(stream));
    EXPECT_EQ(layer.symbols().size(), 1u);
  }
}

}  // namespace
}  // namespace vrt
