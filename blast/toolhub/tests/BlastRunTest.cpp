// BLAST+ itself finds a database by name in the folder the window applied, through ~/.ncbirc
// alone (no BLASTDB variable in its environment).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include "FormMain.h"
#include "ToolhubSandbox.h"
#include "VantorSpawn.h"

namespace fs = std::filesystem;

TEST(BlastRun, BlastnFindsTheDatabaseOfTheAppliedFolder) {
  // Skipped rather than failed where the BLAST+ programs are absent.
  if (vantor::FindProgram("/usr/bin/makeblastdb").empty() || vantor::FindProgram("/usr/bin/blastn").empty())
    GTEST_SKIP() << "ncbi-blast+ is not installed";
  ToolhubSandbox box;
  const std::string dbs = box.Home() + "blastdbs/";  // BLAST+ takes no blanks in database paths
  fs::create_directories(dbs);
  const std::string subject =
      "ATGGCTAGCTAGGCTTACGATCGATCGGATCCTAGCTAGGCTAGCTTAGGCTAACGTTAGCATCGATCGATGCTAGCTAGCATGCATCGTAGCTAGTCGATCG";
  testsupport::WriteAll(box.Dir / "subjects.fasta", ">seqA first subject\n" + subject +
                                                        "\n>seqB second subject\nTTTTTTTTTTGGGGGGGGGGCCCCCCCCCCAAAAAAAAAA\n");
  // Builds a nucleotide database named tinydb from the two subjects.
  ASSERT_EQ(vantor::RunProgram({"/usr/bin/makeblastdb", "-in", box.Dir.str() + "subjects.fasta", "-dbtype", "nucl",
                                "-out", dbs + "tinydb"}),
            0);

  const fs::path work = box.Dir / "work";
  fs::create_directories(work);
  // The query is 60 bases of seqA starting at offset 10, so the top hit must be seqA at 100
  // percent identity over 60 bases.
  testsupport::WriteAll(work / "query.fasta", ">q\n" + subject.substr(10, 60) + "\n");
  std::string out, err;
  auto runBlastn = [&] {
    QProcess blastn;
    // The environment starts empty and gets only HOME and PATH, so nothing from the test process
    // can point blastn at the databases.
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), QString::fromStdString(box.Home()));
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    blastn.setProcessEnvironment(env);
    // The working folder holds no tinydb, so a lookup relative to it cannot succeed.
    blastn.setWorkingDirectory(QString::fromStdString(work.string()));
    blastn.start(QStringLiteral("/usr/bin/blastn"),
                 {QStringLiteral("-db"), QStringLiteral("tinydb"), QStringLiteral("-query"), QStringLiteral("query.fasta"),
                  QStringLiteral("-outfmt"), QStringLiteral("6 sseqid pident length"), QStringLiteral("-task"),
                  QStringLiteral("blastn")});
    // Returns -1 when blastn has not finished within 60 seconds.
    if (!blastn.waitForFinished(60000)) return -1;
    out = blastn.readAllStandardOutput().toStdString();
    err = blastn.readAllStandardError().toStdString();
    return blastn.exitCode();
  };
  // Before: BLAST+ does not know the folder.
  EXPECT_NE(runBlastn(), 0) << out;

  toolhub::TfrmMain form{toolhub::TToolLauncher(box.Dir.str())};
  form.InitLauncher();
  form.edtBlastDB->setText(QString::fromStdString(dbs));
  QTest::mouseClick(form.btnApplyBlastDB, Qt::LeftButton);
  // Any shown message, even a confirmation failure, stops the test with its text.
  ASSERT_TRUE(box.Shown.empty()) << box.Shown[0].Text;

  ASSERT_EQ(runBlastn(), 0) << err;
  // Only the first output line is compared: sseqid, pident and length, separated by tabs.
  EXPECT_EQ(out.substr(0, out.find('\n')), "seqA\t100.000\t60") << out << err;
}
