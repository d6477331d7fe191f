/*
 * Saves frames and paragraphs to byte streams, loads them into a second context and compares the
 * two. Streams that need exact control over their fields come from a separate builder; others are
 * saved bytes that are cut short or changed at random. Loading goes in stages: open an index, read
 * the frames, resolve the links between objects, close the index; a failure must leave the context
 * empty. The contexts share one host, so a style number read from a stream leads back to the same
 * style object.
 */
#include <algorithm>
#include <random>

#include "textengine/engine.h"
#include "textengine/fixed_width_host.h"

namespace vrt::test {
namespace {

using ByteVector = std::vector<uint8_t>;

// Builds records by hand, sharing no code with the engine's writer.
struct Records {
  struct Links {
    uint16_t index = 0;
    uint32_t next = 0, previous = 0, flags = 0;
  };
  using Runs = std::vector<std::pair<int32_t, uint32_t>>;
  // Fills fields whose value must make no difference to the load.
  static constexpr uint32_t kJunk = 0xDEADBEEF;

  // Writes big-endian, and the casts keep just the low 16 bits of a value; U32 relies on this when
  // it passes its second half unmasked.
  Records& U16(std::initializer_list<uint32_t> values) {
    for (const uint32_t value : values) bytes.insert(bytes.end(), {uint8_t(value >> 8), uint8_t(value)});
    return *this;
  }
  Records& U32(std::initializer_list<uint32_t> values) {
    for (const uint32_t value : values) U16({value >> 16, value});
    return *this;
  }
  // A header is 30 bytes: 4 for the mark, five 16-bit values and four 32-bit ones. The size is a
  // stored field and need not equal the bytes that follow: a frame says 136 but has a body of 102.
  Records& Header(uint16_t kind, uint16_t size, Links links) {
    return U32({0xEEDADAEE}).U16({kind, 1, size, links.index, 0}).U32({links.flags, links.next, links.previous, 0});
  }
  Records& End() { return Header(0, 0, {}); }

  Records& Frame(Links links, uint32_t story, uint32_t size_mode = 0, uint32_t default_style = 1, uint16_t kind = 3) {
    Header(kind, 136, links).U16({3, 1}).U32({0, 1000, 2500, 0, 0, 0, 0, 0, kJunk, size_mode});
    return U32({0, 0, 0, 0, 0, 0, 0, 0, story, kJunk, default_style, kJunk, kJunk}).U16({0}).U32({2});
  }
  // Belongs straight after a frame whose size mode is 4. One span is written whatever `count` and
  // `capacity` say, so tests can make them disagree.
  Records& Region(uint32_t band_height, uint16_t count, uint16_t capacity) {
    U32({0x7fffffff, 0, 0, 1000, 1000, 0, 0, 1000, 1053, 0, 0, band_height}).U16({count, capacity}).U32({kJunk});
    return U32({0, 1000, 0});
  }
  // Kept apart from Paragraph so that a test can announce a length or run count that the stream
  // does not contain.
  Records& ParagraphHead(Links links, uint32_t length, uint32_t run_count) {
    return Header(2, 76, links).U32({kJunk, run_count, ~0u, kJunk, length, ~0u, kJunk, 0, 0, 77, kJunk});
  }
  // Works just for plain codes: a code such as 23 needs its 32-bit value after it, which this does
  // not write.
  Records& Paragraph(Links links, std::string_view text, const Runs& runs = {{0, 1}}) {
    ParagraphHead(links, static_cast<uint32_t>(text.size()), static_cast<uint32_t>(runs.size()));
    for (const char code : text) U16({uint8_t(code), 0});
    for (const auto& [position, id] : runs) U32({uint32_t(position), id});
    return *this;
  }

  ByteVector bytes;
};

class EngineRecords : public TextEngineTest {
 protected:
  // The writer holds a reference, so `bytes` must outlive it. Returning the full count reports
  // success; a smaller one makes the save fail.
  static TlStreamWriter AppendTo(ByteVector& bytes) {
    return [&bytes](std::span<const uint8_t> more) {
      bytes.insert(bytes.end(), more.begin(), more.end());
      return more.size();
    };
  }

  // Loads a chain as a host does, and returns its first frame.
  static TlResult<TlTextFrame*> Load(TlContext& target, std::span<const uint8_t> bytes, int frame_count = 1) {
    // One reader serves the whole loop, so each frame is read from where the one before it ended.
    const TlStreamReader read = TlMemoryReader(bytes);
    std::vector<TlTextFrame*> frames;
    TlStatus status = TlStatus::Ok;
    TlBeginObjectIndex(target);
    while (status == TlStatus::Ok && frame_count-- > 0) {
      const TlResult<TlTextFrame*> frame = TlLoadTextFrame(target, nullptr, read);
      frames.push_back(frame.value);
      status = frame.status;
    }
    // Links can point forward, as from a frame to the next one, so none is resolved until all
    // frames are read.
    for (TlTextFrame* frame : frames) status = status == TlStatus::Ok ? TlResolveObjectLinks(target, frame) : status;
    if (status == TlStatus::Ok) status = TlEndObjectIndex(target);
    if (status == TlStatus::Ok) return frames.front();
    // The check below counts everything in `target`, so a load that may fail has to start with an
    // empty context.
    TlFreeIndexedObjects(target);
    EXPECT_EQ(target.frames.size() + target.paragraphs.size(), 0u);
    return status;
  }

  // A shaped frame and a plain one, with two styles, a value character and a soft hyphen.
  TlTextFrame& SaveChain(ByteVector& bytes) {
    // \27 is the value character at index 5. \33 does not become an element of its own but marks
    // the r before it, index 11, as a soft hyphen. The double bar makes an empty paragraph.
    TlTextFrame& head = NewFrame(1000, 2500, "one t\27wo thr\33ee||four five six");
    head.story->text[5].value = 120;
    TlSetParagraphStyle(context, *head.story, 2, 6, &wide);
    TlSpanRegion region;
    TlSetSpanRegionFromRect(region, {100, 0, 1200, 4000});
    TlSetFrameWrapRegion(context, &head, &region);
    TlLinkTextFrames(context, &head, &NewFrame(800, 9000));
    TlSetVerticalAlignment(context, head.next, TlVerticalAlignment::Bottom);

    TlResetObjectCounter(context);
    // Both frames are numbered before the first is saved, because the first record already names
    // the second frame.
    for (TlTextFrame* frame : {&head, head.next}) EXPECT_EQ(TlNumberObjects(context, frame), TlStatus::Ok);
    for (TlTextFrame* frame : {&head, head.next}) {
      const size_t start = bytes.size();
      EXPECT_EQ(TlSaveTextFrame(context, frame, AppendTo(bytes)), TlStatus::Ok);
      EXPECT_LE(bytes.size() - start, TlGetFrameSaveSize(context, frame).value);
    }
    return head;
  }

  FixedStyle& wide = host.AddStyle(150);
  TlContext loaded{host};
};

TEST_F(EngineRecords, AChainSurvivesSaveAndLoad) {
  ByteVector bytes;
  const TlTextFrame& saved = SaveChain(bytes);
  const TlTextFrame* head = Load(loaded, bytes, 2).value;
  ASSERT_TRUE(head && head->next && head->region);
  EXPECT_EQ(TlGetStoryText(head->story).text, TlGetStoryText(saved.story).text);
  EXPECT_EQ(TlGetStoryText(head->story).runs, TlGetStoryText(saved.story).runs);
  EXPECT_EQ(head->story->id, saved.story->id);
  EXPECT_EQ(head->story->text[5].value, 120);
  EXPECT_TRUE(head->story->text[11].flags.Has(TlElementFlag::SoftHyphen));
  EXPECT_TRUE(TlEqualSpanRegions(*head->region, *saved.region));
  EXPECT_EQ(LinesOf(*head), LinesOf(saved));
  EXPECT_EQ(LinesOf(*head->next), LinesOf(*saved.next));
  EXPECT_EQ(head->next->vertical_alignment, TlVerticalAlignment::Bottom);
  EXPECT_EQ(head->next->default_style, &plain);
}

TEST_F(EngineRecords, AFrameSavedAloneLinksToNothingOutsideItsStream) {
  TlTextFrame& head = NewFrame(1000, 2500, "a|b|c");
  TlTextFrame& tail = NewFrame(1000, 2500);
  ASSERT_EQ(TlLinkTextFrames(context, &head, &tail), TlStatus::Ok);
  ByteVector ignored, bytes;
  // The second frame and paragraph go through a save first. The stream of `head` must still link
  // to no second frame, yet carry all three paragraphs.
  ASSERT_EQ(TlSaveObject(context, &tail, AppendTo(ignored)), TlStatus::Ok);
  ASSERT_EQ(TlSaveObject(context, *head.story->next, AppendTo(ignored)), TlStatus::Ok);
  ASSERT_EQ(TlSaveObject(context, &head, AppendTo(bytes)), TlStatus::Ok);
  const TlResult<TlTextFrame*> copy = TlLoadObjects(loaded, TlMemoryReader(bytes));
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(copy.value->next, nullptr);
  EXPECT_EQ(TextOf(copy.value->story), "a|b|c");
}

TEST_F(EngineRecords, AParagraphIsWrittenByteForByte) {
  TlParagraph& list = NewList("A\27");
  list.text[1].value = 120;
  ByteVector bytes;
  ASSERT_EQ(TlSaveObject(context, list, AppendTo(bytes)), TlStatus::Ok);
  Records expected;
  // Index 1 and flag 1, one run, two elements. Code 23 is followed by its value 120, and the run
  // {0, 1} gives style 1 from position 0.
  expected.Header(2, 76, {1, 0, 0, 1}).U32({0, 1, 2, 0, 2, 3, 0, 0, 0, list.id, 0});
  EXPECT_EQ(bytes, expected.U16({'A', 0, 23, 0}).U32({120, 0, 1}).End().bytes);

  TlBeginObjectIndex(loaded);
  TlParagraph* copy = TlLoadParagraphs(loaded, TlMemoryReader(bytes)).value;
  ASSERT_EQ(TlResolveObjectLinks(loaded, copy), TlStatus::Ok);
  TlEndObjectIndex(loaded);
  EXPECT_EQ(TextOf(copy), "A\27");
  EXPECT_EQ(copy->runs, list.runs);
}

TEST_F(EngineRecords, ARegionRecordWritesEverySlot) {
  TlTextFrame& frame = NewFrame(1000, 2500);
  TlSpanRegion region;
  TlSetSpanRegionFromRect(region, {0, 0, 1000, 2106});
  ASSERT_EQ(TlSetFrameWrapRegion(context, &frame, &region), TlStatus::Ok);
  ByteVector bytes;
  ASSERT_EQ(TlSaveObject(context, &frame, AppendTo(bytes)), TlStatus::Ok);
  // Frame record, region head, 64 slots of 12 bytes and end record: 132 + 56 + 768 + 30 = 986. The
  // two spans in use take 24 bytes and the other 62 slots must be zeros. The announced size is an
  // upper bound of 992, with 136 for the frame and 32 for the end.
  constexpr size_t kFrameRecord = 30 + 102, kHead = 56, kSlots = 64 * 12, kEnd = 30;
  ASSERT_EQ(bytes.size(), kFrameRecord + kHead + kSlots + kEnd);
  EXPECT_EQ(ByteVector(bytes.begin() + kFrameRecord + 48, bytes.begin() + kFrameRecord + 52),
            (ByteVector{0, 2, 0, 64}));  // spans in use, then slots
  const auto unused = bytes.begin() + kFrameRecord + kHead + 2 * 12;
  EXPECT_TRUE(std::all_of(unused, unused + 62 * 12, [](uint8_t byte) { return byte == 0; }));
  EXPECT_EQ(TlGetFrameSaveSize(context, &frame).value, 136 + kHead + kSlots + 32);
}

TEST_F(EngineRecords, SavingReportsShortWritesAndTooManyObjects) {
  TlTextFrame& frame = NewFrame(1000, 2500, "a|b");
  EXPECT_EQ(TlSaveObject(context, &frame, [](auto bytes) { return bytes.size() - 1; }), TlStatus::StreamFailed);
  // Indexes have 16 bits. After 65533 two numbers are left, too few for the frame and its two
  // paragraphs.
  context.save_counter = 65533;
  EXPECT_EQ(TlNumberObjects(context, &frame), TlStatus::Refused);
  EXPECT_EQ(TlNumberObjects(loaded, &frame), TlStatus::NotAnObject);
}

TEST_F(EngineRecords, OddButHarmlessRecordsLoad) {
  // Each stream loads, and paragraphs the frame cannot reach are dropped. The link 0x10001 must
  // not be cut to 16 bits, where it would name record 1. Without runs the frame's default style
  // applies; if no style is known the story stays but gets no lines.
  const struct {
    const char* what;
    Records records;
    std::vector<std::string> lines;
  } cases[] = {
      {"the highest index", Records().Frame({1}, 65535).Paragraph({65535}, "a").End(), {"a"}},
      {"no end record", Records().Frame({1}, 2).Paragraph({2}, "a"), {"a"}},
      {"links to nothing", Records().Frame({1, 9, 8}, 2).Paragraph({2, 7, 0x10001}, "a"), {"a"}},
      {"index 0", Records().Frame({0}, 2).Paragraph({2}, "a").Paragraph({0}, "b").Paragraph({0}, "c"), {"a"}},
      {"unreached records", Records().Frame({1}, 2).Header(1, 108, {4}).Paragraph({2}, "a").Paragraph({3}, "b"), {"a"}},
      {"a foreign record", Records().Frame({1}, 2).Paragraph({2}, "a").U32({0x0BADF00D}).Paragraph({3}, "b"), {"a"}},
      {"every flag", Records().Frame({1, 0, 0, ~0u}, 2).Paragraph({2, 0, 0, ~0u}, "a"), {"a"}},
      {"another kind and size mode", Records().Frame({1}, 2, 99, 1, 2).Paragraph({2}, "a"), {"a"}},
      {"a polygon that is not there", Records().Frame({1}, 2, 1).Paragraph({2}, "a"), {"a"}},
      {"no runs", Records().Frame({1}, 2).Paragraph({2, 3}, "a", {}).Paragraph({3, 0, 2}, "b"), {"a", "b"}},
      {"no style at all", Records().Frame({1}, 2, 0, 50).Paragraph({2}, "a", {{0, 50}}), {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    TlContext target(host);
    const TlTextFrame* frame = Load(target, test.records.bytes).value;
    ASSERT_TRUE(frame);
    EXPECT_EQ(LinesOf(*frame), test.lines);
    EXPECT_EQ(target.paragraphs.size(), static_cast<size_t>(TlStoryTail(*frame->story).number + 1));
  }
}

// Values at the ends of their types, which random corruption seldom makes.
TEST_F(EngineRecords, FramesOfExtremeSizesAndValuesLoadAndCanBeEdited) {
  constexpr uint32_t kMin = 0x80000000, kMax = 0x7fffffff, kMinusOne = ~0u;
  // Same layout as Records::Frame, with the rectangles and sizes free. U32 returns a reference to
  // the local `records`, but the lambda's deduced return type is a value, so the caller gets a
  // copy.
  const auto frame = [](uint32_t width, uint32_t height, uint32_t size_mode, std::initializer_list<uint32_t> rect) {
    Records records;
    records.Header(3, 136, {1}).U16({3, 1}).U32({0, width, height}).U32(rect).U32({0, 0, size_mode});
    return records.U32(rect).U32(rect).U32({2, 0, 1, 0, 0}).U16({0}).U32({kMax});
  };
  const auto region = [](Records records, uint32_t band, std::initializer_list<uint32_t> span) {
    records.U32({0, kMin, kMin, kMax, kMax, kMin, kMin, kMax, kMax, kMax, kMin, band}).U16({2, 2}).U32({0});
    return records.U32(span).U32(span);
  };
  const auto story = [](Records records, uint32_t value) {
    records.ParagraphHead({2}, 7, 1).U16({23, 0}).U32({value}).U16({'a', 0, 24, 0}).U32({value});
    return records.U16({32, 0, 23, 0}).U32({value}).U16({9, 0, 'b', 0}).U32({0, 1});
  };
  std::vector<Records> cases;
  for (const uint32_t value : {kMin, kMax, kMinusOne}) {
    cases.push_back(story(frame(kMax, kMax, 0, {kMin, kMin, kMax, kMax}), value));
    cases.push_back(story(frame(kMinusOne, kMin, 48, {kMax, kMax, kMin, kMin}), value));
    cases.push_back(story(region(frame(kMax, kMax, 4, {kMin, kMax, kMin, kMax}), 1, {kMin, kMax, kMin}), value));
    cases.push_back(story(region(frame(1000, 2500, 4, {0, 0, 0, 0}), kMax, {kMax, kMin, kMax}), value));
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TlContext target(host);
    TlTextFrame* loaded_frame = Load(target, cases[i].bytes).value;
    ASSERT_TRUE(loaded_frame);
    TlDrawFrame(target, loaded_frame, nullptr);
    TlHitTestPoint(target, loaded_frame, {kTlNoCoordinate, kTlParagraphEnd});
    TlSelection& all = *TlSelectAtPoint(target, loaded_frame, {}, TlSelectionUnit::Story).value;
    TlEditRecord typed = TlMakeEditRecord('x');
    ASSERT_EQ(TlApplyTextEdits(target, all, {&typed, 1}), TlStatus::Ok);
    EXPECT_EQ(TextOf(loaded_frame->story), "x");
    host.drawn.clear();
  }
}

TEST_F(EngineRecords, RunsAreNormalisedAndEndAtAnUnknownStyle) {
  Records records;
  // The run at -5 moves to 0 and the one at 900 is dropped, since the text has four characters. In
  // the next paragraph style 50 is unknown: the list ends there, so style 2 covers the whole text
  // and the run at 2 is lost as well.
  records.Frame({1}, 2).Paragraph({2, 3}, "abcd", {{-5, 1}, {2, 2}, {900, 1}});
  records.Paragraph({3, 0, 2}, "abcd", {{0, 2}, {1, 50}, {2, 1}});
  const TlParagraph* story = TlLoadObjects(loaded, TlMemoryReader(records.bytes)).value->story;
  EXPECT_EQ(story->runs, (TlRunList{{0, &plain}, {2, &wide}}));
  EXPECT_EQ(story->next->runs, (TlRunList{{0, &wide}}));
}

TEST_F(EngineRecords, UnsoundRecordsAreRefusedAndLeaveNothing) {
  using enum TlStatus;
  // A run takes 8 bytes, so 0x20000000 of them come to 2^32, which is 0 in 32 bits; 0xFFFF spans
  // read as -1 in a signed 16-bit field. Cases with `frames` set to 2 have an end record between
  // the frames.
  const struct {
    const char* what;
    Records records;
    TlStatus status;
    int frames = 1;
  } cases[] = {
      {"no magic", Records().U32({1}).Frame({1}, 0), BadLink},
      {"a huge length", Records().Frame({1}, 2).ParagraphHead({2}, ~0u, 1).End(), StreamFailed},
      {"a huge run count", Records().Frame({1}, 2).ParagraphHead({2}, 0, 0x20000000).End(), StreamFailed},
      {"a repeated index", Records().Frame({1}, 2).Paragraph({2}, "a").Paragraph({2}, "b"), BadLink},
      {"a frame that follows itself", Records().Frame({1, 1, 1}, 0), BadLink},
      {"a circle of frames", Records().Frame({1, 2, 2}, 0).End().Frame({2, 1, 1}, 0), BadLink, 2},
      {"a circle of paragraphs", Records().Frame({1}, 2).Paragraph({2, 3}, "a").Paragraph({3, 3, 2}, "b"), BadLink},
      {"a one-sided link", Records().Frame({1}, 2).Paragraph({2, 3}, "a").Paragraph({3}, "b"), BadLink},
      {"a story's middle", Records().Frame({1}, 3).Paragraph({2, 3}, "a").Paragraph({3, 0, 2}, "b"), BadLink},
      {"a frame as story", Records().Frame({1}, 1), BadLink},
      {"a line as story", Records().Frame({1}, 2).Header(1, 108, {2}), BadLink},
      {"a paragraph as frame", Records().Frame({1, 2}, 0).Paragraph({2, 0, 1}, "a"), BadLink},
      {"a shared story", Records().Frame({1}, 2).Paragraph({2}, "a").End().Frame({3}, 2), BadLink, 2},
      {"no band height", Records().Frame({1}, 0, 4).Region(0, 1, 1), StreamFailed},
      {"more spans than slots", Records().Frame({1}, 0, 4).Region(1053, 2, 1), StreamFailed},
      {"a negative span count", Records().Frame({1}, 0, 4).Region(1053, 0xFFFF, 1), StreamFailed},
  };
  for (const auto& test : cases)
    EXPECT_EQ(Load(loaded, test.records.bytes, test.frames).status, test.status) << test.what;
  // The same region with sound numbers loads, so the refusals above come from the changed value;
  // it also shows that `loaded` still works after them.
  EXPECT_TRUE(Load(loaded, Records().Frame({1}, 0, 4).Region(1053, 1, 1).bytes).ok());
}

TEST_F(EngineRecords, AStreamCutShortFailsUnlessOnlyItsEndRecordIsMissing) {
  ByteVector bytes;
  SaveChain(bytes);
  // With 1000 bytes, lengths 0 to 969 would fail and 970 to 999 would load, because just the 30
  // bytes of the last end record can be missing.
  for (size_t size = 0; size < bytes.size(); ++size) {
    TlContext target(host);
    EXPECT_EQ(Load(target, std::span(bytes).first(size), 2).status,
              size + 30 < bytes.size() ? TlStatus::StreamFailed : TlStatus::Ok)
        << size;
  }
}

TEST_F(EngineRecords, WhatLoadsFromACorruptedStreamCanBeDrawnAndEdited) {
  ByteVector good;
  SaveChain(good);
  // The last end record may be missing, so removing it spends the changes on other bytes.
  good.erase(good.end() - 30, good.end());
  std::mt19937 random(5);
  int loads = 0;
  for (int round = 0; round < 4000; ++round) {
    ByteVector bytes = good;
    for (int i = 0; i < 6; ++i) {
      const size_t place = random() % bytes.size();
      // Even turns write a value from 0 to 32, likely to pass for a small index, kind or count;
      // odd turns write any byte.
      bytes[place] = static_cast<uint8_t>(i % 2 ? random() : random() % 33);
    }
    TlContext target(host);
    TlTextFrame* frame = Load(target, bytes, 2).value;
    if (!frame || !frame->story) continue;
    ++loads;
    TlDrawFrame(target, frame, nullptr);
    TlSelectAtPoint(target, frame, {400, 2000}, TlSelectionUnit::Word);
    TlSelection& all = *TlSelectAtPoint(target, frame, {}, TlSelectionUnit::Story).value;
    TlEditRecord typed = TlMakeEditRecord('x');
    ASSERT_EQ(TlApplyTextEdits(target, all, {&typed, 1}), TlStatus::Ok);
    ASSERT_EQ(TextOf(frame->story), "x");
    host.drawn.clear();
  }
  // Guards against a test that passes because hardly any stream loads.
  EXPECT_GT(loads, 400);
}

}  // namespace
}  // namespace vrt::test
