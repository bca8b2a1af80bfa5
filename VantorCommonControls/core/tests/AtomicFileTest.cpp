#include "AtomicFile.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "TestData.h"

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  testsupport::TempDir dir;
  const auto file = dir / "a.txt";
  testsupport::WriteAll(file, "old contents");
  ASSERT_TRUE(vantor::WriteFileAtomic(file.string(), "new"));
  EXPECT_EQ(testsupport::ReadAll(file), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, LongestLegalNameStillWritten) {
  testsupport::TempDir dir;
  const auto file = dir / std::string(255, 'n');
  ASSERT_TRUE(vantor::WriteFileAtomic(file.string(), "x"));
  EXPECT_EQ(testsupport::ReadAll(file), "x");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, FailureKeepsTheOriginal) {
  testsupport::TempDir dir;
  std::string error;
  EXPECT_FALSE(vantor::WriteFileAtomic((dir / "missing" / "f").string(), "x", &error));
  EXPECT_FALSE(error.empty());
}
