#pragma once
// The browser's About box: name, version and the maker's site. A click anywhere closes it.
#include <QDialog>

class QLabel;

namespace vantor {
class TInternetLabel;
}

namespace traceview {

// "Version " + major.minor.release of the program, "0" when the build carries none.
QString VersionText();

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* Parent = nullptr);

  QLabel* lblAppName = nullptr;
  QLabel* lblVersion = nullptr;
  vantor::TInternetLabel* lblSite = nullptr;

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

}  // namespace traceview
