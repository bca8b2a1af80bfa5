/*
 * Drives FTP through one libcurl easy handle. Each transfer call resets the handle with
 * ApplyCommonOptions, sets its URL and sinks, and runs Perform. Perform puts the call in FCall so
 * the static RCurlHooks callbacks can reach the client and its per-call RCall. It then maps
 * libcurl's result onto LastError and the not-found, aborted and REST-refused flags. The progress
 * hook reports bytes, runs ProcessMessages and turns an Abort into an ended transfer, while a
 * Disconnect asked for mid-transfer waits until Perform returns. Listings arrive as text and are
 * parsed from MLSD facts or Unix "ls -l" lines.
 */
#include "FtpClient.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "SeqmirrorRoutines.h"

namespace seqmirror {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Splits on '\n' and drops a trailing '\r' so CRLF listings parse alike. Empty lines are skipped,
// so "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(std::move(line));
    start = end + 1;
  }
  return out;
}

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "YYYYMMDDHHMMSS[.sss]" in UTC.
double MlsdTime(const std::string& v) {
  // A value shorter than 14 characters, or with a non-digit among the first 14, gives 0, the
  // "unknown" date. Fractional seconds after those 14 are ignored.
  if (v.size() < 14 || !AllDigits(v.substr(0, 14))) return 0;
  std::tm t{};
  t.tm_year = std::stoi(v.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(v.substr(4, 2)) - 1;
  t.tm_mday = std::stoi(v.substr(6, 2));
  t.tm_hour = std::stoi(v.substr(8, 2));
  t.tm_min = std::stoi(v.substr(10, 2));
  t.tm_sec = std::stoi(v.substr(12, 2));
  // timegm reads the fields as UTC, which is what MLSD modify facts carry.
  return UtcToLocalDays(timegm(&t));
}

int MonthIndex(const std::string& s) {
  static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::string l = Lower(s);
  for (int i = 0; i < 12; ++i)
    if (l == kMonths[i]) return i;
  return -1;
}

// The 18-digit limit keeps std::stoll within range, since the int64 maximum has 19 digits, so it
// never throws. -1 marks everything else, including "", signs and blanks.
int64_t ToInt64(const std::string& s) {
  if (!AllDigits(s) || s.size() > 18) return -1;
  return std::stoll(s);
}

// Escapes each slash-separated segment on its own so the slashes stay separators. Empty segments
// add nothing: "/a b/" becomes "/a%20b/".
std::string EscapePath(CURL* Curl, const std::string& Path) {
  std::string out;
  size_t start = 0;
  while (start <= Path.size()) {
    size_t end = Path.find('/', start);
    if (end == std::string::npos) end = Path.size();
    const std::string part = Path.substr(start, end - start);
    if (!part.empty()) {
      char* e = curl_easy_escape(Curl, part.c_str(), static_cast<int>(part.size()));
      // A null result from curl_easy_escape drops the segment; curl_free accepts the null.
      out += e ? e : "";
      curl_free(e);
    }
    if (end < Path.size()) out += '/';
    start = end + 1;
  }
  return out;
}

// "" becomes "/", and "pub/x" becomes "/pub/x/".
std::string NormalFolder(std::string Folder) {
  if (Folder.empty() || Folder.front() != '/') Folder.insert(Folder.begin(), '/');
  if (Folder.back() != '/') Folder += '/';
  return Folder;
}

}  // namespace

// Each line is split at its first space into facts and name. Facts are ';'-separated key=value
// pairs whose keys and type values compare case-insensitively. An invalid size fact counts as no
// size and leaves Size at 0.
std::vector<RFtpEntry> ParseMlsdListing(const std::string& Text) {
  std::vector<RFtpEntry> out;
  for (const std::string& line : Lines(Text)) {
    const size_t sp = line.find(' ');
    if (sp == std::string::npos) continue;
    RFtpEntry e;
    e.Name = line.substr(sp + 1);
    std::string type;
    bool haveSize = false;
    size_t start = 0;
    const std::string facts = line.substr(0, sp);
    while (start < facts.size()) {
      size_t end = facts.find(';', start);
      if (end == std::string::npos) end = facts.size();
      const std::string fact = facts.substr(start, end - start);
      const size_t eq = fact.find('=');
      if (eq != std::string::npos) {
        const std::string key = Lower(fact.substr(0, eq)), value = fact.substr(eq + 1);
        if (key == "type") type = Lower(value);
        else if (key == "size") {
          e.Size = ToInt64(value);
          haveSize = e.Size >= 0;
          if (!haveSize) e.Size = 0;
        } else if (key == "modify") e.ModifiedDate = MlsdTime(value);
      }
      start = end + 1;
    }
    // The cdir and pdir types describe the listed folder and its parent, not entries of it.
    if (type == "cdir" || type == "pdir" || e.Name.empty() || e.Name == "." || e.Name == "..") continue;
    e.IsFolder = type == "dir";
    // A line with neither a type nor a valid size, such as "total 12", is not a fact line.
    if (type.empty() && !haveSize) continue;  // not a fact line
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<RFtpEntry> ParseUnixListing(const std::string& Text, double Now) {
  std::vector<RFtpEntry> out;
  for (const std::string& line : Lines(Text)) {
    // The first character must be an "ls -l" file type letter, which skips headers such as "total
    // 12".
    if (line.size() < 10 || std::string("-dlcbps").find(line[0]) == std::string::npos) continue;
    // Tokens with their start positions, so the name keeps its inner blanks.
    std::vector<std::pair<std::string, size_t>> tok;
    size_t i = 0;
    // At most 12 tokens are kept. The name is later cut from the line by position, so extra words
    // of a long name are never needed as tokens.
    while (i < line.size() && tok.size() < 12) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      const size_t b = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      if (i > b) tok.emplace_back(line.substr(b, i - b), b);
    }
    // The date is month, day, then a time or a year; the size stands just before it.
    size_t m = 0;
    // The date is found by shape rather than by column: a month, then a digit day, with a number
    // before it. For example, "-rw-r--r-- 1 ftp anonymous 1234 Mar 5 10:20 nt.00.tar.gz" gives m =
    // 5 ("Mar") and size 1234. Because k starts at 2, m == 0 means no match.
    for (size_t k = 2; k + 2 < tok.size(); ++k)
      if (MonthIndex(tok[k].first) >= 0 && AllDigits(tok[k + 1].first) && ToInt64(tok[k - 1].first) >= 0) {
        m = k;
        break;
      }
    if (m == 0) continue;
    // The name begins after the time-or-year token and the spaces that follow it, so blanks inside
    // the name survive.
    size_t nameAt = tok[m + 2].second + tok[m + 2].first.size();
    while (nameAt < line.size() && line[nameAt] == ' ') ++nameAt;
    if (nameAt >= line.size()) continue;
    RFtpEntry e;
    e.Name = line.substr(nameAt);
    // A symbolic link lists as "name -> target"; only the name is kept.
    if (line[0] == 'l') {
      const size_t arrow = e.Name.find(" -> ");
      if (arrow != std::string::npos) e.Name.resize(arrow);
    }
    if (e.Name == "." || e.Name == "..") continue;
    e.IsFolder = line[0] == 'd';
    e.Size = ToInt64(tok[m - 1].first);
    std::tm t{};
    t.tm_mon = MonthIndex(tok[m].first);
    t.tm_mday = static_cast<int>(ToInt64(tok[m + 1].first));
    const std::string& ty = tok[m + 2].first;
    const size_t colon = ty.find(':');
    if (colon != std::string::npos) {
      t.tm_hour = static_cast<int>(ToInt64(ty.substr(0, colon)));
      t.tm_min = static_cast<int>(ToInt64(ty.substr(colon + 1)));
      // No year: this year, unless that lies ahead, then last year.
      const std::time_t nowUtc = static_cast<std::time_t>((Now - 25569.0) * 86400.0);
      std::tm nowTm{};
      gmtime_r(&nowUtc, &nowTm);
      t.tm_year = nowTm.tm_year;
      // A date more than a day after Now belongs to last year. With Now in January, "Dec 20 10:00"
      // gets the previous year.
      if (UtcToLocalDays(timegm(&t)) > Now + 1) --t.tm_year;
    } else if (AllDigits(ty)) {
      t.tm_year = static_cast<int>(ToInt64(ty)) - 1900;
    }
    e.ModifiedDate = UtcToLocalDays(timegm(&t));
    out.push_back(std::move(e));
  }
  return out;
}

// ---------------------------------------------------------------- the client

struct TFtpClient::RCall {
  // Per-call state of one Perform, reached by the hooks through FCall or the write-data pointer.
  // ReportWork and Offset shape progress, File or Text with MaxBytes is the sink, and HandlerError
  // keeps a failure of the progress handlers.
  bool ReportWork = false;
  int64_t Offset = 0;
  // Starting at -1 makes the first progress callback report, even at 0 bytes.
  int64_t LastReported = -1;
  FILE* File = nullptr;
  std::string* Text = nullptr;
  size_t MaxBytes = 0;
  bool TooBig = false;
  std::string HandlerError;
};

// Static callbacks that libcurl invokes with the pointers set up in ApplyCommonOptions and by each
// call. The friend declaration gives them the client's private state.
struct RCurlHooks {
  static int XferInfo(void* p, curl_off_t, curl_off_t DlNow, curl_off_t, curl_off_t) {
    auto* self = static_cast<TFtpClient*>(p);
    TFtpClient::RCall* call = self->FCall;
    // Nothing may unwind through libcurl: a failing handler ends the transfer instead.
    try {
      if (call && call->ReportWork && self->OnWork && DlNow != call->LastReported) {
        call->LastReported = DlNow;
        // Reports the whole file's bytes so far: resumed at 1000 bytes, 500 new bytes report 1500.
        self->OnWork(self, call->Offset + DlNow);
      }
      if (self->ProcessMessages) self->ProcessMessages();
    } catch (const std::exception& e) {
      if (call) call->HandlerError = e.what();
      return 1;
    } catch (...) {
      if (call) call->HandlerError = "unknown failure";
      return 1;
    }
    // A nonzero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK. Perform counts that as an
    // Abort only when no handler failed.
    return self->FAbortRequested ? 1 : 0;
  }
  static size_t Header(char* Data, size_t Size, size_t Count, void* p) {
    auto* self = static_cast<TFtpClient*>(p);
    // Server replies collect here for Connect's FEAT check, with text past 64 KiB dropped. The
    // full count is still returned, since a shorter one would make libcurl fail the request.
    if (self->FResponses.size() < 65536) self->FResponses.append(Data, Size * Count);
    return Size * Count;
  }
  static size_t ToFile(char* Data, size_t Size, size_t Count, void* p) {
    auto* call = static_cast<TFtpClient::RCall*>(p);
    // A short fwrite count makes libcurl stop the transfer with a write error.
    return std::fwrite(Data, 1, Size * Count, call->File);
  }
  static size_t ToText(char* Data, size_t Size, size_t Count, void* p) {
    auto* call = static_cast<TFtpClient::RCall*>(p);
    // Returning 0 makes libcurl fail the transfer. TooBig lets Perform report it as an oversized
    // file rather than as a plain write error.
    if (call->Text->size() + Size * Count > call->MaxBytes) {
      call->TooBig = true;
      return 0;
    }
    call->Text->append(Data, Size * Count);
    return Size * Count;
  }
};

TFtpClient::TFtpClient() {
  static std::once_flag once;
  // call_once runs the process-wide curl_global_init once, before the first handle, however many
  // clients are built.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  FCurl = curl_easy_init();
}

TFtpClient::~TFtpClient() {
  if (FCurl) curl_easy_cleanup(FCurl);
}

void TFtpClient::Status(const std::string& Text) {
  if (OnStatus) OnStatus(this, Text);
}

std::string TFtpClient::BaseUrl() const {
  std::string host = Host;
  // An IPv6 literal holds ':' and needs brackets in a URL, so "::1" becomes "[::1]".
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
  return "ftp://" + host + ":" + std::to_string(Port);
}

std::string TFtpClient::FolderUrl() const { return BaseUrl() + EscapePath(FCurl, FDir); }

void TFtpClient::ApplyCommonOptions() {
  // The reset drops the previous call's URL, NOBODY, custom request and sinks, so each request
  // starts from the same settings.
  curl_easy_reset(FCurl);
  curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(FCurl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(FCurl, CURLOPT_PROXY, "");  // a direct connection, whatever the environment says
  curl_easy_setopt(FCurl, CURLOPT_USERNAME, Username.c_str());
  curl_easy_setopt(FCurl, CURLOPT_PASSWORD, Password.c_str());
  curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ConnectTimeoutMs));
  // Rounds up to whole seconds, at least 1: 10000 ms gives 10, 1500 gives 2. A transfer slower
  // than 1 byte per second for that long is ended.
  const long readSecs = std::max(1L, static_cast<long>((ReadTimeoutMs + 999) / 1000));
  curl_easy_setopt(FCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, readSecs);
  curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, readSecs);
  if (NatKeepAlive) {
    curl_easy_setopt(FCurl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(FCurl, CURLOPT_TCP_KEEPIDLE, std::max(1L, static_cast<long>(KeepAliveIdleMs / 1000)));
    curl_easy_setopt(FCurl, CURLOPT_TCP_KEEPINTVL, std::max(1L, static_cast<long>(KeepAliveIntervalMs / 1000)));
  }
  if (IPv4Only) curl_easy_setopt(FCurl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
  // With "-", libcurl uses the control connection's local address for active mode.
  if (!Passive) curl_easy_setopt(FCurl, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(FCurl, CURLOPT_TRANSFERTEXT, 0L);  // binary
  // The buffer belongs to the client, so libcurl's message is still there for Perform to read.
  curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FErrorBuffer);
  // Progress callbacks must be enabled, because the xferinfo hook is where ProcessMessages runs
  // and aborts are honoured.
  curl_easy_setopt(FCurl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(FCurl, CURLOPT_XFERINFOFUNCTION, &RCurlHooks::XferInfo);
  curl_easy_setopt(FCurl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(FCurl, CURLOPT_HEADERFUNCTION, &RCurlHooks::Header);
  curl_easy_setopt(FCurl, CURLOPT_HEADERDATA, this);
}

bool TFtpClient::Perform(RCall& Call) {
  // FCall is set only for the duration of the perform. The flags are cleared so they describe this
  // call alone.
  FCall = &Call;
  FBusy = true;
  FAbortRequested = false;
  FNotFound = false;
  FAborted = false;
  FRestRefused = false;
  FErrorBuffer[0] = 0;
  const CURLcode rc = curl_easy_perform(FCurl);
  FBusy = false;
  FCall = nullptr;
  if (rc != CURLE_OK) {
    // An abort caused by a failing handler reports the handler's error, not "aborted".
    FAborted = rc == CURLE_ABORTED_BY_CALLBACK && Call.HandlerError.empty();
    FNotFound = rc == CURLE_REMOTE_FILE_NOT_FOUND;
    FRestRefused = rc == CURLE_FTP_COULDNT_USE_REST;
    if (!Call.HandlerError.empty()) FLastError = "Transfer ended by a failure of its handler: " + Call.HandlerError;
    else if (FAborted) FLastError = "Transfer aborted.";
    else if (Call.TooBig) FLastError = "The file is larger than expected.";
    else FLastError = FErrorBuffer[0] ? std::string(FErrorBuffer) : std::string(curl_easy_strerror(rc));
  }
  // A Disconnect made during the transfer, for example from ProcessMessages, only set this flag
  // and aborted. The handle is closed here, once libcurl has left it.
  if (FDisconnectPending) {
    FDisconnectPending = false;
    Disconnect();
  }
  return rc == CURLE_OK;
}

bool TFtpClient::Connect() {
  if (FBusy) {
    FLastError = "The FTP client is busy.";
    return false;
  }
  if (Host.empty()) {
    FLastError = "No host name is set.";
    return false;
  }
  // Replacing the handle drops the old control connection before logging in again.
  if (FConnected) CloseHandle();
  FConnected = false;
  Status("Connecting to " + Host + ".");
  ApplyCommonOptions();
  const std::string url = BaseUrl() + "/";
  curl_easy_setopt(FCurl, CURLOPT_URL, url.c_str());
  // NOBODY on the root URL logs in without any transfer.
  curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L);
  // FEAT tells whether resumed transfers work; a server without FEAT is no failure.
  curl_slist* quote = curl_slist_append(nullptr, "*FEAT");
  curl_easy_setopt(FCurl, CURLOPT_QUOTE, quote);
  FResponses.clear();
  RCall call;
  const bool ok = Perform(call);
  curl_slist_free_all(quote);
  if (!ok) return false;
  // FEAT's reply reaches FResponses through the header hook. "REST STREAM" anywhere in it, in any
  // case, enables resumed downloads.
  FCanResume = Lower(FResponses).find("rest stream") != std::string::npos;
  FDir = "/";
  FConnected = true;
  Status("Connected.");
  if (OnConnected) OnConnected(this);
  return true;
}

void TFtpClient::CloseHandle() {
  if (FCurl) curl_easy_cleanup(FCurl);
  // Each later call needs a handle, so a fresh one replaces the closed one.
  FCurl = curl_easy_init();
}

void TFtpClient::Disconnect() {
  // libcurl is inside the handle, so the close is deferred to Perform and the transfer is aborted.
  if (FBusy) {
    FDisconnectPending = true;
    Abort();
    return;
  }
  CloseHandle();
  // The handle is replaced even when not connected, but the status and event fire only on a real
  // disconnect.
  if (!FConnected) return;
  FConnected = false;
  Status("Disconnected.");
  if (OnDisconnected) OnDisconnected(this);
}

bool TFtpClient::ChangeDir(const std::string& Folder) {
  if (FBusy || !FConnected) {
    FLastError = FBusy ? "The FTP client is busy." : "Not connected.";
    return false;
  }
  // ChangeDir("pub") requests "/pub/".
  const std::string folder = NormalFolder(Folder);
  ApplyCommonOptions();
  const std::string url = BaseUrl() + EscapePath(FCurl, folder);
  curl_easy_setopt(FCurl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(FCurl, CURLOPT_NOBODY, 1L);
  RCall call;
  if (!Perform(call)) return false;
  // FDir changes only after the server accepted the folder.
  FDir = folder;
  return true;
}

bool TFtpClient::List(std::vector<RFtpEntry>& Entries) {
  Entries.clear();
  if (FBusy || !FConnected) {
    FLastError = FBusy ? "The FTP client is busy." : "Not connected.";
    return false;
  }
  // MLSD is tried first; the second pass sends the default folder listing, parsed as Unix lines.
  for (const bool mlsd : {true, false}) {
    ApplyCommonOptions();
    const std::string url = FolderUrl();
    curl_easy_setopt(FCurl, CURLOPT_URL, url.c_str());
    if (mlsd) curl_easy_setopt(FCurl, CURLOPT_CUSTOMREQUEST, "MLSD");
    std::string text;
    RCall call;
    call.Text = &text;
    // Listing text is capped at 64 MiB.
    call.MaxBytes = 64u << 20;
    curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, &RCurlHooks::ToText);
    curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, &call);
    if (Perform(call)) {
      Entries = mlsd ? ParseMlsdListing(text) : ParseUnixListing(text, NowAsDays());
      return true;
    }
    // An abort or a disconnect during the MLSD try ends the listing. Any other failure moves on to
    // the plain listing.
    if (FAborted || !FConnected) return false;
    // A server without MLSD gets the plain listing.
  }
  return false;
}

bool TFtpClient::Get(const std::string& RemoteName, const std::string& LocalFile, bool Resume) {
  if (FBusy || !FConnected) {
    FLastError = FBusy ? "The FTP client is busy." : "Not connected.";
    return false;
  }
  int64_t have = 0;
  struct stat st {};
  // Only an existing regular file counts, and its size becomes the resume offset.
  if (Resume && ::stat(LocalFile.c_str(), &st) == 0 && S_ISREG(st.st_mode)) have = st.st_size;
  // Asking such a server to restart only fails again: the file starts over instead.
  if (!FCanResume) have = 0;
  // "ab" continues the partial file; "wb" truncates any existing one.
  FILE* f = std::fopen(LocalFile.c_str(), have > 0 ? "ab" : "wb");
  if (!f) {
    FLastError = "Cannot create " + LocalFile + ": " + std::strerror(errno);
    return false;
  }
  ApplyCommonOptions();
  const std::string url = FolderUrl() + EscapePath(FCurl, RemoteName);
  curl_easy_setopt(FCurl, CURLOPT_URL, url.c_str());
  // An offset of 0 downloads the whole file.
  curl_easy_setopt(FCurl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(have));
  RCall call;
  call.File = f;
  call.ReportWork = true;
  call.Offset = have;
  curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, &RCurlHooks::ToFile);
  curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, &call);
  // The total passed is 0, since the file's size is not asked for.
  if (OnWorkBegin) OnWorkBegin(this, 0);
  bool ok = Perform(call);
  // Write errors may only show at flush or close. They turn a completed transfer into a failure.
  const bool writeFailed = std::fflush(f) != 0 || std::ferror(f);
  if (std::fclose(f) != 0 || writeFailed) {
    if (ok) FLastError = "Cannot write " + LocalFile;
    ok = false;
  }
  // A file the server refused (550) or never sent a byte of is no partial download.
  if (!ok && ::stat(LocalFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    std::remove(LocalFile.c_str());
  // OnWorkEnd runs on every path that ran OnWorkBegin, including failures.
  if (OnWorkEnd) OnWorkEnd(this);
  return ok;
}

bool TFtpClient::GetText(const std::string& RemoteName, std::string& Text, size_t MaxBytes) {
  Text.clear();
  if (FBusy || !FConnected) {
    FLastError = FBusy ? "The FTP client is busy." : "Not connected.";
    return false;
  }
  ApplyCommonOptions();
  const std::string url = FolderUrl() + EscapePath(FCurl, RemoteName);
  curl_easy_setopt(FCurl, CURLOPT_URL, url.c_str());
  RCall call;
  // Text was cleared above, so MaxBytes bounds the whole content. A larger file fails with "larger
  // than expected".
  call.Text = &Text;
  call.MaxBytes = MaxBytes;
  curl_easy_setopt(FCurl, CURLOPT_WRITEFUNCTION, &RCurlHooks::ToText);
  curl_easy_setopt(FCurl, CURLOPT_WRITEDATA, &call);
  return Perform(call);
}

void TFtpClient::Abort() {
  // This only sets a flag; the progress hook ends the transfer at its next call.
  if (FBusy) FAbortRequested = true;
}

}  // namespace seqmirror
