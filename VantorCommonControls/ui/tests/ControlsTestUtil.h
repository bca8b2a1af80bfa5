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

// Answers the next modal message box with Button and records its text, for as long as the
// returned watch is held.
struct BoxAnswer {
  QString Text;
  QString Caption;
  bool Seen = false;
};

[[nodiscard]] inline testsupport::ModalWatch AnswerNextBox(BoxAnswer* Answer,
                                                           QMessageBox::StandardButton Button = QMessageBox::Ok,
                                                           QDeadlineTimer Deadline = testsupport::ModalDeadline()) {
  testsupport::ModalWatch watch = testsupport::NewModalWatch();
  auto* timer = new QTimer(watch.get());
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Answer, Button, Deadline] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      // Not shown yet.
      if (Deadline.hasExpired()) {
        timer->stop();
        testsupport::GiveUpOnModal("AnswerNextBox");
      }
      return;
    }
    timer->stop();
    Answer->Seen = true;
    Answer->Text = box->text();
    Answer->Caption = box->windowTitle();
    if (QAbstractButton* b = box->button(Button)) b->click();
    else box->reject();
  });
  timer->start(0);
  return watch;
}

// Answers the next boxes in turn (each a new box) with Buttons, recording them into Answers, for
// as long as the returned watch is held. The box answered last is held by a guarded pointer:
// once it is gone, a new box made at the same address (the next box on the stack) is still a
// new box.
[[nodiscard]] inline testsupport::ModalWatch AnswerBoxes(std::vector<BoxAnswer>* Answers,
                                                         std::vector<QMessageBox::StandardButton> Buttons,
                                                         QDeadlineTimer Deadline = testsupport::ModalDeadline()) {
  testsupport::ModalWatch watch = testsupport::NewModalWatch();
  if (Buttons.empty()) return watch;
  auto* timer = new QTimer(watch.get());
  QObject::connect(timer, &QTimer::timeout, timer,
                   [timer, Answers, Buttons, Deadline, next = size_t{0}, last = QPointer<QMessageBox>()]() mutable {
                     auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     if (!box || box == last) {
                       if (Deadline.hasExpired()) {
                         timer->stop();
                         testsupport::GiveUpOnModal("AnswerBoxes");
                       }
                       return;
                     }
                     Answers->push_back({box->text(), box->windowTitle(), true});
                     last = box;
                     if (++next == Buttons.size()) timer->stop();
                     if (QAbstractButton* b = box->button(Buttons[next - 1])) b->click();
                     else box->reject();
                   });
  timer->start(10);
  return watch;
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
