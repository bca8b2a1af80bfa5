// Costwise, the order price calculator.
#include <QApplication>

#include "AppTermination.h"
#include "FormMain.h"
#include "VantorTPUQt.h"
#include "cIO.h"

int main(int argc, char** argv) {
  vantor::CatchTermination();
  QApplication app(argc, argv);
  // The shared application name is set before the notifiers and the form are created.
  AppName = costwise::kAppName;
  QApplication::setApplicationName(QString::fromLatin1(costwise::kAppName));
  QApplication::setApplicationDisplayName(QStringLiteral("Price calculator"));
  InstallMessageBoxNotifier();
  InstallSystemColorResolver();

  costwise::TMainForm form;
  vantor::CloseOnTermination(&form);
  // The form is registered for closing on termination before it finishes initializing and the
  // event loop starts.
  form.LateInitialize();
  return QApplication::exec();
}
