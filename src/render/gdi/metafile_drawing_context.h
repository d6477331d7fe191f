// A drawing context that records a Windows metafile. When recording cannot begin, the context is idle: it has no
// device and yields no metafile.
#pragma once

#include <string>

#include "render/gdi/drawing_context.h"

namespace vrt {

class CMetafileDrawingContext : public CDrawingContext {
 public:
  // Records into memory, or into a plain metafile on disk. The window is one unit wide until the caller sets it.
  explicit CMetafileDrawingContext(const char* file_name = nullptr);
  // Records a picture that EndMetafileOutput writes to `target` as a placeable metafile.
  CMetafileDrawingContext(const char* target, int32_t units_per_inch, const IntRect& bounds);
  ~CMetafileDrawingContext() override;

  bool recording() const { return dc() != nullptr; }

  // False while recording.
  bool BeginMetafileOutput(const char* file_name);
  // False when not recording, or when the metafile or the placeable file could not be completed.
  bool EndMetafileOutput();
  // Ends the recording and hands over its metafile; null the second time.
  UniqueMetafile DetachMetafile();
  // Tells the engine that the recording will have extents, which a host shows it at.
  void MarkSizedPicture();

 private:
  void DescribePicture();
  bool WritePlaceableFile() const;
  void DeleteTemporaryFile();

  UniqueMetafile metafile_;
  IntRect bounds_;
  int32_t units_per_inch_ = 0;
  std::string target_path_;
  std::string temporary_path_;  // Empty unless a placeable file is being recorded.
};

}  // namespace vrt
