/*
 * Carries out the shell requests on Linux by choosing between xdg-open and a direct start through
 * StartDetached. ShellOpenEx sorts its target into one of four cases: a URL, a program file, an
 * "X.exe" name standing for a sibling program, or a document. ShellOpen, OpenWebPage and
 * ExploreFolder all go through ShellOpenEx or XdgOpen. Shortcuts and autostart entries are
 * .desktop texts built with DesktopString and DesktopExecArg and written by WriteDesktopFile.
 * InstallFont and SetAutoRun also record their work in the registry store, under the current
 * user's font key and Run key.
 */
#include "VantorShell.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "AtomicFile.h"
#include "PlatformPaths.h"
#include "VantorRegistry.h"
#include "VantorSpawn.h"
#include "cIO.h"
#include "cPlatforms.h"

namespace vantor {

namespace {

// xdg-open reports a missing handler at once; a handler still running after this long
// counts as started.
constexpr int kXdgOpenWaitMs = 1500;

bool HasUrlScheme(const std::string& s) {
  size_t i = 0;
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' || s[i] == '-' || s[i] == '.'))
    ++i;
  return i > 1 && i < s.size() && s[i] == ':';
}

// A file that is a program: executable and an ELF binary or a script. Data files on
// filesystems that mark everything executable are opened, not run.
bool IsProgramFile(const std::string& Path) {
  struct stat st {};
  // For a path holding '/', FindProgram checks the execute permission, and the header test below
  // then rules out executable data files.
  if (::stat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || FindProgram(Path).empty()) return false;
  FILE* f = std::fopen(Path.c_str(), "rb");
  if (!f) return false;
  char head[4] = {};
  const size_t n = std::fread(head, 1, 4, f);
  std::fclose(f);
  // ELF files begin with 0x7F 'E' 'L' 'F' and scripts with "#!"; a file shorter than two bytes is
  // never a program.
  return (n == 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
         (n >= 2 && head[0] == '#' && head[1] == '!');
}

// "Traceview.exe" stands for the sibling program "traceview" in the same folder.
std::string SiblingForExe(const std::string& FileName) {
  // Needs at least one character before ".exe". For "/opt/v/Traceview.exe" the result is
  // "/opt/v/traceview", and a bare "Traceview.exe" is looked for in AppFolder().
  if (FileName.size() < 5 || platform::LowerAscii(FileName.substr(FileName.size() - 4)) != ".exe") return {};
  const size_t slash = FileName.rfind('/');
  const std::string folder = slash == std::string::npos ? AppFolder() : FileName.substr(0, slash + 1);
  const std::string name = FileName.substr(slash == std::string::npos ? 0 : slash + 1);
  return folder + platform::LowerAscii(name.substr(0, name.size() - 4));
}

bool XdgOpen(const std::string& Target) {
  // A name that begins with '-' would read as an option.
  const std::string arg = (!Target.empty() && Target[0] == '-') ? "./" + Target : Target;
  // xdg-open gets kXdgOpenWaitMs, so an early exit with a nonzero code, such as a missing handler,
  // counts as failure.
  return StartDetached({"xdg-open", arg}, kXdgOpenWaitMs);
}

bool WriteDesktopFile(const std::string& File, const std::string& Text, bool Executable) {
  // The folder is created first because the desktop, menu or autostart folder may not exist yet.
  // The mode is set after the atomic write, and it is 0755 only when Executable is asked for.
  if (!CreateFolder(ExtractFolder(File))) return false;
  if (!WriteFileAtomic(File, Text)) return false;
  return ::chmod(File.c_str(), Executable ? 0755 : 0644) == 0;
}

const char* const kRunKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const kUserFontKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

}  // namespace

// Escapes a .desktop string value: backslash, newline, tab and carriage return become
// two-character escapes, and a leading space becomes \s so readers keep it. A space, 'a', a tab
// and 'b' become \sa\tb.
std::string DesktopString(const std::string& Value) {
  std::string out;
  for (char c : Value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  if (!out.empty() && out[0] == ' ') out = "\\s" + out.substr(1);
  return out;
}

std::string DesktopExecArg(const std::string& Argument) {
  // Quoting of the Exec key: inside double quotes '"', '`', '$' and '\' take a backslash,
  // '%' is doubled; the result is then escaped as any string value.
  std::string q = "\"";
  for (char c : Argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
    if (c == '%') q += '%';
    q += c;
  }
  q += '"';
  return DesktopString(q);
}

std::string ProgramIconFile(const std::string& Program) {
  const std::string name = platform::NameOf(Program);
  if (name.empty()) return {};
  // The picture is looked for only in the system folder's Graphics subfolder. "" when it is absent
  // lets callers leave out the Icon key.
  const std::string icon = AppSysFolder() + "Graphics/" + name + ".png";
  return FileExists(icon) ? icon : std::string();
}

std::string DesktopIconLine(const std::string& Program) {
  const std::string icon = ProgramIconFile(Program);
  return icon.empty() ? std::string() : "Icon=" + DesktopString(icon) + "\n";
}

bool ShellOpen(const std::string& Path) { return ShellOpenEx(Path, {}, SW_SHOWNORMAL); }

bool OpenWebPage(const std::string& Url, const std::string& Failure) {
  // Only when the start fails is the user shown the address.
  if (ShellOpen(Url)) return true;
  ShowUserMessage(TMsgKind::mkError,
                  (Failure.empty() ? std::string("Cannot open the page in a web browser. Its address is:") : Failure) +
                      "CRLF" + Url);
  return false;
}

bool ShellOpenEx(const std::string& FileName, const std::string& Parameters, int ShowCmd) {
  if (FileName.empty()) return false;
  struct stat st {};
  // Whether the name exists on disk decides the route: an existing path is never taken as a URL.
  const bool exists = ::stat(FileName.c_str(), &st) == 0;
  if (!exists && HasUrlScheme(FileName)) return XdgOpen(FileName);

  std::string program;
  // Parameters are used only for programs; a document or folder goes to xdg-open without them.
  if (exists && IsProgramFile(FileName)) program = FileName;
  else if (!exists) {
    const std::string sibling = SiblingForExe(FileName);
    if (!sibling.empty() && IsProgramFile(sibling)) program = sibling;
  }
  if (!program.empty()) {
    std::vector<std::string> argv{program};
    for (std::string& a : SplitParameters(Parameters)) argv.push_back(std::move(a));
    // No wait time is given, so success means the exec worked, whatever the program returns later.
    return StartDetached(argv);
  }
  // A missing name that is neither a URL nor an .exe sibling fails here without starting anything.
  return exists && XdgOpen(FileName);
}

bool ExploreFolder(const std::string& Folder) {
  return FolderExistsMsg(Folder) && XdgOpen(Folder);
}

bool CreateShortcut(const std::string& Name, const std::string& Target, bool OnDesktop) {
  const std::string folder = OnDesktop ? GetDesktopFolder() : GetStartMenuFolder();
  // Exec holds only the quoted target, without arguments, and the working folder is this
  // application's folder, not the target's.
  const std::string text = "[Desktop Entry]\nType=Application\nName=" + DesktopString(Name) +
                           "\nExec=" + DesktopExecArg(Target) + "\nPath=" + DesktopString(AppFolder()) +
                           "\nTerminal=false\n" + DesktopIconLine(Target);
  // A launcher on the desktop must be executable to be trusted by the file managers.
  return WriteDesktopFile(folder + platform::SafeFileName(Name) + ".desktop", text, OnDesktop);
}

bool CreateAppShortcut(const std::string& Name, bool OnDesktop) {
  return CreateShortcut(Name, platform::ExecutablePath(), OnDesktop);
}

bool InstallFont(const std::string& FontFile) {
  const std::string folder = XdgDataHome() + "/fonts/";
  const std::string name = platform::NameOf(FontFile);
  const std::string target = folder + name;
  struct stat st {};
  // An existing file of the same name stops the install before anything is copied or recorded.
  // That is why a second install of the same font returns false.
  if (name.empty() || ::stat(target.c_str(), &st) == 0) return false;
  std::string bytes;
  if (!ReadFileBytes(FontFile, bytes) || !CreateFolder(folder) || !WriteFileAtomic(target, bytes))
    return false;
  // The value is named after the file name without extension and holds the file name; for example,
  // "Mono.ttf" is stored under "Mono".
  if (!RegWriteString(rkCurrentUser, kUserFontKey, ExtractNameNoExt(name), name)) return false;
  // The cache refresh may take up to 60 s, and its result does not change the return value.
  RunProgram({"fc-cache", "-f", folder}, 60000);
  return true;
}

bool SetAutoRun(const std::string& FileName, bool On) {
  try {
    const std::string valueName = ExtractNameNoExt(FileName);
    // The autostart entry and the Run value share the file name without extension, so turning
    // autostart off finds both.
    const std::string entry = XdgConfigHome() + "/autostart/" + platform::SafeFileName(valueName) + ".desktop";
    TRegistry reg(rkCurrentUser);
    if (On) {
      // The Run value is written before the .desktop file, so when the value cannot be written no
      // entry is created.
      if (!reg.OpenKey(kRunKey, true) || !reg.WriteString(valueName, "\"" + FileName + "\"")) return false;
      const std::string text = "[Desktop Entry]\nType=Application\nName=" + DesktopString(valueName) +
                               "\nExec=" + DesktopExecArg(FileName) + "\nTerminal=false\n" +
                               DesktopIconLine(FileName);
      return WriteDesktopFile(entry, text, false);
    }
    // The entry is removed before the key is opened, so it disappears even when false is returned
    // for a missing Run key.
    std::remove(entry.c_str());
    if (!reg.OpenKey(kRunKey, false)) return false;
    // The key is opened without CanCreate, so turning autostart off never creates it, and a
    // missing value is not an error.
    if (reg.ValueExists(valueName)) reg.DeleteValue(valueName);
    return true;
  } catch (...) {
    return false;
  }
}

void CrashTest() { throw std::runtime_error("Access violation: crash test"); }

}  // namespace vantor
