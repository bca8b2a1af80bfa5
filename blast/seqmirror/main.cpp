// Seqmirror, the BLAST database downloader.
#include <QApplication>

#include "AppTermination.h"
#include "FormDownloader.h"
#include "VantorTPUQt.h"
#include "cIO.h"

// The notifier and colour resolver are installed after the QApplication exists and before the form
// is built, so both are in place when the form is constructed.
int main(int argc, char** argv) {
  vantor::CatchTermination();
  QApplication app(argc, argv);
  AppName = seqmirror::kAppName;
  QApplication::setApplicationName(QString::fromLatin1(seqmirror::kAppName));
  QApplication::setApplicationDisplayName(QString::fromLatin1(seqmirror::kAppName));
  InstallMessageBoxNotifier();
  InstallSystemColorResolver();

  // The form lives on main's stack, so it is destroyed only after the event loop returns.
  seqmirror::TfrmDownloader form;
  vantor::CloseOnTermination(&form);
  return QApplication::exec();
}
