#pragma once
// How core and engine code tells the user something without a window. The window layer
// installs a notifier that shows message boxes; without one, the text goes to the caller's
// log, or to stderr when the caller has none, so nothing is lost in a headless run.
#include <cstdint>
#include <functional>
#include <string>

class TRamLog;

namespace vantor {

enum class TNoticeKind : uint8_t { nkInfo, nkWarning, nkError };

// Text may hold the "CRLF" line-break placeholder; the receiver expands it.
using TNotifier = std::function<void(TNoticeKind Kind, const std::string& Text)>;

// Installs Notifier (an empty one removes it) and returns the previous one.
TNotifier SetNotifier(TNotifier Notifier);
bool HasNotifier();

// Log, when given, always gets the line; then the installed notifier is called, or, when
// there is none and no log was given, the text is written to stderr.
void Notify(TNoticeKind Kind, const std::string& Text, TRamLog* Log = nullptr);
inline void NotifyError(const std::string& Text, TRamLog* Log = nullptr) { Notify(TNoticeKind::nkError, Text, Log); }
inline void NotifyWarning(const std::string& Text, TRamLog* Log = nullptr) { Notify(TNoticeKind::nkWarning, Text, Log); }
inline void NotifyInfo(const std::string& Text, TRamLog* Log = nullptr) { Notify(TNoticeKind::nkInfo, Text, Log); }

}  // namespace vantor
