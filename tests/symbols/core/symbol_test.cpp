/*
 * Checks how symbols keep their bounds, how they are copied and how they draw, with `BoxSymbol` as
 * the probe. The tests of bounds and copies need no canvas, while those on the `SymbolDrawing`
 * fixture draw through the render state of a context. Two of these register the draw status hook,
 * which is called while a list is being drawn, once to stop the list and once to see whether the
 * drawing lock is free.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "base/handler_registry.h"
#include "box_symbol.h"
#include "render/device/work_allowance.h"
#include "render/gdi/drawing_context.h"
#include "styles/attributes/fill_pen.h"
#include "styles/attributes/simple_attributes.h"
#include "support/canvas.h"
#include "support/geometry_printers.h"
#include "symbols/core/drawing_lock.h"
#include "symbols/core/group_symbol.h"

namespace vrt {
namespace {

using namespace test;

CSolidFill Solid(COLORREF colour) { return CSolidFill(ColourFromCOLORREF(colour)); }
COLORREF ColourOf(const CColouredAttribute& attribute) { return RgbToCOLORREF(ColourToRGB(attribute.GetColour())); }

// Each case starts with a box at (10, 20, 110, 70) that has been measured once. Its count stays at
// 1 if the cached rectangle could follow the change and becomes 2 if the box had to be measured
// again. Translations and resets can be followed; scaling, turning and shearing cannot, and
// neither can a new pen, which may change the extent.
TEST(SymbolBounds, CachesFollowEveryTransformAndAreMeasuredOnlyWhenTheyCannot) {
  const struct {
    std::function<void(CSymbol&)> change;
    IntRect bounds;
    bool measures;
  } cases[] = {
      {[](CSymbol& s) {
         s.Move({10, -5});
       },
       {20, 15, 120, 65},
       false},
      {[](CSymbol& s) {
         s.SetTranslation({-10, 0});
       },
       {-10, 0, 90, 50},
       false},
      {[](CSymbol& s) {
         s.SetTranslationInt({1, 2});
       },
       {1, 2, 101, 52},
       false},
      {[](CSymbol& s) {
         s.ScaleAbout({10, 20}, -2, 3);
       },
       {-190, 20, 10, 170},
       true},
      {[](CSymbol& s) { s.ResetTransform(); }, {0, 0, 100, 50}, false},
      {[](CSymbol& s) { s.ResetTransformKeepBounds(); }, {10, 20, 110, 70}, false},
      {[](CSymbol& s) {
         s.Rotate({10, 20}, 2700);
         // Measured while turned, so the rectangle that the reset keeps is the turned one,
         // although the transform itself is gone.
         s.GetSymbolBounds();
         s.ResetTransformKeepBounds();
       },
       {-40, 20, 10, 120},
       true},
      {[](CSymbol& s) {
         s.Rotate({10, 20}, 2700);
       },
       {-40, 20, 10, 120},
       true},
      {[](CSymbol& s) {
         // 573 tenths of a degree are about 1 radian, and the expected bounds use that as the
         // slope: at the right edge, 100 from the fixed point, the bottom moves from 70 to 170.
         // The tangent of the angle would put it near 226.
         s.Shear({10, 20}, 573, SkewAxis::Vertical);
       },
       {10, 20, 110, 170},
       true},
      {[](CSymbol& s) { s.ApplyTransform({Transform(0, 1, 1, 0, 0, 0)}); }, {20, 10, 70, 110}, true},
      {[](CSymbol& s) { s.SetPen(nullptr, {}); }, {10, 20, 110, 70}, true},
  };
  for (const auto& c : cases) {
    // The second box has no extent. It must stay empty through all the changes, and not turn into
    // an empty rectangle that has been moved somewhere.
    BoxSymbol box, nothing(kEmptyIntRect);
    for (BoxSymbol* symbol : {&box, &nothing}) {
      symbol->Move({10, 20});
      symbol->GetSymbolBounds();
      c.change(*symbol);
    }
    EXPECT_EQ(box.GetSymbolBounds(), c.bounds);
    EXPECT_EQ(box.measured, 1 + c.measures) << &c - cases;
    EXPECT_EQ(nothing.GetSymbolBounds(), kEmptyIntRect) << &c - cases;
  }
}

// Once the allowance has run out, the pipeline measures neither pens nor shadows nor line ends.
TEST(SymbolBounds, BoundsMeasuredAfterTheAllowanceRanOutAreNotKept) {
  BoxSymbol box;
  {
    const ScopedWorkAllowance spent(Work(-1));
    EXPECT_EQ(box.GetSymbolBounds(), (IntRect{0, 0, 100, 50}));
    // If these bounds were kept, a symbol with a wide pen or a shadow would go on reporting too
    // small a rectangle after the allowance is lifted.
    EXPECT_FALSE(box.bounds_cache(BoundsMode::Mode1));
  }
  box.GetSymbolBounds();
  box.GetSymbolBounds();
  // Three calls but two measurements: the first result was not kept, the second was, and the third
  // came from the cache.
  EXPECT_EQ(box.measured, 2);
  EXPECT_TRUE(box.bounds_cache(BoundsMode::Mode1));
}

TEST(SymbolBounds, AGroupUnitesItsChildrenWithinItsClip) {
  CClipGroupSymbol group({50, -100, 1000, 1000});
  EXPECT_EQ(group.GetSymbolBounds(), kEmptyIntRect);
  group.children() = {MakeRef<BoxSymbol>(), MakeRef<BoxSymbol>(IntRect{5, 5, 0, 9000}),
                      MakeRef<BoxSymbol>(IntRect{200, 10, 300, 80})};
  group.SetTransform({Transform::Scaling(2, 2)});
  // The second child is empty, as its right edge 0 lies left of 5, and must not stretch the union
  // down to 9000. The others unite to (0, 0, 300, 80), the clip cuts that to (50, 0, 300, 80), and
  // scaling by 2 comes last.
  EXPECT_EQ(group.GetSymbolBounds(), (IntRect{100, 0, 600, 160}));
}

TEST(SymbolCopies, AGroupSharesAllButTextAndALinkedSymbolIsNeverSplit) {
  const RefPtr<CSymbol> shape = MakeRef<BoxSymbol>(), text = MakeRef<BoxSymbol>(IntRect{}, SymbolType::Text);
  const RefPtr<CSymbol> plain = MakeRef<CGroupSymbol>(SymbolList{shape});
  const RefPtr<CSymbol> labelled = MakeRef<CGroupSymbol>(SymbolList{text});
  // Text is copied, and so is a group that contains it, while the shape and the group without text
  // are shared with the source.
  const CGroupSymbol copy = CGroupSymbol(*MakeRef<CGroupSymbol>(SymbolList{shape, text, plain, labelled}));
  EXPECT_EQ(copy.children()[0], shape);
  EXPECT_NE(copy.children()[1], text);
  EXPECT_EQ(copy.children()[2], plain);
  EXPECT_NE(AsGroupSymbol(copy.children()[3].get())->children()[0], text);

  EXPECT_NE(CloneOf(*shape), shape);
  // From here on `CloneOf` hands back the symbol itself, so that links to and from it keep their
  // meaning. `MakeCopy` still makes a new symbol, and the link goes with it.
  shape->AddSymbolLink(text.get());
  EXPECT_EQ(CloneOf(*shape), shape);
  EXPECT_TRUE(shape->MakeCopy()->FindSymbolLink(*text));
}

// The members depend on their order: the context draws on the canvas's device, and the state is a
// reference into the context.
class SymbolDrawing : public testing::Test {
 protected:
  Canvas canvas_;
  CDrawingContext context_{canvas_.dc()};
  CRenderState& state_ = context_.state();
};

TEST_F(SymbolDrawing, TheMaskDecidesBetweenTheContainersStyleAndTheSymbols) {
  using enum DrawMask;
  // `forced` is what the group imposes on its children and `own` is the box's mask. KeepPen forced
  // by the group replaces the box's pen, unless the box has the same flag itself, as in the third
  // case. The colour flags change the colour alone: the pen turns blue but remains a fill pen, and
  // the fill turns white but keeps its winding rule.
  const struct {
    DrawFlags forced, own;
    PenType pen_type;
    COLORREF pen, fill;
    FillRule rule;
  } cases[] = {
      {{}, {}, PenType::Fill, kRed, kGreen, FillRule::Winding},
      {KeepPen | KeepFill, {}, PenType::Colour, kBlue, kWhite, FillRule::Alternate},
      {KeepPen | KeepFill, KeepPen, PenType::Fill, kRed, kWhite, FillRule::Alternate},
      {PenColours | FillColours, {}, PenType::Fill, kBlue, kWhite, FillRule::Winding},
      {PlainPen | PlainFill, {}, PenType::Colour, kRed, kGreen, FillRule::Winding},
  };
  for (const auto& c : cases) {
    const RefPtr<BoxSymbol> box = MakeRef<BoxSymbol>();
    box->style().pen = std::make_unique<CFillPen>(PenNib{{4, 4}}, 0, Solid(kRed).Clone());
    const CSolidFill green(ColourFromCOLORREF(kGreen), FillRule::Winding), white = Solid(kWhite);
    box->SetFill(&green, {});
    box->attribute_mask() = {c.own, {}};
    CGroupSymbol group({box});
    const CColourPen blue(0, ColourFromCOLORREF(kBlue));
    group.SetPen(&blue, {{}, c.forced});
    group.SetFill(&white, {{}, c.forced});

    const CPen* const outer_pen = &state_.pen();
    ASSERT_TRUE(group.Draw(state_, {}));
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(box->seen_pen->type(), c.pen_type);
    EXPECT_EQ(ColourOf(*box->seen_pen), c.pen);
    EXPECT_EQ(ColourOf(*box->seen_fill), c.fill);
    EXPECT_EQ(box->seen_fill->rule(), c.rule);
    EXPECT_EQ(ColourOf(*box->GetPen()), kRed);
    // Drawing has to leave the state as it found it: the same pen object, compared by address, no
    // transform left on the stack, and no drawing lock left for this thread to release.
    EXPECT_EQ(&state_.pen(), outer_pen);
    EXPECT_TRUE(state_.transform_stack().empty());
    EXPECT_FALSE(UnlockDrawing());
  }
}

// Global because the hook's lambda captures nothing.
int hook_calls_left;

TEST_F(SymbolDrawing, AListPassesOverWhatCannotBeSeenAndStopsWhenTold) {
  std::vector<const CSymbol*> log;
  SymbolList list;
  for (const int left : {0, 5000, 10, 20}) {
    const RefPtr<BoxSymbol> box = MakeRef<BoxSymbol>(IntRect{left, 0, left + 5, 5});
    box->log = &log;
    list.push_back(box);
  }
  list[2]->SetVisible(false);
  state_.SetDrawingClipRect({0, 0, 255, 255});
  const auto drawn = [&](DrawFlags mask, bool result) {
    log.clear();
    EXPECT_EQ(DrawSymbolList(list, state_, mask), result);
    return log;
  };
  using Log = decltype(log);
  EXPECT_EQ(drawn({}, true), (Log{list[0].get(), list[3].get()}));
  EXPECT_EQ(drawn(DrawMask::Hidden | DrawMask::TopFirst, true), (Log{list[3].get(), list[2].get(), list[0].get()}));

  // The hook agrees twice, as the count falls to 2 and 1, and refuses at the third call. That
  // comes before the turn of the last box, so the first is the only one drawn.
  hook_calls_left = 3;
  const ScopedHandler hook(DrawStatusHookId, [] { return --hook_calls_left > 0; });
  EXPECT_EQ(drawn({}, false), Log{list[0].get()});
}

TEST_F(SymbolDrawing, AGroupLetsOtherThreadsDrawBetweenItsChildren) {
  // Asked after each symbol: whether another thread can take the drawing lock meanwhile.
  static std::vector<std::thread> lockers;
  // Static so that the hook can reach them without a capture, and therefore cleared at the start
  // in case the test runs more than once in a process.
  static std::vector<bool> lock_was_free;
  lockers.clear();
  lock_was_free.clear();
  const RefPtr<CGroupSymbol> group = MakeRef<CGroupSymbol>(SymbolList{MakeRef<BoxSymbol>(), MakeRef<BoxSymbol>()});
  const ScopedHandler hook(DrawStatusHookId, [] {
    // The flag is shared because the thread may outlast this call: after about two seconds, 200
    // waits of 10 ms, the hook gives up. Joining the thread here instead would hang if the drawing
    // thread still held the lock.
    auto taken = std::make_shared<std::atomic<bool>>(false);
    lockers.emplace_back([taken] {
      const ScopedDrawingLock lock;
      *taken = true;
    });
    for (int wait = 0; wait < 200 && !*taken; ++wait) Sleep(10);
    lock_was_free.push_back(*taken);
    return true;
  });
  EXPECT_TRUE(DrawSymbolList({group}, state_, {}));
  for (std::thread& locker : lockers) locker.join();
  // Two children, then the group.
  EXPECT_EQ(lock_was_free, (std::vector<bool>{true, true, true}));
}

TEST_F(SymbolDrawing, AClipGroupClipsOnlyItsOwnChildren) {
  const RefPtr<BoxSymbol> wide = MakeRef<BoxSymbol>(IntRect{0, 0, 200, 100});
  wide->style().fill = Solid(kRed).Clone();
  CClipGroupSymbol group({20, 20, 60, 60});
  group.children() = {wide};
  ASSERT_TRUE(group.Draw(state_, {}));
  EXPECT_EQ(canvas_.At(40, 40), kRed);
  EXPECT_EQ(canvas_.At(100, 40), kWhite);
  // Drawn on its own, the box does reach (100, 40), so it was the clip that kept that pixel white,
  // and the clip is gone again.
  ASSERT_TRUE(wide->Draw(state_, {}));
  EXPECT_EQ(canvas_.At(100, 40), kRed);
}

}  // namespace
}  // namespace vrt
