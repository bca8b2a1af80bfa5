#pragma once
// The NCBI public FTP server and the connection the downloader makes to it.
#include <string>

class TRamLog;

namespace seqmirror {

class TFtpClient;

inline constexpr const char* kNcbiDbFolder = "/blast/db/";

struct RFtpServer {
  std::string Host = "ftp.ncbi.nlm.nih.gov";
  int Port = 21;
  // What the anonymous login gives as its password (a setting of the window).
  std::string AnonymousPassword = "tiberklax";
};

// The server ConnectToNcbi connects to (tests point it at a local one).
RFtpServer& NcbiServer();

// Connects FTP anonymously to the NCBI server and opens Folder; true at once when connected.
// Failures are logged, with a hint about firewalls when the connection itself failed.
bool ConnectToNcbi(TFtpClient& FTP, const std::string& Folder, TRamLog& Log);

}  // namespace seqmirror
