/*
 * Checks how a host finds its way in a drawing and what the calls answer when they cannot help.
 * Most tests load the small model Letters, whose symbols bear one-letter names, so a walk can be
 * compared with a short string; capitals mark hidden symbols. Visibility flags, current page and
 * current layer are state of the loaded drawing, so within a test the order of calls matters.
 */
#include <gtest/gtest.h>

#include "api/test_drawings.h"
#include "support/host_drawing.h"

namespace vrt::test {
namespace {

TEST(Walking, FlagsChooseTheRangeTheOrderAndWhatIsHidden) {
  const HostDrawing drawing(Letters());
  // When flags name both layer and page, the narrower layer wins. Symbol E is hidden and lies on a
  // hidden layer, so it takes both hidden flags to reach it; with hidden symbols alone B appears
  // and E does not.
  const std::pair<UINT, const char*> cases[] = {
      {0, ""},
      {VRT_ENUM_LAYER | VRT_ENUM_PAGE, "ac"},
      {VRT_ENUM_LAYER | VRT_ENUM_HIDDEN_SYMBOLS | VRT_ENUM_REVERSE, "cBa"},
      {VRT_ENUM_PAGE, "acf"},
      {VRT_ENUM_PAGE | VRT_ENUM_HIDDEN_LAYERS, "acdf"},
      {VRT_ENUM_DRAWING | VRT_ENUM_HIDDEN_SYMBOLS, "aBcfg"},
      {VRT_ENUM_DRAWING | VRT_ENUM_HIDDEN_LAYERS | VRT_ENUM_HIDDEN_SYMBOLS | VRT_ENUM_REVERSE, "gfEdcBa"},
  };
  for (const auto& [flags, names] : cases) EXPECT_EQ(drawing.Names(drawing.Walk(flags)), names) << flags;
  EXPECT_EQ(drawing.Names(drawing.Children(drawing["f"], VRT_ENUM_REVERSE)), "zx");

  struct Stop {
    static int WINAPI At(HVRTSYMBOL symbol, void* target) { return symbol == target; }
  };
  // A nonzero answer stops the walk, and EnumSymbols returns the symbol it stopped at.
  // EnumGroupedSymbol instead returns FALSE for a stop, even at the last child, and also for a
  // symbol that is no group.
  EXPECT_EQ(EnumSymbols(drawing, Stop::At, drawing["g"], VRT_ENUM_DRAWING), drawing["g"]);
  EXPECT_TRUE(EnumGroupedSymbol(drawing, drawing["f"], Stop::At, nullptr, 0));
  EXPECT_FALSE(EnumGroupedSymbol(drawing, drawing["f"], Stop::At, drawing.Children(drawing["f"])[2], 0));
  EXPECT_FALSE(EnumGroupedSymbol(drawing, drawing["a"], Stop::At, nullptr, 0));
}

TEST(Walking, CountsAndSearches) {
  const HostDrawing drawing(Letters());
  constexpr UINT kAll = VRT_ENUM_HIDDEN_LAYERS | VRT_ENUM_HIDDEN_SYMBOLS;
  EXPECT_EQ(GetLayerSymbolCount(drawing, 2, 1, 0), 1);
  EXPECT_EQ(GetLayerSymbolCount(drawing, 1, 2, kAll), 0);
  // The numbers 9 and 9 fit no layer here; the answer 3 is that of the current layer, with a, B
  // and c.
  EXPECT_EQ(GetLayerSymbolCount(drawing, 9, 9, kAll), 3);
  EXPECT_EQ(GetPageSymbolCount(drawing, 1, VRT_ENUM_HIDDEN_LAYERS), 4);
  EXPECT_EQ(GetDrawingSymbolCount(drawing, kAll), 7);
  EXPECT_EQ(GetGroupedSymbolCount(drawing, drawing["f"], 0), 3);
  // The answer -1 sets a symbol that is no group apart from a group with no members.
  EXPECT_EQ(GetGroupedSymbolCount(drawing, drawing["a"], 0), -1);

  for (const auto& [id, name] : {std::pair{12, "a"}, {5, ""}, {6, ""}, {7, "g"}, {0, ""}}) {
    EXPECT_EQ(drawing.Name(SymbolFromID(drawing, id)), name);
  }
  EXPECT_TRUE(IsValidSymbol(drawing, drawing["E"]));
  // Members of a group do not count as valid symbols here, nor are they found by name, as x shows
  // below; the hidden E is valid. Names also heed case, so A does not find a.
  EXPECT_FALSE(IsValidSymbol(drawing, drawing.Children(drawing["f"])[0]));
  for (const char* name : {"A", "x", "h"}) EXPECT_EQ(drawing[name], nullptr) << name;
}

TEST(PagesAndLayers, AreNumberedFromOneAndMayStartWithoutACurrentOne) {
  ModelDrawing model = Letters();
  // With no current page the page number is 0 and the layer count -1, until SetCurrentPage
  // succeeds.
  model.current_page = -1;
  const HostDrawing drawing(model);
  EXPECT_EQ(GetCurrentPage(drawing), 0);
  EXPECT_EQ(GetNumberOfLayers(drawing), -1);
  for (const int page : {0, 3, INT32_MIN}) EXPECT_FALSE(SetCurrentPage(drawing, page));
  ASSERT_TRUE(SetCurrentPage(drawing, 1));
  EXPECT_EQ(GetNumberOfLayers(drawing), 3);
  EXPECT_FALSE(SetCurrentLayer(drawing, 4));

  char name[] = "unchanged";
  EXPECT_FALSE(GetLayerName(drawing, 2, name, sizeof name));
  // A size of -1 succeeds but writes nothing, so the buffer still holds its first text.
  EXPECT_TRUE(GetLayerName(drawing, 1, name, -1));
  EXPECT_STREQ(name, "unchanged");
  EXPECT_TRUE(GetPageName(drawing, 1, name, 4));
  EXPECT_STREQ(name, "tit");

  EXPECT_TRUE(SetAllLayerVisibleFlags(drawing, TRUE));
  // The low bit of 2 is 0, so this hides the layer with a, B and c, and the page walk is left with
  // d and f.
  EXPECT_TRUE(SetLayerVisibleFlag(drawing, 1, 2));  // only the low bit counts
  EXPECT_EQ(drawing.Names(drawing.Walk(VRT_ENUM_PAGE)), "df");
  // The layer is hidden at this point, so B keeps its hidden flag: once the layer is shown again
  // the walk gives "ac". The same call on the visible layer then does reveal B.
  EXPECT_TRUE(SetAllSymbolVisibleFlags(drawing, TRUE));  // not on a hidden layer
  EXPECT_TRUE(SetCurrentLayerVisibleFlag(drawing, TRUE));
  EXPECT_EQ(drawing.Names(drawing.Walk(VRT_ENUM_LAYER)), "ac");
  SetAllSymbolVisibleFlags(drawing, TRUE);
  SetSymbolVisibleFlag(drawing, drawing["a"], FALSE);
  EXPECT_EQ(drawing.Names(drawing.Walk(VRT_ENUM_LAYER)), "Bc");
}

TEST(Properties, BelongToTheirOwnDrawing) {
  const HostDrawing drawing(Letters());
  const HostDrawing other(Letters());
  const HVRTSYMBOL symbol = drawing["c"];
  // A leading minus marks a failed call and is followed by what the buffer then holds: "-" means
  // it was emptied, "-old" that it was left alone.
  const auto value = [&](const char* name) {
    char text[8] = "old";
    return GetProperty(drawing, symbol, name, text, sizeof text) ? std::string(text) : std::string("-") + text;
  };
  ASSERT_TRUE(SetProperty(drawing, symbol, "maker", "a long value"));
  ASSERT_TRUE(SetProperty(other, other["c"], "size", "9"));
  EXPECT_EQ(value("maker"), "a long ");
  EXPECT_EQ(GetPropertyLength(drawing, symbol, "maker"), 12);
  EXPECT_EQ(value("Maker"), "-");
  EXPECT_EQ(value("size"), "-");

  // Writing "NAME" does not rename the symbol, though reading it gives the name; writing "Name"
  // does rename it.
  SetProperty(drawing, symbol, "NAME", "other");
  EXPECT_EQ(value("NAME"), "c");
  SetProperty(drawing, symbol, "Name", "see");
  EXPECT_EQ(drawing["see"], symbol);
  SetSymbolName(drawing, symbol, nullptr);
  EXPECT_EQ(GetSymbolNameLength(drawing, symbol), -1);

  int id = 1;
  ASSERT_TRUE(SetSymbolID(drawing, symbol, -5));
  EXPECT_EQ(value("symbol_id"), "-5");
  EXPECT_EQ(SymbolFromID(drawing, -5), symbol);
  // An empty value removes the id. GetSymbolID then fails and sets its output to 0, which is why
  // id starts at 1.
  SetProperty(drawing, symbol, "symbol_id", "");
  EXPECT_FALSE(GetSymbolID(drawing, symbol, &id));
  EXPECT_EQ(id, 0);

  char text[] = "old";
  // With size 0 there is no room even for a terminator, so the buffer stays as it is; with room, a
  // failed call empties it.
  EXPECT_FALSE(GetSymbolText(drawing, symbol, text, 0));
  EXPECT_STREQ(text, "old");
  EXPECT_FALSE(GetSymbolText(drawing, symbol, text, sizeof text));
  EXPECT_STREQ(text, "");
  EXPECT_EQ(GetSymbolTextLength(drawing, symbol), -1);
  EXPECT_FALSE(SetSymbolText(drawing, symbol, "new"));
}

// Calls an export with live handles but null for every other pointer, and then with nothing but nulls.
class NullCaller {
 public:
  // Result and Args are deduced from the export's own signature, so each function gets fitting
  // arguments. The trace number is its place in the list, so 3 is DrawSymbol.
  template <class Result, class... Args>
  void ExpectFailure(Result(WINAPI* function)(Args...)) {
    SCOPED_TRACE(++calls_);
    EXPECT_FALSE(function(Live<Args>()...));
    EXPECT_FALSE(function(Args{}...));
  }

 private:
  template <class Arg>
  Arg Live() const {
    if constexpr (std::is_same_v<Arg, HVRTDRAWING>) return drawing_;
    if constexpr (std::is_same_v<Arg, HVRTSYMBOL>) return drawing_["a"];
    // Numbers are 1 here, so that the null pointer, and not a zero size or count, is what makes
    // the call fail.
    if constexpr (std::is_arithmetic_v<Arg>) return 1;
    return {};
  }

  HostDrawing drawing_{Letters()};
  int calls_ = 0;
};

TEST(NullArguments, FailEveryExportThatTakesAPointer) {
  NullCaller caller;
  // The comma fold calls the functions from left to right, which keeps the trace numbers in step
  // with the list.
  const auto check = [&](auto... functions) { (caller.ExpectFailure(functions), ...); };
  check(DrawPage, DrawLayer, DrawSymbol, GetCurrentViewOffset, GetPageName, GetPageColor, GetLayerName, EnumSymbols,
        EnumGroupedSymbol, SymbolFromName, SymbolFromPoint, ChildSymbolFromPoint, GetSymType, GetSymbolRect,
        GetSymbolRectLogical, GetSymbolUnion, GetSymbolUnionLogical, GetTransform, SetTransform, MoveSymbol,
        RotateSymbol, ScaleSymbol, ShearSymbol, GetSymbolFillType, GetSolidSymbolFill, GetGradientSymbolFill,
        SetGradientSymbolFill, GetSymbolLineColor, GetSymbolName, GetProperty, SetProperty, GetSymbolID, GetSymbolText,
        SetSymbolText, ReadAndConvert3DScene);
}

}  // namespace
}  // namespace vrt::test
