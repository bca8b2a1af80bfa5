// Traceview, the chromatogram browser.
#include <QApplication>

#include "AppTermination.h"
#include "FormMain.h"
#include "VantorTPUQt.h"
#include "cIO.h"

int main(int argc, char** argv) {
  // Called before the QApplication exists; CloseOnTermination gets the form once it has been
  // built.
  vantor::CatchTermination();
  QApplication app(argc, argv);
  AppName = traceview::kAppName;
  QApplication::setApplicationName(QString::fromLatin1(traceview::kAppName));
  QApplication::setApplicationDisplayName(QStringLiteral("DNA Traceview"));
  InstallMessageBoxNotifier();
  InstallSystemColorResolver();

  traceview::TMainForm form;
  vantor::CloseOnTermination(&form);
  const QStringList args = QApplication::arguments();
  // The first command-line argument, when given, goes to LateInitialize; otherwise an empty
  // string.
  form.LateInitialize(args.size() > 1 ? args[1] : QString());
  return QApplication::exec();
}
