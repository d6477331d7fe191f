#include "base/bounded_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "base/number_text.h"
#include "support/scratch_registry.h"

namespace vrt {
namespace {

template <class... Values>
std::string Format(const char* format, const Values&... values) {
  char text[100];
  const int length = FormatBounded(text, sizeof text, format, &values...);
  EXPECT_EQ(text[length], '\0');
  return text;
}

TEST(BoundedFormat, Doubles) {
  const std::tuple<const char*, double, const char*> cases[] = {
      {"%.2d", 0.125, ".13"},
      {"%.2d", -0.001, "-.00"},
      {"%.2d", 0.006, ".01"},
      {"%.2d", 0.0006, ".00"},
      {"%d", 3, "3.000000"},
      {"%.1d", 0, ".0"},
      {"%.2,d", 999.996, "1,000.00"},
      {"%8.1d", -2.5, "    -2.5"},
      {"%08.1d", -2.5, "-00002.5"},
      {"%-6.1d|", 2.5, "2.5   |"},
      {"%.1d", 1e20, "100000000000000000000.0"},
  };
  for (const auto& [format, value, text] : cases) EXPECT_EQ(Format(format, value), text);
}

TEST(BoundedFormat, DoublesAgreeWithTheCLibraryAwayFromTies) {
  std::mt19937 random(1);
  for (int round = 0; round < 500; ++round) {
    const double value = 1 + random() / 7919.0;
    char expected[40];
    std::snprintf(expected, sizeof expected, "%.3f", value);
    ASSERT_EQ(Format("%.3d", value), expected);
  }
}

TEST(BoundedFormat, DoublesReadTheDecimalCharacterAndFixedPointKeepsIt) {
  {
    test::ScratchRegistry registry(HKEY_CURRENT_USER);
    registry.SetText(R"(Control Panel\International)", "sDecimal", ",;");
    EXPECT_EQ(Format("%.2i", 5), "0.05");
    EXPECT_EQ(Format("%.1d %.2i", 2.5, 5), "2,5 0,05");
  }
  EXPECT_EQ(Format("%.2i %.1d %.2i", 5, 2.5, 5), "0,05 2.5 0.05");
  EXPECT_EQ(GetLocaleDecimalChar(), '.');
}

TEST(BoundedFormat, Integers) {
  const std::tuple<const char*, int32_t, const char*> cases[] = {
      {"%.2i", 5, "0.05"},
      {"%.2i", -45, "-0.45"},
      {"%10.2,i", 123456, "  1,234.56"},
      {"%,i", INT32_MIN, "-2,147,483,648"},
      {"%05i", -42, "-0042"},
      {"%5i", -42, "  -42"},
      {"%u", -1, "65535"},
      {"%lu", -1, "4294967295"},
      {"%#4x", 0x100FF, "0x  FF"},
      {"%lx", 0x100FF, "100FF"},
      {"%#b", 5, "0000000000000101b"},
      {"%#-018b|", 5, "0101b             |"},
      {"%Np", 0xAB, "00AB"},
  };
  for (const auto& [format, value, text] : cases) EXPECT_EQ(Format(format, value), text);
}

TEST(BoundedFormat, RecordsAndTexts) {
  const int32_t numbers[] = {3, -4, 10, 255};
  EXPECT_EQ(Format("%P %[0]R %[0]p", numbers), "(3,-4) [3,-4,10,255] FFFC:0003");
  EXPECT_EQ(Format("%#P", numbers), "(0x3,0xFFFFFFFC)");
  EXPECT_EQ(Format("%5.2s|%-3s|%9c", "abc", "d", "ef"), "   ab|d  |e");
  char text[8];
  FormatBounded(text, sizeof text, "%s", static_cast<const char*>(nullptr));
  EXPECT_STREQ(text, "(NULL)");
}

TEST(BoundedFormat, EveryConversionUsesUpAPosition) {
  EXPECT_EQ(Format("%[1]s %[0]s", "a", "b"), "b a");
  EXPECT_EQ(Format("%[0]s%%%s", "a", "b"), "a%b");
  EXPECT_EQ(Format("%5q%s%", "a", "b"), "%qb%");
  EXPECT_EQ(Format("%[7]s.%i%[", "a"), ".%");
}

TEST(BoundedFormat, OutputStopsAtTheSize) {
  char text[] = "........";
  EXPECT_EQ(FormatBounded(text, 4, "a%s", "bcdef"), 3);
  EXPECT_EQ(std::string_view(text, 5), std::string_view("abc\0.", 5));
  const double value = 1;
  EXPECT_EQ(FormatBounded(text, 6, "%2000000000.2000000000d", &value), 5);
}

}  // namespace
}  // namespace vrt
