/*
 * Loads generated drawings through the exported calls and checks both what a host gets and what
 * stays behind in memory, handles and temporary files. A model drawing goes through
 * WriteCompressed or WriteRiff to become bytes, and HostDrawing or LoadDrawing reads them back;
 * other cases damage the bytes on the way or watch the load through a progress callback. Open
 * drawings are shared state of the process: FreeAllDrawings reaches those of other tests too, so a
 * test that expects it to find none relies on earlier ones having released theirs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "api/test_drawings.h"
#include "support/gdi_objects.h"
#include "support/heap_check.h"
#include "support/host_drawing.h"
#include "support/temp_file.h"

namespace vrt::test {
namespace {

// Does not compress, so that loading it takes many reads.
ModelDrawing Noise(int count) {
  // The fixed seed gives the same drawing on each run, so the number of progress reports does not
  // vary.
  std::mt19937 random(1);
  const auto any = [&] { return static_cast<LONG>(random() % 1000000); };
  ModelSymbols symbols;
  // The corners are not put in order, so a box may have its left beyond its right. That does no
  // harm here, as the tests that use this look at progress and success, not at pixels.
  for (int i = 0; i < count; ++i) symbols.push_back(Box({any(), any(), any(), any()}, any()));
  return OneLayer(symbols);
}

TEST(Loading, EveryFormGivesTheSameListingAndPixels) {
  const ModelDrawing model = EveryKind();
  // The reference is a bare compressed form, while the loop below wraps the same form in a
  // compound file, so the wrapping is tested as well.
  const HostDrawing plain(WriteCompressed(model, 0x500, Encoding::Stored));
  const Canvas expected;
  ASSERT_TRUE(plain.Draw(expected));
  // Fixed colours pin the reference itself; comparing the forms with one another would pass if all
  // of them loaded equally wrong.
  EXPECT_EQ(expected.At(30, 25), kRed);
  EXPECT_EQ(expected.At(130, 215), kRed);    // the shared box again
  EXPECT_EQ(expected.At(190, 208), kGreen);  // the group's fill
  EXPECT_EQ(expected.At(60, 151), kBlue);
  EXPECT_EQ(expected.At(30, 245), kBlue);  // the background page
  EXPECT_EQ(expected.At(115, 35), kWhite);
  // The group's member and the box on the page are one shared object, so both ways must lead to
  // the same handle.
  EXPECT_EQ(plain.Children(plain["group"]).at(0), plain["box"]);
  EXPECT_EQ(SymbolFromID(plain, 42), plain["star"]);
  const std::string listing = plain.Listing();
  EXPECT_EQ(std::ranges::count(listing, '\n'), 16) << listing;

  std::vector<ByteVector> files;
  // The trace number below identifies the form: 0 to 11 are these versions times encodings, 12 to
  // 15 the RIFF block kinds, 16 the last RIFF file. Number 5, for instance, is 1 * 3 + 2: version
  // 0x400 with Zlib.
  for (const uint16_t version : {0x300, 0x400, 0x500, 0x510}) {
    for (const Encoding encoding : {Encoding::Stored, Encoding::RunLength, Encoding::Zlib}) {
      files.push_back(CompoundFile(WriteCompressed(model, version, encoding)));
    }
  }
  for (const BlockKind kind : {BlockKind::Lzw12, BlockKind::Stored, BlockKind::RunLength, BlockKind::Lzw11}) {
    files.push_back(WriteRiff(model, kind));
  }
  files.push_back(WriteRiff(model, BlockKind::Stored, 7));
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const HostDrawing drawing(files[i]);
    const Canvas canvas;
    ASSERT_TRUE(drawing.Draw(canvas));
    EXPECT_EQ(CountDifferences(canvas, expected), 0);
    EXPECT_EQ(drawing.Listing(), listing);
  }
}

TEST(Loading, TheVersionIsThatOfTheFile) {
  const ModelDrawing model = OneLayer({});
  // The answer is a small code, not the number in the file: 0x510 gives 1, 0x400 gives 0, and a
  // RIFF form with 0x200 gives 2.
  EXPECT_EQ(GetDrawingVersion(HostDrawing(WriteCompressed(model, 0x510))), 1);
  EXPECT_EQ(GetDrawingVersion(HostDrawing(WriteCompressed(model, 0x400))), 0);
  EXPECT_EQ(GetDrawingVersion(HostDrawing(RiffForm(TaggedDocument(model), 0x200))), 2);
}

TEST(Loading, ABadFileIsRefusedAndLeavesNothingBehind) {
  const Bytes records = PositionalDocument(EveryKind(), 0x500);
  const Bytes pages = TaggedDrawing(EveryKind().pages);
  const Bytes properties = DataChunk("prop", {});
  // The list around the halved records is built after the cut, so the damage lies in the records
  // and not in the framing. An intact background drawing beside it must not rescue the load.
  const Bytes cut_drawing = List("dids", DataChunk("drst", pages.First(pages.size() / 2)));
  const Bytes background = List("dids", DataChunk("drst", TaggedDrawing({{}}, 0, true)));
  const std::pair<const char*, ByteVector> cases[] = {
      {"empty", {}},
      {"text", Bytes().Raw("This is no drawing, however long one looks at it.").data()},
      {"another compound file", CompoundFile({1, 2, 3}, "Contents")},
      {"no document properties", CompoundFile(CompressedForm(Bytes().U8(10).Record({})))},
      {"cut short", CompoundFile(CompressedForm(records.First(records.size() / 2), 0x500, Encoding::Stored))},
      {"huge raw record", CompressedForm(Bytes(records).U8(50).Number(0x3FFFFFFF), 0x500, Encoding::Stored)},
      {"newer version", RiffForm(TaggedDocument(EveryKind()), 0x600)},
      {"cut drawing", RiffForm(Bytes(properties).Append(cut_drawing))},
      {"only the background survives", RiffForm(Bytes(properties).Append(cut_drawing).Append(background))},
  };
  const PrivateTempFolder folder;
  const int gdi_objects = CountGdiObjects();
  for (const auto& [what, contents] : cases) {
    const TempFile file(contents);
    EXPECT_EQ(LoadDrawing(file.path().c_str()), nullptr) << what;
    // A refusal must also leave the file's bytes as they were.
    EXPECT_EQ(file.Contents(), contents) << what;
  }
  EXPECT_EQ(LoadDrawing("no such file.vrt"), nullptr);
  EXPECT_EQ(LoadDrawing(nullptr), nullptr);
  EXPECT_EQ(LoadDrawingEx(nullptr), nullptr);
  // FALSE means that no drawing was open: one that stayed registered after its load failed would
  // turn this into TRUE.
  EXPECT_FALSE(FreeAllDrawings());
  EXPECT_EQ(folder.CountFiles(), 0);
  EXPECT_EQ(CountGdiObjects(), gdi_objects);
}

// Wine's GetProcessHandleCount always answers 0.
int CountKernelHandles() {
  int count = 0;
  DWORD flags = 0;
  // Handle values are multiples of four, and the query succeeds just for open ones, so each open
  // handle below 4096 adds 1. Handles with higher values are not counted.
  for (uintptr_t value = 4; value < 4096; value += 4) {
    count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags);
  }
  return count;
}

// The sanitizer's heap, which is the engine's, is counted exactly; otherwise the blocks of the process's heaps.
size_t MeasureHeap() {
#ifdef __SANITIZE_ADDRESS__
  return __sanitizer_get_current_allocated_bytes();
#else
  HANDLE heaps[32];
  size_t blocks = 0;
  // GetProcessHeaps answers the total number of heaps, which may exceed the array; the minimum
  // keeps the index within its 32 entries.
  for (DWORD i = 0, count = GetProcessHeaps(32, heaps); i < std::min<DWORD>(count, 32); ++i) {
    // A zeroed entry starts the walk at the heap's first element, so each heap needs a fresh one.
    // Free blocks and other entries are passed over.
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heaps[i], &entry);) blocks += !!(entry.wFlags & PROCESS_HEAP_ENTRY_BUSY);
  }
  return blocks;
#endif
}

TEST(Loading, AThousandRoundsLeaveNothingBehind) {
  constexpr int kRounds = 1000;
  const PrivateTempFolder folder;
  const TempFile files[] = {TempFile(CompoundFile(WriteCompressed(EveryKind()))), TempFile(WriteRiff(EveryKind()))};
  const Canvas canvas;
  const RECT all = canvas.rect();
  // A failed ASSERT leaves just this lambda, not the test, so the counts below are still compared.
  const auto run = [&](int rounds) {
    for (int round = 0; round < rounds; ++round) {
      const HVRTDRAWING drawing = LoadDrawing(files[round % 2].path().c_str());
      ASSERT_TRUE(DrawPage(drawing, canvas.dc(), &all, &all, nullptr, VRT_DRAW_STYLED, VRT_VIEW_FIT, 100));
      ASSERT_TRUE(FreeDrawing(drawing));
    }
  };
  const auto counts = [&] { return std::array{CountGdiObjects(), CountKernelHandles(), folder.CountFiles()}; };
  run(10);  // fills the caches
  const auto before = counts();
  const size_t heap = MeasureHeap();
  // Each file gets 500 of the 1000 rounds, so a single block kept per load of either one would
  // already exceed the allowance of 250.
  run(kRounds);
  // Less than a byte, or a block, for each round with either file.
  EXPECT_LT(MeasureHeap(), heap + kRounds / 4);
  EXPECT_EQ(counts(), before);
}

TEST(Loading, CraftedFilesAreRefusedOrDrawn) {
  const ModelSymbol box = Box(Px(10, 10, 40, 40), kRed);
  // Wraps the box in as many groups as asked: nest(2) is a group that holds a group that holds the
  // box. The cases below place the accepted depth at 250 and the refused one at 300.
  const auto nest = [&](int depth) {
    ModelSymbol symbol = box;
    while (depth-- > 0) {
      ModelSymbols only;
      only.push_back(std::move(symbol));
      symbol = Group(std::move(only));
    }
    return symbol;
  };
  ModelSymbols doubling{box.SharedAs(1)};
  // Each group refers twice to the one before it, so group 2 stands for 2 boxes, group 3 for 4,
  // and group 40 for 2 to the power of 39. The file stays tiny, and the load must fail instead of
  // expanding it.
  for (int id = 1; id < 40; ++id) doubling.push_back(Group({Reference(id), Reference(id)}).SharedAs(id + 1));
  const StoredSymbol outline_is_symbol{
      .type = 1,
      .positional =
          [](uint16_t version) {
            Bytes body = PositionalCommonPart({}, version).Append(PositionalAttributes({}, version));
            return body.U8(1).Record(version, 0x40, Bytes().I32(-1));
          },
      .tagged = Bytes().Group(0x8000005c, Bytes().Object(0xc0000070, -1, {}))};
  // The handler code is that of the drawing record.
  const StoredSymbol foreign{.type = 10,
                             .positional = [](uint16_t) { return Bytes().Fill(9); },
                             .tagged = Bytes().Group(0x88000090, Bytes().U32(0xA0001))};
  // The width of this ellipse, 4294967295, does not fit a signed 32-bit number, and the matrix
  // holds values that are not finite. The plain box beside the group must still be drawn and hit.
  ModelSymbol wild = Group({box, Shape(EllipseOutline{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}})});
  wild.matrix = {NAN, 1e300, -HUGE_VAL, 0, 1e30, NAN};

  const std::tuple<const char*, ModelSymbols, bool> cases[] = {
      {"contains itself", {Group({box, Reference(1)}).SharedAs(1)}, true},
      {"refers to nothing", {Reference(7), box}, true},
      {"reference of the wrong kind", {box.SharedAs(1), {.content = outline_is_symbol}}, true},
      {"foreign handler code", {{.content = foreign}, box}, true},
      {"wild numbers", {wild, box}, true},
      {"deep", {nest(250)}, true},
      {"too deep", {nest(300)}, false},
      {"doubles at every level", doubling, false},
  };
  for (const auto& [what, symbols, loads] : cases) {
    for (const ByteVector& file : {WriteCompressed(OneLayer(symbols)), WriteRiff(OneLayer(symbols))}) {
      // The first byte tells the two writers' files apart in the trace; it is R for RIFF.
      SCOPED_TRACE(std::string(what) + " in " + static_cast<char>(file[0]));
      const HostDrawing drawing(file);
      const Canvas canvas;
      const POINT inside{25, 25};
      // A refused file leaves no drawing, so drawing fails, the canvas stays white and the hit
      // test finds nothing. The point (25, 25) lies inside the red box.
      EXPECT_EQ(drawing.Draw(canvas), loads);
      EXPECT_EQ(canvas.At(25, 25), loads ? kRed : kWhite);
      EXPECT_EQ(SymbolFromPoint(drawing, &inside, nullptr, nullptr) != nullptr, loads);
    }
  }
}

TEST(Loading, TheUsersFileIsHeldButNeverChanged) {
  const PrivateTempFolder folder;
  for (const ByteVector& contents : {CompoundFile(WriteCompressed(EveryKind())), WriteRiff(EveryKind())}) {
    const TempFile file(contents);
    const char* path = file.path().c_str();
    const HVRTDRAWING first = LoadDrawing(path);
    const HVRTDRAWING second = LoadDrawing(path);
    ASSERT_TRUE(first && second);
    // Two loads of one path are independent: removing a symbol from the first must not take it
    // from the second.
    EXPECT_TRUE(RemoveSymbol(first, 1, 1, SymbolFromName(first, "oval")));
    EXPECT_NE(SymbolFromName(second, "oval"), nullptr);
    // A compound file stays open while its drawing lives, so deletion fails. For RIFF the short
    // circuit skips the attempt, which matters because the steps below still need the file.
    EXPECT_TRUE(contents[0] == 'R' || !DeleteFileA(path));
    EXPECT_TRUE(FreeDrawing(first));
    EXPECT_FALSE(FreeDrawing(first));

    SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY);
    // Loading must work without write access. The handle is not kept; FreeAllDrawings releases
    // this drawing together with the second, whose handle is refused afterwards.
    EXPECT_NE(LoadDrawing(path), nullptr);
    EXPECT_TRUE(FreeAllDrawings());
    EXPECT_FALSE(FreeDrawing(second));
    EXPECT_EQ(file.Contents(), contents);
  }
  EXPECT_EQ(folder.CountFiles(), 0);
}

TEST(Loading, AMissingOrEmptyFileCanStartANewDrawing) {
  const TempFile empty;
  for (const char* path : {"never made.vrt", empty.path().c_str()}) {
    const VRTLOADPARAMS params{sizeof params, path, TRUE};
    const HVRTDRAWING drawing = LoadDrawingEx(&params);
    EXPECT_EQ(GetNumberOfPages(drawing), 1);
    EXPECT_EQ(GetCurrentLayer(drawing), 1);
    EXPECT_EQ(GetCurrentScalePercentage(drawing), 100);
    // The source drawing is a temporary that ends with this statement, so finding the box on the
    // next line also shows that the copy outlives it.
    EXPECT_TRUE(AppendSymbol(drawing, 1, 1, CopySymbol(HostDrawing(EveryKind())["box"])));
    EXPECT_NE(SymbolFromName(drawing, "box"), nullptr);
    EXPECT_TRUE(FreeDrawing(drawing));
  }
  EXPECT_EQ(GetFileAttributesA("never made.vrt"), INVALID_FILE_ATTRIBUTES);
}

TEST(Loading, AFileWithoutRecordsHasNoPagesAndIsFreedWithAllTheOthers) {
  const HostDrawing drawing(RiffForm({}));
  ASSERT_NE(HVRTDRAWING{drawing}, nullptr);
  EXPECT_EQ(GetNumberOfPages(drawing), -1);
  EXPECT_FALSE(drawing.Draw(Canvas()));
  // This drawing exists but cannot be freed singly. FreeAllDrawings has to follow, or it would
  // stay open for later tests.
  EXPECT_FALSE(FreeDrawing(drawing));
  EXPECT_TRUE(FreeAllDrawings());
}

// The user pointer leads the static callback back to its object. By default cancel_from lies above
// 100 percent, so the load runs to its end; a test lowers it to make the callback return answer
// from that percentage on.
struct Progress {
  std::vector<int> reports;
  int cancel_from = 101;
  int answer = 1;

  static int WINAPI Report(int percent, void* user) {
    auto& self = *static_cast<Progress*>(user);
    self.reports.push_back(percent);
    return percent >= self.cancel_from ? self.answer : 0;
  }
};

TEST(LoadStatus, ProgressRisesByTheStepForOneLoadOnly) {
  for (const ByteVector& file : {WriteCompressed(Noise(2000)), WriteRiff(Noise(400), BlockKind::Stored, 1024)}) {
    Progress progress;
    ASSERT_TRUE(SetLoadStatusCallback(Progress::Report, &progress, 10));
    // A second registration without a callback is refused, and the reports that follow show that
    // the first one stays in force.
    EXPECT_FALSE(SetLoadStatusCallback(nullptr, nullptr, 1));
    EXPECT_TRUE(HVRTDRAWING{HostDrawing(file)});
    const std::vector<int> reports = progress.reports;
    ASSERT_GE(reports.size(), 9u);
    EXPECT_LE(reports.size(), 12u);
    EXPECT_TRUE(std::ranges::is_sorted(reports));
    EXPECT_GE(reports.front(), 9);
    EXPECT_GE(reports.back(), 90);
    // The registration was used up by the load before, so this one must add no reports.
    EXPECT_TRUE(HVRTDRAWING{HostDrawing(file)});
    EXPECT_EQ(progress.reports, reports);
  }
}

TEST(LoadStatus, ACancelFailsThatLoadAndNotTheNext) {
  for (const ByteVector& file : {WriteCompressed(Noise(1000)), WriteRiff(Noise(400))}) {
    // The second value has its low 16 bits clear, so the cancel is lost if the answer is narrowed
    // to a 16-bit number.
    for (const int answer : {1, 0x10000}) {
      Progress progress{.cancel_from = 30, .answer = answer};
      SetLoadStatusCallback(Progress::Report, &progress, 0);
      EXPECT_FALSE(HVRTDRAWING{HostDrawing(file)});
      // Exactly one report at 30 or above: after the answer that cancels, the callback must not be
      // called again.
      EXPECT_EQ(std::ranges::count_if(progress.reports, [](int percent) { return percent >= 30; }), 1);
      EXPECT_TRUE(HVRTDRAWING{HostDrawing(file)});
    }
  }
}

}  // namespace
}  // namespace vrt::test
