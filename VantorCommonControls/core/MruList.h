#pragma once
// The list of a recent-files menu: most recent first, at most MaxFiles entries, kept in a
// store (a section of an INI file here; the window layer adds the registry store).
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

using TNameValues = std::vector<std::pair<std::string, std::string>>;

// Where a list is kept: values named 1..MaxFiles through ValueName.
class TMruStore {
public:
  virtual ~TMruStore() = default;
  // False when the key or file does not exist (the list is then empty).
  virtual bool Open() = 0;
  // False when the value is missing.
  virtual bool ReadValue(const std::string& Name, std::string& Value) = 0;
  // Writes every value (creating the key or file); false with Error on failure.
  virtual bool WriteValues(const TNameValues& Values, std::string& Error) = 0;
  virtual std::string ValueName(int Position) const = 0;
};

// Section "MRU List" of an INI file; keys "1", "2", ...
class TMruIniStore : public TMruStore {
public:
  explicit TMruIniStore(std::string FileName) : FFileName(std::move(FileName)) {}
  bool Open() override;
  bool ReadValue(const std::string& Name, std::string& Value) override;
  bool WriteValues(const TNameValues& Values, std::string& Error) override;
  std::string ValueName(int Position) const override { return std::to_string(Position); }
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
};

class TMruList {
public:
  int MaxFiles() const { return FMaxFiles; }
  // 0 or below gives 1, above 60 gives 8; the list is cut by the next AddItem. True when it changed.
  bool SetMaxFiles(int Value);
  const std::vector<std::string>& Items() const { return FItems; }
  int Count() const { return static_cast<int>(FItems.size()); }

  // False when Path is already first (or holds a line break, which no store can keep); else
  // moves or inserts it on top and cuts the list to MaxFiles.
  bool AddItem(const std::string& Path);
  void Clear() { FItems.clear(); }
  void Delete(int Index);
  void MoveToTop(int Index);

  // Replaces the list with the stored one: positions 1..MaxFiles up to the first missing or
  // empty value.
  void Load(TMruStore& Store);
  // Writes exactly MaxFiles values, empty after the end of the list.
  bool Save(TMruStore& Store, std::string& Error) const;

private:
  int FMaxFiles = 6;
  std::vector<std::string> FItems;
};

// The INI file of a list: a name with a folder is used as it is; a bare name lies in the
// executable's folder, and no name means the executable's path with ".ini". When that folder
// (or the file in it) cannot be written, the file lies in UserDataFolder instead.
std::string ResolveMruIniFile(const std::string& IniFile, const std::string& ExePath,
                              const std::string& UserDataFolder,
                              const std::function<bool(const std::string& Path)>& CanWrite = nullptr);

}  // namespace vantor
