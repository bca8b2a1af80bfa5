// Seqforge, the assembler.
#include <QApplication>

#include "AppTermination.h"
#include "FrmCorvo.h"
#include "Routines.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "VantorTPUQt.h"

int main(int argc, char** argv) {
  vantor::CatchTermination();
  QApplication app(argc, argv);
  seqforge::InitApplication();
  // A running instance took the command line over: nothing to show.
  if (!CheckSingleInstance(seqforge::kInstanceClass)) return 0;
  InstallMessageBoxNotifier();
  InstallSystemColorResolver();

  seqforge::CreateLongLivedWindows();
  vantor::CloseOnTermination(FrmCorvo);
  QApplication::exec();
  seqforge::DestroyLongLivedWindows();
  return 0;
}
