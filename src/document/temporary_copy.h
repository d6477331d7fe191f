// The private copy of a drawing file, which lets the storage library open it exclusively and leaves the user's alone.
#pragma once

#include <string>

#include "base/scope.h"
#include "platform/handles.h"

namespace vrt {

class TemporaryCopy : Pinned {
 public:
  TemporaryCopy() = default;
  ~TemporaryCopy() { DeleteTempFile(); }

  // Replaces any earlier copy, and keeps other programs from changing `source` while the new one exists. Answers the
  // path to read: the copy's, or `source` when none could be made.
  std::string CopyToTempFile(const std::string& source);
  // A file that cannot be deleted is tried again at the next call.
  void DeleteTempFile();

 private:
  std::string path_;
  std::string pending_delete_;
  UniqueFile source_;
};

}  // namespace vrt
