#pragma once
// In-memory levelled log owned by every object that does long work (readers, samples,
// importers, jobs). Stored line form: "#" + tag + "#" + indent blanks + message, where the
// tag is "1".."6" for the levels, "7" for plain and "b" for bold lines.
#include <functional>
#include <string>
#include <vector>

// What a TRamLog forwards to when attached to an on-screen log. The window layer's TRichLog
// implements it; the core never includes a window header.
class TLogSink {
public:
  virtual ~TLogSink() = default;
  virtual void AddVerb(const std::string& Mesaj) = 0;
  virtual void AddHint(const std::string& Mesaj) = 0;
  virtual void AddInfo(const std::string& Mesaj) = 0;
  virtual void AddPath(const std::string& Mesaj) = 0;
  virtual void AddWarn(const std::string& Mesaj) = 0;
  virtual void AddError(const std::string& Mesaj) = 0;
  virtual void AddMsg(const std::string& Mesaj) = 0;
  virtual void AddBold(const std::string& Mesaj) = 0;
  virtual void ClearLog() = 0;
  virtual void SetVerbosity(int Value) = 0;
};

namespace vantor {
// Clipboard writer used by the core (set by the window layer; none in Qt-free programs). The
// writer retries on its own while another program holds the clipboard.
using TClipboardWriter = std::function<bool(const std::string& Text)>;
void SetClipboardWriter(TClipboardWriter Writer);
bool WriteClipboardText(const std::string& Text);

// Splits text into lines at CR LF, LF or CR; a final line break adds no empty line.
std::vector<std::string> SplitLines(const std::string& Text);
}  // namespace vantor

class TRamLog {
public:
  static constexpr int DefaultVerbosity = 2;

  TRamLog();
  TRamLog(const TRamLog&) = delete;
  TRamLog& operator=(const TRamLog&) = delete;

  void Clear();

  void AddVerb(const std::string& Mesaj);
  void AddHint(const std::string& Mesaj);
  void AddInfo(const std::string& Mesaj);
  void AddPath(const std::string& Mesaj);
  void AddWarn(const std::string& Mesaj);
  void AddError(const std::string& Mesaj);
  void AddMsg(const std::string& Mesaj);
  void AddBold(const std::string& Mesaj);

  int Count() const { return static_cast<int>(FLog.size()); }
  // Message of a stored line (0-based): everything from its fourth character on.
  std::string GetLineContent(int Line) const;
  const std::vector<std::string>& Lines() const { return FLog; }

  std::string GetVerbose() const { return Joined('1'); }
  std::string GetHints() const { return Joined('2'); }
  std::string GetInfo() const { return Joined('3'); }
  std::string GetPath() const { return Joined('4'); }
  std::string GetWarnings() const { return Joined('5'); }
  std::string GetErrors() const { return Joined('6'); }
  std::string GetMsg() const { return Joined('7'); }

  void AssignString(const std::string& s);
  void AssignData(const std::string& Data);
  void Assign(const TRamLog& Other);
  void Append(const TRamLog& Other, int LogIndent);

  // Messages of all lines, tags dropped, joined with CR LF (none after the last).
  std::string Text() const;
  // Adds Value as one plain line; it does not replace the contents.
  void SetText(const std::string& Value) { AddMsg(Value); }
  // Every stored line with its tag, each followed by CR LF.
  std::string Data() const;
  // Replaces the stored lines and shows them on the attached on-screen log.
  void SetData(const std::string& Value);

  int Verbosity() const { return FVerbosity; }
  void SetVerbosity(int Value);

  bool CopyToClipboard() const;
  // Text written as UTF-8 without byte-order mark, replacing the file.
  bool SaveToFile(const std::string& FullPath) const;

  TLogSink* RichLog = nullptr;  // not owned

protected:
  int Indent = 0;

private:
  void Store(char Tag, const std::string& Mesaj);
  std::string Joined(char Tag) const;
  void ReAdd(char Tag, const std::string& Mesaj);

  std::vector<std::string> FLog;
  int FVerbosity = DefaultVerbosity;
};

// Name of a verbosity level ("Verbose" .. "Errors", else "Invalid").
std::string VerbosityAsString(int Verbosity);
