// Listing, downloading, resuming and unpacking against a real local FTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MiniHttpServer.h"
#include "SeqmirrorFixture.h"
#include "SeqmirrorRoutines.h"
#include "cIO.h"

namespace fs = std::filesystem;
using namespace seqmirror;
using seqmirror::testing::TDownloaderRig;

namespace {

bool Has(const std::string& Text, const std::string& Sub) { return Text.find(Sub) != std::string::npos; }

#define REQUIRE_7ZA() \
  if (seqmirror::Find7za().empty()) GTEST_SKIP() << "7za (p7zip-full) is not installed"

TBlastFile* Db(TBlastFiles& Files, const std::string& Name) {
  for (int i = 0; i < Files.Count(); ++i)
    if (Files.Items(i)->Name == Name) return Files.Items(i);
  return nullptr;
}

class FtpDownload : public ::testing::Test {
protected:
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
  n.AddVolume("nt.01.tar.gz", {{"nt.01.nhr", "b"}}, true, seqmirror::testing::kFeb2014 + 86400);
  n.AddVolume("est.00.tar.gz", {{"est.00.nhr", "c"}});
  n.AddVolume("est_human.00.tar.gz", {{"est_human.00.nhr", "d"}});
  n.AddFile("README", "read me");
  n.AddFile("nt.x.TAR.GZ.MD5", "x");
  n.AddFile("odd\\name.tar.gz", "x");
  ASSERT_TRUE(rig->Connect()) << rig->LogText();
  EXPECT_TRUE(Has(rig->LogText(), "Resume is supported by the server")) << rig->LogText();
  ASSERT_TRUE(rig->Files.BuildFiles()) << rig->LogText();

  ASSERT_EQ(rig->Files.Count(), kKnownDatabases);
  TBlastFile* nt = Db(rig->Files, "nt");
  ASSERT_EQ(nt->Count(), 2);
  EXPECT_EQ(nt->Pieces(0)->Name, "nt.00.tar.gz");
  EXPECT_EQ(nt->Pieces(1)->Name, "nt.01.tar.gz");
  EXPECT_EQ(nt->Pieces(0)->Size, n.SizeOf("nt.00.tar.gz"));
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

TEST_F(FtpDownload, ConnectionRefusedIsLoggedWithTheFirewallHint) {
  NcbiServer().Port = testsupport::MiniHttpServer::ClosedPort();
  EXPECT_FALSE(rig->Connect());
  EXPECT_FALSE(rig->FTP.Connected());
  EXPECT_TRUE(Has(rig->LogText(), "Please make sure your firewall/antivirus program is not blocking the Internet access."))
      << rig->LogText();
}
