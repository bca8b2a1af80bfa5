#pragma once
// Registry stand-in: a small key/value store kept as one text file per root under
// $XDG_CONFIG_HOME/VantorDesign/registry/, with the key paths and value names the programs
// use. Key and value names compare without case; every write reaches the disk at once
// (temporary file + rename, under a lock). The all-users roots can be read by everyone and
// written only with administrator rights, as on Windows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum TRegRoot : uint8_t { rkCurrentUser, rkLocalMachine, rkClassesRoot };
enum TRegDataType : uint8_t { rdUnknown, rdString, rdInteger };

namespace vantor {

// File that holds a root.
std::string RegistryFile(TRegRoot Root);

// One open key, in the manner of the Windows registry object: open a key, read or write its
// values, close it. Key paths are taken from the root; '\' separates the parts and leading or
// trailing '\' are ignored. An empty value name is the key's default value.
class TRegistry {
public:
  explicit TRegistry(TRegRoot Root = rkCurrentUser) : FRoot(Root) {}

  TRegRoot RootKey() const { return FRoot; }
  void SetRootKey(TRegRoot Root) { CloseKey(); FRoot = Root; }

  // Opens Key for reading and writing (creating it, with its parents, when CanCreate).
  bool OpenKey(const std::string& Key, bool CanCreate);
  bool OpenKeyReadOnly(const std::string& Key);
  void CloseKey();
  const std::string& CurrentPath() const { return FPath; }

  bool KeyExists(const std::string& Key) const;
  // Deletes Key with all its subkeys; false when it is missing or cannot be written.
  bool DeleteKey(const std::string& Key);

  bool ValueExists(const std::string& Name) const;
  TRegDataType GetDataType(const std::string& Name) const;
  bool DeleteValue(const std::string& Name);
  bool WriteString(const std::string& Name, const std::string& Value);
  bool WriteInteger(const std::string& Name, int32_t Value);
  // Booleans are stored as integers 1 / 0; any nonzero integer reads as true.
  bool WriteBool(const std::string& Name, bool Value);
  std::optional<std::string> ReadString(const std::string& Name) const;
  std::optional<int32_t> ReadInteger(const std::string& Name) const;
  std::optional<bool> ReadBool(const std::string& Name) const;

  // In the order they were first written.
  std::vector<std::string> GetValueNames() const;
  std::vector<std::string> GetKeyNames() const;

  // Accepted for the callers' sake; every write is immediate.
  bool LazyWrite = true;
  // Reason of the last failure ("" when none).
  const std::string& LastError() const { return FLastError; }

private:
  bool CanWrite();
  bool WriteValue(const std::string& Name, TRegDataType Type, const std::string& Str, int32_t Int);

  TRegRoot FRoot;
  std::string FPath;  // the open key, as stored
  bool FOpen = false;
  bool FWritable = false;
  mutable std::string FLastError;
};

// The library's registry routines: each opens and closes its own registry object. Key paths
// as above.
bool RegKeyExists(TRegRoot Root, const std::string& Key);
bool RegKeyDelete(TRegRoot Root, const std::string& Key);
// True only when a value was deleted (the key is never created).
bool RegValueDelete(TRegRoot Root, const std::string& Key, const std::string& Name);
// The key is created when missing; false when that or the write fails.
bool RegWriteString(TRegRoot Root, const std::string& Key, const std::string& Name,
                    const std::string& Value, bool LazyWrite = true);
bool RegReadBool(TRegRoot Root, const std::string& Key, const std::string& Name, bool Default);
// Value names of Key into *List (a null List throws std::invalid_argument "ValueNames is NIL");
// true when the key opened (created first when CanCreate).
bool RegReadValueNames(TRegRoot Root, const std::string& Key, std::vector<std::string>* List,
                       bool CanCreate);
// The value names, each replaced by its string data (a null List throws "ValueDatas is NIL").
bool RegReadValueDatas(TRegRoot Root, const std::string& Key, std::vector<std::string>* List,
                       bool CanCreate);
// The string value Name of Key (opened for reading), else Default.
std::string RegReadStringDef(TRegRoot Root, const std::string& Key, const std::string& Name,
                             const std::string& Default);
// The names of Key's subkeys; empty when the key is missing.
std::vector<std::string> RegSubkeyNames(TRegRoot Root, const std::string& Key);

}  // namespace vantor
