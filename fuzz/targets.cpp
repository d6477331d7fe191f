#include "fuzz/targets.h"

#include "fuzz/host_exercise.h"
#include "import/metafile_converter.h"
#include "render/device/work_allowance.h"
#include "render/gdi/drawing_context.h"
#include "render/state/drawing.h"
#include "support/canvas.h"
#include "symbols/embedded/metafile_records.h"
#include "textengine/engine.h"
#include "textengine/fixed_width_host.h"

namespace vrt::fuzz {
namespace {

void RunFile(Input input) { ExerciseDrawing({input.begin(), input.end()}); }

// Loads a chain of frames, lays it out, draws it and saves it.
void RunTextStream(Input input) {
  test::FixedWidthHost host;
  for (const int32_t width : {100, 0, 3000, 50}) host.AddStyle(width);
  TlContext context{host};
  context.default_style = &host.styles.front();

  const TlStreamReader read = TlMemoryReader(input);
  std::vector<TlTextFrame*> frames;
  TlBeginObjectIndex(context);
  while (TlTextFrame* frame = TlLoadTextFrame(context, nullptr, read).value) frames.push_back(frame);
  for (TlTextFrame* frame : frames) {
    if (TlResolveObjectLinks(context, frame) != TlStatus::Ok) return TlFreeIndexedObjects(context);
  }
  std::ignore = TlEndObjectIndex(context);
  for (TlTextFrame* frame : frames) {
    std::ignore = TlDrawFrame(context, frame, nullptr);
    std::ignore = TlHitTestPoint(context, frame, {500, 500});
    std::ignore = TlSaveObject(context, frame, [](Input bytes) { return bytes.size(); });
  }
}

// Takes a metafile both ways that a picture is drawn: played by GDI, and converted. Like a drawing call, each has
// the allowance of a small file.
void RunMetafile(Input input) {
  constexpr std::chrono::seconds kAllowance{1};
  const std::vector<uint8_t> bits = KeepSoundRecords(input);
  if (bits.empty()) return;
  const test::Canvas canvas;
  const UniqueMetafile metafile(SetMetaFileBitsEx(bits.size(), bits.data()));
  CDrawingContext context(canvas.dc());
  const ScopedWorkAllowance allowance(kAllowance, context.state().device()->GetClipBounds());
  context.state().SetRenderUnits(25400);
  if (metafile) PlayMetafileInRect(context.state(), metafile.get(), {0, 0, 60000, 60000}, 0);
  if (const RefPtr<CSymbol> symbols = ConvertMetafileToSymbols(bits, {0, 0, 60000, 60000}))
    symbols->Draw(context.state(), {});
}

// Only GDI's own player, with the picture's window mapped onto the canvas as the library maps it. It plays into an
// open path, which no metafile record closes, so that GDI traces lines, shapes and text instead of drawing them: with
// none of the library's guards, a hostile font size would have it ask for a glyph of hundreds of megabytes.
void PlayMetafileBare(Input input) {
  const std::vector<uint8_t> bits = KeepSoundRecords(input);
  const UniqueMetafile metafile(SetMetaFileBitsEx(bits.size(), bits.data()));
  if (!metafile) return;
  const test::Canvas canvas;
  SetMapMode(canvas.dc(), MM_ANISOTROPIC);
  SetViewportExtEx(canvas.dc(), canvas.width(), canvas.height(), nullptr);
  SetWindowExtEx(canvas.dc(), canvas.width(), canvas.height(), nullptr);
  BeginPath(canvas.dc());
  PlayMetaFile(canvas.dc(), metafile.get());
  AbortPath(canvas.dc());
}

constexpr Target kTargets[] = {
    {"compressed", [](Input input) { ExerciseDrawing(CompressedFile(input)); }},
    {"riff", [](Input input) { ExerciseDrawing(RiffFile(input)); }},
    // Whole files both; the seeds of the first are of the two forms above.
    {"container", RunFile},
    {"legacy", RunFile},
    {"metafile", RunMetafile, PlayMetafileBare},
    {"text_stream", RunTextStream},
};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

}  // namespace vrt::fuzz
