/*
 * Keeps the recent-files list in memory and moves it to and from a TMruStore; the INI store opens
 * a fresh TIniFile for each call and keeps the list in the "MRU List" section. Load and Save go
 * through positions 1..MaxFiles via the store's ValueName, so list order and stored keys line up
 * one to one. ResolveMruIniFile picks where that INI file lies.
 */
#include "MruList.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "IniFile.h"

namespace vantor {

namespace fs = std::filesystem;

// ---- list ----

bool TMruList::SetMaxFiles(int Value) {
  // Example: 0 gives 1, 61 gives 8, 60 stays 60; items beyond the new maximum stay until the next
  // AddItem.
  if (Value <= 0) Value = 1;
  if (Value > 60) Value = 8;
  if (Value == FMaxFiles) return false;
  FMaxFiles = Value;
  return true;
}

bool TMruList::AddItem(const std::string& Path) {
  if (Path.find_first_of("\r\n") != std::string::npos) return false;
  // Linux paths that differ in letter case are different files.
  if (!FItems.empty() && FItems.front() == Path) return false;
  // An existing copy is removed before inserting on top, so a path appears at most once: [a,b,c]
  // plus c gives [c,a,b].
  auto it = std::find(FItems.begin(), FItems.end(), Path);
  if (it != FItems.end()) FItems.erase(it);
  FItems.insert(FItems.begin(), Path);
  if (Count() > FMaxFiles) FItems.resize(static_cast<size_t>(FMaxFiles));
  return true;
}

void TMruList::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

void TMruList::MoveToTop(int Index) {
  if (Index <= 0 || Index >= Count()) return;
  // Rotating the range 0..Index brings that item to the front and shifts the ones above it down by
  // one.
  std::rotate(FItems.begin(), FItems.begin() + Index, FItems.begin() + Index + 1);
}

void TMruList::Load(TMruStore& Store) {
  FItems.clear();
  if (!Store.Open()) return;
  for (int i = 1; i <= FMaxFiles; ++i) {
    std::string value;
    // A missing or empty value ends the list, so positions after a gap are never read.
    if (!Store.ReadValue(Store.ValueName(i), value) || value.empty()) break;
    FItems.push_back(value);
  }
}

bool TMruList::Save(TMruStore& Store, std::string& Error) const {
  TNameValues values;
  for (int i = 1; i <= FMaxFiles; ++i)
    values.emplace_back(Store.ValueName(i), i <= Count() ? FItems[static_cast<size_t>(i - 1)] : std::string());
  return Store.WriteValues(values, Error);
}

// ---- INI file ----

namespace {
const char* const kSection = "MRU List";
}

bool TMruIniStore::Open() {
  struct stat st {};
  return ::stat(FFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool TMruIniStore::ReadValue(const std::string& Name, std::string& Value) {
  TIniFile ini(FFileName);
  if (!ini.ValueExists(kSection, Name)) return false;
  Value = ini.ReadString(kSection, Name, "");
  return true;
}

bool TMruIniStore::WriteValues(const TNameValues& Values, std::string& Error) {
  std::error_code ec;
  const fs::path folder = fs::path(FFileName).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  TIniFile ini(FFileName);
  for (const auto& [name, value] : Values)
    if (!ini.WriteString(kSection, name, value)) {
      Error = ini.LastError();
      return false;
    }
  return true;
}

// ---- where the INI file lies ----

std::string ResolveMruIniFile(const std::string& IniFile, const std::string& ExePath,
                              const std::string& UserDataFolder,
                              const std::function<bool(const std::string& Path)>& CanWrite) {
  if (IniFile.find('/') != std::string::npos) return IniFile;
  const fs::path exe(ExePath);
  const std::string name = IniFile.empty() ? exe.stem().string() + ".ini" : IniFile;
  const std::string folder = exe.parent_path().string();
  const std::string beside = folder + "/" + name;
  auto writable = [&](const std::string& p) { return CanWrite ? CanWrite(p) : ::access(p.c_str(), W_OK) == 0; };
  std::error_code ec;
  // Example: ExePath /opt/app/tool with no IniFile gives tool.ini beside it; if /opt/app is not
  // writable and UserDataFolder is /home/x/data, the result is /home/x/data/tool.ini.
  const bool ok = writable(folder) && (!fs::exists(beside, ec) || writable(beside));
  if (ok || UserDataFolder.empty()) return beside;
  std::string data = UserDataFolder;
  if (data.back() != '/') data += '/';
  return data + name;
}

}  // namespace vantor
