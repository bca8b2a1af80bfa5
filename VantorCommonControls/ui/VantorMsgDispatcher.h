#pragma once
// The tutorial strip of the main window: queued hint and tutorial messages shown one at a
// time, each for a time that grows with its words, with a small animation and an optional
// sound, and buttons to close the strip and to mute it.
#include <QStringList>
#include <functional>
#include <memory>

#include "VantorPanel.h"

class QLabel;
class QToolButton;

namespace vantor {

class TAnimateImage;
class TGradient;
class TImageList;
class TMySimpleTimer;
class TMsgDispatcher;
using TOnClose = std::function<void(TMsgDispatcher* Sender)>;

class TMsgDispatcher : public TVantorPanel {
  Q_OBJECT
public:
  explicit TMsgDispatcher(QWidget* Parent = nullptr);
  ~TMsgDispatcher() override;

  // Queues a message; an idle panel shows it at once.
  void AddMessage(const QString& sMsg);
  // Queues a pause (one blank), only while the panel is visible.
  void AddBlank();
  // Empties the queue and stops the clock; the text shown stays.
  void ClearMessages();
  void SetTimerNextRow();
  void SetImageList(TImageList* Value);

  QString dSoundFile() const { return FSound; }
  void SetdSoundFile(const QString& Value) { FSound = Value; }
  int dTimePerWord() const { return FTime; }
  // Values below 5 warn "Interval is too small." and are stored anyway.
  void SetdTimePerWord(int Value);
  bool Mute() const { return FMute; }
  void SetMute(bool Value) { FMute = Value; }

  const QStringList& Messages() const { return FMessages; }
  QString ShownText() const;
  QLabel* MainText() const { return FMainText; }
  QToolButton* CloseButton() const { return FCloseBtn; }
  QToolButton* MuteButton() const { return FMuteBtn; }
  TAnimateImage* Animation() const { return FAnimate; }
  TGradient* Gradient() const { return FGradient; }
  // The display clock.
  TMySimpleTimer* Clock() const { return FTimer.get(); }

  TOnClose OnClose;
  // Plays a sound file without waiting; defaults to Qt Multimedia (silent without audio).
  std::function<void(const QString& FileName)> PlaySound;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ShowFirst();
  void Advance();  // clock tick or click on the text

  TAnimateImage* FAnimate;
  QToolButton* FCloseBtn;
  TGradient* FGradient;
  QLabel* FMainText;
  QStringList FMessages;
  QToolButton* FMuteBtn;
  QWidget* FRightPanel;
  QString FSound;
  int FTime = 320;
  bool FMute = false;
  std::unique_ptr<TMySimpleTimer> FTimer;
};

}  // namespace vantor
