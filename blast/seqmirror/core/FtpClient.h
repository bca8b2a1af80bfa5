#pragma once
// The downloader's FTP client over libcurl: anonymous login, binary transfers, folder
// listings, resumed downloads and progress events. Every call blocks the calling (window)
// thread; while it waits, ProcessMessages runs so the window stays alive, and Abort called
// from there stops the transfer. One control connection is kept between calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef void CURL;

namespace seqmirror {

// One entry of a folder listing. ModifiedDate: local days since 1899-12-30, 0 when unknown.
struct RFtpEntry {
  std::string Name;
  int64_t Size = 0;
  double ModifiedDate = 0;
  bool IsFolder = false;
};

// Listing texts as servers send them: MLSD lines ("type=file;size=1;modify=YYYYMMDDHHMMSS; name")
// and Unix "ls -l" lines. Lines that are neither are skipped; "." and ".." are left out.
std::vector<RFtpEntry> ParseMlsdListing(const std::string& Text);
// Now: the local days of the listing's moment, to place dates that carry no year.
std::vector<RFtpEntry> ParseUnixListing(const std::string& Text, double Now);

class TFtpClient {
public:
  using TNotifyEvent = std::function<void(TFtpClient* Sender)>;
  using TStatusEvent = std::function<void(TFtpClient* Sender, const std::string& Text)>;
  using TWorkBeginEvent = std::function<void(TFtpClient* Sender, int64_t WorkCountMax)>;
  using TWorkEvent = std::function<void(TFtpClient* Sender, int64_t WorkCount)>;

  TFtpClient();
  ~TFtpClient();
  TFtpClient(const TFtpClient&) = delete;
  TFtpClient& operator=(const TFtpClient&) = delete;

  // Connection settings.
  std::string Host;
  int Port = 21;
  std::string Username = "anonymous";
  std::string Password;
  bool Passive = true;
  bool IPv4Only = true;
  bool NatKeepAlive = true;
  int KeepAliveIdleMs = 30000;
  int KeepAliveIntervalMs = 30000;
  int ReadTimeoutMs = 10000;
  int ConnectTimeoutMs = 15000;
  // How the client names itself (kept for the server's logs of clients that ask; FTP has no
  // standard place for it).
  std::string ClientName = "Tervandrel";
  std::string ClientVersion = "1";
  std::string PlatformDescription = "Windows";

  TStatusEvent OnStatus;
  TNotifyEvent OnConnected;
  TNotifyEvent OnDisconnected;
  TWorkBeginEvent OnWorkBegin;
  TWorkEvent OnWork;
  TNotifyEvent OnWorkEnd;
  // Run while a call waits for the network.
  std::function<void()> ProcessMessages;

  // Logs in on Host:Port. False with LastError on failure.
  bool Connect();
  bool Connected() const { return FConnected; }
  // Closes the connection (after the running call, when one runs).
  void Disconnect();
  // Makes Folder ("/a/b/") the current folder; false when the server refuses it.
  bool ChangeDir(const std::string& Folder);
  const std::string& CurrentDir() const { return FDir; }
  // The server announced resumed transfers (FEAT "REST STREAM").
  bool CanResume() const { return FCanResume; }

  // Entries of the current folder.
  bool List(std::vector<RFtpEntry>& Entries);
  // RemoteName of the current folder into LocalFile; with Resume an existing LocalFile is
  // continued from its end, unless the server cannot resume: then it is downloaded anew. The
  // work events report the bytes of the file so far. A failed transfer leaves no empty file.
  bool Get(const std::string& RemoteName, const std::string& LocalFile, bool Resume);
  // A small file of the current folder into memory (at most MaxBytes).
  bool GetText(const std::string& RemoteName, std::string& Text, size_t MaxBytes = 65536);

  // Stops the running transfer; it ends as failed.
  void Abort();
  bool Busy() const { return FBusy; }

  const std::string& LastError() const { return FLastError; }
  // The last failure was the server saying the file does not exist.
  bool LastWasNotFound() const { return FNotFound; }
  // The last failure was an Abort.
  bool LastWasAborted() const { return FAborted; }
  // The last failure was the server refusing to restart a transfer (REST) it had announced.
  bool LastWasRestRefused() const { return FRestRefused; }

private:
  struct RCall;
  void Status(const std::string& Text);
  void ApplyCommonOptions();
  std::string BaseUrl() const;
  std::string FolderUrl() const;
  // Runs the prepared request; false with LastError on failure.
  bool Perform(RCall& Call);
  void CloseHandle();
  friend struct RCurlHooks;

  CURL* FCurl = nullptr;
  bool FConnected = false;
  bool FBusy = false;
  bool FAbortRequested = false;
  bool FDisconnectPending = false;
  bool FCanResume = false;
  bool FNotFound = false;
  bool FAborted = false;
  bool FRestRefused = false;
  std::string FDir = "/";
  std::string FLastError;
  std::string FResponses;
  char FErrorBuffer[256] = {};
  RCall* FCall = nullptr;
};

}  // namespace seqmirror
