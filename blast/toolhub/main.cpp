// Toolhub, the BLAST+ launcher.
#include <QApplication>

#include "FormMain.h"
#include "AppTermination.h"
#include "VantorTPUQt.h"
#include "cIO.h"

int main(int argc, char** argv) {
  // Termination handling is installed before the QApplication exists.
  vantor::CatchTermination();
  QApplication app(argc, argv);
  AppName = toolhub::kAppTitle;
  QApplication::setApplicationName(QString::fromLatin1(toolhub::kAppTitle));
  QApplication::setApplicationDisplayName(QString::fromLatin1(toolhub::kAppTitle));
  InstallMessageBoxNotifier();

  toolhub::TfrmMain form;
  vantor::CloseOnTermination(&form);
  // The settings are loaded before show, so the saved bounds apply before the window first
  // appears.
  form.InitLauncher();
  form.show();
  return QApplication::exec();
}
