/*
 * Imports one line at a time and measures where its label lands. Each case writes a small file,
 * reads it through the record dispatcher and compares the two symbols that reach the current
 * layer, the line first and its label second. Both are measured after the turn, so slanted lines
 * and lines that run backwards are held to the same limit.
 */
#include "import/legacy_dimension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "import/legacy_pages.h"
#include "import/record_dispatcher.h"
#include "open_importer.h"
#include "symbols/pages/layer.h"

namespace vrt::test {
namespace {

IntPoint Centre(CSymbol& symbol) {
  const IntRect bounds = symbol.GetSymbolBounds(DrawMask::KeepFill);
  return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

TEST(LegacyDimension, TheLabelLiesOnTheMiddleOfItsLineAsTurnedAndReadsUpright) {
  const struct {
    LegacyPoint to;
    // In tenths of a degree: 900 is a quarter turn.
    int16_t rotation;
  } cases[] = {{{1508, 1000}, 0},    {{1508, 1000}, 300},  {{1508, 1000}, 900},  {{1508, 1000}, 1500},
               {{1508, 1000}, 1800}, {{1508, 1000}, 2700}, {{1508, 1000}, -450}, {{1400, 1300}, 300},
               {{1000, 1600}, 1200}, {{600, 1000}, 0}};
  for (const auto& [to, rotation] : cases) {
    SCOPED_TRACE(testing::Message() << to[0] << ", " << to[1] << " turned by " << rotation);
    const LegacyObject line = LegacyObject::Line({1000, 1000}, to)
                                  .Set(14, Bytes().I16(rotation))
                                  .Set(42, Bytes().U8(1).I16(1))
                                  .Set(56, Bytes().U32(0xFFFFFF));
    OpenImporter open(LegacyFile().Level(4).Units(254).Font(0, "Arial").Add(line).Write());
    ASSERT_TRUE(ReadLegacyRecords(open.importer) && open.importer.ok);
    const SymbolList& symbols = EnsureCurrentLayer(open.importer)->symbols();
    ASSERT_EQ(symbols.size(), 2u);
    const IntPoint offset = Centre(*symbols[1]) - Centre(*symbols[0]);
    // The text's box stands a little above its words.
    EXPECT_LE(std::max(std::abs(offset.x), std::abs(offset.y)), 1000) << offset.x << ", " << offset.y;
    // m11 carries the cosine of the text's turn, so below zero the words would hang upside down.
    // The allowance is for 90 degrees, where rounding can leave it just under zero.
    EXPECT_GE(symbols[1]->GetTransform().transform.m11, -1e-9);
  }
}

}  // namespace
}  // namespace vrt::test
