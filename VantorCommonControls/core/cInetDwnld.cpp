#include "cInetDwnld.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <mutex>

#include "VantorAssert.h"
#include "VantorLog.h"

namespace vantor {

EInvalidURL::EInvalidURL() : std::runtime_error("Invalid URL address. The URL does not start with 'http'.") {}

namespace {

TProcessMessages& PumpSlot() {
  static TProcessMessages pump;
  return pump;
}

// curl_global_init is not thread-safe: run it once, from the thread that starts a download.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Sleeps in 5 ms steps, letting the window layer process its events, until Ms have passed.
void DelayWithMessages(int Ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (auto& pump = PumpSlot()) pump();
  } while (std::chrono::steady_clock::now() < until);
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(len) > n) return false;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t minForLen[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minForLen[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code points.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

size_t WriteBody(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* sink = static_cast<std::pair<std::string*, std::atomic<bool>*>*>(user);
  if (sink->second->load()) return 0;  // abort: the object is being destroyed
  sink->first->append(ptr, size * nmemb);
  return size * nmemb;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

void SetInetMessagePump(TProcessMessages Pump) { PumpSlot() = std::move(Pump); }

std::string BytesToText(const std::string& Bytes) {
  if (IsValidUtf8(Bytes)) return Bytes;
  std::string out;
  out.reserve(Bytes.size() + Bytes.size() / 4);
  for (char ch : Bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
      out += ch;
    else if (c < 0xA0)
      AppendUtf8(out, kCp1252High[c - 0x80]);
    else
      AppendUtf8(out, c);
  }
  return out;
}

}  // namespace vantor

TWinInetObj::~TWinInetObj() {
  FAbort = true;
  if (FThread.joinable()) FThread.join();
}

void TWinInetObj::SetURL(const std::string& Value) {
  std::string lower = Value;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (Value.size() <= 4 || lower.find("http") == std::string::npos) throw vantor::EInvalidURL();
  FUrl = Value;
}

void TWinInetObj::Start() {
  VASSERT_MSG(!FThread.joinable(), "TWinInetObj started twice");
  vantor::InitCurlOnce();
  FThread = std::thread([this] { Run(); });
}

void TWinInetObj::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

void TWinInetObj::Run() {
  try {
    Execute();
  } catch (...) {
    // The caller decides what a failed download means; it only needs DownloadEnded.
  }
  DownloadEnded.store(true, std::memory_order_release);
}

void TWinInetObj::Execute() {
  DownloadEnded = false;
  FData.clear();

  CURL* h = curl_easy_init();
  if (!h) return;
  curl_slist* headers = nullptr;
  // Always a fresh copy, also through caching proxies.
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  for (const std::string& line : vantor::SplitLines(Header))
    if (!line.empty()) headers = curl_slist_append(headers, line.c_str());

  std::pair<std::string*, std::atomic<bool>*> sink{&FData, &FAbort};
  curl_easy_setopt(h, CURLOPT_URL, FUrl.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, UserAgent.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  // Only web addresses, also after a redirect: no file://, ftp:// or other schemes.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_DEFAULT_PROTOCOL, "http");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, TransferTimeoutMs);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for name look-ups
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &vantor::WriteBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &vantor::Progress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &FAbort);
  // Proxies come from the usual variables (http_proxy, https_proxy, no_proxy), read by libcurl.

  const CURLcode rc = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  HttpStatus = status;
  curl_easy_cleanup(h);
  curl_slist_free_all(headers);

  if (rc != CURLE_OK) {
    // A cut connection leaves part of a body behind; callers see no data of a failed download.
    FData.clear();
    return;
  }
  DownloadComplete = true;
  if (FOnDownload) FOnDownload(this);
}

namespace vantor {

bool DownloadToBytes(const std::string& URL, std::string& Bytes, bool NoMessages, long* HttpStatus) {
  TWinInetObj obj;
  obj.UserAgent = "IEXPLORE";
  obj.SetURL(URL);
  obj.Start();
  while (!obj.DownloadEnded.load(std::memory_order_acquire)) {
    if (NoMessages)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    else
      DelayWithMessages(100);
  }
  Bytes = obj.Data();
  if (HttpStatus) *HttpStatus = obj.HttpStatus;
  return obj.DownloadComplete;
}

bool DownloadToString(const std::string& URL, std::string& Text, bool NoMessages, long* HttpStatus) {
  std::string bytes;
  const bool ok = DownloadToBytes(URL, bytes, NoMessages, HttpStatus);
  Text = BytesToText(bytes);
  return ok;
}

}  // namespace vantor
