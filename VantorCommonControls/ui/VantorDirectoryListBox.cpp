/*
 * Lists folders: one row for each folder on the current path from the root down, then the current
 * folder's subfolders sorted by name. Each row holds its full path under kPathRole. Activating a
 * row moves there through SetDirectory, which rebuilds the list and calls OnChange. Changing
 * ShowHidden or ShowSystem rebuilds the list as well.
 */
#include "VantorDirectoryListBox.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <algorithm>

#include "cIO.h"

namespace vantor {

namespace {
constexpr int kPathRole = Qt::UserRole + 1;

// Lower-cases A–Z only, so the sort ignores their case but orders other letters by code.
QString CaseKey(const QString& s) {
  QString k = s;
  for (QChar& c : k)
    if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
  return k;
}
}  // namespace

TVantorDirListBox::TVantorDirListBox(QWidget* Parent) : QListWidget(Parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
    const QString path = it->data(kPathRole).toString();
    if (!path.isEmpty() && path != FDirectory) SetDirectory(path);
  });
  // Starts in the process's working folder; OnChange is still empty here, so no handler hears of
  // this first change.
  SetDirectory(QDir::currentPath());
}

void TVantorDirListBox::SetDirectory(const QString& Value) {
  // Relative paths resolve against the working folder, and ".." and doubled slashes are removed,
  // so "/home/a/../b/" becomes "/home/b" and compares equal to the folder already shown.
  QString dir = QDir::cleanPath(QDir(Value).absolutePath());
  if (dir == FDirectory) return;
  FDirectory = dir;
  BuildList();
  if (OnChange) OnChange(this);
}

QString TVantorDirListBox::DirectoryTrail() const {
  return QString::fromStdString(TrailDelimiter(FDirectory.toStdString()));
}

void TVantorDirListBox::SetShowHidden(bool Value) {
  if (Value == FShowHidden) return;
  FShowHidden = Value;
  BuildList();
}

void TVantorDirListBox::SetShowSystem(bool Value) {
  if (Value == FShowSystem) return;
  FShowSystem = Value;
  BuildList();
}

QString TVantorDirListBox::PathOf(int Row) const {
  QListWidgetItem* it = item(Row);
  return it ? it->data(kPathRole).toString() : QString();
}

void TVantorDirListBox::BuildList() {
  clear();
  QStyle* style = QApplication::style();
  const QIcon opened = style->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon current = style->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style->standardIcon(QStyle::SP_DirClosedIcon);
  auto add = [this](const QIcon& icon, const QString& text, const QString& path) {
    auto* it = new QListWidgetItem(icon, text, this);
    it->setData(kPathRole, path);
  };

  // The path: the root, each folder on the way, then the current folder.
  const QStringList parts = FDirectory.split('/', Qt::SkipEmptyParts);
  QString path = QStringLiteral("/");
  add(parts.isEmpty() ? current : opened, QStringLiteral("/"), path);
  for (int i = 0; i < parts.size(); ++i) {
    // "/usr/lib" gives the rows "/" → "/", "usr" → "/usr" and "lib" → "/usr/lib"; the root gets no
    // extra slash.
    path = path == QStringLiteral("/") ? path + parts[i] : path + '/' + parts[i];
    add(i == parts.size() - 1 ? current : opened, parts[i], path);
  }
  // The current folder is the last path row, taken before any subfolders are added.
  FCurrentRow = count() - 1;

  // The subfolders, sorted without regard to letter case.
  QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot;
  if (FShowHidden) filter |= QDir::Hidden;
  QStringList subs = QDir(FDirectory).entryList(filter, QDir::NoSort);
  subs.removeAll(QStringLiteral("System Volume Information"));
  std::sort(subs.begin(), subs.end(), [](const QString& a, const QString& b) { return CaseKey(a) < CaseKey(b); });
  // Each subfolder's path is the current folder with its trailing delimiter, plus the subfolder's
  // name.
  for (const QString& s : subs) add(closed, s, DirectoryTrail() + s);

  // Runs after clear(), so the current-folder row is the only selection.
  setCurrentRow(FCurrentRow);
}

}  // namespace vantor
