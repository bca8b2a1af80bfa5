/*
 * Keeps a registry-like tree of keys and typed values for each root in one text file under the
 * user's config folder. Each call loads the whole file into a map keyed by lower-cased path; a
 * write takes an exclusive lock on a side file, reloads, edits the map and saves the whole file.
 * Between calls TRegistry holds only the open key's path and whether writing is allowed. The free
 * functions build a TRegistry for one operation. Key and value names match without regard to ASCII
 * case but keep the spelling first written.
 */
#include "VantorRegistry.h"

#include <fcntl.h>
#include <map>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "PlatformPaths.h"
#include "VantorAdmin.h"
#include "cIO.h"
#include "cPlatforms.h"

namespace vantor {

namespace {

struct RValue {
  std::string Name;
  // Type decides which of Str and Int holds the data; the other field is still saved in memory but
  // only the typed one is written out.
  TRegDataType Type = rdString;
  std::string Str;
  int32_t Int = 0;
};

struct RKey {
  std::string Path;  // as first written
  std::vector<RValue> Values;
};

// Keyed by the lower-case path; every ancestor of a stored key is stored too.
using TStore = std::map<std::string, RKey>;

// Written as the first line of every save; the loader does not check it and skips it like any line
// that does not parse.
const char* const kMagic = "VantorRegistry\t1";

// Splits on '\' and drops empty segments: "\Software\\Classes\" becomes "Software\Classes", and ""
// or "\" stands for the root.
std::string NormKey(const std::string& Key) {
  std::string out;
  size_t i = 0;
  while (i < Key.size()) {
    size_t j = Key.find('\\', i);
    if (j == std::string::npos) j = Key.size();
    if (j > i) {
      if (!out.empty()) out += '\\';
      out.append(Key, i, j - i);
    }
    i = j + 1;
  }
  return out;
}

std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // '%' itself and every control byte, tab and newline included, become %XX, so no name or value
    // can hold the separators of fields and lines; a tab is saved as "%09".
    if (c == '%' || c < 0x20 || c == 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Decode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only '%' followed by two hex digits, in either case, is decoded; any other '%' is kept
    // literally.
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> f;
  size_t i = 0;
  for (;;) {
    const size_t j = line.find('\t', i);
    // Every tab starts a new field, empty ones included: "a<tab><tab>b" gives three fields, and an
    // empty line gives one empty field.
    f.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return f;
}

const char* RootName(TRegRoot Root) {
  switch (Root) {
    case rkLocalMachine: return "HKEY_LOCAL_MACHINE";
    case rkClassesRoot: return "HKEY_CLASSES_ROOT";
    // Every root other than the local machine and the classes root, the current user included,
    // uses the current user's file.
    default: return "HKEY_CURRENT_USER";
  }
}

void EnsureKey(TStore& Store, const std::string& Path) {
  if (Path.empty()) return;
  size_t pos = 0;
  for (;;) {
    const size_t j = Path.find('\\', pos);
    const std::string part = Path.substr(0, j);
    // Each prefix ending before a '\' becomes a key too: "A\B\C" adds "a", "a\b" and "a\b\c";
    // try_emplace leaves an existing key and its spelling untouched.
    auto [it, added] = Store.try_emplace(platform::LowerAscii(part));
    if (added) it->second.Path = part;
    if (j == std::string::npos) break;
    pos = j + 1;
  }
}

// A missing or unreadable file is an empty store; lines that do not parse are skipped.
TStore LoadStore(TRegRoot Root) {
  TStore store;
  std::string bytes;
  if (!ReadFileBytes(RegistryFile(Root), bytes)) return store;
  RKey* cur = nullptr;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t j = bytes.find('\n', i);
    if (j == std::string::npos) j = bytes.size();
    const std::vector<std::string> f = SplitTabs(bytes.substr(i, j - i));
    i = j + 1;
    // A key line picks the key that the following value lines fill; values before any valid key
    // line, or after an empty key path, are dropped.
    if (f.size() == 2 && f[0] == "key") {
      const std::string path = NormKey(Decode(f[1]));
      if (path.empty()) {
        cur = nullptr;
        continue;
      }
      EnsureKey(store, path);
      cur = &store[platform::LowerAscii(path)];
    } else if (cur && f.size() == 3 && (f[0] == "sz" || f[0] == "dword")) {
      RValue v;
      v.Name = Decode(f[1]);
      if (f[0] == "sz") {
        v.Type = rdString;
        v.Str = Decode(f[2]);
      } else {
        v.Type = rdInteger;
        try {
          // A dword that is not a number or does not fit a long is skipped, while its key and
          // other values are kept.
          v.Int = static_cast<int32_t>(std::stol(f[2]));
        } catch (...) {
          continue;
        }
      }
      cur->Values.push_back(std::move(v));
    }
  }
  return store;
}

bool SaveStore(TRegRoot Root, const TStore& Store, std::string& Error) {
  std::string out = std::string(kMagic) + "\n";
  // The map is sorted by lower-case path, so every key is written after its ancestors and a reload
  // rebuilds the same tree.
  for (const auto& [lower, key] : Store) {
    out += "key\t" + Encode(key.Path) + "\n";
    for (const RValue& v : key.Values) {
      if (v.Type == rdInteger)
        out += "dword\t" + Encode(v.Name) + "\t" + std::to_string(v.Int) + "\n";
      else
        out += "sz\t" + Encode(v.Name) + "\t" + Encode(v.Str) + "\n";
    }
  }
  const std::string file = RegistryFile(Root);
  if (!CreateFolder(ExtractFolder(file))) {
    Error = "Cannot create the registry folder";
    return false;
  }
  // The whole file is rewritten on every save; an empty store still writes the magic line.
  return WriteFileAtomic(file, out, &Error);
}

// Holds the store's lock for one read-modify-write, so two programs writing at once do not
// lose each other's values.
class TStoreLock {
public:
  explicit TStoreLock(TRegRoot Root) {
    const std::string file = RegistryFile(Root);
    CreateFolder(ExtractFolder(file));
    FFd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd >= 0)
      while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~TStoreLock() {
    // Closing the descriptor releases the flock.
    if (FFd >= 0) ::close(FFd);
  }
  TStoreLock(const TStoreLock&) = delete;
  TStoreLock& operator=(const TStoreLock&) = delete;

private:
  int FFd = -1;
};

// Linear search comparing lower-cased names, so "path" finds "Path"; the first match wins.
RValue* FindValue(RKey& Key, const std::string& Name) {
  const std::string n = platform::LowerAscii(Name);
  for (RValue& v : Key.Values)
    if (platform::LowerAscii(v.Name) == n) return &v;
  return nullptr;
}
const RValue* FindValue(const RKey& Key, const std::string& Name) {
  return FindValue(const_cast<RKey&>(Key), Name);
}

}  // namespace

std::string RegistryFile(TRegRoot Root) {
  return XdgConfigHome() + "/VantorDesign/registry/" + RootName(Root) + ".reg";
}

bool TRegistry::CanWrite() {
  // Writing to the current user's root is always allowed; any other root needs administrator
  // rights, and OpenKey checks this even for keys that already exist.
  if (FRoot == rkCurrentUser || AppHasAdminRights()) return true;
  FLastError = "Access denied: the all-users registry needs administrator rights";
  return false;
}

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
  CloseKey();
  FLastError.clear();
  if (!CanWrite()) return false;
  const std::string path = NormKey(Key);
  // An empty path opens the root itself. The existence check reads without the lock; only a
  // missing key takes the lock and reloads before creating it and its ancestors.
  if (path.empty() || LoadStore(FRoot).count(platform::LowerAscii(path))) {
    FPath = path;
  } else if (CanCreate) {
    TStoreLock lock(FRoot);
    TStore store = LoadStore(FRoot);
    EnsureKey(store, path);
    if (!SaveStore(FRoot, store, FLastError)) return false;
    FPath = path;
  } else {
    FLastError = "Key not found";
    return false;
  }
  FOpen = true;
  FWritable = true;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& Key) {
  CloseKey();
  FLastError.clear();
  const std::string path = NormKey(Key);
  // Read-only opens skip the rights check, so all-users keys can be read without administrator
  // rights.
  if (!path.empty() && !LoadStore(FRoot).count(platform::LowerAscii(path))) {
    FLastError = "Key not found";
    return false;
  }
  FPath = path;
  FOpen = true;
  FWritable = false;
  return true;
}

void TRegistry::CloseKey() {
  FOpen = false;
  FWritable = false;
  FPath.clear();
}

bool TRegistry::KeyExists(const std::string& Key) const {
  const std::string path = NormKey(Key);
  // The root always exists.
  return path.empty() || LoadStore(FRoot).count(platform::LowerAscii(path)) > 0;
}

bool TRegistry::DeleteKey(const std::string& Key) {
  FLastError.clear();
  const std::string path = NormKey(Key);
  if (path.empty() || !CanWrite()) return false;
  TStoreLock lock(FRoot);
  TStore store = LoadStore(FRoot);
  const std::string lower = platform::LowerAscii(path);
  auto it = store.find(lower);
  if (it == store.end()) {
    FLastError = "Key not found";
    return false;
  }
  // erase returns the next entry in sorted order; the loop removes entries after the key while
  // they begin with its path plus '\'.
  it = store.erase(it);
  const std::string prefix = lower + "\\";
  while (it != store.end() && it->first.compare(0, prefix.size(), prefix) == 0) it = store.erase(it);
  return SaveStore(FRoot, store, FLastError);
}

bool TRegistry::ValueExists(const std::string& Name) const { return GetDataType(Name) != rdUnknown; }

TRegDataType TRegistry::GetDataType(const std::string& Name) const {
  if (!FOpen) return rdUnknown;
  // Every read reloads the file, so it sees what other programs wrote after the key was opened.
  const TStore store = LoadStore(FRoot);
  const auto it = store.find(platform::LowerAscii(FPath));
  if (it == store.end()) return rdUnknown;
  const RValue* v = FindValue(it->second, Name);
  return v ? v->Type : rdUnknown;
}

bool TRegistry::DeleteValue(const std::string& Name) {
  if (!FOpen || !FWritable) return false;
  TStoreLock lock(FRoot);
  TStore store = LoadStore(FRoot);
  const auto it = store.find(platform::LowerAscii(FPath));
  if (it == store.end()) return false;
  auto& vals = it->second.Values;
  const std::string n = platform::LowerAscii(Name);
  for (auto v = vals.begin(); v != vals.end(); ++v) {
    if (platform::LowerAscii(v->Name) != n) continue;
    // Only the first matching value is removed; a missing value returns false and leaves the file
    // untouched.
    vals.erase(v);
    return SaveStore(FRoot, store, FLastError);
  }
  return false;
}

bool TRegistry::WriteValue(const std::string& Name, TRegDataType Type, const std::string& Str, int32_t Int) {
  if (!FOpen || !FWritable) {
    FLastError = "No key open for writing";
    return false;
  }
  TStoreLock lock(FRoot);
  TStore store = LoadStore(FRoot);
  // A key deleted by another program since it was opened comes back, as a fresh write would.
  EnsureKey(store, FPath);
  if (FPath.empty()) {
    FLastError = "Values cannot be written into the root";
    return false;
  }
  // Matching ignores case; an existing value keeps its spelling but takes the new type, so a
  // string can become a dword.
  RKey& key = store[platform::LowerAscii(FPath)];
  RValue* v = FindValue(key, Name);
  if (!v) {
    RValue fresh;
    fresh.Name = Name;
    key.Values.push_back(std::move(fresh));
    v = &key.Values.back();
  }
  v->Type = Type;
  // Both fields are set each time: a string write stores Int 0, a dword write an empty Str.
  v->Str = Str;
  v->Int = Int;
  return SaveStore(FRoot, store, FLastError);
}

bool TRegistry::WriteString(const std::string& Name, const std::string& Value) {
  return WriteValue(Name, rdString, Value, 0);
}
bool TRegistry::WriteInteger(const std::string& Name, int32_t Value) {
  return WriteValue(Name, rdInteger, {}, Value);
}
bool TRegistry::WriteBool(const std::string& Name, bool Value) { return WriteInteger(Name, Value ? 1 : 0); }

std::optional<std::string> TRegistry::ReadString(const std::string& Name) const {
  if (!FOpen) return std::nullopt;
  const TStore store = LoadStore(FRoot);
  const auto it = store.find(platform::LowerAscii(FPath));
  if (it == store.end()) return std::nullopt;
  const RValue* v = FindValue(it->second, Name);
  if (!v) return std::nullopt;
  // A dword comes back as its decimal text, e.g. 7 as "7".
  return v->Type == rdInteger ? std::to_string(v->Int) : v->Str;
}

std::optional<int32_t> TRegistry::ReadInteger(const std::string& Name) const {
  if (!FOpen) return std::nullopt;
  const TStore store = LoadStore(FRoot);
  const auto it = store.find(platform::LowerAscii(FPath));
  if (it == store.end()) return std::nullopt;
  const RValue* v = FindValue(it->second, Name);
  // A string value is not parsed; it gives nullopt, as a missing value does.
  if (!v || v->Type != rdInteger) return std::nullopt;
  return v->Int;
}

std::optional<bool> TRegistry::ReadBool(const std::string& Name) const {
  const auto i = ReadInteger(Name);
  if (!i) return std::nullopt;
  // Any non-zero dword reads as true.
  return *i != 0;
}

std::vector<std::string> TRegistry::GetValueNames() const {
  std::vector<std::string> names;
  if (!FOpen) return names;
  const TStore store = LoadStore(FRoot);
  const auto it = store.find(platform::LowerAscii(FPath));
  if (it == store.end()) return names;
  for (const RValue& v : it->second.Values) names.push_back(v.Name);
  return names;
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  std::vector<std::string> names;
  if (!FOpen) return names;
  const TStore store = LoadStore(FRoot);
  // Children are the entries that start with "<path>\" and have no further '\' after it; all such
  // entries sit together from lower_bound onwards, so the loop can stop at the first that lacks
  // the prefix. For the root the prefix is empty and the top-level keys are listed.
  const std::string prefix = FPath.empty() ? std::string() : platform::LowerAscii(FPath) + "\\";
  for (auto it = store.lower_bound(prefix); it != store.end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    // The name is cut from the stored spelling; lower-casing keeps the length, so the prefix
    // length fits both forms.
    if (it->first.find('\\', prefix.size()) == std::string::npos)
      names.push_back(it->second.Path.substr(prefix.size()));
  }
  return names;
}

bool RegKeyExists(TRegRoot Root, const std::string& Key) { return TRegistry(Root).KeyExists(Key); }

bool RegKeyDelete(TRegRoot Root, const std::string& Key) { return TRegistry(Root).DeleteKey(Key); }

bool RegValueDelete(TRegRoot Root, const std::string& Key, const std::string& Name) {
  TRegistry reg(Root);
  // Opening the key for writing needs the same rights as a write, even though nothing is created.
  return reg.OpenKey(Key, false) && reg.ValueExists(Name) && reg.DeleteValue(Name);
}

bool RegWriteString(TRegRoot Root, const std::string& Key, const std::string& Name, const std::string& Value,
                    bool LazyWrite) {
  TRegistry reg(Root);
  reg.LazyWrite = LazyWrite;
  return reg.OpenKey(Key, true) && reg.WriteString(Name, Value);
}

bool RegReadBool(TRegRoot Root, const std::string& Key, const std::string& Name, bool Default) {
  TRegistry reg(Root);
  // A missing key gives Default, and so does a missing or string-typed value through ReadBool.
  if (!reg.OpenKeyReadOnly(Key)) return Default;
  return reg.ReadBool(Name).value_or(Default);
}

namespace {
bool OpenForList(TRegistry& Reg, const std::string& Key, bool CanCreate) {
  // With CanCreate the key is opened for writing and created if missing, which needs administrator
  // rights on roots other than the current user's.
  return CanCreate ? Reg.OpenKey(Key, true) : Reg.OpenKeyReadOnly(Key);
}
}  // namespace

bool RegReadValueNames(TRegRoot Root, const std::string& Key, std::vector<std::string>* List, bool CanCreate) {
  if (!List) throw std::invalid_argument("ValueNames is NIL");
  TRegistry reg(Root);
  if (!OpenForList(reg, Key, CanCreate)) return false;
  *List = reg.GetValueNames();
  return true;
}

bool RegReadValueDatas(TRegRoot Root, const std::string& Key, std::vector<std::string>* List, bool CanCreate) {
  if (!List) throw std::invalid_argument("ValueDatas is NIL");
  TRegistry reg(Root);
  if (!OpenForList(reg, Key, CanCreate)) return false;
  *List = reg.GetValueNames();
  // Each name is replaced in place by its data; dwords come back as decimal text, and a value gone
  // since the listing as "".
  for (std::string& s : *List) s = reg.ReadString(s).value_or(std::string());
  return true;
}

std::string RegReadStringDef(TRegRoot Root, const std::string& Key, const std::string& Name,
                             const std::string& Default) {
  TRegistry reg(Root);
  if (!reg.OpenKeyReadOnly(Key)) return Default;
  // A dword value comes back as its decimal text rather than Default.
  return reg.ReadString(Name).value_or(Default);
}

std::vector<std::string> RegSubkeyNames(TRegRoot Root, const std::string& Key) {
  TRegistry reg(Root);
  // A missing key gives an empty list, the same as a key without subkeys.
  if (!reg.OpenKeyReadOnly(Key)) return {};
  return reg.GetKeyNames();
}

}  // namespace vantor
