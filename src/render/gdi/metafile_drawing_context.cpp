/*
 * Records GDI calls through a metafile DC that serves as the context's device from
 * BeginMetafileOutput to EndMetafileOutput. A placeable picture is recorded into a temporary file
 * first, and ending it copies that file behind a header into the target. A non-empty
 * temporary_path_ is what tells the two kinds apart. The destructor and DetachMetafile both end
 * the recording, which does nothing on an idle context.
 */
#include "render/gdi/metafile_drawing_context.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/checked.h"
#include "base/scope.h"

namespace vrt {
namespace {

constexpr std::string_view kCreator = "VRTKELP";
constexpr uint32_t kPlaceableMagic = 0x9AC6CDD7;
constexpr double kMillimetresPerInch = 25.4;

// The last word makes the XOR of all eleven 0.
std::array<uint16_t, 11> MakePlaceableHeader(const IntRect& bounds, int32_t units_per_inch) {
  // The bounds include their last unit, but the header's right and bottom lie one past it: 0 to 99
  // is written as 0 and 100.
  std::array<uint16_t, 11> words = {LOWORD(kPlaceableMagic),
                                    HIWORD(kPlaceableMagic),
                                    0,
                                    LOWORD(bounds.left),
                                    LOWORD(bounds.top),
                                    LOWORD(bounds.right + 1),
                                    LOWORD(bounds.bottom + 1),
                                    LOWORD(units_per_inch),
                                    0,
                                    0,
                                    0};
  for (size_t i = 0; i + 1 < words.size(); ++i) words.back() ^= words[i];
  return words;
}

UniqueFile OpenPlainFile(const std::string& path, DWORD access, DWORD sharing, DWORD disposition) {
  // CreateFileA reports failure as INVALID_HANDLE_VALUE, which would otherwise pass for an open
  // file.
  return UniqueFile(
      NullIfInvalid(CreateFileA(path.c_str(), access, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

bool WriteAll(const UniqueFile& file, const void* bytes, DWORD count) {
  DWORD written = 0;
  return WriteFile(file.get(), bytes, count, &written, nullptr) && written == count;
}

bool CopyContents(const UniqueFile& from, const UniqueFile& to) {
  std::array<uint8_t, 2048> block;
  // A read that succeeds with no bytes is the end of the file and the only good way out; a failed
  // read ends the loop.
  for (DWORD count = 0; ReadFile(from.get(), block.data(), block.size(), &count, nullptr);) {
    if (count == 0) return true;
    if (!WriteAll(to, block.data(), count)) return false;
  }
  return false;
}

// The path of a new empty file; empty when none can be made.
std::string CreateTemporaryFile() {
  std::array<char, MAX_PATH + 1> folder{};
  std::array<char, MAX_PATH> path{};
  // With a unique number of 0, GetTempFileNameA also creates the file, so whoever gets the path
  // has to delete it.
  const bool made =
      GetTempPathA(folder.size(), folder.data()) && GetTempFileNameA(folder.data(), "vrt", 0, path.data());
  return made ? path.data() : "";
}

}  // namespace

CMetafileDrawingContext::CMetafileDrawingContext(const char* file_name) { BeginMetafileOutput(file_name); }

CMetafileDrawingContext::CMetafileDrawingContext(const char* target, int32_t units_per_inch, const IntRect& bounds)
    : bounds_(bounds), units_per_inch_(units_per_inch), target_path_(target) {
  // DescribePicture divides by this.
  if (units_per_inch < 1) return;
  temporary_path_ = CreateTemporaryFile();
  if (temporary_path_.empty()) return;
  // Also clears the path, so that a recording begun later on this context is not taken for a
  // placeable one.
  ScopeExit clean_up([this] { DeleteTemporaryFile(); });
  if (!BeginMetafileOutput(temporary_path_.c_str())) return;
  clean_up.Dismiss();
  DescribePicture();
}

CMetafileDrawingContext::~CMetafileDrawingContext() { EndMetafileOutput(); }

bool CMetafileDrawingContext::BeginMetafileOutput(const char* file_name) {
  if (recording()) return false;
  const HDC recorder = CreateMetaFileA(file_name);
  if (!recorder) return false;
  // Until the device is attached nothing else owns the recorder; it has to be closed into a
  // metafile before it can be deleted.
  ScopeExit abandon([recorder] { DeleteMetaFile(CloseMetaFile(recorder)); });
  AttachGdiDevice(recorder);
  abandon.Dismiss();

  Escape(recorder, MFCOMMENT, kCreator.size(), kCreator.data(), nullptr);
  // The mode comes first, as GDI ignores window extents under its fixed modes.
  SetMapMode(recorder, MM_ANISOTROPIC);
  SetWindowOrgEx(recorder, bounds_.left, bounds_.top, nullptr);
  SetWindowExtEx(recorder, bounds_.Width() + 1, bounds_.Height() + 1, nullptr);
  return true;
}

bool CMetafileDrawingContext::EndMetafileOutput() {
  if (!recording()) return false;
  // The device deselects its objects as it goes, and the metafile has to record that.
  const HDC recorder = dc();
  DetachGdiDevice();
  metafile_.reset(CloseMetaFile(recorder));
  if (temporary_path_.empty()) return metafile_ != nullptr;

  const bool written = metafile_ && WritePlaceableFile();
  DeleteTemporaryFile();
  return written;
}

// Also works after EndMetafileOutput, which leaves the finished metafile in place.
UniqueMetafile CMetafileDrawingContext::DetachMetafile() {
  EndMetafileOutput();
  return std::move(metafile_);
}

// Needs the device, so call it only while recording.
void CMetafileDrawingContext::MarkSizedPicture() {
  DeviceRecord record = state().device()->record();
  record.sized_picture = true;
  state().device()->set_record(record);
}

void CMetafileDrawingContext::DescribePicture() {
  DeviceRecord record = state().device()->record();
  record.sized_picture = true;
  record.horz_res = bounds_.Width();
  record.vert_res = bounds_.Height();
  record.log_pixels_x = record.log_pixels_y = units_per_inch_;
  // At 96 units per inch, 192 units are 192 * 25.4 / 96 = 50.8, kept as 50 millimetres.
  record.horz_size = TruncateToInt32(record.horz_res * kMillimetresPerInch / units_per_inch_);
  record.vert_size = TruncateToInt32(record.vert_res * kMillimetresPerInch / units_per_inch_);
  state().device()->set_record(record);
}

bool CMetafileDrawingContext::WritePlaceableFile() const {
  // Opened before the target, because CREATE_ALWAYS empties an existing file: if the recording
  // cannot be read, the old target is left as it was.
  const UniqueFile recorded = OpenPlainFile(temporary_path_, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (!recorded) return false;
  const UniqueFile target = OpenPlainFile(target_path_, GENERIC_WRITE, 0, CREATE_ALWAYS);
  const auto header = MakePlaceableHeader(bounds_, units_per_inch_);
  return target && WriteAll(target, header.data(), sizeof header) && CopyContents(recorded, target);
}

void CMetafileDrawingContext::DeleteTemporaryFile() {
  // The handle of a disk metafile may keep its file open.
  if (!DeleteFileA(temporary_path_.c_str()) && metafile_) {
    // Giving up the handle lets the second attempt succeed where the handle held the file, but
    // leaves DetachMetafile nothing to return.
    metafile_.reset();
    DeleteFileA(temporary_path_.c_str());
  }
  temporary_path_.clear();
}

}  // namespace vrt
