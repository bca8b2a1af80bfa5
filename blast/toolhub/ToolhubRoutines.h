#pragma once
// Toolhub's routines without a window: its name, the folder and version texts, the settings,
// and starting the programs it offers. No Qt here.
#include <functional>
#include <string>
#include <vector>

class TIniFile;

namespace toolhub {

// The program's title: window caption, title labels, settings file.
inline constexpr const char* kAppTitle = "Slydra Nuvora";

// The path without its trailing '/', cut after its last '/': "/tools/suite/" gives "/tools/".
std::string ParentFolderOf(const std::string& Path);
// " v" + Version ("0" without one).
std::string VersionLabelText(const std::string& Version);

struct RToolhubSettings {
  int Left = 200, Top = 200, Width = 800, Height = 480;  // Width, Height: the outer size
  std::string BlastFolder;    // with '/' at the end as the user left it
  std::string BlastDBFolder;
};
// Section "MainForm": "Left", "Top", "Width", "Height"; section "Common": "BlastFolder" (by
// default the newest BLAST+ installation, else ~/Blast/) and "BlastDBFolder" (by default the
// main folder as read + "DB/", or ~/Blast/DB/ where that folder may not hold databases).
RToolhubSettings ReadToolhubSettings(TIniFile& Ini);
void WriteToolhubSettings(TIniFile& Ini, const RToolhubSettings& Settings);

// Starts a program with an argument vector; true when it started.
using TProgramStarter = std::function<bool(const std::vector<std::string>& Argv)>;

// Starts the other programs from the program's folder. "Seqmirror.exe" stands for the
// program "seqmirror" there. A command-line program is given a terminal window. Missing
// programs are reported through the user notifier; a start that fails reports nothing.
class TToolLauncher {
public:
  // ProgramFolder "" means the folder of the running program; a null Starter starts detached.
  explicit TToolLauncher(std::string ProgramFolder = {}, TProgramStarter Starter = {});

  const std::string& ProgramFolder() const { return FProgramFolder; }
  // The program of ExeName in the program's folder; information "File "<path>" does not
  // exist" when it is not there.
  bool StartFromProgramFolder(const std::string& ExeName);
  // The program of ExeName in the parent of the program's folder, else in the program's folder;
  // error "Program not found: <name>" when in neither.
  bool StartSiblingProgram(const std::string& ExeName);

  // "Seqmirror.exe" -> "seqmirror".
  static std::string ProgramName(const std::string& ExeName);

private:
  bool Start(const std::string& Program);

  std::string FProgramFolder;
  TProgramStarter FStarter;
};

}  // namespace toolhub
