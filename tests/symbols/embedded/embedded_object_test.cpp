/*
 * Follows embedded objects from the bytes of their records to the pixels on a canvas. `ReadTagged`
 * and `ReadPositional` wrap the same kind of object bytes for the two forms of the file and both
 * return a `Loaded`, so one set of checks can serve either. Pictures are compared with what GDI
 * itself plays from the sample metafile. An object with a positive id can be shared by a later
 * symbol that gives the negative id, and several tests check what such a reference finds after a
 * failure.
 */
#include <gtest/gtest.h>

#include "render/device/work_allowance.h"
#include "render/gdi/drawing_context.h"
#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/geometry_printers.h"
#include "support/metafile_writer.h"
#include "support/model_fields.h"
#include "support/test_streams.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/embedded/embedded_object_symbol.h"
#include "symbols/embedded/metafile_picture.h"
#include "symbols/embedded/scene_3d.h"

namespace vrt {
namespace {

using namespace test;

constexpr uint32_t kPictureCode = 0x10001;
constexpr IntRect kPlace{10, 20, 210, 120};
const Bytes kStoredPlace = Bytes().I32(10, 20, 210, 120);
const Bytes kExtents = Bytes().I16(MM_ANISOTROPIC, 20, 20);

struct Loaded {
  // Null means that the symbol was read but has no object. The index must be in range, and a
  // symbol of another class makes the cast throw.
  const CEmbeddedObject* object(size_t index) const {
    return dynamic_cast<const CEmbeddedObjectSymbol&>(*symbols[index]).object();
  }

  SymbolList symbols;
  bool complete = false;
  StreamStatus status = StreamStatus::Ok;
};

// A symbol for each object chunk, numbered from 101.
Loaded ReadTagged(const std::vector<Bytes>& objects, uint32_t tag = 0x20000052) {
  const auto opening = [&](size_t index) { return Bytes().U32(0xc0000050, 101 + index, 0x8000005a, tag); };
  Bytes chunks;
  // The record stream breaks off at each object. The object's bytes come in a "drbb" chunk, and
  // the "drad" chunk after it resumes the records: it closes this symbol and opens the next one,
  // or ends the list after the last. The stream itself begins with the first symbol's opening, so
  // `objects` must not be empty.
  for (size_t i = 0; i < objects.size(); ++i) {
    const Bytes next = i + 1 < objects.size() ? opening(i + 1) : Bytes().U32(0x80000047);
    chunks.Append(DataChunk("drbb", objects[i]));
    chunks.Append(DataChunk("drad", Bytes().U32(0x8000005b, 0xc0000051).Append(next)));
  }
  TaggedStream stream(opening(0), 0x500, BlockKind::Stored, 8192, chunks);
  Loaded loaded;
  loaded.complete = ReadChildSymbols(loaded.symbols, stream);
  loaded.status = stream.status();
  return loaded;
}

// Each object is given from its flags on.
Loaded ReadPositional(const std::vector<Bytes>& objects) {
  Bytes records = Bytes().Number(objects.size());
  for (const Bytes& object : objects) {
    records.Record(Bytes().I32(0).U8(4).Append(PositionalCommonPart({}, 0x500)).Append(object));
  }
  PositionalStream stream(records);
  Loaded loaded;
  loaded.complete = ReadSymbolListPositional(loaded.symbols, stream);
  loaded.status = stream.status();
  return loaded;
}

Bytes TaggedPicture(int32_t id, const Bytes& bits = MetafileOf(SampleRecords())) {
  Bytes leaves = Bytes().Leaf(160, Bytes(kExtents).U16(0)).Leaf(161, bits).Leaf(163, kStoredPlace);
  // Coming after the sound leaves, these would replace the extents and the place if they were
  // accepted.
  leaves.Leaf(160, Bytes().Fill(6)).Leaf(163, Bytes().Fill(12));  // too short to count
  return Bytes().U32(kPictureCode, id).Group(0x800000a0, leaves);
}

Bytes PositionalPicture(int32_t id, const Bytes& bits = MetafileOf(SampleRecords())) {
  return Bytes().U8(0, 1).I32(id).Record(Bytes(kExtents).Append(kStoredPlace).Number(bits.size()).Append(bits));
}

bool Draw(CSymbol& symbol, HDC dc, DrawFlags mask = {}) {
  CDrawingContext context(dc);
  return symbol.Draw(context.state(), mask);
}

// What GDI plays of the sample in its place.
void PlayInPlace(const Canvas& expected) {
  // GDI ignores viewport extents in the modes with fixed scales, so the mode is set first. The
  // origin and the extents are those of `kPlace`: 210 - 10 is 200 wide and 120 - 20 is 100 high.
  SetMapMode(expected.dc(), MM_ANISOTROPIC);
  SetViewportOrgEx(expected.dc(), 10, 20, nullptr);
  SetViewportExtEx(expected.dc(), 200, 100, nullptr);
  Play(expected.dc(), MetafileOf(SampleRecords()).data());
}

TEST(MetafilePicture, BothFormsShareItAndDrawWhatGdiPlays) {
  const Canvas expected;
  PlayInPlace(expected);
  // Makes sure that the sample leaves ink, as two blank canvases would agree as well.
  ASSERT_EQ(expected.At(30, 30), kRed);

  for (const Loaded& loaded : {ReadTagged({TaggedPicture(1), Bytes().U32(kPictureCode, -1)}),
                               ReadPositional({PositionalPicture(1), Bytes().U8(0, 1).I32(-1)})}) {
    ASSERT_TRUE(loaded.complete && loaded.symbols.size() == 2 && loaded.object(0));
    // The second symbol holds just the id -1, so it must get the very object that the first one
    // registered, and its place along with it.
    EXPECT_EQ(loaded.object(0), loaded.object(1));
    EXPECT_EQ(loaded.symbols[1]->GetSymbolBoundsMode0(), kPlace);
    const Canvas canvas;
    EXPECT_TRUE(Draw(*loaded.symbols[1]->MakeCopy(), canvas.dc()));
    EXPECT_EQ(CountDifferences(canvas, expected, 1), 0);

    const Canvas frame;
    // With this mask the picture gives way to its frame: no red is left, and (10, 70) is black,
    // halfway down the left edge of `kPlace`.
    EXPECT_TRUE(Draw(*loaded.symbols[1], frame.dc(), DrawMask::ObjectFrames));
    EXPECT_EQ(frame.Count(kRed), 0);
    EXPECT_EQ(frame.At(10, 70), kBlack);
  }
}

TEST(MetafilePicture, IsRecordedAsSymbols) {
  const Loaded loaded = ReadTagged({TaggedPicture(0)});
  ASSERT_TRUE(loaded.complete);
  const HDC recorder = CreateMetaFileA(nullptr);
  EXPECT_TRUE(Draw(*loaded.symbols[0], recorder));
  // Closing ends the recording and uses up the device context, so the drawing has to be complete
  // by now; the handle is then owned by `recorded`.
  const UniqueMetafile recorded(CloseMetaFile(recorder));
  const Canvas canvas, expected;
  PlayMetaFile(canvas.dc(), recorded.get());
  PlayInPlace(expected);
  // In its rectangle, as it is played there, and not at its own origin.
  EXPECT_EQ(canvas.At(150, 95), kBlue);
  // Up to 40 pixels may differ after the detour through a recording, where direct drawing is
  // allowed none.
  EXPECT_LE(CountDifferences(canvas, expected, 1, 16), 40);
}

TEST(MetafilePicture, RepeatsUseUpTheWorkAllowance) {
  const Loaded loaded = ReadTagged({TaggedPicture(0)});
  ASSERT_TRUE(loaded.complete);
  Canvas canvas;
  const ScopedWorkAllowance allowance(std::chrono::milliseconds(1), {0, 0, 255, 255});
  for (int i = 0; i < 100; ++i) {
    canvas.Clear();
    Draw(*loaded.symbols[0], canvas.dc());
    // Just the first draw is certain to fit the allowance. When it runs out depends on the
    // machine, so the canvas is cleared each time and only the last round has to be blank.
    ASSERT_TRUE(i > 0 || canvas.At(30, 30) == kRed);
  }
  EXPECT_FALSE(canvas.InkBox());
}

TEST(MetafilePicture, BitsThatAreNoMetafileFailOnlyTheCompressedForm) {
  const Bytes noise = Bytes().Fill(40, 0x55);
  EXPECT_EQ(ReadPositional({PositionalPicture(1, noise)}).status, StreamStatus::OutOfMemory);

  // After it: a reference to the lost picture, and one to a symbol.
  const Loaded loaded =
      ReadTagged({TaggedPicture(1, noise), Bytes().U32(kPictureCode, -1), Bytes().U32(kPictureCode, -101)});
  ASSERT_TRUE(loaded.complete && loaded.symbols.size() == 3);
  EXPECT_EQ(loaded.status, StreamStatus::EmbeddedObjectLost);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(loaded.object(i));
}

TEST(EmbeddedObject, UnknownAndForeignHandlerCodesKeepTheirChunkAndDrawNothing) {
  for (const uint32_t code : {0x770001u, 0xA0001u, 0x1B0001u, 0x1000Cu}) {
    const Bytes chunk = Bytes().U32(code, 0, 0x88000090, 5);
    const Loaded loaded = ReadTagged({chunk});
    ASSERT_TRUE(loaded.complete && loaded.object(0)) << code;
    // The upper half of the code is the object's type: 0x1000C gives 1, the type of a metafile
    // picture too, but its lower half differs and it must not be read as one.
    EXPECT_EQ(loaded.object(0)->object_type(), code >> 16);
    EXPECT_TRUE(std::ranges::equal(loaded.object(0)->data(), Blocks(chunk).data()));
    const Canvas canvas;
    EXPECT_TRUE(Draw(*loaded.symbols[0], canvas.dc(), DrawMask::ObjectFrames));
    EXPECT_FALSE(canvas.InkBox());
  }
}

// The tag 0x28000052 in place of 0x20000052 makes the reader parse the chunk as a parameter list,
// although no handler is registered here for the code.
TEST(EmbeddedObject, AListChunkIsReadAsAParameterListThatCanBeShared) {
  constexpr uint32_t kCode = 0x990001;
  const Bytes list = Bytes().Group(0x80000002, Bytes().Leaf(0x120, {1, 2, 3}));
  const Loaded loaded = ReadTagged({Bytes().U32(kCode, 7).Append(list), Bytes().U32(kCode, -7)}, 0x28000052);
  ASSERT_TRUE(loaded.complete && loaded.symbols.size() == 2);
  EXPECT_EQ(loaded.status, StreamStatus::Ok);
  const auto* object = dynamic_cast<const CParameterListObject*>(loaded.object(0));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->parameters().list_value, 0x80000002u);
  EXPECT_EQ(object->parameters().items.size(), 4u);  // the leaf's tag and bytes, and the end tag
  EXPECT_EQ(loaded.object(1), object);

  // A list cut short is lost, and the symbols after it are still read.
  const Loaded cut =
      ReadTagged({Bytes().U32(kCode, 8, 0x80000002).Leaf(0x120, {1}), Bytes().U32(kCode, -8)}, 0x28000052);
  ASSERT_TRUE(cut.complete && cut.symbols.size() == 2);
  EXPECT_EQ(cut.status, StreamStatus::EmbeddedObjectLost);
  EXPECT_FALSE(cut.object(0) || cut.object(1));
}

// The first byte decides: 0 keeps the record's bytes as they are, 1 reads them as a parameter
// list, and 2 means that there is no object and nothing follows. A symbol of the last kind has
// empty bounds.
TEST(EmbeddedObject, PositionalFlagsChooseBytesAListOrNothing) {
  const Loaded loaded =
      ReadPositional({Bytes().U8(0, 9).I32(0).Record(Bytes().Raw("abc")),
                      Bytes().U8(1, 9).I32(0).Record(Bytes().Record(Bytes().U32(42).Number(0))), Bytes().U8(2)});
  ASSERT_TRUE(loaded.complete && loaded.symbols.size() == 3);
  EXPECT_TRUE(std::ranges::equal(loaded.object(0)->data(), std::string_view("abc")));
  EXPECT_EQ(dynamic_cast<const CParameterListObject&>(*loaded.object(1)).parameters().list_value, 42u);
  EXPECT_FALSE(loaded.object(2));
  EXPECT_TRUE(loaded.symbols[2]->GetSymbolBounds().IsEmpty());
}

TEST(Scene3D, IsKeptInAHolderThatCannotBeShown) {
  // The first two tags give a scene holder. The third must still be read through to the end of the
  // stream and yield one symbol, though of another class.
  for (const uint32_t tag : {0x88000090u, 0x88000092u, 0x88000094u}) {
    const Bytes scene = Bytes().U32(tag, 0x1B0001).Leaf(7, Bytes().U32(1)).U32(tag + 1);
    TaggedStream stream(Bytes().Object(0xc0000050, 0, scene).U32(0x80000047));
    SymbolList list;
    ASSERT_TRUE(ReadChildSymbols(list, stream) && stream.AtEnd() && list.size() == 1) << tag;
    const bool is_scene = tag != 0x88000094;
    ASSERT_EQ(dynamic_cast<CScene3DHolder*>(list[0].get()) != nullptr, is_scene);
    if (!is_scene) continue;
    // The holder refuses to become visible and reports this by returning false; its bounds are a
    // rectangle of one unit.
    EXPECT_FALSE(list[0]->SetVisible(true));
    EXPECT_FALSE(list[0]->IsShownBy({}));
    EXPECT_EQ(list[0]->GetSymbolBoundsMode0(), (IntRect{0, 0, 1, 1}));
  }
}

}  // namespace
}  // namespace vrt
