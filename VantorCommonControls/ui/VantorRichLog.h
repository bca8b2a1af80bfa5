#pragma once
// On-screen log: a rich edit that colours each line by its level, with optional date and
// time prefixes, its own level filter and events on warnings and errors. A TRamLog attached
// to it (its RichLog field) forwards every message here.
#include <cstdint>
#include <string>

#include "VantorLog.h"
#include "VantorRichEdit.h"

class TRichLog : public TVantorRichEdit, public TLogSink {
  Q_OBJECT

public:
  // Line colours, $00BBGGRR.
  static constexpr uint32_t clGrey = 0x808080;
  static constexpr uint32_t clBlack = 0x000000;
  static constexpr uint32_t clBlue = 0xFF0000;
  static constexpr uint32_t clOrange = 0x0058DF;
  static constexpr uint32_t clRed = 0x0000FF;

  explicit TRichLog(QWidget* AOwner = nullptr);

  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value) { FAutoScroll = Value; }
  int Verbosity() const { return FVerbosity; }
  void SetVerbosity(int Value) override { FVerbosity = Value; }
  bool InsertTime() const { return FInsertTime; }
  void SetInsertTime(bool Value) { FInsertTime = Value; }
  bool InsertDate() const { return FInsertDate; }
  void SetInsertDate(bool Value) { FInsertDate = Value; }

  // One line in a colour ($00BBGGRR), after the date/time prefixes and the indent.
  void AddColorMsg(const std::string& Mesaj, uint32_t Culoare);

  void AddVerb(const std::string& Mesaj) override;
  void AddHint(const std::string& Mesaj) override;
  void AddInfo(const std::string& Mesaj) override;
  void AddPath(const std::string& Mesaj) override;
  void AddWarn(const std::string& Mesaj) override;
  void AddError(const std::string& Mesaj) override;
  void AddMsg(const std::string& Mesaj) override;
  void AddBold(const std::string& Mesaj) override;
  void ClearLog() override { ClearLines(); }

  // The level operation of MsgType 1..6; other values add nothing.
  void AddMsgLvl(const std::string& Mesaj, int MsgType);
  // Every line of a text file (read by StringFromFile) through AddMsgLvl. False when the file
  // cannot be read.
  bool AddFromFile(const std::string& FileName, int MsgType);
  void AddInteger(long long i);
  void AddMsgInt(const std::string& Mesaj, long long i);
  void AddDateStamp();
  void AddEmptyRow();
  // Shows the stored lines of a log by their tags, stamps off meanwhile; bold lines and
  // lines with other tags are not shown.
  void Append(const TRamLog& RamLog);

  // The contents as rich text (colours and bold kept). Nothing is written when the write test
  // (CanWriteToMsg, which tells the user) fails.
  bool SaveAsRtf(const std::string& FullPath);
  // The plain text appended to the file, keeping the file's encoding (StringToFile).
  bool AppendToFile(const std::string& FullPath);

  std::string VerbosityAsString() const { return ::VerbosityAsString(FVerbosity); }

signals:
  void OnLogError(TRichLog* Sender);
  void OnLogWarn(TRichLog* Sender);

protected:
  int Indent = 0;

private:
  void AddLevel(int Level, const std::string& Mesaj, uint32_t Color);

  bool FAutoScroll = true;
  int FVerbosity = 2;
  bool FInsertTime = false;
  bool FInsertDate = false;
};
