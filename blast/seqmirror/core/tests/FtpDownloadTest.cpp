// Listing, downloading, resuming and unpacking against a real local FTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "MiniHttpServer.h"
#include "SeqmirrorFixture.h"
#include "SeqmirrorRoutines.h"
#include "cIO.h"

namespace fs = std::filesystem;
using namespace seqmirror;
using seqmirror::testing::TDownloaderRig;

namespace {

// Substring test used for the log and command-log checks.
bool Has(const std::string& Text, const std::string& Sub) { return Text.find(Sub) != std::string::npos; }

// A bare if statement ending in GTEST_SKIP, so it must stand first in a test body; it skips the
// tests that unpack when no 7za is found.
#define REQUIRE_7ZA() \
  if (seqmirror::Find7za().empty()) GTEST_SKIP() << "7za (p7zip-full) is not installed"

// Linear search by database name; nullptr when no database has it.
TBlastFile* Db(TBlastFiles& Files, const std::string& Name) {
  for (int i = 0; i < Files.Count(); ++i)
    if (Files.Items(i)->Name == Name) return Files.Items(i);
  return nullptr;
}

class FtpDownload : public ::testing::Test {
protected:
  // Each test gets a fresh rig; a local FTP server that failed to start skips the test with the
  // server's reason.
  void SetUp() override {
    rig = std::make_unique<TDownloaderRig>();
    if (!rig->Server.Ok()) GTEST_SKIP() << "local FTP server: " << rig->Server.Why();
  }
  std::unique_ptr<TDownloaderRig> rig;
};

}  // namespace

TEST_F(FtpDownload, ListingKeepsOnlyVolumesAndBuildsEachDatabase) {
  auto& n = rig->Ncbi;
  n.AddVolume("nt.00.tar.gz", {{"nt.00.nhr", "a"}});
  // nt.01 is dated one day after kFeb2014, so the check on DateOnline can tell that it follows the
  // last matching entry.
  n.AddVolume("nt.01.tar.gz", {{"nt.01.nhr", "b"}}, true, seqmirror::testing::kFeb2014 + 86400);
  n.AddVolume("est.00.tar.gz", {{"est.00.nhr", "c"}});
  n.AddVolume("est_human.00.tar.gz", {{"est_human.00.nhr", "d"}});
  // README, an upper-case checksum name and a name holding a backslash are there to show which
  // entries are not taken as volumes.
  n.AddFile("README", "read me");
  n.AddFile("nt.x.TAR.GZ.MD5", "x");
  n.AddFile("odd\\name.tar.gz", "x");
  ASSERT_TRUE(rig->Connect()) << rig->LogText();
  EXPECT_TRUE(Has(rig->LogText(), "Resume is supported by the server")) << rig->LogText();
  ASSERT_TRUE(rig->Files.BuildFiles()) << rig->LogText();

  // Every known database is built even without volumes, which is why nr exists with 0 pieces.
  ASSERT_EQ(rig->Files.Count(), kKnownDatabases);
  TBlastFile* nt = Db(rig->Files, "nt");
  ASSERT_EQ(nt->Count(), 2);
  EXPECT_EQ(nt->Pieces(0)->Name, "nt.00.tar.gz");
  EXPECT_EQ(nt->Pieces(1)->Name, "nt.01.tar.gz");
  EXPECT_EQ(nt->Pieces(0)->Size, n.SizeOf("nt.00.tar.gz"));
  // A volume added without a third argument is expected to come with a checksum file, so
  // HasChecksum is set from the listing.
  EXPECT_TRUE(nt->Pieces(0)->HasChecksum);
  EXPECT_FALSE(nt->Pieces(0)->Complete);
  // The date of the last matching entry.
  EXPECT_NEAR(nt->DateOnline, UtcToLocalDays(seqmirror::testing::kFeb2014 + 86400), 1e-6);
  // The plain prefix test gives "est" the volumes of "est_human" too.
  EXPECT_EQ(Db(rig->Files, "est")->Count(), 2);
  EXPECT_EQ(Db(rig->Files, "est_human")->Count(), 1);
  EXPECT_EQ(Db(rig->Files, "nr")->Count(), 0);
  EXPECT_EQ(Db(rig->Files, "nr")->DownloadStatus(), "Not downloaded");
  // A name that could leave the folder never becomes a volume.
  for (const RFtpEntry& e : rig->Files.Listing()) EXPECT_EQ(e.Name.find('\\'), std::string::npos);
  EXPECT_TRUE(Has(rig->LogText(), "Skipped a file with an unusable name: odd\\name.tar.gz"));
}

// After the disconnect the listing cannot be read; CheckForUpdates is expected to fail, empty the
// old listing instead of keeping it, and log an error.
TEST_F(FtpDownload, AListingThatCannotBeReadLeavesNoOlderOneBehind) {
  rig->Ncbi.AddVolume("nt.00.tar.gz", {{"nt.00.nhr", "a"}});
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  ASSERT_FALSE(rig->Files.Listing().empty());
  rig->FTP.Disconnect();
  EXPECT_FALSE(rig->Files.CheckForUpdates());
  EXPECT_TRUE(rig->Files.Listing().empty());
  EXPECT_TRUE(Has(rig->Log.GetErrors(), "Cannot read the file list of the server")) << rig->LogText();
}

TEST_F(FtpDownload, ConnectionRefusedIsLoggedWithTheFirewallHint) {
  // A port nothing listens on makes the connect fail; the rig restores the server address when it
  // is destroyed.
  NcbiServer().Port = testsupport::MiniHttpServer::ClosedPort();
  EXPECT_FALSE(rig->Connect());
  EXPECT_FALSE(rig->FTP.Connected());
  EXPECT_TRUE(Has(rig->LogText(), "Please make sure your firewall/antivirus program is not blocking the Internet access."))
      << rig->LogText();
}

TEST_F(FtpDownload, MarkedDatabasesAreDownloadedCheckedAndUnpacked) {
  REQUIRE_7ZA();
  auto& n = rig->Ncbi;
  n.AddVolume("nt.00.tar.gz", {{"nt.00.nhr", "header 0"}, {"nt.00.nsq", "sequence 0"}});
  n.AddVolume("nt.01.tar.gz", {{"nt.01.nhr", "header 1"}});
  n.AddVolume("vector.tar.gz", {{"vector.nhr", "vec"}});
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  Db(rig->Files, "nt")->GetIt = true;
  std::vector<std::string> completed;
  // Records each database reported as complete; the run is expected to report nt once.
  rig->Files.OnDBComplete = [&](TBlastFile* db) { completed.push_back(db->Name); };

  // Taken before the run so that every piece's DateOffline can be shown to be set during it; the
  // 1e-6-day tolerance is 0.0864 s.
  const double before = NowAsDays();
  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  TBlastFile* nt = Db(rig->Files, "nt");
  EXPECT_TRUE(nt->Complete());
  EXPECT_EQ(nt->DownloadStatus(), "Download complete");
  EXPECT_EQ(completed, std::vector<std::string>{"nt"});
  // CurDBFile is expected back at nullptr once the run ends.
  EXPECT_EQ(rig->Files.CurDBFile, nullptr);
  for (int i = 0; i < nt->Count(); ++i) {
    EXPECT_TRUE(nt->Pieces(i)->Unpacked);
    EXPECT_GE(nt->Pieces(i)->DateOffline, before - 1e-6);
  }
  EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "nt.00.nsq"), "sequence 0");
  EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "nt.01.nhr"), "header 1");
  // Not marked: untouched.
  EXPECT_FALSE(fs::exists(rig->DbFolder() / "vector.nhr"));
  EXPECT_EQ(Db(rig->Files, "vector")->DownloadedPieces(), 0);
  // The working files are gone from the temp folder.
  EXPECT_TRUE(fs::is_empty(rig->Temp.path())) << fs::directory_iterator(rig->Temp.path())->path();
  EXPECT_TRUE(Has(rig->LogText(), "nt.01.tar.gz volume downloaded"));
  EXPECT_TRUE(Has(rig->LogText(), "Checksum of nt.00.tar.gz is correct"));
  // The test expects LastWork to equal the byte size of nt.01.tar.gz, the last volume the run
  // fetched.
  EXPECT_EQ(rig->LastWork, n.SizeOf("nt.01.tar.gz"));

  // A second run has nothing to fetch.
  const std::string retrs = rig->Server.CommandLog();
  // The second run is expected to add no command to the server's log saved just above.
  ASSERT_TRUE(rig->Files.DownloadAllDataBases());
  EXPECT_EQ(rig->Server.CommandLog(), retrs);
}

TEST_F(FtpDownload, ADroppedConnectionIsResumedWhereItStoppedOrFetchedAgainWithoutRest) {
  REQUIRE_7ZA();
  // Each case sets how the server treats REST and which RETR lines, name and offset, the two runs
  // must leave in the command log.
  struct RCase {
    bool ServerResumes;
    bool RefusesRest;  // announces REST, then answers it with an error
    const char* ConnectLine;
    const char* Retrs;  // the interrupted request and the one of the next run
  };
  const RCase cases[] = {
      {true, false, "Resume is supported by the server", "RETR swissprot.tar.gz 0\nRETR swissprot.tar.gz 10000\n"},
      // Asking such a server to restart would fail at every run: the partial file starts over.
      {false, false, "Resume not supported by the server", "RETR swissprot.tar.gz 0\nRETR swissprot.tar.gz 0\n"},
      {true, true, "Resume is supported by the server", "RETR swissprot.tar.gz 0\nRETR swissprot.tar.gz 0\n"},
  };
  std::string big;
  // About 300000 bytes of varying lines, so the compressed volume stays above 20000 bytes and a
  // cut at 10000 leaves part of it unsent.
  for (int i = 0; big.size() < 300000; ++i) big += "line " + std::to_string(i * 7919 % 100003) + "\n";
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.ConnectLine);
    // Resetting before creating matters: a direct assignment would build the new rig first and
    // destroy the old one afterwards, so the old rig's reset of the address would undo the new
    // one's.
    rig.reset();  // the old rig resets the server address when it goes
    rig = std::make_unique<TDownloaderRig>();
    // A server without REST does not announce resume, which the connect line of the case checks.
    if (!c.ServerResumes) rig->Server.RefuseRest();
    rig->Ncbi.AddVolume("swissprot.tar.gz", {{"swissprot.psq", big}});
    const int64_t size = rig->Ncbi.SizeOf("swissprot.tar.gz");
    ASSERT_GT(size, 20000);
    ASSERT_TRUE(rig->Connect());
    EXPECT_TRUE(Has(rig->LogText(), c.ConnectLine)) << rig->LogText();
    ASSERT_TRUE(rig->Files.BuildFiles());
    Db(rig->Files, "swissprot")->GetIt = true;

    // The next RETR of the volume stops after 10000 bytes, so the first run fails and leaves a
    // partial file of exactly that size.
    rig->Server.CutNextRetr("swissprot.tar.gz", 10000);
    EXPECT_FALSE(rig->Files.DownloadAllDataBases());
    EXPECT_TRUE(Has(rig->LogText(), "Failed to download volume: swissprot.tar.gz")) << rig->LogText();
    const fs::path partial = rig->Temp / "swissprot.tar.gz";
    ASSERT_TRUE(fs::exists(partial));
    EXPECT_EQ(fs::file_size(partial), 10000u);
    EXPECT_FALSE(Db(rig->Files, "swissprot")->Pieces(0)->Complete);
    // DateOffline stays 0 for a volume whose download did not finish.
    EXPECT_EQ(Db(rig->Files, "swissprot")->Pieces(0)->DateOffline, 0);

    // The next run (on a new connection).
    if (c.RefusesRest) rig->Server.BreakRest();
    // A new connection stands for the next run; in the third case REST was broken only after the
    // first run, so the server announced resume but errors on the restart.
    rig->FTP.Disconnect();
    ASSERT_TRUE(rig->Connect());
    ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
    EXPECT_TRUE(Has(rig->Server.CommandLog(), c.Retrs)) << rig->Server.CommandLog();
    // The info line is expected exactly when the server does not resume, and the warning below
    // exactly when it refuses REST.
    EXPECT_EQ(Has(rig->LogText(), "The server cannot resume downloads; swissprot.tar.gz is downloaded from the start."),
              !c.ServerResumes)
        << rig->LogText();
    EXPECT_EQ(Has(rig->Log.GetWarnings(), "The server refused to resume swissprot.tar.gz; it is downloaded from the start."),
              c.RefusesRest)
        << rig->LogText();
    EXPECT_TRUE(Db(rig->Files, "swissprot")->Complete());
    EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "swissprot.psq"), big);
  }
}

TEST_F(FtpDownload, AVolumeWhoseChecksumDiffersIsDeletedNotUnpacked) {
  // Also where the server lists no sizes: the damaged file's length is not kept as the size.
  for (const bool sizes : {true, false}) {
    // Runs with and without sizes in the listing; 7za is not needed because a mismatch stops the
    // volume before unpacking.
    SCOPED_TRACE(sizes ? "with sizes" : "without sizes");
    rig.reset();
    rig = std::make_unique<TDownloaderRig>();
    if (!sizes) rig->Server.OmitSizes();
    rig->Ncbi.AddVolume("pdbaa.tar.gz", {{"pdbaa.phr", "x"}});
    // A checksum file whose hash is not that of the volume forces the mismatch.
    rig->Ncbi.AddFile("pdbaa.tar.gz.md5", "0123456789abcdef0123456789abcdef  pdbaa.tar.gz\n");
    ASSERT_TRUE(rig->Connect());
    ASSERT_TRUE(rig->Files.BuildFiles());
    Db(rig->Files, "pdbaa")->GetIt = true;
    EXPECT_FALSE(rig->Files.DownloadAllDataBases());
    EXPECT_TRUE(Has(rig->LogText(), "Checksum mismatch for pdbaa.tar.gz")) << rig->LogText();
    EXPECT_FALSE(fs::exists(rig->Temp / "pdbaa.tar.gz"));
    EXPECT_FALSE(fs::exists(rig->DbFolder() / "pdbaa.phr"));
    TPiece* piece = Db(rig->Files, "pdbaa")->Pieces(0);
    EXPECT_FALSE(piece->Complete);
    // The size stays what the listing gave: the real size, or 0 when sizes are omitted.
    EXPECT_EQ(piece->Size, sizes ? rig->Ncbi.SizeOf("pdbaa.tar.gz") : 0);
  }
}

TEST_F(FtpDownload, WithoutAChecksumFileOnlyTheSizeIsCheckedAndTheLogSaysSo) {
  REQUIRE_7ZA();
  // No checksum file is published, so only the size can be checked.
  rig->Ncbi.AddVolume("taxdb.tar.gz", {{"taxdb.bti", "tax"}}, /*WithMd5=*/false);
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  Db(rig->Files, "taxdb")->GetIt = true;
  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  EXPECT_TRUE(Has(rig->LogText(), "The server lists no checksum file for taxdb.tar.gz; only its size was checked."));
  EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "taxdb.bti"), "tax");
}

TEST_F(FtpDownload, ADamagedArchiveStaysInTheTempFolderWithTheUnpackLogAsErrors) {
  REQUIRE_7ZA();
  // The checksum file holds the MD5 of these very bytes, so the download passes its check and only
  // the unpacking fails.
  rig->Ncbi.AddFile("sts.tar.gz", "this is no gzip archive at all");
  rig->Ncbi.AddFile("sts.tar.gz.md5", Md5Hex("this is no gzip archive at all") + "  sts.tar.gz\n");
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  Db(rig->Files, "sts")->GetIt = true;
  EXPECT_FALSE(rig->Files.DownloadAllDataBases());
  const std::string errors = rig->Log.GetErrors();
  EXPECT_TRUE(Has(errors, "Cannot unpack file: " + rig->Temp.str() + "sts.tar.gz")) << rig->LogText();
  EXPECT_TRUE(Has(rig->Log.GetWarnings(), "Error details:"));
  EXPECT_TRUE(Has(errors, "sts.tar.gz")) << errors;
  EXPECT_TRUE(fs::exists(rig->Temp / "sts.tar.gz"));
  TPiece* piece = Db(rig->Files, "sts")->Pieces(0);
  EXPECT_FALSE(piece->Complete);
  // DateOffline above 0 with Complete false marks a volume that was downloaded but not unpacked.
  EXPECT_GT(piece->DateOffline, 0);  // downloaded, not unpacked
}

TEST_F(FtpDownload, StopDuringATransferEndsTheRunAndKeepsThePartialFile) {
  std::string big(400000, 'x');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>('a' + i % 23);
  rig->Ncbi.AddVolume("nr.00.tar.gz", {{"nr.00.pin", big}});
  rig->Ncbi.AddVolume("nr.01.tar.gz", {{"nr.01.pin", "y"}});
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  Db(rig->Files, "nr")->GetIt = true;
  // The window's Stop runs inside the transfer, from the progress events.
  rig->FTP.OnWork = [&](TFtpClient*, int64_t n) {
    // The first progress call with bytes moved stops the run from inside the transfer.
    if (n > 0) rig->Files.AbortDownload();
  };
  EXPECT_FALSE(rig->Files.DownloadAllDataBases());
  EXPECT_TRUE(rig->Files.DownloadAborted);
  EXPECT_TRUE(Has(rig->Log.GetWarnings(), "Transfer of nr.00.tar.gz stopped.")) << rig->LogText();
  // nr.01 never appears in the command log: the stop ends the run before its request.
  EXPECT_FALSE(Has(rig->Server.CommandLog(), "nr.01")) << "no volume after the stop";
  EXPECT_EQ(Db(rig->Files, "nr")->DownloadedPieces(), 0);
}

TEST_F(FtpDownload, AnUpdateOnTheServerMakesTheDatabaseOldAndRebuildsItsVolumes) {
  REQUIRE_7ZA();
  // Dated kFeb2014, so the first check after the download finds nothing newer.
  rig->Ncbi.AddVolume("pdbnt.tar.gz", {{"pdbnt.nhr", "v1"}}, true, seqmirror::testing::kFeb2014);
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  TBlastFile* db = Db(rig->Files, "pdbnt");
  db->GetIt = true;
  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  ASSERT_TRUE(db->Complete());
  ASSERT_TRUE(rig->Files.CheckForUpdates());
  EXPECT_TRUE(db->Complete()) << "nothing newer yet";
  EXPECT_EQ(Db(rig->Files, "nr")->Count(), 0) << "no volumes on the server: still none";

  // A newer volume: dated after our download.
  rig->Ncbi.AddVolume("pdbnt.tar.gz", {{"pdbnt.nhr", "v2"}}, true, std::time(nullptr) + 3600);
  // The volume re-added just above is dated an hour after now, so it is newer than the DateOffline
  // the download set.
  ASSERT_TRUE(rig->Files.CheckForUpdates());
  // The rebuild is expected to clear the pieces and take the new size from the listing.
  EXPECT_EQ(db->DownloadedPieces(), 0);
  EXPECT_EQ(db->Pieces(0)->Size, rig->Ncbi.SizeOf("pdbnt.tar.gz"));
  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "pdbnt.nhr"), "v2");
}

TEST_F(FtpDownload, TooLittleFreeSpaceStopsBeforeTheTransfer) {
  rig->Ncbi.AddVolume("wgs.tar.gz", {{"wgs.nhr", "w"}});
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  TBlastFile* db = Db(rig->Files, "wgs");
  db->GetIt = true;
  TPiece* piece = db->Pieces(0);
  // Free space plus 2^40 bytes (1 TiB) makes the space check fail whatever the disk holds.
  piece->Size = PathFreeSpace(rig->Temp.str()) + (int64_t(1) << 40);
  // DownloadPieces is called on this database alone, without a whole run.
  EXPECT_FALSE(db->DownloadPieces());
  EXPECT_TRUE(Has(rig->Log.GetErrors(), "Not enough free space to download wgs.tar.gz - " + std::to_string(piece->Size) +
                                            " required."));
  // No command naming wgs reached the server, so the space check came before any RETR.
  EXPECT_FALSE(Has(rig->Server.CommandLog(), "wgs")) << "nothing fetched";
}

TEST_F(FtpDownload, AKilledRunKeepsItsMarksTheFinishedVolumeAndResumesThePartialOne) {
  REQUIRE_7ZA();
  std::string big;
  for (int i = 0; big.size() < 300000; ++i) big += "row " + std::to_string(i * 7919 % 100003) + "\n";
  rig->Ncbi.AddVolume("nt.00.tar.gz", {{"nt.00.nsq", "zero"}});
  rig->Ncbi.AddVolume("nt.01.tar.gz", {{"nt.01.nsq", big}});
  ASSERT_GT(rig->Ncbi.SizeOf("nt.01.tar.gz"), 20000);
  testsupport::TempDir data;
  const fs::path state = data / "ResumeData.bin", killed = data / "at the kill.bin";
  // With AutoSaveFile set, StateChanged is expected to write the state to disk at once.
  rig->Files.AutoSaveFile = state.string();
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  TBlastFile* nt = Db(rig->Files, "nt");
  nt->GetIt = true;
  rig->Files.StateChanged(nt);  // as the window does for a mark
  {
    // A separate object reads the file to show the mark already reached disk.
    TBlastFiles disk;
    disk.LoadFromFile(state.string());
    EXPECT_TRUE(Db(disk, "nt")->GetIt) << "the mark is on disk at once";
  }

  // The file as a kill in the middle of the second volume would leave it.
  rig->FTP.OnWork = [&](TFtpClient*, int64_t n) {
    // At the first progress of the second volume the state file is copied once, giving the file a
    // kill at that moment would leave.
    if (n > 0 && nt->CurPiece == nt->Pieces(1) && !fs::exists(killed)) fs::copy_file(state, killed);
  };
  rig->Server.CutNextRetr("nt.01.tar.gz", 10000);
  EXPECT_FALSE(rig->Files.DownloadAllDataBases());
  ASSERT_TRUE(fs::exists(killed));
  ASSERT_EQ(fs::file_size(rig->Temp / "nt.01.tar.gz"), 10000u);

  // The restart knows only what the file held at the kill.
  TBlastFiles back;
  // A new object that knows only the copied file, sharing the rig's client and log, stands for the
  // restarted program.
  back.FTP = &rig->FTP;
  back.Log = &rig->Log;
  back.LoadFromFile(killed.string());
  back.SetFolders(rig->Temp.str(), rig->DbFolder().string() + "/");
  TBlastFile* again = Db(back, "nt");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetIt);
  ASSERT_EQ(again->Count(), 2);
  EXPECT_TRUE(again->Pieces(0)->Complete);
  EXPECT_GT(again->Pieces(0)->DateOffline, 0);
  EXPECT_FALSE(again->Pieces(1)->Complete);
  EXPECT_EQ(again->Pieces(1)->DateOffline, 0);
  // The copying handler is replaced with one that does nothing, so it does not fire during the
  // resumed run.
  rig->FTP.OnWork = [](TFtpClient*, int64_t) {};
  rig->FTP.Disconnect();
  ASSERT_TRUE(rig->Connect());
  // Only the commands sent after this offset are checked.
  const size_t before = rig->Server.CommandLog().size();
  ASSERT_TRUE(back.DownloadAllDataBases()) << rig->LogText();
  const std::string retrs = rig->Server.CommandLog().substr(before);
  // The trailing space keeps this from matching the request for nt.00.tar.gz.md5.
  EXPECT_FALSE(Has(retrs, "RETR nt.00.tar.gz ")) << "the finished volume is not fetched again: " << retrs;
  EXPECT_TRUE(Has(retrs, "RETR nt.01.tar.gz 10000\n")) << "the partial one goes on: " << retrs;
  EXPECT_TRUE(again->Complete());
  EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "nt.01.nsq"), big);
}

TEST_F(FtpDownload, AnUpdateRebuildDeletesThePartialDownloadsOfTheOldVolumes) {
  REQUIRE_7ZA();
  std::string big;
  for (int i = 0; big.size() < 300000; ++i) big += "old " + std::to_string(i * 7919 % 100003) + "\n";
  rig->Ncbi.AddVolume("pdbnt.00.tar.gz", {{"pdbnt.00.nhr", "v1"}});
  rig->Ncbi.AddVolume("pdbnt.01.tar.gz", {{"pdbnt.01.nhr", big}});
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  Db(rig->Files, "pdbnt")->GetIt = true;
  rig->Server.CutNextRetr("pdbnt.01.tar.gz", 10000);
  EXPECT_FALSE(rig->Files.DownloadAllDataBases());
  ASSERT_TRUE(fs::exists(rig->Temp / "pdbnt.01.tar.gz"));

  // NCBI publishes new files under the same names: the old part must not begin the new file.
  const std::time_t later = std::time(nullptr) + 3600;
  // Both volumes are dated an hour ahead, so the listing is newer than the first download.
  rig->Ncbi.AddVolume("pdbnt.00.tar.gz", {{"pdbnt.00.nhr", "v2"}}, true, later);
  rig->Ncbi.AddVolume("pdbnt.01.tar.gz", {{"pdbnt.01.nhr", "v2 " + big}}, true, later);
  rig->FTP.Disconnect();
  ASSERT_TRUE(rig->Connect());
  // The rebuild is expected to drop the old pieces and delete the partial file, so the new volume
  // starts at offset 0.
  ASSERT_TRUE(rig->Files.CheckForUpdates());
  EXPECT_EQ(Db(rig->Files, "pdbnt")->DownloadedPieces(), 0) << "rebuilt";
  EXPECT_FALSE(fs::exists(rig->Temp / "pdbnt.01.tar.gz"));
  const size_t before = rig->Server.CommandLog().size();
  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  EXPECT_TRUE(Has(rig->Server.CommandLog().substr(before), "RETR pdbnt.01.tar.gz 0\n")) << rig->Server.CommandLog();
  EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "pdbnt.01.nhr"), "v2 " + big);
}

TEST_F(FtpDownload, AVolumeTheServerDoesNotHaveLeavesNoFileBehind) {
  rig->Ncbi.AddVolume("sts.tar.gz", {{"sts.nhr", "s"}});
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  Db(rig->Files, "sts")->GetIt = true;
  // Gone between the listing and the download: the server answers 550.
  fs::remove(rig->Ncbi.DbDir() / "sts.tar.gz");
  // The file was removed from the server's folder after the listing, so its RETR fails.
  EXPECT_FALSE(Db(rig->Files, "sts")->DownloadPieces());
  EXPECT_TRUE(Has(rig->Log.GetErrors(), "Failed to download volume: sts.tar.gz")) << rig->LogText();
  EXPECT_FALSE(fs::exists(rig->Temp / "sts.tar.gz"));
  // Nothing at all, not only the volume, is expected to be left in the temp folder.
  EXPECT_TRUE(fs::is_empty(rig->Temp.path()));
}

// A volume of size 0 in the resume data (a size damaged on loading, a server that refused SIZE,
// a listing without sizes) is healed alone from the listing: its complete sibling is not
// fetched again, nor is a complete database beside it, and the next run fetches nothing.
TEST_F(FtpDownload, AVolumeOfSizeZeroIsHealedAloneWithoutFetchingItsCompleteSiblings) {
  REQUIRE_7ZA();
  // Each case saves nt.01 with some size and completeness; Retrs is the exact command log of the
  // first run.
  struct RCase {
    const char* What;
    std::optional<int64_t> SavedSize;  // of nt.01; none: its real size
    bool SavedComplete;
    const char* Retrs;  // of the first run; the second run fetches nothing
  };
  const RCase cases[] = {
      {"a size refused on loading", -4096, true, "RETR nt.01.tar.gz 0\nRETR nt.01.tar.gz.md5 0\n"},
      {"size 0 not yet fetched", 0, false, "RETR nt.01.tar.gz 0\nRETR nt.01.tar.gz.md5 0\n"},
      {"size 0 complete", 0, true, ""},
      {"nothing lost", std::nullopt, false, "RETR nt.01.tar.gz 0\nRETR nt.01.tar.gz.md5 0\n"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    rig.reset();  // the old rig resets the server address when it goes
    rig = std::make_unique<TDownloaderRig>();
    rig->Ncbi.AddVolume("nt.00.tar.gz", {{"nt.00.nsq", "zero"}});
    rig->Ncbi.AddVolume("nt.01.tar.gz", {{"nt.01.nsq", "one"}});
    rig->Ncbi.AddVolume("taxdb.tar.gz", {{"taxdb.bti", "tax"}});
    testsupport::TempDir data;
    const fs::path state = data / "ResumeData.bin";
    {
      TBlastFiles saved;
      saved.CreateKnownDatabases();
      // Adds a piece to the saved state and marks its database; without a size the server's real
      // size is used, and a complete piece is also marked unpacked with DateOffline now.
      auto add = [&](const std::string& DbName, const std::string& Name, std::optional<int64_t> Size, bool Complete) {
        TBlastFile* db = Db(saved, DbName);
        db->GetIt = true;
        TPiece* p = db->NewPiece();
        p->Name = Name;
        p->Size = Size.value_or(rig->Ncbi.SizeOf(Name));
        p->Complete = p->Unpacked = Complete;
        p->DateOffline = Complete ? NowAsDays() : 0;
      };
      add("nt", "nt.00.tar.gz", std::nullopt, true);
      add("nt", "nt.01.tar.gz", c.SavedSize, c.SavedComplete);
      add("taxdb", "taxdb.tar.gz", std::nullopt, true);
      // The state is written by one object and read by another, as across a restart.
      ASSERT_TRUE(saved.SaveToFile(state.string()));
    }
    TBlastFiles back;
    back.FTP = &rig->FTP;
    back.Log = &rig->Log;
    back.LoadFromFile(state.string());
    back.SetFolders(rig->Temp.str(), rig->DbFolder().string() + "/");
    ASSERT_TRUE(rig->Connect());

    ASSERT_TRUE(back.DownloadAllDataBases()) << rig->LogText();
    // The whole command log is compared: an empty Retrs means nothing was fetched, and any request
    // for nt.00 or taxdb would mean a complete volume was fetched again.
    EXPECT_EQ(rig->Server.CommandLog(), c.Retrs);
    TBlastFile* nt = Db(back, "nt");
    ASSERT_EQ(nt->Count(), 2);
    EXPECT_TRUE(nt->Complete());
    EXPECT_EQ(nt->Pieces(0)->Size, rig->Ncbi.SizeOf("nt.00.tar.gz")) << "the sibling is left as it is";
    // nt.01 was fetched only where it was not complete or its saved size was negative, so only
    // then are its size and unpacked file checked.
    if (!c.SavedComplete || c.SavedSize.value_or(0) < 0) {
      EXPECT_EQ(nt->Pieces(1)->Size, rig->Ncbi.SizeOf("nt.01.tar.gz"));
      EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "nt.01.nsq"), "one");
    }
    EXPECT_TRUE(Db(back, "taxdb")->Complete());
    // nt.00 was never unpacked in this rig, so its missing file shows the complete sibling was not
    // fetched again.
    EXPECT_FALSE(fs::exists(rig->DbFolder() / "nt.00.nsq"));

    ASSERT_TRUE(back.DownloadAllDataBases()) << rig->LogText();
    EXPECT_EQ(rig->Server.CommandLog(), c.Retrs) << "the second run fetches nothing";
  }
}

// A listing without sizes tells nothing about the volumes: a complete database is neither
// rebuilt nor fetched again, at this run or the next, and keeps the sizes it had.
TEST_F(FtpDownload, AListingWithoutSizesBesideACompleteDatabaseFetchesNothing) {
  REQUIRE_7ZA();
  rig->Ncbi.AddVolume("nt.00.tar.gz", {{"nt.00.nsq", "zero"}});
  rig->Ncbi.AddVolume("nt.01.tar.gz", {{"nt.01.nsq", "one"}});
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  TBlastFile* nt = Db(rig->Files, "nt");
  nt->GetIt = true;
  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  ASSERT_TRUE(nt->Complete());
  const std::string retrs = rig->Server.CommandLog();

  // From here the listing carries no sizes.
  rig->Server.OmitSizes();
  rig->FTP.Disconnect();
  ASSERT_TRUE(rig->Connect());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
    ASSERT_EQ(rig->Files.Listing().size(), 2u);
    EXPECT_EQ(rig->Files.Listing()[0].Size, 0) << "the server really lists no sizes";
    // The command log still holds only the first run's commands.
    EXPECT_EQ(rig->Server.CommandLog(), retrs);
    EXPECT_EQ(nt->DownloadedPieces(), 2);
    // The size from the complete download is kept rather than the listing's 0.
    EXPECT_EQ(nt->Pieces(1)->Size, rig->Ncbi.SizeOf("nt.01.tar.gz"));
  }
}

// A volume listed without a size can still be fetched: a dropped transfer is no end of the
// volume (it is resumed), the checksum checks the file, and the volume takes its size.
TEST_F(FtpDownload, AVolumeListedWithoutASizeIsFetchedOnceAndTakesItsSize) {
  REQUIRE_7ZA();
  std::string big;
  for (int i = 0; big.size() < 300000; ++i) big += "vec " + std::to_string(i * 7919 % 100003) + "\n";
  rig->Ncbi.AddVolume("vector.tar.gz", {{"vector.nsq", big}});
  const int64_t size = rig->Ncbi.SizeOf("vector.tar.gz");
  ASSERT_GT(size, 20000);
  rig->Server.OmitSizes();
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.BuildFiles());
  TBlastFile* vector = Db(rig->Files, "vector");
  vector->GetIt = true;
  ASSERT_EQ(vector->Count(), 1);
  // With sizes omitted the piece starts at size 0.
  ASSERT_EQ(vector->Pieces(0)->Size, 0);

  rig->Server.CutNextRetr("vector.tar.gz", 10000);
  EXPECT_FALSE(rig->Files.DownloadAllDataBases());
  EXPECT_FALSE(vector->Pieces(0)->Complete);
  EXPECT_EQ(vector->Pieces(0)->Size, 0) << "a dropped transfer gives no size";
  ASSERT_TRUE(fs::exists(rig->Temp / "vector.tar.gz")) << rig->LogText();
  ASSERT_EQ(fs::file_size(rig->Temp / "vector.tar.gz"), 10000u);

  rig->FTP.Disconnect();
  ASSERT_TRUE(rig->Connect());
  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  // The exact command order: the first request cut at 10000 bytes, the resumed one from 10000,
  // then the checksum file.
  const std::string retrs = "RETR vector.tar.gz 0\nRETR vector.tar.gz 10000\nRETR vector.tar.gz.md5 0\n";
  EXPECT_EQ(rig->Server.CommandLog(), retrs);
  EXPECT_TRUE(vector->Complete());
  // After the checksum check the volume takes the size of the downloaded file.
  EXPECT_EQ(vector->Pieces(0)->Size, size);
  EXPECT_EQ(testsupport::ReadAll(rig->DbFolder() / "vector.nsq"), big);
  EXPECT_TRUE(Has(rig->Log.GetWarnings(), "The server gives no size for vector.tar.gz")) << rig->LogText();

  ASSERT_TRUE(rig->Files.DownloadAllDataBases()) << rig->LogText();
  EXPECT_EQ(rig->Server.CommandLog(), retrs) << "the second run fetches nothing";
}
