#pragma once
// HTTP(S) download of one address into memory on a worker thread, and the blocking helpers
// that start it and wait for it. The only worker thread of the suite's own code.
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace vantor {

// Raised by TWinInetObj::SetURL for an address that cannot be an HTTP one.
class EInvalidURL : public std::runtime_error {
public:
  EInvalidURL();
};

// Called by the blocking helpers while they wait with message processing (the window layer
// sets it to process pending window events). Without one they just sleep.
using TProcessMessages = std::function<void()>;
void SetInetMessagePump(TProcessMessages Pump);

}  // namespace vantor

// One object serves one download: create, configure, Start, wait for DownloadEnded, read Data,
// destroy (destruction waits for the thread).
class TWinInetObj {
public:
  using TNotifyEvent = std::function<void(TWinInetObj* Sender)>;

  TWinInetObj() = default;
  ~TWinInetObj();
  TWinInetObj(const TWinInetObj&) = delete;
  TWinInetObj& operator=(const TWinInetObj&) = delete;

  const std::string& URL() const { return FUrl; }
  // Throws vantor::EInvalidURL for a text of 4 characters or fewer or one without "http".
  void SetURL(const std::string& Value);

  // The body received. Read it only after DownloadEnded became true.
  const std::string& Data() const { return FData; }

  const TNotifyEvent& OnDownload() const { return FOnDownload; }
  // Runs in the worker thread after a completed download.
  void SetOnDownload(TNotifyEvent Value) { FOnDownload = std::move(Value); }

  // Starts the worker thread (once).
  void Start();
  // Blocks until the worker thread has ended.
  void WaitFor();

  // True when the address was opened and its body read to the end (whatever the HTTP status).
  std::atomic<bool> DownloadComplete{false};
  // False while the work runs; true when it has ended, successfully or not.
  std::atomic<bool> DownloadEnded{false};
  // Status of the last response (after redirects); 0 when no response arrived.
  std::atomic<long> HttpStatus{0};

  std::string UserAgent;
  // Extra request header lines, separated by CR LF; empty: none.
  std::string Header;
  // Give up when no connection is made within this time, or the whole transfer takes longer.
  long ConnectTimeoutMs = 15000;
  long TransferTimeoutMs = 120000;

private:
  void Run();
  // The download itself, in the worker thread.
  void Execute();

  std::string FUrl;
  std::string FData;
  TNotifyEvent FOnDownload;
  std::thread FThread;
  std::atomic<bool> FAbort{false};
};

namespace vantor {

// Downloads URL on the worker thread and waits for it, polling every 100 ms: with NoMessages by
// sleeping, otherwise processing messages through the pump. Returns DownloadComplete; Bytes gets
// the body. An invalid URL throws EInvalidURL before anything starts. HttpStatus, when given,
// receives the response's status (0 when none).
bool DownloadToBytes(const std::string& URL, std::string& Bytes, bool NoMessages, long* HttpStatus = nullptr);
// The same, with the body as text: UTF-8 when valid, else read as Windows-1252.
bool DownloadToString(const std::string& URL, std::string& Text, bool NoMessages, long* HttpStatus = nullptr);

}  // namespace vantor
