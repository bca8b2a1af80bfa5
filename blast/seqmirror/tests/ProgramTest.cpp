// The real program: started, then closed the way the session closes it.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>

#include "ProgramRun.h"
#include "TestData.h"

namespace fs = std::filesystem;

TEST(SeqmirrorProgram, StartsAndWritesItsSettingsWhenClosed) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/Seqmirror");
  testsupport::WriteAll(home / "data/Seqmirror/Seqmirror.ini",
                        "[SeqmirrorForm]\nedtTempPath=" + home.str() + "tmp/\n");

  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQMIRROR_EXE, {}, env));

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string ini = testsupport::ReadAll(home / "data/Seqmirror/Seqmirror.ini");
  EXPECT_NE(ini.find("trkVerbosity=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("edtTempPath=" + home.str() + "tmp/"), std::string::npos) << ini;
  EXPECT_TRUE(fs::is_directory(home / "tmp")) << "the temp folder is made at start";
  EXPECT_FALSE(fs::exists(home / "data/Seqmirror/ResumeData.bin"));
}
