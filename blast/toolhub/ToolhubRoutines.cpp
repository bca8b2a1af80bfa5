/*
 * Holds the window-free logic behind the launcher: path and version texts, the INI settings with
 * their defaults, and locating and starting the tool programs. TToolLauncher keeps a program
 * folder ending in a delimiter, plus a starter function. StartFromProgramFolder and
 * StartSiblingProgram turn an "X.exe" name into a lower-case file name, check that the file
 * exists, and pass the full path to Start. Start builds the argument vector and calls the starter.
 * Reading and writing use the same two sections and key names, so a saved file reads back
 * unchanged.
 */
#include "ToolhubRoutines.h"

#include "BlastInstall.h"
#include "IniFile.h"
#include "PlatformPaths.h"
#include "VantorSpawn.h"
#include "VantorTerminal.h"
#include "cIO.h"

namespace toolhub {

namespace {

const char* const kFormSection = "MainForm";
const char* const kCommonSection = "Common";

}  // namespace

std::string ParentFolderOf(const std::string& Path) {
  std::string p = Path;
  // One trailing '/' is dropped first, so the folder's own name is cut off: "/tools/suite/"
  // becomes "/tools/suite", then "/tools/". "suite/" and "/" both end with no '/' left and give
  // "".
  if (!p.empty() && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

std::string VersionLabelText(const std::string& Version) { return " v" + (Version.empty() ? std::string("0") : Version); }

RToolhubSettings ReadToolhubSettings(TIniFile& Ini) {
  RToolhubSettings s;
  // Each key falls back to the struct's default, so a missing Width gives 800.
  s.Left = Ini.ReadInteger(kFormSection, "Left", s.Left);
  s.Top = Ini.ReadInteger(kFormSection, "Top", s.Top);
  s.Width = Ini.ReadInteger(kFormSection, "Width", s.Width);
  s.Height = Ini.ReadInteger(kFormSection, "Height", s.Height);
  // The lookup runs BLAST+ programs: only when the setting is missing.
  s.BlastFolder = Ini.ValueExists(kCommonSection, "BlastFolder") ? Ini.ReadString(kCommonSection, "BlastFolder", "")
                                                                  : vantor::blast::DefaultBlastFolder();
  // The default derives from the BlastFolder just read. A saved "/srv/blast/" therefore defaults
  // the database folder from that, not from detection.
  s.BlastDBFolder = Ini.ReadString(kCommonSection, "BlastDBFolder", vantor::blast::DatabaseFolderFor(s.BlastFolder));
  return s;
}

void WriteToolhubSettings(TIniFile& Ini, const RToolhubSettings& Settings) {
  Ini.WriteInteger(kFormSection, "Left", Settings.Left);
  Ini.WriteInteger(kFormSection, "Top", Settings.Top);
  Ini.WriteInteger(kFormSection, "Width", Settings.Width);
  Ini.WriteInteger(kFormSection, "Height", Settings.Height);
  Ini.WriteString(kCommonSection, "BlastFolder", Settings.BlastFolder);
  Ini.WriteString(kCommonSection, "BlastDBFolder", Settings.BlastDBFolder);
}

// An empty folder means AppFolder(); any other folder gets a trailing delimiter, so names can be
// appended directly. An empty Starter is replaced by one that calls StartDetached.
TToolLauncher::TToolLauncher(std::string ProgramFolder, TProgramStarter Starter)
    : FProgramFolder(ProgramFolder.empty() ? AppFolder() : TrailDelimiter(ProgramFolder)),
      FStarter(Starter ? std::move(Starter) : TProgramStarter([](const std::vector<std::string>& Argv) {
        return vantor::StartDetached(Argv);
      })) {}

std::string TToolLauncher::ProgramName(const std::string& ExeName) {
  std::string name = vantor::platform::LowerAscii(ExeName);
  // "Seqmirror.exe" becomes "seqmirror.exe", then "seqmirror". A name of exactly ".exe" keeps its
  // text, because the size must exceed 4.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
  return name;
}

bool TToolLauncher::StartFromProgramFolder(const std::string& ExeName) {
  const std::string program = FProgramFolder + ProgramName(ExeName);
  // Reported as information, not as an error, and nothing is started.
  if (!FileExists(program)) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, "File \"" + program + "\" does not exist");
    return false;
  }
  return Start(program);
}

bool TToolLauncher::StartSiblingProgram(const std::string& ExeName) {
  const std::string name = ProgramName(ExeName);
  // A program folder at the root has no parent: never a name relative to the working folder.
  const std::string parent = ParentFolderOf(FProgramFolder);
  // The parent is tried first, so a copy beside the program folder wins over one inside it. An
  // empty parent is skipped.
  for (const std::string& folder : {parent, FProgramFolder})
    if (!folder.empty() && FileExists(folder + name)) return Start(folder + name);
  vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Program not found: " + name);
  return false;
}

bool TToolLauncher::Start(const std::string& Program) {
  std::string why;
  // An empty vector means no way to run the program was found, and why holds the reason shown to
  // the user.
  const std::vector<std::string> argv = vantor::VisibleProgramArgv({Program}, why);
  if (argv.empty()) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, why);
    return false;
  }
  // The starter's result becomes the return value; a false here produces no message.
  return FStarter(argv);
}

}  // namespace toolhub
