// The exports that make and free drawing handles.
#include "api/open_drawings.h"
#include "api/status_callbacks.h"
#include "document/document_loading.h"

using namespace vrt;

namespace {

// The two bits of a file's major version that tell its generation.
enum class VersionBit : StreamVersion { OddMajor = 0x100, SecondMajorBit = 0x200 };

// 0 for a file that is missing or cannot be opened.
uint32_t MeasureFile(const char* path) {
  // Sharing for both reading and writing lets the size be read while another program has the file
  // open for writing, if that program shares it too. A failed open becomes a null handle.
  const UniqueFile file(NullIfInvalid(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  const DWORD size = file ? GetFileSize(file.get(), nullptr) : 0;
  return size == INVALID_FILE_SIZE ? 0 : size;
}

}  // namespace

HVRTDRAWING WINAPI LoadDrawing(const char* path) {
  const VRTLOADPARAMS params{.size = sizeof params, .path = path, .create_if_missing = FALSE};
  return LoadDrawingEx(&params);
}

// The steps depend on each other: the size is measured first because both the progress and the
// work allowance are derived from it. Until AddOpenDrawing takes it, the drawing belongs to this
// call, and an early return destroys it.
HVRTDRAWING WINAPI LoadDrawingEx(const VRTLOADPARAMS* params) {
  return Guarded([&]() -> HVRTDRAWING {
    LoadProgress progress;
    if (!params || !params->path) return nullptr;
    auto drawing = std::make_unique<OpenDrawing>();
    if (!drawing->view.context.state().device()) return nullptr;
    CDrawingDocument& document = drawing->document;
    document.SetDocumentPath(params->path);
    const uint32_t file_size = MeasureFile(params->path);
    drawing->file_size = file_size;
    progress.Start(file_size);
    const ScopedWorkAllowance allowance(drawing->WorkAllowed());  // some readers measure what they have read
    // MeasureFile gives 0 for an empty file as well as for a missing one, so with this option
    // either yields a new drawing.
    if (params->create_if_missing && file_size == 0) {
      CreateEmptyDrawingObject(document);
      CreateBackgroundDrawingObject(document);
    } else if (!LoadDrawingFile(document) || progress.cancelled() || allowance.spent()) {
      return nullptr;
    }
    return AddOpenDrawing(std::move(drawing));
  });
}

BOOL WINAPI FreeDrawing(HVRTDRAWING drawing) {
  const OpenDrawing* open = FindOpenDrawing(drawing);
  // A document without records is refused as well, and its handle stays in the table.
  if (!open || open->document.records().empty()) return FALSE;
  RemoveOpenDrawing(drawing);
  return TRUE;
}

BOOL WINAPI FreeAllDrawings() { return RemoveAllOpenDrawings(); }

// The odd bit is tested first and wins: 0x300 and 0x500 give 1, 0x600 gives 2 and 0x400 gives 0.
// An unknown handle also gives 0.
int WINAPI GetDrawingVersion(HVRTDRAWING drawing) {
  const OpenDrawing* open = FindOpenDrawing(drawing);
  if (!open) return 0;
  const auto version = Flags<VersionBit>::FromBits(open->document.GetDocumentFileVersion());
  if (version.Has(VersionBit::OddMajor)) return 1;
  return version.Has(VersionBit::SecondMajorBit) ? 2 : 0;
}

void* WINAPI ReadAndConvert3DScene(void*) { return nullptr; }
