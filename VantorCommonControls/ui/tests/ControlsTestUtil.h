#pragma once
// Helpers for driving the controls in the offscreen tests.
#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <cstdlib>
#include <string>
#include <vector>

namespace controls_test {

// Answers the next modal message box with Button and records its text.
struct BoxAnswer {
  QString Text;
  QString Caption;
  bool Seen = false;
};

inline void AnswerNextBox(BoxAnswer* Answer, QMessageBox::StandardButton Button = QMessageBox::Ok) {
  QTimer::singleShot(0, [Answer, Button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      AnswerNextBox(Answer, Button);  // not shown yet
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
inline void AnswerBoxes(std::vector<BoxAnswer>* Answers, std::vector<QMessageBox::StandardButton> Buttons,
                        QMessageBox* Last = nullptr) {
  if (Buttons.empty()) return;
  QTimer::singleShot(10, [Answers, Buttons, Last] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == Last) {
      AnswerBoxes(Answers, Buttons, Last);
      return;
    }
    Answers->push_back({box->text(), box->windowTitle(), true});
    if (QAbstractButton* b = box->button(Buttons.front())) b->click();
    else box->reject();
    AnswerBoxes(Answers, {Buttons.begin() + 1, Buttons.end()}, box);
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
