#include "VantorNotify.h"

#include <cstdio>
#include <mutex>

#include "VantorLog.h"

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

std::string Expanded(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size();) {
    if (Text.compare(i, 4, "CRLF") == 0) {
      out += '\n';
      i += 4;
    } else {
      out += Text[i++];
    }
  }
  return out;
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
      case TNoticeKind::nkError: Log->AddError(Expanded(Text)); break;
      case TNoticeKind::nkWarning: Log->AddWarn(Expanded(Text)); break;
      case TNoticeKind::nkInfo: Log->AddInfo(Expanded(Text)); break;
    }
  }
  TNotifier n;
  {
    std::lock_guard<std::mutex> g(NotifierLock());
    n = Installed();
  }
  if (n) {
    n(Kind, Text);
  } else if (!Log) {
    const char* tag = Kind == TNoticeKind::nkError ? "Error" : Kind == TNoticeKind::nkWarning ? "Warning" : "Info";
    std::fprintf(stderr, "%s: %s\n", tag, Expanded(Text).c_str());
  }
}

}  // namespace vantor
