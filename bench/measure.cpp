// A host that times the library on the drawings in the current folder, and prints a table of ratios. It leaves a
// picture of each scene there.
//   usage: measure [ROUNDS [WORD]]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "base_scene.h"
#include "support/canvas.h"
#include "vrtkelp.h"

namespace vrt::bench {
namespace {

using test::Canvas;

// A scene that fails would look fast, so the run ends there.
void Require(bool condition, const std::string& scene, const char* complaint) {
  if (condition) return;
  std::fprintf(stderr, "measure: '%s' %s\n", scene.c_str(), complaint);
  std::exit(1);
}

// The defaults show a drawing at its own size. The zoom measures pass 10'000 percent, which is 100
// x.
struct View {
  UINT flags = VRT_VIEW_SCALE;
  UINT percent = 100;
};

// Owns one handle from loading to freeing. Copying is ruled out because two owners would free the
// same handle. A scene that does not load ends the process, so code that holds a Drawing need not
// check for one.
class Drawing {
 public:
  explicit Drawing(const std::string& scene) : scene_(scene), handle_(LoadDrawing((scene + ".vrt").c_str())) {
    Require(handle_, scene_, "does not load");
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  ~Drawing() { FreeDrawing(handle_); }

  void Draw(const Canvas& canvas, View view = {}) const {
    const RECT all = canvas.rect();
    const POINT origin{};
    const bool drawn =
        DrawPage(handle_, canvas.dc(), &all, nullptr, &origin, VRT_DRAW_STYLED, view.flags, view.percent);
    Require(drawn, scene_, "does not draw");
    // GDI collects calls in a batch per thread. Without the flush some of the work could still be
    // waiting when Time reads the clock, and would be charged to the next trial.
    GdiFlush();
  }

  // Makes sure that there is something to see, and saves it.
  void Show(Canvas& canvas, View view = {}) const {
    // InkBox must see the ink of this scene alone, not what an earlier scene left on the shared
    // canvas.
    canvas.Clear();
    Draw(canvas, view);
    Require(canvas.InkBox().has_value(), scene_, "is blank");
    // The percentage is part of the name, so that the pictures of one scene at 1 x and 100 x stay
    // apart: "hatch at 100.png" and "hatch at 10000.png".
    canvas.SavePng(scene_ + " at " + std::to_string(view.percent) + ".png");
  }

 private:
  std::string scene_;
  HVRTDRAWING handle_;
};

// The base scene with its pixels worked out and its brushes made beforehand.
class BareScene {
 public:
  BareScene() : shapes_(BaseScene(kBaseShapeCount)) {
    // MulDiv rounds to the nearest pixel: the 8000 micrometre side comes to 30.24 and so to 30.
    const auto pixels = [](LONG length) { return MulDiv(length, 96, 25400); };
    for (SceneShape& shape : shapes_) {
      RECT& box = shape.box;
      // Rectangle and Ellipse leave out the right and bottom edge of the box they are given, hence
      // the extra pixel. A box from 0 to 8000 becomes 0 to 31 and paints columns 0 to 30.
      box = {pixels(box.left), pixels(box.top), pixels(box.right) + 1, pixels(box.bottom) + 1};
    }
    for (int i = 0; i < kColourCount; ++i) brushes_.emplace_back(CreateSolidBrush(SceneColour(i)));
  }

  void Draw(const Canvas& canvas) const {
    const HDC dc = canvas.dc();
    for (const auto& [box, is_ellipse, colour_index] : shapes_) {
      SelectObject(dc, brushes_[colour_index].get());
      (is_ellipse ? Ellipse : Rectangle)(dc, box.left, box.top, box.right, box.bottom);
    }
    // Puts a stock brush back, because GDI does not delete a brush while it is selected into a
    // device context, and this object deletes its own when it goes.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    GdiFlush();
  }

 private:
  std::vector<SceneShape> shapes_;
  // Indexed by SceneShape::colour_index, so it must hold kColourCount brushes in the order of
  // SceneColour.
  std::vector<UniqueBrush> brushes_;
};

// Does its work once, and answers the milliseconds that count.
using Trial = std::function<double()>;

double Time(const std::function<void()>& work) {
  // The steady clock does not jump when the system time is set, so a trial cannot come out
  // negative.
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Freeing is not timed. Without a canvas nothing is drawn.
Trial Loading(const std::string& scene, const Canvas* canvas = nullptr) {
  // The name is copied, as the trial outlives this call. The canvas is held by pointer and must
  // outlive the trial.
  return [=] {
    // Declared outside the timed work, so that it is destroyed after Time has taken its reading.
    // Each trial starts without a drawing and loads the file anew.
    std::optional<Drawing> drawing;
    return Time([&] {
      drawing.emplace(scene);
      if (canvas) drawing->Draw(*canvas);
    });
  };
}

// Loads and shows the scene once before any trial, so that a trial times a repeated draw only.
// Show also leaves the scene's picture on the canvas, which MeasureShapes relies on.
Trial Redrawing(const std::string& scene, Canvas& canvas, View view = {}) {
  // std::function needs a callable that can be copied, and Drawing cannot be, so copies of the
  // trial share one. It is freed with the last of them.
  const auto drawing = std::make_shared<Drawing>(scene);
  drawing->Show(canvas, view);
  return [=, &canvas] { return Time([&] { drawing->Draw(canvas, view); }); };
}

// The blocks in use on every heap of the process, with their headers.
size_t HeapBytes() {
  // The first call, with no room, only answers how many heaps there are; the second fills in their
  // handles.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr));
  GetProcessHeaps(heaps.size(), heaps.data());
  size_t bytes = 0;
  for (const HANDLE heap : heaps) {
    // A zeroed entry starts the walk at the heap's first block. Each call moves the entry on by
    // one, and the false answer after the last block ends the loop.
    for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData + entry.cbOverhead;
    }
  }
  return bytes;
}

class Table {
 public:
  Table(int rounds, std::string word) : rounds_(rounds), word_(std::move(word)) {
    std::puts("| measure | goal | measured | ms | against ms |\n|---|---|---|---|---|");
  }

  // A plain search for part of the name, with case: "zoom" picks the measures of MeasureZoom and
  // no others.
  bool Wants(const std::string& measure) const { return measure.find(word_) != std::string::npos; }

  // The two take turns, and the best time of each counts: other work on the machine only ever adds time.
  void Compare(const std::string& measure, double goal, const std::function<std::pair<Trial, Trial>()>& prepare) const {
    // Must come before prepare, which loads and draws whole scenes, so that an unwanted measure
    // costs nothing.
    if (!Wants(measure)) return;
    const auto [trial, reference] = prepare();
    double best = INFINITY;
    double best_reference = INFINITY;
    for (int round = 0; round < rounds_; ++round) {
      best = std::min(best, trial());
      best_reference = std::min(best_reference, reference());
    }
    // A best time of 30 ms against 20 ms gives 1.50 x, which misses a goal of 1.3.
    const double ratio = best / best_reference;
    std::printf("| %s | %g x | %.2f x%s | %.1f | %.1f |\n", measure.c_str(), goal, ratio, Verdict(ratio, goal), best,
                best_reference);
    // Shows each row as soon as it is measured, even where stdout goes to a file and would be held
    // back in a buffer.
    std::fflush(stdout);
  }

  // The goal itself still counts as reached. A miss only marks the row; the exit code stays 0.
  static const char* Verdict(double value, double goal) { return value <= goal ? "" : ", missed"; }

 private:
  int rounds_;
  std::string word_;
};

void MeasureShapes(const Table& table, Canvas& canvas) {
  const BareScene bare;
  // Holds the scene and the canvas by reference. That works because Compare runs its trials before
  // it returns, while both are alive.
  const Trial bare_calls = [&] { return Time([&] { bare.Draw(canvas); }); };
  table.Compare("`DrawPage` again, against the bare GDI calls", 1.3, [&] {
    // Has to come before the comparison below: it puts the library's picture on the canvas, to be
    // held against the bare one in `expected`.
    const Trial again = Redrawing("shapes", canvas);
    const Canvas expected(canvas.width(), canvas.height());
    bare.Draw(expected);
    const int differences = CountDifferences(canvas, expected, /*slack=*/1);
    // The two may differ a little, as they round in their own ways. On a canvas of 1024 x 768 the
    // limit is 7864 differences.
    Require(differences < canvas.width() * canvas.height() / 100, "shapes", "differs from the bare GDI calls");
    return std::pair(again, bare_calls);
  });
  table.Compare("load and first `DrawPage`, against the bare GDI calls", 3,
                [&] { return std::pair(Loading("shapes", &canvas), bare_calls); });
  table.Compare("load of the base scene in the older record format, against the zlib drawing", 1.5, [&] {
    const Canvas current(canvas.width(), canvas.height());
    Drawing("shapes").Draw(current);
    Drawing("legacy shapes").Show(canvas);
    const int differences = CountDifferences(canvas, current, /*slack=*/1);
    Require(differences < canvas.width() * canvas.height() / 100, "legacy shapes", "differs from the zlib drawing");
    return std::pair(Loading("legacy shapes"), Loading("shapes"));
  });
  // Ten times the symbols should take about ten times as long. The goal of 11 leaves a tenth to
  // spare, while quadratic growth would come near 100.
  table.Compare("load of 200,000 symbols, against 20,000", 11,
                [&] { return std::pair(Loading("shapes x 10"), Loading("shapes")); });
  table.Compare("draw of 200,000 symbols, against 20,000", 11,
                [&] { return std::pair(Redrawing("shapes x 10", canvas), Redrawing("shapes", canvas)); });
}

void MeasureMemory(const Table& table, const Canvas& canvas) {
  constexpr char kMeasure[] = "memory per shape symbol, loaded and drawn";
  constexpr int kGoal = 600;
  if (!table.Wants(kMeasure)) return;
  // Taken before the drawing is loaded. The drawing then stays alive until the second reading, so
  // the difference covers both what loading and what drawing keep.
  const size_t before = HeapBytes();
  const Drawing drawing("shapes");
  drawing.Draw(canvas);
  // Growth of 12,000,000 bytes over 20,000 symbols gives 600 each, which just meets the goal.
  const int each = (HeapBytes() - before) / kBaseShapeCount;
  std::printf("| %s | %d bytes | %d bytes%s | | |\n", kMeasure, kGoal, each, Table::Verdict(each, kGoal));
}

void MeasureZoom(const Table& table, Canvas& canvas) {
  constexpr UINT kCentred = VRT_VIEW_SCALE | VRT_VIEW_CENTRE;
  for (const std::string scene : {"linear gradient", "radial gradient", "rectangular gradient", "conical gradient",
                                  "hatch", "dashed lines", "dashed curves", "pattern"}) {
    // Both sides draw the same file and differ in the percentage alone, so the ratio shows what
    // zooming in costs.
    table.Compare(scene + " at 100 x zoom, against 1 x", 2, [&] {
      return std::pair(Redrawing(scene, canvas, {kCentred, 10'000}), Redrawing(scene, canvas, {kCentred, 100}));
    });
  }
}

void MeasureGrowth(const Table& table, Canvas& canvas) {
  for (const std::string scene : {"compound", "rich text", "imported text", "imported editable text"}) {
    table.Compare(scene + " of 10 x the size, load and draw", 12, [&] {
      // The trials of Loading do not check for a blank picture, so both sizes are shown here
      // first.
      for (const std::string& name : {scene, scene + " x 10"}) Drawing(name).Show(canvas);
      return std::pair(Loading(scene + " x 10", &canvas), Loading(scene, &canvas));
    });
  }
}

}  // namespace
}  // namespace vrt::bench

int main(int argc, char** argv) {
  using namespace vrt::bench;
  // ROUNDS is 15 when left out. Zero, a negative number or a word that is no number becomes 1,
  // since without a round the best times would stay infinite.
  const Table table(argc > 1 ? std::max(std::atoi(argv[1]), 1) : 15, argc > 2 ? argv[2] : "");
  Canvas canvas(kViewPixels.cx, kViewPixels.cy);
  MeasureShapes(table, canvas);
  MeasureMemory(table, canvas);
  MeasureZoom(table, canvas);
  MeasureGrowth(table, canvas);
}
