#pragma once
// The properties of a file or folder: the file manager's own dialog when the desktop offers one
// (org.freedesktop.FileManager1 on the session bus), else a small dialog of our own.
#include <QDialog>
#include <QString>

#include <functional>

class QFormLayout;

namespace traceview {

// Asks the file manager to show its properties dialog for Path; true when it took the request.
// Tests replace it.
extern std::function<bool(const QString& Path)> FileManagerProperties;

// Our own properties dialog: name, kind, location, size, dates, owner and permissions.
class TFilePropertiesDlg : public QDialog {
  Q_OBJECT
public:
  explicit TFilePropertiesDlg(const QString& Path, QWidget* Parent = nullptr);
  // The value shown for a row ("" when the row is absent).
  QString Value(const QString& Row) const;

private:
  void AddRow(const QString& Row, const QString& Value);
  QFormLayout* FForm = nullptr;
};

// Shows the properties of Path. Returns our own dialog (modeless, freed when closed) or
// nullptr when the file manager shows them or Path does not exist.
TFilePropertiesDlg* ShowFileProperties(const QString& Path, QWidget* Parent = nullptr);

}  // namespace traceview
