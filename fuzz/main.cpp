// The libFuzzer driver; scripts/fuzz runs it.
//   fuzzer TARGET [libFuzzer's arguments]
//   fuzzer seed CORPUS FILE...              takes drawings apart into CORPUS/TARGET/
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "api/start_up.h"
#include "fuzz/gdi_objects.h"
#include "fuzz/library_heap.h"
#include "fuzz/targets.h"
#include "platform/windows.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*run)(const uint8_t* data, size_t size));

namespace vrt::fuzz {
namespace {

const Target* target;

// libFuzzer keeps the input of a run that exits.
[[noreturn]] void Report(const char* finding) {
  std::fprintf(stderr, "ERROR: %s\n", finding);
  __sanitizer_print_stack_trace();
  std::exit(1);
}

// Wine turns signals into exceptions before libFuzzer sees them.
LONG WINAPI OnException(EXCEPTION_POINTERS* fault) {
  constexpr DWORD kAssertion = 0x80000101;
  const DWORD code = fault->ExceptionRecord->ExceptionCode;
  if (code != kAssertion && (code & ERROR_SEVERITY_ERROR) != ERROR_SEVERITY_ERROR) return EXCEPTION_CONTINUE_SEARCH;
  std::fprintf(stderr, "exception %#x at ", code);
  char place[512];
  __sanitizer_symbolize_pc(fault->ExceptionRecord->ExceptionAddress, "%p %F %L", place, sizeof place);
  std::fprintf(stderr, "%s\n", place);
  Report("crash");
}

// LeakSanitizer cannot run on Wine. Caches fill up once; only a leak makes the heap or the GDI objects grow on every
// repeat. Only the library's blocks are weighed: Wine's GDI itself grows on some inputs (underlined text, whoever
// draws it). GDI objects are counted apart, less those that GDI leaves with the same input by itself.
int RunOne(const uint8_t* data, size_t size) {
  constexpr int kRepeats = 24;
  for (int round = 0; round < kRepeats; ++round) {
    const int64_t before = LibraryHeapBytes();
    const bool left_objects = RunLeavesGdiObjects(*target, {data, size});
    if (LibraryHeapBytes() <= before && !left_objects) return 0;
  }
  Report("leak");
}

void WriteSeeds(const std::filesystem::path& corpus, const std::filesystem::path& drawing) {
  std::ifstream in(drawing, std::ios::binary);
  int number = 0;
  for (const Seed& seed : SeedsFrom({std::istreambuf_iterator<char>(in), {}})) {
    std::filesystem::create_directories(corpus / seed.target);
    std::ofstream(corpus / seed.target / (drawing.stem() += "-" + std::to_string(++number)), std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.input.data()), std::ssize(seed.input));
  }
}

int Run(int argc, char** argv) {
  const std::string_view name = argc > 1 ? argv[1] : "";
  if (name == "seed") {
    for (int i = 3; i < argc; ++i) WriteSeeds(argv[2], argv[i]);
    const Seed recorded = RecordedMetafile();
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / recorded.target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "recorded", std::ios::binary)
        .write(reinterpret_cast<const char*>(recorded.input.data()), std::ssize(recorded.input));
    return 0;
  }
  const auto found = std::ranges::find(Targets(), name, &Target::name);
  if (found == Targets().end()) {
    for (const Target& known : Targets()) std::printf("%s\n", known.name.data());
    return argc > 1;
  }
  target = &*found;
  if (!CountLibraryHeap()) return 1;
  AddVectoredExceptionHandler(TRUE, OnException);
  // Leaving through exit() would destroy the library's statics in no useful order. libFuzzer's own handler, which
  // runs before this one, reports an exit during a run; any other exit is the end of a good one.
  std::atexit([] { std::_Exit(EXIT_SUCCESS); });
  --argc, ++argv;
  return LLVMFuzzerRunDriver(&argc, &argv, RunOne);
}

}  // namespace
}  // namespace vrt::fuzz

int main(int argc, char** argv) {
  unsetenv("LD_PRELOAD");  // Wine's own processes do not run with the sanitizer
  if (!vrt::StartLibrary()) return 1;
  // The library is never stopped: the driver does not return.
  return vrt::fuzz::Run(argc, argv);
}
