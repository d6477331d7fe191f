// The DLL's version resource, read as Explorer and installers read it, against the version that the library answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "vrtkelp.h"
#ifdef __MINGW32__
#include <winver.h>
#endif

namespace vrt {
namespace {

#ifdef __MINGW32__  // the sanitizer build links the exports in; it has no DLL
// One text of the resource, in the first language that it lists.
std::optional<std::string> VersionText(const std::vector<BYTE>& info, const char* name) {
  const struct Translation {
    WORD language;
    WORD code_page;
  }* translation = nullptr;
  UINT size = 0;
  if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", (void**)&translation, &size) ||
      size < sizeof(Translation)) {
    return std::nullopt;
  }
  char path[80];
  std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->code_page,
                name);
  const char* text = nullptr;
  if (!VerQueryValueA(info.data(), path, (void**)&text, &size)) return std::nullopt;
  return std::string(text, strnlen(text, size));
}

TEST(Library, ItsVersionResourceShowsTheVersionThatItAnswers) {
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(GetModuleHandleA("VRTKELP.DLL"), path, MAX_PATH), 0u);
  DWORD unused = 0;
  std::vector<BYTE> info(GetFileVersionInfoSizeA(path, &unused));
  ASSERT_FALSE(info.empty()) << path << " has no version resource";
  ASSERT_TRUE(GetFileVersionInfoA(path, 0, info.size(), info.data()));

  const VS_FIXEDFILEINFO* fixed = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", (void**)&fixed, &size));
  ASSERT_GE(size, sizeof(VS_FIXEDFILEINFO));
  const DWORD version = GetVRTRenderVersion();
  EXPECT_EQ(fixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
  // Both keep the major number in the high word and the minor in the low.
  EXPECT_EQ(fixed->dwFileVersionMS, version);
  EXPECT_EQ(fixed->dwProductVersionMS, version);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

  const std::string number = std::to_string(HIWORD(version)) + "." + std::to_string(LOWORD(version));
  EXPECT_EQ(VersionText(info, "FileVersion"), number);
  EXPECT_EQ(VersionText(info, "ProductVersion"), number);
  EXPECT_EQ(VersionText(info, "OriginalFilename"), std::strrchr(path, '\\') + 1);
  EXPECT_NE(VersionText(info, "FileDescription").value_or(""), "");
}
#endif

}  // namespace
}  // namespace vrt
