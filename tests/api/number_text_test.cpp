#include <gtest/gtest.h>

#include "platform/handles.h"
#include "vrtkelp.h"

namespace vrt {
namespace {

#ifdef __MINGW32__  // the sanitizer build links the exports in; it has no DLL
TEST(Library, AHostFindsTheExportsByName) {
  const UniqueModule library(LoadLibraryA("VRTKELP.DLL"));
  ASSERT_NE(library, nullptr);
  const auto version = GetEntryPoint<decltype(GetVRTRenderVersion)>(library.get(), "GetVRTRenderVersion");
  const auto to_text = GetEntryPoint<decltype(LongToStr)>(library.get(), "LongToStr");
  ASSERT_TRUE(version && to_text);
  EXPECT_EQ(version(), 0x10000u);
  char text[16];
  EXPECT_EQ(to_text(INT32_MIN, text, 0), 11);
  EXPECT_STREQ(text, "-2147483648");
  for (const char* name : {"_FreeAllDrawings@0", "_GetDrawingVersion@4", "_GetSymbolTextLength@8", "_AppendSymbol@16",
                           "_GetSymType@12", "GetSymType", "GetTransform"}) {
    EXPECT_NE(GetProcAddress(library.get(), name), nullptr) << name;
  }
}
#endif

TEST(NumberText, StrToIntStopsWhereTheNumberEnds) {
  const struct {
    const char* text;
    int value;
    const char* rest;
  } cases[] = {
      {"  -42x", -42, "x"},
      {"2147483647", INT32_MAX, ""},
      {"2147483648", 214748364, "8"},
      {"-", 0, ""},
      {"\t1", 0, "\t1"},
      {"+1", 0, "+1"},
  };
  for (const auto& c : cases) {
    int value = 99;
    EXPECT_STREQ(::StrToInt(c.text, &value), c.rest);
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_EQ(::StrToInt(nullptr, nullptr), nullptr);
  EXPECT_STREQ(::StrToInt("1x", nullptr), "x");
}

TEST(NumberText, IntToStrJustifiesByTheSignOfTheWidth) {
  char text[16];
  EXPECT_EQ(::IntToStr(7, text, 4), 4);
  EXPECT_STREQ(text, "   7");
  EXPECT_EQ(::IntToStr(7, text, -4), 4);
  EXPECT_STREQ(text, "7   ");
  EXPECT_EQ(::IntToStr(7, nullptr, 4), 0);
  EXPECT_EQ(::LongToStr(7, nullptr, 4), 0);
}

}  // namespace
}  // namespace vrt
