#pragma once
// A test helper that answers a modal box or dialog waits for it until a deadline. Past it the
// test fails and whatever modal window is still open is closed, so the loop that waits for an
// answer returns and the test ends with a failure instead of hanging.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

// Long enough for a box to come up on a loaded machine under the sanitizers.
inline constexpr int kModalDeadlineMs = 60000;

inline QDeadlineTimer ModalDeadline() { return QDeadlineTimer(kModalDeadlineMs); }

// What a helper that answers a modal window later keeps its timer on: the timer is a child of
// this object and ends with it. The test holds it while the answer may be needed; once it is
// gone (the scope ended, or an assertion returned early) nothing of the helper runs any more, so
// nothing reaches into a frame that has ended, nor into the next test's boxes.
using ModalWatch = std::unique_ptr<QObject>;

inline ModalWatch NewModalWatch() { return std::make_unique<QObject>(); }

// Closes the modal windows that are open, innermost first: as their Cancel, else hidden. True
// when there was one.
inline bool CloseModalWindows() {
  bool any = false;
  for (int guard = 0; guard < 20; ++guard) {
    QPointer<QWidget> w = QApplication::activeModalWidget();
    if (!w) break;
    any = true;
    if (auto* dlg = qobject_cast<QDialog*>(w.data())) dlg->reject();
    if (w && w->isVisible()) w->close();
    if (w && w->isVisible()) w->hide();
  }
  return any;
}

// Called by a helper whose deadline passed before it could answer: a modal window left open
// would block the test for ever, so the test fails (naming What) and the window is closed.
inline void GiveUpOnModal(const std::string& What) {
  if (CloseModalWindows())
    ADD_FAILURE() << What << ": not answered within " << kModalDeadlineMs / 1000
                  << " s; the open box or dialog was closed";
}

}  // namespace testsupport
