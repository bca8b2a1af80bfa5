/*
 * Implements the in-memory levelled log: each Add method stores a tagged line only when its level
 * passes FVerbosity, and forwards the message to the attached sink whatever the level. Every
 * stored line keeps its "#tag#" prefix, so Joined, Text, Append and SetData find the tag at index
 * 1 and the message from index 3. Clipboard output goes through one writer slot that the window
 * layer fills. SplitLines is also what TTSL uses to split its text.
 */
#include "VantorLog.h"

#include "AtomicFile.h"

namespace vantor {

namespace {
// A function-local static is built on first use, so a writer can be set from any file's start-up
// code.
TClipboardWriter& ClipboardWriterSlot() {
  static TClipboardWriter writer;
  return writer;
}
}  // namespace

void SetClipboardWriter(TClipboardWriter Writer) { ClipboardWriterSlot() = std::move(Writer); }

bool WriteClipboardText(const std::string& Text) {
  auto& w = ClipboardWriterSlot();
  // With no writer installed, as in Qt-free programs, the copy reports failure.
  return w ? w(Text) : false;
}

// Every break pushes the current line, even when it is empty; only text after the last break is
// pushed on its own. For example "a\n\nb" gives "a", "", "b", and "a\n" gives just "a".
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> out;
  std::string cur;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      out.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

}  // namespace vantor

TRamLog::TRamLog() { Clear(); }

void TRamLog::Clear() {
  Indent = 0;
  FLog.clear();
  if (RichLog) RichLog->ClearLog();
}

void TRamLog::Store(char Tag, const std::string& Mesaj) {
  std::string line;
  // A negative Indent counts as no indent.
  line.reserve(3 + static_cast<size_t>(Indent > 0 ? Indent : 0) + Mesaj.size());
  line += '#';
  line += Tag;
  line += '#';
  if (Indent > 0) line.append(static_cast<size_t>(Indent), ' ');
  // Line breaks become blanks so that each entry stays one line; Data and then SplitLines would
  // otherwise split it. "a\r\nb" is stored as "#3#a  b".
  for (char c : Mesaj) line += (c == '\r' || c == '\n') ? ' ' : c;
  FLog.push_back(std::move(line));
}

void TRamLog::AddVerb(const std::string& Mesaj) {
  // A message of level n is stored only when FVerbosity <= n. With the default of 2, verbose lines
  // are dropped and hints and above are kept. The sink gets every message and applies its own
  // verbosity.
  if (FVerbosity <= 1) Store('1', Mesaj);
  if (RichLog) RichLog->AddVerb(Mesaj);
}
void TRamLog::AddHint(const std::string& Mesaj) {
  if (FVerbosity <= 2) Store('2', Mesaj);
  if (RichLog) RichLog->AddHint(Mesaj);
}
void TRamLog::AddInfo(const std::string& Mesaj) {
  if (FVerbosity <= 3) Store('3', Mesaj);
  if (RichLog) RichLog->AddInfo(Mesaj);
}
void TRamLog::AddPath(const std::string& Mesaj) {
  if (FVerbosity <= 4) Store('4', Mesaj);
  if (RichLog) RichLog->AddPath(Mesaj);
}
void TRamLog::AddWarn(const std::string& Mesaj) {
  if (FVerbosity <= 5) Store('5', Mesaj);
  if (RichLog) RichLog->AddWarn(Mesaj);
}
void TRamLog::AddError(const std::string& Mesaj) {
  if (FVerbosity <= 6) Store('6', Mesaj);
  if (RichLog) RichLog->AddError(Mesaj);
}
void TRamLog::AddMsg(const std::string& Mesaj) {
  Store('7', Mesaj);
  if (RichLog) RichLog->AddMsg(Mesaj);
}
void TRamLog::AddBold(const std::string& Mesaj) {
  Store('b', Mesaj);
  if (RichLog) RichLog->AddBold(Mesaj);
}

std::string TRamLog::GetLineContent(int Line) const {
  if (Line < 0 || Line >= Count()) return {};
  const std::string& s = FLog[static_cast<size_t>(Line)];
  // Entries of three characters or fewer, such as "#3#" from an empty message, give an empty
  // string.
  return s.size() > 3 ? s.substr(3) : std::string();
}

std::string TRamLog::Joined(char Tag) const {
  std::string out;
  bool first = true;
  for (const std::string& s : FLog) {
    // Only the character at index 1 is checked. Entries shorter than two characters, which
    // AssignData can load, are skipped. A matching empty message still adds a CR LF separator.
    if (s.size() < 2 || s[1] != Tag) continue;
    if (!first) out += "\r\n";
    first = false;
    if (s.size() > 3) out.append(s, 3, std::string::npos);
  }
  return out;
}

void TRamLog::AssignString(const std::string& s) {
  FLog.clear();
  // This goes through the level filter, so with verbosity 4 or more the log ends up empty. The
  // sink is not cleared.
  AddInfo(s);
}

// Lines are taken as they are, with no tag check, and the sink is not updated. SetData does both.
void TRamLog::AssignData(const std::string& Data) { FLog = vantor::SplitLines(Data); }

void TRamLog::Assign(const TRamLog& Other) {
  // Only the stored lines are copied; verbosity, indent and sink stay as they were.
  if (&Other != this) FLog = Other.FLog;
}

// Unknown tags are dropped.
void TRamLog::ReAdd(char Tag, const std::string& Mesaj) {
  switch (Tag) {
    case 'b': AddBold(Mesaj); break;
    case '1': AddVerb(Mesaj); break;
    case '2': AddHint(Mesaj); break;
    case '3': AddInfo(Mesaj); break;
    case '4': AddPath(Mesaj); break;
    case '5': AddWarn(Mesaj); break;
    case '6': AddError(Mesaj); break;
    case '7': AddMsg(Mesaj); break;
    default: break;
  }
}

void TRamLog::Append(const TRamLog& Other, int LogIndent) {
  // Indent stays at LogIndent after the call, so later adds are indented as well. The copied
  // messages still hold the other log's indent blanks, so nested appends add up. Each line is
  // filtered again by this log's verbosity.
  Indent = LogIndent;
  // Copy first: appending a log to itself must not loop over lines it is adding.
  const std::vector<std::string> lines = Other.FLog;
  for (const std::string& s : lines) {
    if (s.size() < 2) continue;  // no tag: skipped
    ReAdd(s[1], s.size() > 3 ? s.substr(3) : std::string());
  }
}

std::string TRamLog::Text() const {
  std::string out;
  for (size_t i = 0; i < FLog.size(); ++i) {
    if (i) out += "\r\n";
    // Short entries give an empty line but still take a separator.
    if (FLog[i].size() > 3) out.append(FLog[i], 3, std::string::npos);
  }
  return out;
}

std::string TRamLog::Data() const {
  std::string out;
  for (const std::string& s : FLog) {
    // Because SplitLines adds no line for a final break, SetData(Data()) gives back exactly the
    // same lines, empty ones included.
    out += s;
    out += "\r\n";
  }
  return out;
}

void TRamLog::SetData(const std::string& Value) {
  if (RichLog) RichLog->ClearLog();
  FLog = vantor::SplitLines(Value);
  if (!RichLog) return;
  for (const std::string& s : FLog) {
    // No verbosity filter is applied here. Untagged short lines are shown as plain messages. Lines
    // with unknown tags are kept in FLog but not shown.
    if (s.size() < 2) {
      RichLog->AddMsg(s);
      continue;
    }
    const std::string msg = s.size() > 3 ? s.substr(3) : std::string();
    switch (s[1]) {
      case 'b': RichLog->AddBold(msg); break;
      case '1': RichLog->AddVerb(msg); break;
      case '2': RichLog->AddHint(msg); break;
      case '3': RichLog->AddInfo(msg); break;
      case '4': RichLog->AddPath(msg); break;
      case '5': RichLog->AddWarn(msg); break;
      case '6': RichLog->AddError(msg); break;
      case '7': RichLog->AddMsg(msg); break;
      default: break;
    }
  }
}

void TRamLog::SetVerbosity(int Value) {
  // Only affects later adds; lines already stored stay.
  FVerbosity = Value;
  if (RichLog) RichLog->SetVerbosity(Value);
}

bool TRamLog::CopyToClipboard() const {
  // The window layer's writer makes the attempts itself (10, 30 ms apart).
  return vantor::WriteClipboardText(Text());
}

bool TRamLog::SaveToFile(const std::string& FullPath) const {
  // Uses Text, so tags are not saved.
  return vantor::WriteFileAtomic(FullPath, Text());
}

std::string VerbosityAsString(int Verbosity) {
  // Only 1..6 have names, matching the Add levels; 0, 7 and any other value give "Invalid".
  switch (Verbosity) {
    case 1: return "Verbose";
    case 2: return "Hints";
    case 3: return "Info";
    case 4: return "Important";
    case 5: return "Warnings";
    case 6: return "Errors";
    default: return "Invalid";
  }
}
