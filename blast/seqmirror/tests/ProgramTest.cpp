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
  // The settings folder is made first, so the ini holding the temp path exists before the program
  // starts.
  fs::create_directories(home / "data/Seqmirror");
  testsupport::WriteAll(home / "data/Seqmirror/Seqmirror.ini",
                        "[SeqmirrorForm]\nedtTempPath=" + home.str() + "tmp/\n");

  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQMIRROR_EXE, {}, env));

  std::string err;
  // The ini is read only after the session end has closed the program, which is when it is
  // written.
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string ini = testsupport::ReadAll(home / "data/Seqmirror/Seqmirror.ini");
  EXPECT_NE(ini.find("trkVerbosity=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("edtTempPath=" + home.str() + "tmp/"), std::string::npos) << ini;
  EXPECT_TRUE(fs::is_directory(home / "tmp")) << "the temp folder is made at start";
  // No list was fetched, so no resume file is written.
  EXPECT_FALSE(fs::exists(home / "data/Seqmirror/ResumeData.bin"));
}

// The session ends while the "Cannot create folder" box of the start is up: the box is closed,
// then the window closes the normal way and writes its settings.
TEST(SeqmirrorProgram, SessionEndClosesTheOpenBoxFirst) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/Seqmirror");
  // afile is a regular file, so the temp path under it cannot be made and the start shows the
  // "Cannot create folder" box.
  testsupport::WriteAll(home / "afile", "not a folder");
  const std::string temp = home.str() + "afile/tmp/";
  testsupport::WriteAll(home / "data/Seqmirror/Seqmirror.ini", "[SeqmirrorForm]\nedtTempPath=" + temp + "\n");

  QProcess p;
  const QProcessEnvironment env = testsupport::DrivenEnv(testsupport::SessionEnv(home.path(), home.path()));
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQMIRROR_EXE, {}, env, 300));
  // Drive waits for a modal box and returns a description of it that includes its class name.
  const std::string box = testsupport::Drive(p, "wait modal");
  EXPECT_NE(box.find("QMessageBox"), std::string::npos) << box;

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string ini = testsupport::ReadAll(home / "data/Seqmirror/Seqmirror.ini");
  EXPECT_NE(ini.find("trkVerbosity=3"), std::string::npos) << ini;
  // The temp path that could not be made is still written back unchanged.
  EXPECT_NE(ini.find("edtTempPath=" + temp), std::string::npos) << ini;
}
