/*
 * Stores text symbols in the RIFF form and three versions of the compressed form, loads them again
 * and checks text, bounds and pixels. Texts go through Store into one byte sequence and through
 * ReadSymbols back into symbols, so that chains and shared blocks can refer to earlier records.
 * The middle tests change, copy and remove members of a chain of frames that show one story.
 * Others feed bad ids, extreme sizes, deep nesting and random damage. The last one works on
 * symbols built in memory.
 */
#include "symbols/text/text_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "styles/attributes/stock_attributes.h"
#include "support/heap_check.h"
#include "support/test_streams.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/text/stored_text.h"
#include "text/block/linked_text.h"
#include "text/block/rich_text_fixture.h"
#include "text/block/text_exchange.h"

namespace vrt::test {
namespace {

using Texts = std::vector<StoredText>;
using Mode = StoredText::Mode;

// In place of a version of the compressed form.
constexpr uint16_t kRiff = 0;
// The RIFF form runs through the same loops as the compressed versions, and the value 0 tells the
// helpers to switch.
constexpr uint16_t kForms[] = {kRiff, 0x400, 0x500, 0x510};

// The symbols before the first that cannot be read.
SymbolList ReadSymbols(const Bytes& bytes, uint16_t form, size_t count) {
  SymbolList symbols;
  // One stream serves all the symbols, so a later one can refer to the ids of those before it.
  // Reading stops at the first failure or null symbol, and a result shorter than `count` tells a
  // test where that happened.
  const auto read_all = [&](auto&& stream, auto read) {
    for (RefPtr<CSymbol> symbol; symbols.size() < count && read(stream, symbol, ObjectUse::Part) && symbol;) {
      symbols.push_back(symbol);
    }
  };
  form == kRiff ? read_all(TaggedStream(bytes), CreateSymbolFromTag)
                : read_all(PositionalStream(bytes, form), ReadSymbol);
  return symbols;
}

Bytes Store(const Texts& texts, uint16_t form) {
  Bytes bytes;
  for (const StoredText& text : texts) {
    bytes.Append(form == kRiff ? TaggedTextSymbol(TaggedTextParts(text), text.block_id)
                               : PositionalTextSymbol(text, form));
  }
  return bytes;
}

// Fewer symbols than texts means that one of the texts was refused.
SymbolList Load(const Texts& texts, uint16_t form = 0x500) {
  return ReadSymbols(Store(texts, form), form, texts.size());
}

StoredText WithStory(StoredText text, const std::vector<std::pair<std::string, COLORREF>>& pieces) {
  SetStory(text, pieces);
  return text;
}

// Three boxes of one line each, one below the other, that show "first", "second" and "third".
Texts Chain() {
  Texts texts;
  // Box i spans 1000 to 13000 across and 1000 + 10000 i to 5500 + 10000 i down, so the second lies
  // between 11000 and 15500. The frame of 12000 by 4500 fits it exactly. The first member has the
  // chain id 9, and the other two refer to it with -9.
  for (int i = 0; i < 3; ++i) {
    const RectOutline box{{1000, 1000 + 10000 * i, 13000, 5500 + 10000 * i}};
    texts.push_back({.mode = Mode::InShape, .outline = box, .frame = {12000, 4500}, .chain_id = i == 0 ? 9 : -9});
  }
  texts[0].member_count = 3;
  // Earlier members are loaded in the size that the story's record gives them.
  SetStory(texts[0], {{"first ", kRed}, {"second third", kBlue}}, 3);
  return texts;
}

std::string TextOf(const RefPtr<CSymbol>& symbol) { return GetContentString(*AsTextBlock(symbol.get())); }

class StoredTextTest : public RichTextOnCanvas {
 protected:
  void Draw(const SymbolList& symbols, const Canvas& canvas, DrawFlags mask = {}) {
    CDrawingContext drawing(canvas.dc());
    // Takes over the transform of the fixture, so the symbols come out at the same scale as the
    // fixture's own drawings.
    drawing.state().SetDrawingTransform(state.drawing_transform());
    for (const RefPtr<CSymbol>& symbol : symbols) symbol->Draw(drawing.state(), mask);
  }
  // The pixels of a colour that the symbols draw.
  int Ink(const SymbolList& symbols, COLORREF colour) {
    // Clears the canvas first, so only the given symbols are counted.
    actual.Clear();
    Draw(symbols, actual);
    return actual.Count(colour);
  }
};

TEST_F(StoredTextTest, AllFormsGiveTheSameTextBoundsAndPixels) {
  // The literal is split after \x12 because the b of "blue" is a hexadecimal digit and would
  // otherwise become part of the escape.
  const std::vector<std::pair<std::string, COLORREF>> two_lines{{"Red ", kRed},
                                                                {"and\x12"
                                                                 "blue",
                                                                 kBlue}};
  const std::pair<Texts, std::string> cases[] = {
      {{{.plain = "Plain", .alignment = 0, .layout_kind = 3, .anchor = {20000, 9000}, .background = kGreen}}, "Plain"},
      {{WithStory({.alignment = 2, .anchor = {30000, 2000}}, two_lines)},
       "Red and\x12"
       "blue"},
      {{WithStory({.mode = Mode::InShape, .outline = EllipseOutline{{0, 0, 30000, 30000}}}, two_lines)},
       "Red and\x12"
       "blue"},
      {{WithStory({.anchor = {500, 500}, .mode = Mode::InShape}, {{"No outline", kRed}})}, "No outline"},
      {{WithStory({.mode = Mode::OnPath, .outline = LineOutline{{2000, 9000}, {30000, 30000}}}, {{"Path", kRed}})},
       "Path"},
      {{WithStory({.frame = {9, 9}}, {{"x", kRed}})}, "x"},
      {Chain(), "first second third"},
  };
  for (const auto& [texts, text] : cases) {
    // The RIFF form serves as the reference for bounds and pixels. The text is compared with the
    // expected string, so a mistake common to all the forms would still show there.
    const SymbolList riff = Load(texts, kRiff);
    ASSERT_EQ(riff.size(), texts.size()) << text;
    for (const uint16_t form : kForms) {
      SCOPED_TRACE(text + " " + std::to_string(form));
      const SymbolList symbols = Load(texts, form);
      ASSERT_EQ(symbols.size(), texts.size());
      for (size_t i = 0; i < symbols.size(); ++i) {
        // Any member of a chain gives the whole story and not just the words in its own frame.
        EXPECT_EQ(TextOf(symbols[i]), text);
        const TextContent& content = AsTextBlock(symbols[i].get())->content;
        if (texts[i].plain) {
          EXPECT_EQ(content.plain_alignment, TextAlignment{texts[i].alignment});
          EXPECT_EQ(content.layout_kind, TextLayoutKind{texts[i].layout_kind});
        }
        EXPECT_EQ(symbols[i]->GetSymbolBounds(), riff[i]->GetSymbolBounds());
      }
      Draw(symbols, actual);
      Draw(riff, expected);
      ExpectSamePicture();
    }
  }
  // An empty plain text keeps its placement too.
  for (const uint16_t form : kForms) {
    const SymbolList empty = Load({{.plain = "", .alignment = 0, .layout_kind = 3}}, form);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(TextOf(empty[0]), "");
    EXPECT_EQ(AsTextBlock(empty[0].get())->content.plain_alignment, TextAlignment::Centre);
    EXPECT_EQ(AsTextBlock(empty[0].get())->content.layout_kind, TextLayoutKind{3});
  }
}

// Stored units are a hundred to the pixel here, so the box from 1000 to 13000 appears between 10
// and 130, and each further box lies 100 pixels lower. A copy of a member holds only the words
// that its frame shows.
TEST_F(StoredTextTest, AChainShowsEachWordInItsOwnFrame) {
  const SymbolList chain = Load(Chain());
  ASSERT_EQ(chain.size(), 3u);
  const char* const words[] = {"first ", "second ", "third"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(Ink({chain[i]}, i == 0 ? kRed : kBlue), 0);
    EXPECT_TRUE(IntRect({10, 10 + 100 * i, 130, 55 + 100 * i}).Contains(BoxOf(actual, i == 0 ? kRed : kBlue)));
    EXPECT_EQ(TextOf(chain[i]->MakeCopy()), words[i]);
  }
}

TEST_F(StoredTextTest, EveryMemberOfAChainCanBeChangedCopiedAndRemoved) {
  const CSolidFill green(ColourFromCOLORREF(kGreen));
  // What the chain still says once the words of member 0, 1 or 2 are gone.
  const char* const without[] = {"second third", "first third", "first second "};
  const auto exercise = [&](uint16_t form, size_t member) {
    SymbolList chain = Load(Chain(), form);
    ASSERT_EQ(chain.size(), 3u);
    // Taken before the fill changes. The copy has to keep its own red or blue even after the chain
    // has been recoloured and released.
    const RefPtr<CSymbol> copy = chain[member]->MakeCopy();
    chain[member]->SetFill(&green, {});
    // A fill set on one member colours the story in all the frames.
    EXPECT_EQ(Ink(chain, kRed) + Ink(chain, kBlue), 0);
    for (const RefPtr<CSymbol>& symbol : chain) EXPECT_TRUE(symbol->GetFill()->IsEqual(green));

    const RefPtr<CSymbol> changed = chain[member];
    chain.erase(chain.begin() + member);
    // Replacing the text of a member takes its frame out of the chain along with the words it
    // showed. The others go on without them, and the changed block lives on alone with "new".
    EXPECT_TRUE(ReplaceBlockText(*AsTextBlock(changed.get()), "new"));
    EXPECT_EQ(TextOf(chain[0]), without[member]);
    EXPECT_GT(Ink(chain, kGreen), 0);
    chain.clear();
    EXPECT_EQ(TextOf(changed), "new");
    EXPECT_GT(Ink({changed}, kGreen), 0);
    EXPECT_GT(Ink({copy}, member == 0 ? kRed : kBlue), 0);

    // Here members are released without any change of text, and the story stays complete. The
    // words flow into the frames that are left, so with two frames the last shows "second ", and
    // with one it shows "first ".
    for (chain = Load(Chain(), form); chain.size() > 1;) {
      // The modulo varies the order of removal: member 2 takes the last of three and then the
      // first of two.
      chain.erase(chain.begin() + member % chain.size());
      EXPECT_EQ(TextOf(chain[0]), "first second third");
      EXPECT_EQ(TextOf(chain.back()->MakeCopy()), chain.size() == 2 ? "second " : "first ");
      EXPECT_GT(Ink({chain[0]}, kRed), 0);
    }
    EXPECT_TRUE(ReplaceBlockText(*AsTextBlock(chain[0].get()), "last"));
    EXPECT_EQ(TextOf(chain[0]), "last");
  };
  const auto exercise_all = [&] {
    for (const uint16_t form : {kRiff, uint16_t{0x510}}) {
      for (size_t member = 0; member < 3; ++member) exercise(form, member);
    }
  };
  // Runs the whole exercise repeatedly. Frames or stories left behind by some order of removal
  // would show up as heap growth.
  ExpectNoHeapGrowthOnRepeat(exercise_all);
}

TEST_F(StoredTextTest, ASharedBlockOutlivesItsOwner) {
  for (const uint16_t form : kForms) {
    // The second text refers to block 3 with -3, so both symbols get the same block object. Its
    // own empty text must not replace the shared one.
    SymbolList symbols = Load({WithStory({.block_id = 3}, {{"shared", kRed}}), {.block_id = -3, .plain = ""}}, form);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(AsTextBlock(symbols[0].get()), AsTextBlock(symbols[1].get()));
    // Dropping one of the two symbols must not take the block away from the other.
    symbols.pop_back();
    EXPECT_FALSE(symbols[0]->GetSymbolBounds().IsEmpty());
    EXPECT_GT(Ink(symbols, kRed), 0);
  }
}

TEST_F(StoredTextTest, BadBlocksAreRefusedOrFallBack) {
  StoredText cut = WithStory({}, {{"cut short", kRed}});
  cut.story.resize(cut.story.size() - 40);  // inside the paragraph
  StoredText no_frame = WithStory({}, {{"lost", kRed}});
  no_frame.frame.cx = -1;
  for (const uint16_t form : kForms) {
    EXPECT_TRUE(Load({cut}, form).empty());
    EXPECT_TRUE(Load({WithStory({.mode = Mode::OnPath}, {{"no path", kRed}})}, form).empty());
    // Block 4 exists but starts no chain, so the text that names it as its chain is refused.
    EXPECT_EQ(Load({{.block_id = 4, .plain = "no chain"}, {.chain_id = -4}}, form).size(), 1u);
    EXPECT_EQ(TextOf(Load({no_frame}, form).at(0)), "???");
    // The first member announces three and only two arrive. The second is read all the same but
    // has no text.
    EXPECT_EQ(TextOf(Load({Chain()[0], Chain()[1]}, form).at(1)), "");
    // The id 9 belongs to a chain and not to a block. The symbol is kept without a text block.
    EXPECT_EQ(AsTextBlock(Load({Chain()[0], {.block_id = -9, .plain = ""}}, form).at(1).get()), nullptr);
  }
  // More characters than a 16-bit length could count.
  EXPECT_EQ(TextOf(Load({{.plain = std::string(70000, 'x')}}, kRiff).at(0)).size(), 70000u);

  // A block belongs to one chain at most.
  for (const size_t member : {0, 1}) {
    // A second chain record goes in before the last part, which is the story for member 0 and its
    // own chain record for member 1. Member 1 needs the first member stored ahead of it, so one
    // symbol is read there and none for member 0.
    std::vector<Bytes> twice = TaggedTextParts(Chain()[member]);
    const Bytes second_chain = Bytes().Leaf(0x87, Bytes().U32(1));
    twice.insert(twice.end() - 1, Bytes().Object(0xc0000082, member == 0 ? -9 : 8, second_chain));
    Bytes bytes = member == 0 ? Bytes() : TaggedTextSymbol(TaggedTextParts(Chain()[0]));
    EXPECT_EQ(ReadSymbols(bytes.Append(TaggedTextSymbol(twice)), kRiff, 2).size(), member);
  }
}

TEST_F(StoredTextTest, PathSettingsAreTakenAsEachFormStoresThem) {
  const StoredText text = WithStory({.path_side = 7}, {{"side", kRed}});
  for (const uint16_t form : kForms) {
    const SymbolList symbols = Load({text}, form);
    const TextPath& path = AsTextBlock(symbols.at(0).get())->content.path;
    // The side 7 comes through the compressed form unchanged, while the RIFF form gives Above.
    EXPECT_EQ(path.side, form == kRiff ? PathSide::Above : PathSide{7});
    EXPECT_EQ(path.side_in_use, path.side);
    EXPECT_EQ(path.orientation, PathOrientation::Undecided);
  }
  // The first RIFF version holds side and offset in one code.
  TaggedStream first_version(Store({text}, kRiff), 0x100);
  RefPtr<CSymbol> symbol;
  ASSERT_TRUE(CreateSymbolFromTag(first_version, symbol, ObjectUse::Part));
  EXPECT_EQ(AsTextBlock(symbol.get())->content.path.orientation, PathOrientation::OldForm);
}

// The later first member takes the id, and with it the members that follow.
TEST_F(StoredTextTest, AChainIdGivenTwiceNamesTheLaterChain) {
  Texts texts = Chain();
  // The order is now first, first, second, third, with the id 9 on both first members. The earlier
  // one waits for members that never come and so shows nothing.
  texts.insert(texts.begin(), texts[0]);
  for (const uint16_t form : kForms) {
    const SymbolList symbols = Load(texts, form);
    ASSERT_EQ(symbols.size(), 4u);
    EXPECT_EQ(TextOf(symbols[0]), "");
    EXPECT_EQ(TextOf(symbols[1]), "first second third");
    EXPECT_EQ(TextOf(symbols[3]->MakeCopy()), "third");
    // Drawing includes the chain that stayed incomplete.
    Draw(symbols, actual);
  }
}

TEST_F(StoredTextTest, AFrameGrowsOnlyWhileThatShowsMore) {
  const auto start = std::chrono::steady_clock::now();
  // 3000 line breaks make the text far taller than its stored frame. The frame has to grow until
  // nothing overflows, even with a font height of 1.
  const std::string many_lines = "a" + std::string(3000, '\n') + "b";
  for (const int32_t height : {1, kStoredFontHeight}) {
    const SymbolList symbols = Load({WithStory({.font_height = height}, {{many_lines, kRed}})});
    EXPECT_FALSE(HasFrameOverflow(*AsTextBlock(symbols.at(0).get())->content.frame_binding));
  }
  // Heights at the limits of the type and an anchor 5 below the largest integer. Adding the frame
  // width of 30000 to that anchor does not fit into 32 bits.
  for (const int32_t height : {INT32_MIN, -5, 0, kStoredFontHeight, INT32_MAX}) {
    const POINT far_out{INT32_MAX - 5, INT32_MAX - 5};
    Draw(Load({WithStory({.font_height = height}, {{"before\vafter", kRed}}),
               WithStory({.anchor = far_out, .font_height = height}, {{"edge", kRed}})}),
         actual);
  }
  // The limit catches growth that goes on in small steps without showing more.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(StoredTextTest, LongChainsAndDeepNestsAreCheap) {
  const auto start = std::chrono::steady_clock::now();
  // 2000 later members, of which the first is then turned into the head of the chain. The story
  // has one word and one frame for each of them.
  Texts chain(2000, Chain()[1]);
  chain[0].chain_id = 9;
  chain[0].member_count = 2000;
  std::string words;
  for (int i = 0; i < 2000; ++i) words += "second ";
  SetStory(chain[0], {{words, kRed}}, 2000);
  SymbolList members = Load(chain);
  EXPECT_EQ(members.size(), chain.size());
  Draw(members, actual);
  // Releasing the chain counts towards the time limit as well.
  members.clear();

  // Each level shows the one below it ten times.
  const StoredText level = WithStory({.background = kGreen}, {{std::string(10, kTlInlineObject), kRed}});
  Bytes nest = TaggedTextSymbol(TaggedTextParts({.plain = "core"}));
  for (int depth = 0; depth < 30; ++depth) {
    std::vector<Bytes> parts = TaggedTextParts(level);
    // The id in front and the end tag behind take four bytes each and are cut off, since only the
    // body of the symbol is embedded.
    const Bytes group = TaggedSymbol(
        Group({{.content = StoredSymbol{.tagged = ByteVector(nest.data().begin() + 4, nest.data().end() - 4)}}}));
    // The last part is the story and the one before it is the only style. It is replaced by a
    // group under the same id, so the inline objects of this level show the level below.
    parts.end()[-2] = Bytes().Object(0x8000008a, level.styles[0].id, group);
    nest = TaggedTextSymbol(parts);
  }
  const SymbolList nested = ReadSymbols(nest, kRiff, 1);
  ASSERT_EQ(nested.size(), 1u);
  // With ten objects on each of 30 levels, drawing everything would mean 10 to the power of 30
  // cores. The copy has to be made and drawn without that.
  EXPECT_GT(Ink({nested[0]->MakeCopy()}, kGreen), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Reads, draws and changes whatever the bytes give; the sanitizers judge.
TEST_F(StoredTextTest, DamagedAndReorderedChainsAreSafe) {
  std::mt19937 random(7);
  // Counts the runs in which all three symbols could be read.
  int whole = 0;
  const auto exercise = [&](const Bytes& bytes, uint16_t form) {
    const SymbolList symbols = ReadSymbols(bytes, form, 3);
    whole += symbols.size() == 3;
    Draw(symbols, actual);
    for (const RefPtr<CSymbol>& symbol : symbols) {
      symbol->MakeCopy()->GetSymbolBounds();
      symbol->SetFill(&StockGreyFill(), {});
      // Changes only some of the members, so frames with new text and frames still in the chain
      // occur side by side.
      if (CTextBlock* block = AsTextBlock(symbol.get()); block && random() % 2) ReplaceBlockText(*block, "new");
    }
  };
  const Texts chain = Chain();
  for (int round = 0; round < 300; ++round) {
    const uint16_t form = kForms[round % 4];
    ByteVector damaged = Store(chain, form).data();
    // Half of the replaced bytes become 0xff, which turns up large or negative numbers more often
    // than chance would.
    for (int i = 0; i < 3; ++i) damaged[random() % damaged.size()] = random() % 2 ? 0xff : random();
    exercise(damaged, form);

    Bytes reordered;
    for (const StoredText& text : chain) {
      std::vector<Bytes> parts = TaggedTextParts(text);
      // Now and then a rich block gets plain text as well, a mixture that TaggedTextParts does not
      // produce.
      if (random() % 8 == 0) parts.push_back(Bytes().Leaf(0x80, Bytes().Raw("plain")));
      // Overwriting one part with another both loses a record and repeats one. The swap below
      // changes the order only.
      if (random() % 2 == 0) parts[random() % parts.size()] = parts[random() % parts.size()];
      std::swap(parts[random() % parts.size()], parts[random() % parts.size()]);
      reordered.Append(TaggedTextSymbol(parts));
    }
    exercise(reordered, kRiff);
  }
  // Guards the test itself. If nearly all the damaged input were refused, drawing and changing
  // would hardly be tried.
  EXPECT_GT(whole, 50);
}

// The bounds already enclose the turned text. Turning the frame once more would make it larger
// than the bounds or move it away from them.
TEST_F(StoredTextTest, AFrameStandsInForTurnedTextWithoutTurningAgain) {
  const SymbolList symbols = Load({{.plain = "Turned", .anchor = {15000, 15000}}});
  symbols.at(0)->Rotate({15000, 15000}, 300);
  const IntRect bounds = symbols[0]->GetSymbolBounds();
  Draw(symbols, actual, DrawMask::TextFrames);
  const IntRect pixels{Pixels(bounds.left), Pixels(bounds.top), Pixels(bounds.right), Pixels(bounds.bottom)};
  EXPECT_TRUE(IsNear(BoxOf(actual, kBlack), pixels, 1));
}

TEST(TextSymbol, TheStyleInterfaceWorksOnTheBlockAndTakesOnlyTheOwnBitsOfPenAndFill) {
  const AttributeMask all(DrawMask::KeepAttributes, DrawMask::KeepAttributes);
  for (const bool variant : {false, true}) {
    for (const bool with_block : {false, true}) {
      SCOPED_TRACE(testing::Message() << variant << with_block);
      RefPtr<CTextBlock> block = with_block ? MakeRef<CTextBlock>(CTextBlock::Settings{.text = "text"}) : nullptr;
      const RefPtr<CTextSymbol> symbol =
          variant ? RefPtr<CTextSymbol>(MakeRef<CTextSymbolVariant>(block)) : MakeRef<CTextSymbol>(block);
      // Measures first so that a box is cached, then runs the change and tells whether the box is
      // still there.
      const auto kept_bounds = [&](auto set) {
        symbol->GetSymbolBounds();
        set();
        return symbol->bounds_cache(BoundsMode::Mode1).has_value();
      };
      EXPECT_TRUE(kept_bounds([&] { symbol->SetFill(&StockGreyFill(), all); }));
      // Attaching null changes nothing. The block is still the same one when it is compared below.
      EXPECT_TRUE(kept_bounds([&] { symbol->AttachTextBlock(nullptr); }));
      // Text has no line end, so the call is ignored and the cached box stays.
      EXPECT_TRUE(kept_bounds([&] { symbol->SetLineEnd(&StockPlainLineEnd(), all); }));
      // Pen, shadow and font can change the extent and drop the box, even for a symbol without a
      // block.
      EXPECT_FALSE(kept_bounds([&] { symbol->SetPen(&StockWhitePen(), all); }));
      EXPECT_FALSE(kept_bounds([&] { symbol->SetShadow(&StockNullShadow(), all); }));
      EXPECT_FALSE(kept_bounds([&] { symbol->SetFont(&StockSystemFontRecord(), all); }));
      EXPECT_EQ(symbol->text_block(), block.get());
      EXPECT_EQ(symbol->GetLineEnd(), nullptr);
      // Without a block there is nowhere to keep attributes, so the mask stays 0.
      EXPECT_EQ(symbol->attribute_mask().word(), with_block ? 0x487B0000u : 0u);
      EXPECT_EQ(symbol->GetPen() && symbol->GetPen()->IsEqual(StockWhitePen()), with_block);
      EXPECT_EQ(symbol->GetFill() && symbol->GetFill()->IsEqual(StockGreyFill()), with_block);
      EXPECT_EQ(symbol->GetEditLocks().bits(), variant ? 0x1Cu : 0u);
      EXPECT_EQ(symbol->CountParts(), 1u);

      const RefPtr<CSymbol> copy = symbol->MakeCopy();
      EXPECT_EQ(dynamic_cast<CTextSymbolVariant*>(copy.get()) != nullptr, variant);
      EXPECT_EQ(AsTextBlock(copy.get()) != nullptr, with_block);
      // Unlike a shape, which shares its outline, a copied text symbol gets a block of its own.
      EXPECT_TRUE(!with_block || AsTextBlock(copy.get()) != block.get());
    }
  }
}

}  // namespace
}  // namespace vrt::test
