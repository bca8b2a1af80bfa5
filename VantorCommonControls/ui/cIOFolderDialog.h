#pragma once
// The folder picker of the file routines: a folder-mode file dialog titled with the caller's
// caption, an OK button labelled "Select", starting in the given folder.
#include <QFileDialog>
#include <QString>

// Shows the picker; on OK, Folder receives the chosen folder. True on OK.
bool SelectFolderDialog(const QString& Caption, QString& Folder,
                        QFileDialog::Options Options = QFileDialog::ShowDirsOnly, QWidget* Parent = nullptr);

// SelectFolderDialog, then Folder gets a trailing '/' (also when cancelled). True on OK.
bool SelectAFolder(const QString& Caption, QString& Folder,
                   QFileDialog::Options Options = QFileDialog::ShowDirsOnly, QWidget* Parent = nullptr);
