/*
 * Picks a folder through QFileDialog: SelectFolderDialog runs the modal dialog and returns the
 * chosen folder, and SelectAFolder then adds a trailing slash to whatever Folder holds.
 */
#include "cIOFolderDialog.h"


bool SelectFolderDialog(const QString& Caption, QString& Folder, QFileDialog::Options Options, QWidget* Parent) {
  QFileDialog dlg(Parent, Caption);
  dlg.setFileMode(QFileDialog::Directory);
  // ShowDirsOnly is added whatever Options the caller passes.
  dlg.setOptions(Options | QFileDialog::ShowDirsOnly);
  dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
  // Starting inside Folder with no name typed, OK answers Folder itself.
  if (!Folder.isEmpty()) dlg.setDirectory(Folder);
  if (dlg.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dlg.selectedFiles();
  // Folder changes only on OK with a selection; otherwise it keeps its value.
  if (chosen.isEmpty()) return false;
  Folder = chosen.first();
  return true;
}

bool SelectAFolder(const QString& Caption, QString& Folder, QFileDialog::Options Options, QWidget* Parent) {
  const bool ok = SelectFolderDialog(Caption, Folder, Options, Parent);
  // An empty Folder stays empty, and after a cancel the old value still gets the slash.
  if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
  return ok;
}
