// The real program: started offscreen with a private HOME, closed the way the session closes it.
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AsmJobEx.h"
#include "MainWindowEnv.h"
#include "ProgramRun.h"
#include "TestData.h"
#include "VantorDNA.h"
#include "VantorStringList.h"

namespace fs = std::filesystem;

TEST(SeqforgeProgram, StartsAndClosesCleanlyOnSessionEnd) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/DNA Corvo");
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  // A settings file (no first run: no agreement waiting for a click) and today's news check done.
  testsupport::WriteAll(home / "data/DNA Corvo/DNA Corvo.ini",
                        "[MainWindow]\nUserEmail=lab@example.org\n[Updater]\nLastNewsCheck=" + sftest::TodayIso() +
                            "\n");

  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {}, env, 3000));
  // Running and listening for a second start.
  EXPECT_TRUE(fs::exists(home / "run/Corvo_v4.SingleInstance"));

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string ini = testsupport::ReadAll(home / "data/DNA Corvo/DNA Corvo.ini");
  EXPECT_NE(ini.find("[FrmCorvo]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("UserEmail=lab@example.org"), std::string::npos) << ini;
  EXPECT_NE(ini.find("actToolbar=1"), std::string::npos) << ini;
  EXPECT_FALSE(fs::exists(home / "run/Corvo_v4.SingleInstance"));
}

TEST(SeqforgeProgram, AFirstStartInAFreshHomeFindsEverythingItLoads) {
  testsupport::TempDir home;
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  fs::create_directories(home / "config");
  testsupport::WriteAll(home / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
  // No settings file: the first start, which ends up waiting at the agreement.
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {}, env, 3000));
  const fs::path demo = home / "Documents/DNA Corvo demo samples";
  EXPECT_TRUE(fs::exists(demo / "Sample1_F.scf"));
  EXPECT_TRUE(fs::exists(demo / "README.md"));
  // Nobody reads the agreement here: the program is stopped.
  p.kill();
  ASSERT_TRUE(p.waitForFinished(30000));
  const std::string err = p.readAllStandardError().toStdString();
  for (const char* missing : {"does not exist", "No such file", "not found", "Cannot open", "cannot"})
    EXPECT_EQ(err.find(missing), std::string::npos) << missing << "\n" << err;
}

namespace {

// A session for the program: HOME with the runtime folder its single-instance socket needs, and,
// unless FirstStart, a settings file (no first-run agreement) whose news check is done today.
struct RSession {
  testsupport::TempDir home;
  QProcessEnvironment env;
  explicit RSession(bool FirstStart, const std::string& MoreIni = "") {
    fs::create_directories(home / "data/DNA Corvo");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    if (!FirstStart)
      testsupport::WriteAll(Ini(), "[MainWindow]\nUserEmail=lab@example.org\n[Updater]\nLastNewsCheck=" +
                                       sftest::TodayIso() + "\n" + MoreIni);
    env = testsupport::DrivenEnv(testsupport::SessionEnv(home.path(), home.path()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
  }
  fs::path Ini() const { return home / "data/DNA Corvo/DNA Corvo.ini"; }
  // What the main window's and the settings window's close work write.
  void ExpectClosedCleanly() const {
    const std::string ini = testsupport::ReadAll(Ini());
    EXPECT_NE(ini.find("[FrmCorvo]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("actToolbar=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[SettingsForm]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[ProjManager]"), std::string::npos) << ini;
    EXPECT_FALSE(fs::exists(home / "run/Corvo_v4.SingleInstance"));
  }
};

}  // namespace

// File > Exit, or the session's end, after other windows were opened and closed ends the process;
// the settings window (whose close only minimises it) once kept the application's quit from
// ending the loop.
TEST(SeqforgeProgram, ExitOrSessionEndEndsTheProcessWhateverWindowsWereOpened) {
  const std::string read = testsupport::TestDataFile("abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  struct RPath {
    const char* What;
    bool ContigWindow;  // a read on the command line opens one
    std::vector<std::string> Steps;
  };
  const RPath paths[] = {
      {"settings, OK", false, {"key Ctrl+T", "wait FrmSettings", "click btnOk"}},
      {"settings left open", false, {"key Ctrl+T", "wait FrmSettings"}},
      {"tools, information window, settings", false,
       {"trigger actRCtool", "trigger actReplicator", "trigger actGbk2Fasta", "trigger actShowIUPAC",
        "trigger actProjMan", "trigger actSysInfo", "trigger actShowTasks", "key Ctrl+T", "wait FrmSettings",
        "click btnOk", "trigger actCloseAll"}},
      {"contig window, settings", true,
       {"wait TFrmGrid", "key Ctrl+T", "wait FrmSettings", "click btnOk", "trigger actCloseAll"}},
  };
  for (const RPath& path : paths)
    for (const bool bySignal : {false, true}) {
      SCOPED_TRACE(std::string(path.What) + (bySignal ? ", session end" : ", File > Exit"));
      if (path.ContigWindow && read.empty()) continue;  // shared test data absent
      RSession s(false);
      QProcess p;
      const QStringList args = path.ContigWindow ? QStringList{QString::fromStdString(read)} : QStringList{};
      ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, args, s.env, 500));
      DRIVE(p, "wait FrmCorvo");
      for (const std::string& step : path.Steps) DRIVE(p, step);
      std::string err;
      if (bySignal) {
        ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
      } else {
        DRIVE(p, "trigger actExit");
        ASSERT_NO_FATAL_FAILURE(testsupport::WaitEnded(p, err));
      }
      s.ExpectClosedCleanly();
    }
}

// The session ends while a modal box or dialog is open: it is closed as its Cancel would, then the
// main window closes the normal way.
TEST(SeqforgeProgram, SessionEndClosesTheOpenBoxOrDialogFirst) {
  struct RCase {
    const char* What;
    bool FirstStart;
    std::vector<std::string> Steps;
    const char* Modal;
  };
  const RCase cases[] = {
      {"first-start agreement", true, {}, "TfrmAgreement"},
      {"open dialog", false, {"wait FrmCorvo", "key Ctrl+O"}, "QFileDialog"},
      {"settings window, then the open dialog", false,
       {"wait FrmCorvo", "key Ctrl+T", "wait FrmSettings", "trigger actLoadProj"}, "QFileDialog"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    RSession s(c.FirstStart);
    QProcess p;
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {}, s.env, 500));
    for (const std::string& step : c.Steps) DRIVE(p, step);
    const std::string modal = testsupport::Drive(p, "wait modal");
    EXPECT_NE(modal.find(c.Modal), std::string::npos) << modal;
    std::string err;
    ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
    s.ExpectClosedCleanly();
  }
}

// The session ends during a batch: the batch stops as Escape stops it, then the program closes.
TEST(SeqforgeProgram, SessionEndDuringABatchStopsItAndCloses) {
  REQUIRE_TESTDATA(pairF, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  REQUIRE_TESTDATA(pairR, "abif/contigs/Achl_ACHLO006-09_2_R.ab1");
  testsupport::TempDir work;
  const int kSets = 60;
  for (int i = 0; i < kSets; ++i) {
    const fs::path sub = work / ("set" + std::to_string(100 + i));
    fs::create_directories(sub);
    fs::copy_file(pairF, sub / "a_F.ab1");
    fs::copy_file(pairR, sub / "a_R.ab1");
  }
  // The F9 hint, shown at random before one job in twenty until seen three times, would hold the
  // batch before it starts: marked as seen.
  RSession s(false, "[ProjManager]\nLast Folder=" + work.str() + "\n[Msg]\nMsg_TasksShortcut=3\n");
  QProcess p;
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {}, s.env, 500));
  DRIVE(p, "wait FrmCorvo");
  DRIVE(p, "trigger actBatchFolders");
  DRIVE(p, "wait title: of " + std::to_string(kSets));  // "Subfolder n of 60" in the caption
  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  s.ExpectClosedCleanly();
  int projects = 0;
  for (const auto& e : fs::recursive_directory_iterator(work.path())) projects += e.path().extension() == ".CorvoProj";
  EXPECT_LT(projects, kSets) << "the batch ran to its end";
}

namespace {

// What a project holds of its input lines: each line's placement and bases, gaps included.
std::vector<std::string> InputLinesOf(const std::string& Project) {
  TAsmJob job;
  if (!job.LoadFromFile(Project)) return {};
  std::vector<std::string> lines;
  for (int l = 0; l < job.InputLines(); ++l) {
    TBrikObjEx& b = *job.getBrk(l);
    lines.push_back(std::to_string(b.AsmOffset()) + ":" + b.Bases());
  }
  return lines;
}

// The two reads copied into Folder and assembled into Folder/Job.CorvoProj, saved; its path.
std::string AssembleProject(const fs::path& Folder, const std::string& PairF, const std::string& PairR) {
  fs::copy_file(PairF, Folder / "a_F.ab1");
  fs::copy_file(PairR, Folder / "a_R.ab1");
  TAsmJob job;
  job.ProjName = (Folder / "Job.CorvoProj").string();
  job.ContigPrefix = "Contig_";
  job.ContigExt = ".fasta";
  job.InvalidFileOp = opNothing;
  TTSL files;
  files.Add((Folder / "a_F.ab1").string());
  files.Add((Folder / "a_R.ab1").string());
  job.LoadSamples(files);
  EXPECT_TRUE(job.StartAssembly() && job.ContigExists()) << job.Log.Text();
  EXPECT_TRUE(job.Save()) << job.Log.Text();
  return job.ProjName;
}

// What a session-end test opens from Folder: a project assembled from the pair (with its input
// lines as saved), or a copy of the forward read, whose project would go beside it.
struct ROpened {
  std::string Opened, Project;
  std::vector<std::string> Before;
};
ROpened OpenedIn(const fs::path& Folder, bool Project, const std::string& PairF, const std::string& PairR) {
  ROpened o;
  if (Project) {
    o.Project = o.Opened = AssembleProject(Folder, PairF, PairR);
    o.Before = InputLinesOf(o.Project);
  } else {
    fs::copy_file(PairF, Folder / "a_F.ab1");
    o.Opened = (Folder / "a_F.ab1").string();
    o.Project = o.Opened + ".CorvoProj";
  }
  return o;
}

// The one input line of a single read's project holds the read reverse complemented.
void ExpectReadReversed(const std::vector<std::string>& After, const std::string& Read) {
  TAsmJob read;
  ASSERT_EQ(read.LoadSample(Read), 1) << read.Log.Text();
  ASSERT_EQ(After.size(), 1u);
  EXPECT_EQ(After[0].substr(After[0].find(':') + 1), ReverseComplement(read.getBrk(0)->Bases()));
}

size_t Gaps(const std::vector<std::string>& Lines) {
  size_t n = 0;
  for (const std::string& l : Lines) n += std::count(l.begin(), l.end(), '-');
  return n;
}

}  // namespace

// The session ends while a contig window holds unsaved edits: nobody can answer its question, so
// the project is saved (the question's default) and the program ends at once; without edits
// nothing is written.
TEST(SeqforgeProgram, SessionEndSavesTheEditsOfAContigWindow) {
  REQUIRE_TESTDATA(pairF, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  REQUIRE_TESTDATA(pairR, "abif/contigs/Achl_ACHLO006-09_2_R.ab1");
  struct RCase {
    const char* What;
    bool Project;  // an assembled project, else a single read
    std::vector<std::string> Edits;
  };
  const RCase cases[] = {
      // The first insert may stand on column 1, where it only moves the cursor.
      {"project, two inserted columns", true, {"trigger actInsertColumn", "trigger actInsertColumn"}},
      {"single read, reverse complemented", false, {"trigger actReverseSmpl"}},
      {"single read, not edited", false, {}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    testsupport::TempDir work;
    const ROpened o = OpenedIn(work.path(), c.Project, pairF, pairR);
    const std::string &opened = o.Opened, &project = o.Project;
    const std::vector<std::string>& before = o.Before;
    if (c.Project) ASSERT_FALSE(before.empty());
    RSession s(false);
    QProcess p;
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {QString::fromStdString(opened)}, s.env, 500));
    DRIVE(p, "wait TFrmGrid");
    for (const std::string& edit : c.Edits) DRIVE(p, edit);
    DRIVE(p, "windows");  // the edits have run
    std::string err;
    ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
    EXPECT_EQ(err.find("ending anyway"), std::string::npos) << err;
    s.ExpectClosedCleanly();
    if (c.Edits.empty()) {
      EXPECT_FALSE(fs::exists(project));
      continue;
    }
    const std::vector<std::string> after = InputLinesOf(project);
    ASSERT_FALSE(after.empty()) << "no project written: " << project;
    if (c.Project) {
      ASSERT_EQ(after.size(), before.size());
      EXPECT_NE(after, before);
      EXPECT_GT(Gaps(after), Gaps(before));
    } else {
      ASSERT_NO_FATAL_FAILURE(ExpectReadReversed(after, opened));
    }
  }
}

// The session ends while the edits of a contig window cannot be saved where they belong: the
// project goes to a recovery file in the per-user data folder, which stderr names, and the
// program ends at once as before. A read-only folder is made so for root too (immutable); a
// folder whose place a file took stands for the other failures to write there.
TEST(SeqforgeProgram, SessionEndKeepsUnsavableEditsInARecoveryFile) {
  REQUIRE_TESTDATA(pairF, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  REQUIRE_TESTDATA(pairR, "abif/contigs/Achl_ACHLO006-09_2_R.ab1");
  struct RCase {
    const char* What;
    bool Project;   // an assembled project, else a single read
    bool ReadOnly;  // the folder is read-only, else a file took its place
  };
  const RCase cases[] = {
      {"project in a read-only folder", true, true},
      {"single read in a read-only folder", false, true},
      {"project whose folder a file replaced", true, false},
  };
  // A case that needs a read-only folder where none can be made is skipped alone: the others
  // still run.
  int skipped = 0;
  const auto skip = [&skipped](const RCase& c, const std::string& Why) {
    ++skipped;
    std::cout << "[   NOTE   ] " << c.What << ": skipped, cannot make a read-only folder here: " << Why << "\n";
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    testsupport::TempDir work;
    if (c.ReadOnly) {
      fs::create_directories(work / "probe");
      const testsupport::UnwritableFolder probe(work / "probe");
      if (!probe.Unwritable()) {
        skip(c, probe.How());
        continue;
      }
    }
    const fs::path reads = work / "reads";
    fs::create_directories(reads);
    const ROpened o = OpenedIn(reads, c.Project, pairF, pairR);
    const std::string &opened = o.Opened, &project = o.Project;
    const std::vector<std::string>& before = o.Before;
    if (c.Project) ASSERT_FALSE(before.empty());
    RSession s(false);
    QProcess p;
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {QString::fromStdString(opened)}, s.env, 500));
    DRIVE(p, "wait TFrmGrid");
    if (c.Project) {
      DRIVE(p, "trigger actInsertColumn");
      DRIVE(p, "trigger actInsertColumn");
    } else {
      DRIVE(p, "trigger actReverseSmpl");
    }
    DRIVE(p, "windows");  // the edits have run

    std::optional<testsupport::UnwritableFolder> readOnly;
    if (c.ReadOnly) {
      readOnly.emplace(reads);
      if (!readOnly->Unwritable()) {
        skip(c, readOnly->How());
        p.kill();
        p.waitForFinished(30000);
        continue;
      }
    } else {
      fs::rename(reads, work / "moved");
      testsupport::WriteAll(reads, "");
    }
    std::string err;
    ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
    EXPECT_EQ(err.find("ending anyway"), std::string::npos) << err;
    s.ExpectClosedCleanly();
    const fs::path recovery = s.home / "data/DNA Corvo/Recovered projects" / fs::path(project).filename();
    EXPECT_NE(err.find("Cannot save the project to " + project + ". Its edits were saved to " + recovery.string() +
                       " instead."),
              std::string::npos)
        << err;
    const std::vector<std::string> after = InputLinesOf(recovery.string());
    ASSERT_FALSE(after.empty()) << "no recovery file: " << recovery;
    if (c.Project) {
      EXPECT_GT(Gaps(after), Gaps(before));
      readOnly.reset();
      const fs::path left = c.ReadOnly ? fs::path(project) : work / "moved/Job.CorvoProj";
      EXPECT_EQ(InputLinesOf(left.string()), before) << "the project in its folder changed";
    } else {
      ASSERT_NO_FATAL_FAILURE(ExpectReadReversed(after, opened));
      EXPECT_FALSE(fs::exists(project));
    }
  }
  if (skipped == static_cast<int>(std::size(cases))) GTEST_SKIP() << "no case could run here";
}

// A second SIGTERM or SIGINT while the first waits for a window thread that is stuck ends the
// program at once, by that signal's default action.
TEST(SeqforgeProgram, ASecondSignalEndsAStuckProgramAtOnce) {
  const std::pair<int, int> cases[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}, {SIGINT, SIGINT}};
  for (const auto& [first, second] : cases) {
    SCOPED_TRACE(std::string(strsignal(first)) + ", then " + strsignal(second));
    RSession s(false);
    QProcess p;
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {}, s.env, 500));
    DRIVE(p, "wait FrmCorvo");
    DRIVE(p, "hang 300000");
    const pid_t pid = static_cast<pid_t>(p.processId());
    ASSERT_EQ(::kill(pid, first), 0);
    // Taken, but not acted on: the window thread that would act is stuck.
    ASSERT_TRUE(testsupport::WaitUntilNotCatching(pid, second, 30000)) << "the first signal left the second caught";
    EXPECT_EQ(p.state(), QProcess::Running);
    ASSERT_EQ(::kill(pid, second), 0);
    ASSERT_TRUE(p.waitForFinished(30000)) << "still running after the second signal";
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(p.exitCode(), second);
  }
}
