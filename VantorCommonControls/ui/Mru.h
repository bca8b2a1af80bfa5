#pragma once
// Recent files or folders: kept in the registry store or an INI file and shown as numbered
// entries inside a menu. A click moves the entry to the top and reports it; an entry whose
// file or folder has gone is reported and dropped.
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "MruList.h"

class QAction;
class TRamLog;

namespace vantor {

class TMostRecentFiles;
using TMRUMenuEvent = std::function<void(QObject* Sender, const QString& Filename)>;
using TMRUNotify = std::function<void(TMostRecentFiles* Sender)>;

class TMostRecentFiles : public QObject {
  Q_OBJECT
public:
  static constexpr int kMenuTag = 0x0BAD1DEA;

  explicit TMostRecentFiles(QObject* aOwner = nullptr);
  // Saves the list (when it was loaded); failures go to ErrorLog and the debug output only.
  ~TMostRecentFiles() override;

  // Ends the setting-up: loads the list and builds the menu. Until then the property setters
  // load nothing, and nothing is saved for a list that was never loaded.
  void Loaded();

  int MaxFiles() const { return FList.MaxFiles(); }
  void SetMaxFiles(int Value);
  int MenuPosition() const { return fMenuPosition; }
  void SetMenuPosition(int Value) { fMenuPosition = Value; }
  QMenu* OwnerMenuItem() const { return fOwnerMenuItem; }
  void SetOwnerMenuItem(QMenu* Value);
  QString IniFile() const { return fIniFilename; }
  void SetIniFile(const QString& Value);
  QString RegPath() const { return fRegPath; }
  void SetRegPath(const QString& Value);
  bool ShowFullPath() const { return fShowFullPath; }
  void SetShowFullPath(bool Value);

  TMRUNotify OnChange;
  TMRUMenuEvent OnMenuClick;
  TMRUMenuEvent OnFileNotExist;
  // Receives save failures (not owned).
  TRamLog* ErrorLog = nullptr;
  // The per-user data folder used when the executable's folder cannot be written.
  std::function<QString()> UserDataFolder;

  QStringList FileList() const;
  const TMruList& List() const { return FList; }
  bool AddItem(const QString& sPath);
  void Clear();
  // The INI file in use (empty while the list lives in the registry store).
  QString IniFilePath() const { return QString::fromStdString(FIniPath); }

private:
  void LoadList();
  bool SaveList(std::string& Error);
  void RebuildMenu();
  void MenuItemClicked(QAction* Sender);
  std::unique_ptr<TMruStore> MakeStore();

  int fMenuPosition = 0;
  QPointer<QMenu> fOwnerMenuItem;
  QString fIniFilename;
  QString fRegPath;
  bool fShowFullPath = true;
  TMruList FList;
  bool FLoading = true;
  bool FListLoaded = false;
  std::string FIniPath;  // where the list was loaded from, and is saved to
};

}  // namespace vantor
