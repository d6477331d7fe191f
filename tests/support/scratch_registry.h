// An empty registry key that stands in for a root key, in this process only, so that programs can run side by side.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/scope.h"
#include "platform/handles.h"

namespace vrt::test {

class ScratchRegistry : Pinned {
 public:
  explicit ScratchRegistry(HKEY root);
  ~ScratchRegistry();

  void Set(const std::string& path, const char* name, DWORD type, std::string_view bytes);
  void SetNumber(const std::string& path, const char* name, int32_t value);
  void SetText(const std::string& path, const char* name, const std::string& text);

 private:
  HKEY root_;
  UniqueKey key_;
};

}  // namespace vrt::test
