#pragma once
// What long engine work needs from the window that started it. The engine runs on the window
// thread, so it hands back control itself: it reports progress, lets pending window messages be
// processed and asks whether the user holds Escape. Windows fill the members; a member left
// empty does nothing (no progress shown, no messages processed, Escape never held), which is
// what tests and Qt-free programs get.
#include <functional>
#include <string>

struct TAsmHooks {
  std::function<void(const std::string& Text)> Progress;
  std::function<void()> ProcessMessages;
  std::function<bool()> EscapeHeld;
  std::function<void()> AlertBeep;
  std::function<void()> FailBeep;  // the sound of a task that failed or was aborted

  void ShowProgress(const std::string& Text) const {
    if (Progress) Progress(Text);
  }
  void ProcessPending() const {
    if (ProcessMessages) ProcessMessages();
  }
  bool IsEscapeHeld() const { return EscapeHeld && EscapeHeld(); }
  void Beep() const {
    if (AlertBeep) AlertBeep();
  }
  void BeepFail() const {
    if (FailBeep) FailBeep();
  }
};
