/*
 * Reads each kind of outline from positional and tagged bytes and compares it with a geometry
 * built directly. Further tests cover classes that the readers do not know, which end up as
 * parameter lists, go to a registered handler or are refused, and the limit on points when one
 * stored outline is referred to many times. The byte builders put the id and the class framing
 * around a body, so a case spells out only what differs.
 */
#include "symbols/outlines/geometry_readers.h"

#include <gtest/gtest.h>

#include "base/handler_registry.h"
#include "support/geometry_printers.h"
#include "support/test_streams.h"
#include "symbols/outlines/arc_geometry.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/param_geometry.h"
#include "symbols/outlines/path_geometry.h"
#include "symbols/outlines/polygon_geometry.h"
#include "symbols/outlines/radial_geometry.h"
#include "symbols/outlines/rect_geometry.h"
#include "symbols/shapes/shape_symbol.h"

namespace vrt::test {
namespace {

// An object record without its opening tag.
Bytes Tagged(uint32_t class_tag, const Bytes& part) { return Bytes().I32(0).Group(class_tag, part).U32(0xc0000071); }
// The id is 0 here; the test of repeats writes its records by hand because it needs an id to refer
// back to.
Bytes Positional(uint16_t version, const Bytes& body) {
  return Bytes().Record(version, 0x40, Bytes().I32(0).Append(body));
}

// Looks at the first shape only, and gives an empty record when the geometry yields none.
ShapeRecord OutlineOf(const CGeometry& geometry) {
  ShapeList shapes;
  EXPECT_TRUE(geometry.AppendShapes(shapes, OutlineForm::Beziers, 1));
  return shapes.empty() ? ShapeRecord() : shapes.front();
}

TEST(GeometryReaders, EveryFormGivesTheSameOutlineAndNoneSurvivesBeingCutShort) {
  const Bytes box = Bytes().I32(-100, 0, 900, 500), two = Bytes().I32(900, 250, 400, 0);
  const Bytes four = Bytes(two).I32(5, 6, 700, 800);
  const IntRect rect{-100, 0, 900, 500};
  const IntPoint a{900, 250}, b{400, 0};
  const PointBuffer points{a, b, {5, 6}, {700, 800}};
  // Tagged leaves out the opening tag, which a line nested inside a symbol needs.
  const Bytes tagged_line = Bytes().U32(0xc0000070).Append(Tagged(0x80000074, Bytes().Leaf(113, two)));
  const struct {
    RefPtr<CGeometry> expected;
    Bytes positional;
    std::optional<Bytes> tagged;
    // Each positional body is read once per version; the compound case replaces this list with
    // 0x510 alone.
    std::vector<uint16_t> versions = {0x400, 0x500, 0x510};
  } cases[] = {
      {MakeRef<CRectGeometry>(rect, 70), Bytes().U8(1).I32(70).Append(box),
       Tagged(0x8000007c, Bytes().Leaf(9, {1, 2}).Leaf(117, Bytes().I32(70).Append(box).Fill(3)))},
      {MakeRef<CArcGeometry>(rect, a, b, ArcMode::Pie), Bytes().U8(2, 4).Append(two).Append(box),
       Tagged(0x80000072, Bytes().Leaf(112, Bytes().I16(4).Append(two).Append(box)))},
      {MakeRef<CPolygonGeometry>(a, b, 0, 5, true), Bytes().U8(3, 1).U16(0, 5).Append(two),
       Tagged(0x80000076, Bytes().Leaf(114, Bytes().U16(1, 0, 5).Append(two)).Leaf(114, Bytes().Fill(21)))},
      {MakeRef<CPolygonGeometry>(a, b, 40, 6), Bytes().U8(3, 2).U16(40, 6).Append(two),
       Tagged(0x80000076, Bytes().Leaf(114, Bytes().U16(0, 40, 6).Append(two)))},
      {MakeRef<CLineGeometry>(a, b), Bytes().U8(4).Append(two), Tagged(0x80000074, Bytes().Leaf(113, two))},
      // With too few flags, and with too many.
      {MakeRef<CPathGeometry>(kPathControl, points), Bytes().U8(5).Number(3).U8(1, 16, 16).Number(4).Append(four),
       Tagged(0x8000007a, Bytes().Leaf(212, Bytes().U16(4).Append(four)).Leaf(116, {1, 16, 16, 0, 0x80}))},
      {MakeRef<CRadialGeometry>(points, b, 3, true), Bytes().U8(7, 1).U16(3).I32(400, 0).Number(4).Append(four), {}},
      {MakeRef<CCompoundGeometry>(false, SymbolList{MakeRef<CShapeSymbol>(MakeRef<CLineGeometry>(a, b))}),
       Bytes().U8(6, 2).Number(1).I32(0).U8(1, 0xC0, 0, 0, 0x0F, 0xFF, 1).I32(0).U8(4).Append(two),
       Tagged(
           0x80000078, Bytes()
                           .Leaf(115, {0, 0})
                           .Group(0x80000046, Bytes().Object(0xc0000050, 0, Bytes().Group(0x8000005c, tagged_line)))),
       {0x510}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(ToNumber(item.expected->type()));
    const auto check = [&](auto&& whole, auto&& cut, auto read) {
      RefPtr<CGeometry> geometry;
      ASSERT_TRUE(read(whole, geometry) && geometry);
      EXPECT_TRUE(whole.AtEnd());
      EXPECT_TRUE(geometry->IsEqual(*item.expected));
      // IsEqual still holds for a copy that was moved and scaled, so misread coordinates would get
      // past it. Comparing the outlines catches them.
      EXPECT_TRUE(OutlineOf(*geometry) == OutlineOf(*item.expected));
      // geometry still holds the outline from the whole record, so this also checks that a failed
      // read resets it to null.
      EXPECT_FALSE(read(cut, geometry) || geometry);
    };
    for (const uint16_t version : item.versions) {
      const Bytes record = Positional(version, item.positional);
      check(PositionalStream(record, version), PositionalStream(record.First(record.size() - 1), version),
            ReadGeometry);
    }
    if (!item.tagged) continue;
    // The last 8 bytes are the two closing tags, of the class part and of the object. Cutting 9
    // also damages what is inside the class part.
    check(TaggedStream(*item.tagged), TaggedStream(item.tagged->First(item.tagged->size() - 9)), CreateGeometryFromTag);
  }
}

TEST(GeometryReaders, AnUnknownClassIsKeptUnlessOneIsRegisteredOrItsEndCannotBeFound) {
  RefPtr<CGeometry> geometry;
  for (const auto& [type, version, kept] : {std::tuple(9, 0x500, true), {9, 0x510, false}, {101, 0x510, true}}) {
    // After the list's value 77 comes a count of 2 elements: the kind 9 and its value 5 count
    // separately but make one item.
    const Bytes list = Bytes().Record(version, 0x8, Bytes().U32(77).Number(2).Number(9).U32(5));
    PositionalStream stream(Positional(version, Bytes().U8(type).Append(list)), version);
    ASSERT_EQ(ReadGeometry(stream, geometry), kept);
    EXPECT_EQ(stream.status(), kept ? StreamStatus::Ok : StreamStatus::OutOfMemory);
    // A refused read leaves no geometry to dereference, so kept has to be tested first.
    EXPECT_TRUE(!kept || dynamic_cast<CParamGeometry&>(*geometry).parameters().items.size() == 1);
  }

  // The upper half of the code is 9, the type byte of the positional record below; the tagged
  // records carry the whole code.
  const HandlerId<RefPtr<CGeometry>(CRecordStream&)> id{9 << 16 | 10};
  const ScopedHandler lines(id, [](CRecordStream&) -> RefPtr<CGeometry> { return MakeRef<CLineGeometry>(); });
  PositionalStream positional(Positional(0x510, Bytes().U8(9).I32(1, 2, 3, 4)), 0x510);
  EXPECT_TRUE(ReadGeometry(positional, geometry) && AsLineGeometry(geometry.get()));
  for (const HandlerCode code : {id.code, id.code + 1}) {
    TaggedStream stream(Tagged(0x88000010, Bytes().U32(code).Leaf(3, {1})));
    // The handler reads nothing from the stream, so for its code, reaching the end shows that the
    // caller skipped the leaf and the closing tags by itself.
    ASSERT_TRUE(CreateGeometryFromTag(stream, geometry) && stream.AtEnd());
    EXPECT_EQ(geometry->type(), code == id.code ? GeometryType::Line : GeometryType::ParameterList);
  }
}

TEST(GeometryReaders, RepeatsCountThePointsThatAnOutlineDraws) {
  // 3601 copies of 16 points, the most that are drawn, and stars of 3601 tips: 57,616 and 7202 points.
  Bytes motif = Bytes().Number(16);
  for (int i = 0; i < 16; ++i) motif.I32(1000 + i, 50 * i);
  const struct {
    Bytes body;
    int accepted_repeats, refused_repeats;
  } cases[] = {
      {Bytes().U8(7, 0).U16(3601).I32(0, 0).Append(motif), 50, 100},
      {Bytes().U8(3, 0).U16(50, 3601).I32(0, 0, 900, 0), 400, 4000},
  };
  for (const auto& [body, accepted_repeats, refused_repeats] : cases) {
    for (const int repeats : {accepted_repeats, refused_repeats}) {
      // Only the first record holds the outline, under id 1. Each repeat is just the reference -1,
      // so a few bytes stand for thousands of points.
      Bytes records = Bytes().Record(0x500, 0x40, Bytes().I32(1).Append(body));
      for (int i = 0; i < repeats; ++i) records.Record(0x500, 0x40, Bytes().I32(-1));
      PositionalStream stream(records);
      bool accepted = true;
      // Reads the full record plus its repeats from one stream, because the total is what counts.
      // For the motif, 51 × 57,616 = 2,938,416 points must pass and 101 × 57,616 = 5,819,216 must
      // not; for the stars the totals are 401 × 7202 = 2,888,002 and 4001 × 7202 = 28,815,202.
      for (int i = 0; i <= repeats && accepted; ++i) {
        RefPtr<CGeometry> geometry;
        accepted = ReadGeometry(stream, geometry) && geometry;
      }
      EXPECT_EQ(accepted, repeats == accepted_repeats) << repeats;
    }
  }
}

}  // namespace
}  // namespace vrt::test
