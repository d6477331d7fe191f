/*
 * Checks that a copied source stays closed to writers for as long as its copy lives, and that
 * copies neither pile up nor stay behind. PrivateTempFolder gives each test a folder of its own,
 * so counting its files tells whether a copy exists. CanWrite probes the source from outside: it
 * opens the file for writing and closes it at once.
 */
#include "document/temporary_copy.h"

#include <gtest/gtest.h>

#include "support/temp_file.h"

namespace vrt::test {
namespace {

bool CanWrite(const std::string& path) {
  return UniqueFile(NullIfInvalid(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) != nullptr;
}

TEST(TemporaryCopy, KeepsTheSourceFromWritersWhileTheCopyLives) {
  const TempFile source({1, 2, 3});
  const PrivateTempFolder folder;
  TemporaryCopy copy;
  const std::string path = copy.CopyToTempFile(source.path());
  ASSERT_NE(path, source.path());
  EXPECT_EQ(path.substr(folder.path().size() + 1, 3), "vrt");
  EXPECT_EQ(ReadFileContents(path), source.Contents());
  EXPECT_FALSE(CanWrite(source.path()));

  EXPECT_NE(copy.CopyToTempFile(source.path()), source.path());
  EXPECT_EQ(folder.CountFiles(), 1) << "a new copy replaces the earlier one";
  copy.DeleteTempFile();
  EXPECT_EQ(folder.CountFiles(), 0);
  EXPECT_TRUE(CanWrite(source.path()));
}

TEST(TemporaryCopy, ASourceThatCannotBeHeldIsStillCopied) {
  const TempFile source({1, 2, 3});
  const PrivateTempFolder folder;
  {
    // The copy takes over the read-only attribute, and Windows refuses a plain delete of such a
    // file, so the clean-up at the end of this block needs more than that.
    ASSERT_TRUE(SetFileAttributesA(source.path().c_str(), FILE_ATTRIBUTE_READONLY));
    TemporaryCopy copy;
    EXPECT_NE(copy.CopyToTempFile(source.path()), source.path());
    EXPECT_EQ(folder.CountFiles(), 1);
  }
  EXPECT_EQ(folder.CountFiles(), 0) << "the read-only copy is deleted with its owner";

  TemporaryCopy copy;
  EXPECT_EQ(copy.CopyToTempFile("no such file"), "no such file");
  EXPECT_EQ(folder.CountFiles(), 0) << "no empty file is left behind";
}

TEST(TemporaryCopy, RetriesADeletionThatFailed) {
  const TempFile source({1, 2, 3});
  const PrivateTempFolder folder;
  TemporaryCopy copy;
  const std::string path = copy.CopyToTempFile(source.path());
  {
    // The reader does not share deletion, so the copy cannot be deleted while this handle is open;
    // the block closes it before the second attempt.
    const UniqueFile reader(NullIfInvalid(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    ASSERT_TRUE(reader);
    copy.DeleteTempFile();
    EXPECT_EQ(folder.CountFiles(), 1);
  }
  EXPECT_TRUE(CanWrite(source.path())) << "the source is let go all the same";
  copy.DeleteTempFile();
  EXPECT_EQ(folder.CountFiles(), 0);
}

}  // namespace
}  // namespace vrt::test
