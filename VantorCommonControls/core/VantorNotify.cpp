/*
 * Keeps one process-wide notifier behind a mutex and routes each notice. The caller's log gets the
 * line first, then the notifier is called. With no notifier and no log, the text goes to stderr.
 */
#include "VantorNotify.h"

#include <cstdio>
#include <mutex>

#include "VantorLog.h"
#include "VantorTPU.h"

namespace vantor {

namespace {

std::mutex& NotifierLock() {
  static std::mutex m;
  return m;
}

TNotifier& Installed() {
  static TNotifier n;
  return n;
}

}  // namespace

TNotifier SetNotifier(TNotifier Notifier) {
  std::lock_guard<std::mutex> g(NotifierLock());
  TNotifier old = std::move(Installed());
  Installed() = std::move(Notifier);
  return old;
}

bool HasNotifier() {
  std::lock_guard<std::mutex> g(NotifierLock());
  return static_cast<bool>(Installed());
}

void Notify(TNoticeKind Kind, const std::string& Text, TRamLog* Log) {
  if (Log) {
    switch (Kind) {
      // The log gets the text with the placeholder expanded; the notifier gets it raw and expands
      // it itself.
      case TNoticeKind::nkError: Log->AddError(ExpandCRLF(Text)); break;
      case TNoticeKind::nkWarning: Log->AddWarn(ExpandCRLF(Text)); break;
      case TNoticeKind::nkInfo: Log->AddInfo(ExpandCRLF(Text)); break;
    }
  }
  // The notifier is copied under the lock and called outside it. A notifier that calls SetNotifier
  // or Notify therefore does not block on the non-recursive mutex.
  TNotifier n;
  {
    std::lock_guard<std::mutex> g(NotifierLock());
    n = Installed();
  }
  if (n) {
    n(Kind, Text);
  } else if (!Log) {
    const char* tag = Kind == TNoticeKind::nkError ? "Error" : Kind == TNoticeKind::nkWarning ? "Warning" : "Info";
    std::fprintf(stderr, "%s: %s\n", tag, ExpandCRLF(Text).c_str());
  }
}

}  // namespace vantor
