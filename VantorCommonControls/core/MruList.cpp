#include "MruList.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "AtomicFile.h"
#include "VantorStringList.h"
#include "VantorLog.h"

namespace vantor {

namespace fs = std::filesystem;

// ---- list ----

bool TMruList::SetMaxFiles(int Value) {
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
  std::rotate(FItems.begin(), FItems.begin() + Index, FItems.begin() + Index + 1);
}

void TMruList::Load(TMruStore& Store) {
  FItems.clear();
  if (!Store.Open()) return;
  for (int i = 1; i <= FMaxFiles; ++i) {
    std::string value;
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

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The section name of a "[name]" line, or false.
bool SectionOf(const std::string& Line, std::string& Name) {
  const std::string t = Trim(Line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  Name = Trim(t.substr(1, t.size() - 2));
  return true;
}

// Lines [Begin, End) of the section's body; false when the file has no such section.
bool FindSection(const std::vector<std::string>& Lines, size_t& Begin, size_t& End) {
  std::string name;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (!SectionOf(Lines[i], name) || !SameTextAscii(name, kSection)) continue;
    Begin = i + 1;
    End = Begin;
    while (End < Lines.size() && !SectionOf(Lines[End], name)) ++End;
    return true;
  }
  return false;
}

bool KeyOf(const std::string& Line, std::string& Key, std::string& Value) {
  const size_t eq = Line.find('=');
  if (eq == std::string::npos) return false;
  Key = Trim(Line.substr(0, eq));
  Value = Line.substr(eq + 1);
  return true;
}

}  // namespace

bool TMruIniStore::Open() {
  FLines.clear();
  std::string bytes;
  if (!ReadFileBytes(FFileName, bytes)) return false;
  FLines = SplitLines(bytes);
  if (!FLines.empty() && FLines.front().rfind("\xEF\xBB\xBF", 0) == 0) FLines.front().erase(0, 3);
  return true;
}

bool TMruIniStore::ReadValue(const std::string& Name, std::string& Value) {
  size_t begin = 0, end = 0;
  if (!FindSection(FLines, begin, end)) return false;
  std::string key;
  for (size_t i = begin; i < end; ++i)
    if (KeyOf(FLines[i], key, Value) && SameTextAscii(key, Name)) return true;
  return false;
}

bool TMruIniStore::WriteValues(const TNameValues& Values, std::string& Error) {
  Open();  // the file as it is now: other sections may have changed meanwhile
  std::vector<std::string> lines = FLines;
  size_t begin = 0, end = 0;
  if (!FindSection(lines, begin, end)) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back(std::string("[") + kSection + "]");
    begin = end = lines.size();
  }
  std::vector<std::string> added;
  for (const auto& [name, value] : Values) {
    bool found = false;
    std::string key, old;
    for (size_t i = begin; i < end && !found; ++i)
      if (KeyOf(lines[i], key, old) && SameTextAscii(key, name)) {
        lines[i] = key + "=" + value;
        found = true;
      }
    if (!found) added.push_back(name + "=" + value);
  }
  // New keys go after the section's last key, before the blank lines that end it.
  size_t at = end;
  while (at > begin && Trim(lines[at - 1]).empty()) --at;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());

  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  std::error_code ec;
  const fs::path folder = fs::path(FFileName).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (!WriteFileAtomic(FFileName, text, &Error)) return false;
  FLines = std::move(lines);
  return true;
}

// ---- registry ----

namespace {
TRegistryAccess& Registry() {
  static TRegistryAccess access;
  return access;
}
}  // namespace

void SetMruRegistryAccess(TRegistryAccess Access) { Registry() = std::move(Access); }
const TRegistryAccess& MruRegistryAccess() { return Registry(); }

bool TMruRegistryStore::Open() {
  const TRegistryAccess& r = Registry();
  return r.KeyExists && r.KeyExists(FKey);
}

bool TMruRegistryStore::ReadValue(const std::string& Name, std::string& Value) {
  const TRegistryAccess& r = Registry();
  return r.ReadString && r.ReadString(FKey, Name, Value);
}

bool TMruRegistryStore::WriteValues(const TNameValues& Values, std::string& Error) {
  const TRegistryAccess& r = Registry();
  if (!r.WriteStrings) {
    Error = "No registry store is available for " + FKey;
    return false;
  }
  return r.WriteStrings(FKey, Values, Error);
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
  const bool ok = writable(folder) && (!fs::exists(beside, ec) || writable(beside));
  if (ok || UserDataFolder.empty()) return beside;
  std::string data = UserDataFolder;
  if (data.back() != '/') data += '/';
  return data + name;
}

}  // namespace vantor
