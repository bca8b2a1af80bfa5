/*
 * Ties a TMruList to a persistent store and to a menu. Until Loaded is called, the property
 * setters only record values. After that, changing the INI name or the registry path reloads the
 * list. A set registry path selects the registry store; otherwise the INI path is resolved from
 * the name, the executable's location and the per-user data folder. Rebuilding the menu replaces
 * the actions that carry kMenuTag with fresh numbered ones at MenuPosition, fenced by separators.
 * A click maps its action back to a list index.
 */
#include "Mru.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QtDebug>
#include <algorithm>

#include "VantorLog.h"
#include "VantorTPU.h"
#include "VantorRegistry.h"
#include "cIO.h"

namespace vantor {

namespace {

// Values "MRU1", "MRU2", ... under a key of the current user's registry store.
class TMruRegistryStore : public TMruStore {
public:
  explicit TMruRegistryStore(std::string Key) : FKey(std::move(Key)) {}
  // Reading goes through this read-only handle; WriteValues opens its own registry object for
  // writing.
  bool Open() override { return FReg.OpenKeyReadOnly(FKey); }
  bool ReadValue(const std::string& Name, std::string& Value) override {
    const std::optional<std::string> v = FReg.ReadString(Name);
    if (!v) return false;
    Value = *v;
    return true;
  }
  bool WriteValues(const TNameValues& Values, std::string& Error) override {
    TRegistry reg(rkCurrentUser);
    bool ok = reg.OpenKey(FKey, true);
    // Writing stops at the first failure, and the values written before it stay written.
    for (auto it = Values.begin(); ok && it != Values.end(); ++it) ok = reg.WriteString(it->first, it->second);
    // When the registry gives no error text, the message names the key instead.
    if (!ok) Error = reg.LastError().empty() ? "Cannot write the registry key " + FKey : reg.LastError();
    return ok;
  }
  std::string ValueName(int Position) const override { return "MRU" + std::to_string(Position); }

private:
  std::string FKey;
  TRegistry FReg{rkCurrentUser};
};

// The per-user data folder of the program (named after AppName, else the executable).
QString DefaultUserDataFolder() {
  return QString::fromStdString(AppDataFolder(AppName.empty() ? AppExeName() : AppName));
}
}  // namespace

TMostRecentFiles::TMostRecentFiles(QObject* aOwner) : QObject(aOwner) {
  UserDataFolder = DefaultUserDataFolder;
}

TMostRecentFiles::~TMostRecentFiles() {
  // A list that was never loaded is not saved, so an unloaded, empty list cannot overwrite the
  // stored one.
  if (!FListLoaded) return;
  // The destructor must not throw, so any exception is swallowed and reported to the debug output
  // only.
  try {
    std::string error;
    if (!SaveList(error)) {
      const std::string msg = "Cannot save the recent-files list: " + error;
      if (ErrorLog) ErrorLog->AddError(msg);
      qWarning("%s", msg.c_str());
    }
  } catch (...) {
    qWarning("Cannot save the recent-files list");
  }
}

void TMostRecentFiles::Loaded() {
  FLoading = false;
  LoadList();
}

std::unique_ptr<TMruStore> TMostRecentFiles::MakeStore() {
  // The registry path takes precedence; otherwise the INI path that LoadList resolved is used, for
  // loading and saving alike.
  if (!fRegPath.isEmpty()) return std::make_unique<TMruRegistryStore>(fRegPath.toStdString());
  return std::make_unique<TMruIniStore>(FIniPath);
}

void TMostRecentFiles::LoadList() {
  if (fRegPath.isEmpty()) {
    // When no UserDataFolder callback is set, an empty folder is passed to the resolver.
    FIniPath = ResolveMruIniFile(fIniFilename.toStdString(), QCoreApplication::applicationFilePath().toStdString(),
                                 UserDataFolder ? UserDataFolder().toStdString() : std::string());
  } else {
    FIniPath.clear();
  }
  auto store = MakeStore();
  FList.Load(*store);
  // Set only after a load, because the destructor saves only when this is true.
  FListLoaded = true;
  RebuildMenu();
}

bool TMostRecentFiles::SaveList(std::string& Error) {
  auto store = MakeStore();
  return FList.Save(*store, Error);
}

void TMostRecentFiles::SetMaxFiles(int Value) {
  // The menu is rebuilt only when the list reports that the limit actually changed.
  if (FList.SetMaxFiles(Value)) RebuildMenu();
}

void TMostRecentFiles::SetOwnerMenuItem(QMenu* Value) {
  fOwnerMenuItem = Value;
  if (!FLoading) RebuildMenu();
}

void TMostRecentFiles::SetIniFile(const QString& Value) {
  fIniFilename = Value;
  // The INI name matters only while no registry path is set, so only then does it reload.
  if (!FLoading && fRegPath.isEmpty()) LoadList();
}

void TMostRecentFiles::SetRegPath(const QString& Value) {
  fRegPath = Value;
  if (!FLoading) LoadList();
}

void TMostRecentFiles::SetShowFullPath(bool Value) {
  fShowFullPath = Value;
  RebuildMenu();
}

QStringList TMostRecentFiles::FileList() const {
  QStringList out;
  for (const std::string& s : FList.Items()) out << QString::fromStdString(s);
  return out;
}

bool TMostRecentFiles::AddItem(const QString& sPath) {
  if (!FList.AddItem(sPath.toStdString())) return false;
  // Without a menu there is no rebuild, so OnChange is fired here; otherwise RebuildMenu fires it.
  if (fOwnerMenuItem) RebuildMenu();
  else if (OnChange) OnChange(this);
  return true;
}

void TMostRecentFiles::Clear() {
  FList.Clear();
  if (OnChange) OnChange(this);
}

void TMostRecentFiles::RebuildMenu() {
  QMenu* menu = fOwnerMenuItem;
  if (!menu) return;
  // Removed entries are deleted later: one of them may be the item being clicked right now.
  for (QAction* a : menu->actions())
    if (a->data().toInt() == kMenuTag) {
      menu->removeAction(a);
      a->deleteLater();
    }
  // With an empty list, the old entries are removed and OnChange is not fired.
  if (FList.Count() == 0) return;

  auto tagged = [menu](QAction* a) {
    a->setData(kMenuTag);
    a->setParent(menu);
    return a;
  };
  auto insertAt = [menu](int pos, QAction* a) {
    const QList<QAction*> all = menu->actions();
    // A position past the last action inserts before nullptr, which appends at the end.
    menu->insertAction(pos < all.size() ? all[pos] : nullptr, a);
  };
  // MenuPosition is clamped to the menu's size. Example: 3 actions and position 5 give pos 3. If
  // action 2 is not a separator, a tagged separator goes in at 3 and the entries start at 4.
  int pos = std::min<int>(fMenuPosition, static_cast<int>(menu->actions().size()));
  if (pos > 0 && !menu->actions()[pos - 1]->isSeparator()) {
    QAction* sep = tagged(new QAction(menu));
    sep->setSeparator(true);
    insertAt(pos++, sep);
  }
  for (int i = 0; i < FList.Count(); ++i) {
    const QString path = QString::fromStdString(FList.Items()[static_cast<size_t>(i)]);
    const QString shown = fShowFullPath ? path : QFileInfo(path).fileName();
    // Entries are numbered from 1 with an accelerator ("&1", "&2", ...) and show either the full
    // path or only the file name.
    QAction* a = tagged(new QAction(QStringLiteral("&%1  %2").arg(i + 1).arg(shown), menu));
    // The action is captured so the handler can find the action's current position in the menu
    // when it is clicked.
    connect(a, &QAction::triggered, this, [this, a] { MenuItemClicked(a); });
    insertAt(pos++, a);
  }
  const QList<QAction*> all = menu->actions();
  // A closing separator is added only when a non-separator action follows the last entry.
  if (pos < all.size() && !all[pos]->isSeparator()) {
    QAction* sep = tagged(new QAction(menu));
    sep->setSeparator(true);
    insertAt(pos, sep);
  }
  if (OnChange) OnChange(this);
}

void TMostRecentFiles::MenuItemClicked(QAction* Sender) {
  QMenu* menu = fOwnerMenuItem;
  if (!Sender || !menu || !OnMenuClick) return;
  const QList<QAction*> all = menu->actions();
  // The index is the clicked position minus the first tagged position, minus one when that first
  // tagged action is the leading separator. Example: [Open, Save, sep*, e1, e2] with e2 at 4 and
  // first at 2 gives index 1.
  const int at = static_cast<int>(all.indexOf(Sender));
  int first = -1;
  for (int i = 0; i < all.size() && first < 0; ++i)
    if (all[i]->data().toInt() == kMenuTag) first = i;
  // An action dropped by an earlier rebuild, but not yet deleted, is no longer found and gives at
  // < 0.
  if (at < 0 || first < 0) return;  // no longer in the menu
  const int index = at - first - (all[first]->isSeparator() ? 1 : 0);
  if (index < 0 || index >= FList.Count()) return;

  // Everything needed is copied before the rebuild replaces the menu's entries.
  const QString path = QString::fromStdString(FList.Items()[static_cast<size_t>(index)]);
  if (QFileInfo::exists(path)) {
    // The first entry is already on top, so index 0 needs no move and no rebuild.
    if (index > 0) {
      FList.MoveToTop(index);
      RebuildMenu();
    }
    // Sender was just removed by the rebuild, but it still exists because removed actions are
    // deleted later.
    OnMenuClick(Sender, path);
    return;
  }
  if (OnFileNotExist) {
    OnFileNotExist(Sender, path);
  } else {
    QWidget* owner = qobject_cast<QWidget*>(parent());
    QMessageBox::information(owner ? owner->window() : nullptr, QGuiApplication::applicationDisplayName(),
                             QStringLiteral("The file/folder \"%1\"\nno longer exists.").arg(path));
  }
  // The handler or the box may have changed the list meanwhile: drop the entry by its path.
  const auto& items = FList.Items();
  const auto it = std::find(items.begin(), items.end(), path.toStdString());
  if (it != items.end()) FList.Delete(static_cast<int>(it - items.begin()));
  // The menu is rebuilt even when the path was no longer in the list.
  RebuildMenu();
}

}  // namespace vantor
