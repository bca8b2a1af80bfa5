#include "cInetDwnld.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

#include "VantorAssert.h"
#include "VantorLog.h"
#include "Win1252.h"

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
  Text = AnyToUtf8(bytes);
  return ok;
}

}  // namespace vantor
