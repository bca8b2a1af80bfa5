#pragma once
// Helpers for driving the controls in the offscreen tests.
#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <cstdlib>
#include <string>
#include <vector>

#include "ModalDeadline.h"

namespace controls_test {

// Answers the next modal message box with Button and records its text.
struct BoxAnswer {
  QString Text;
  QString Caption;
  bool Seen = false;
};

inline void AnswerNextBox(BoxAnswer* Answer, QMessageBox::StandardButton Button = QMessageBox::Ok,
                          QDeadlineTimer Deadline = testsupport::ModalDeadline()) {
  QTimer::singleShot(0, [Answer, Button, Deadline] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (Deadline.hasExpired()) return testsupport::GiveUpOnModal("AnswerNextBox");
      AnswerNextBox(Answer, Button, Deadline);  // not shown yet
      return;
    }
    Answer->Seen = true;
    Answer->Text = box->text();
    Answer->Caption = box->windowTitle();
    if (QAbstractButton* b = box->button(Button)) b->click();
    else box->reject();
  });
}

// Answers the next boxes in turn (each a new box) with Buttons, recording them into Answers.
// The box answered last is held by a guarded pointer: once it is gone, a new box made at the
// same address (the next box on the stack) is still a new box.
inline void AnswerBoxes(std::vector<BoxAnswer>* Answers, std::vector<QMessageBox::StandardButton> Buttons,
                        QPointer<QMessageBox> Last = nullptr, QDeadlineTimer Deadline = testsupport::ModalDeadline()) {
  if (Buttons.empty()) return;
  QTimer::singleShot(10, [Answers, Buttons, Last, Deadline] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == Last) {
      if (Deadline.hasExpired()) return testsupport::GiveUpOnModal("AnswerBoxes");
      AnswerBoxes(Answers, Buttons, Last, Deadline);
      return;
    }
    Answers->push_back({box->text(), box->windowTitle(), true});
    if (QAbstractButton* b = box->button(Buttons.front())) b->click();
    else box->reject();
    AnswerBoxes(Answers, {Buttons.begin() + 1, Buttons.end()}, box, Deadline);
  });
}

inline void SendEnter(QWidget* W) {
  QEnterEvent e(QPointF(1, 1), QPointF(1, 1), W->mapToGlobal(QPointF(1, 1)));
  QApplication::sendEvent(W, &e);
}

inline void SendLeave(QWidget* W) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(W, &e);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
  ScopedEnv(const char* Name, const std::string& Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) {
      FHad = true;
      FOld = old;
    }
    setenv(Name, Value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (FHad) setenv(FName.c_str(), FOld.c_str(), 1);
    else unsetenv(FName.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string FName, FOld;
  bool FHad = false;
};

}  // namespace controls_test
