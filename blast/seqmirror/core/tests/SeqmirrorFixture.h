#pragma once
// A local NCBI stand-in for the downloader's tests: a served folder "/blast/db/" with small fake
// database volumes (real .tar.gz archives with their .md5 files), the downloader's temp and
// database folders, and a model wired to a client of that server.
#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FtpClient.h"
#include "FtpTestServer.h"
#include "Md5.h"
#include "NcbiFtp.h"
#include "TestData.h"
#include "VantorLog.h"
#include "VantorSpawn.h"
#include "uBlastFiles.h"

namespace seqmirror::testing {

namespace fs = std::filesystem;

// 2014-02-01 12:00:00 UTC and a day later.
inline constexpr std::time_t kFeb2014 = 1391256000;

class TLocalNcbi {
public:
  TLocalNcbi() { fs::create_directories(DbDir()); }

  fs::path DbDir() const { return FRoot / "blast" / "db"; }

  // A volume Name ("nt.00.tar.gz") holding Files (name -> bytes), with its md5 file unless
  // WithMd5 is false; both dated Utc.
  void AddVolume(const std::string& Name, const std::map<std::string, std::string>& Files, bool WithMd5 = true,
                 std::time_t Utc = kFeb2014) {
    testsupport::TempDir src;
    std::vector<std::string> argv = {"tar", "czf", (DbDir() / Name).string(), "-C", src.path().string()};
    for (const auto& [file, bytes] : Files) {
      testsupport::WriteAll(src / file, bytes);
      argv.push_back(file);
    }
    ASSERT_EQ(vantor::RunProgram(argv), 0) << "tar could not make " << Name;
    if (WithMd5)
      testsupport::WriteAll(DbDir() / (Name + ".md5"),
                            Md5Hex(testsupport::ReadAll(DbDir() / Name)) + "  " + Name + "\n");
    SetDate(Name, Utc);
  }
  void AddFile(const std::string& Name, const std::string& Bytes, std::time_t Utc = kFeb2014) {
    testsupport::WriteAll(DbDir() / Name, Bytes);
    SetDate(Name, Utc);
  }
  void SetDate(const std::string& Name, std::time_t Utc) {
    utimbuf t{Utc, Utc};
    ::utime((DbDir() / Name).c_str(), &t);
    if (fs::exists(DbDir() / (Name + ".md5"))) ::utime((DbDir() / (Name + ".md5")).c_str(), &t);
  }
  int64_t SizeOf(const std::string& Name) const { return static_cast<int64_t>(fs::file_size(DbDir() / Name)); }

private:
  testsupport::TempDir FRoot;
};

// Model + client + server, as the window wires them.
class TDownloaderRig {
public:
  TDownloaderRig() : Server(Ncbi.DbDir().parent_path().parent_path()) {
    Log.SetVerbosity(1);
    FTP.ProcessMessages = [] {};
    FTP.OnWork = [this](TFtpClient*, int64_t n) { LastWork = n; };
    FTP.ReadTimeoutMs = 5000;
    Files.FTP = &FTP;
    Files.Log = &Log;
    Files.SetFolders(Temp.str(), (Work / "db").string() + "/");
    fs::create_directories(Work / "db");
    NcbiServer().Host = "127.0.0.1";
    NcbiServer().Port = Server.Port();
  }
  ~TDownloaderRig() { NcbiServer() = RFtpServer(); }

  bool Connect() { return ConnectToNcbi(FTP, kNcbiDbFolder, Log); }
  std::string LogText() const { return Log.Text(); }
  fs::path DbFolder() const { return Work / "db"; }

  TLocalNcbi Ncbi;
  TFtpTestServer Server;
  testsupport::TempDir Temp;
  testsupport::TempDir Work;
  TRamLog Log;
  TFtpClient FTP;
  TBlastFiles Files;
  int64_t LastWork = -1;
};

}  // namespace seqmirror::testing
