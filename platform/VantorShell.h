#pragma once
// What the programs need of the shell, on Linux: documents, folders and web pages open with
// xdg-open; programs start directly with an argument vector; shortcuts and start-with-login
// entries are .desktop files; fonts are installed for the user.
#include <string>

namespace vantor {

constexpr int SW_SHOWNORMAL = 1;

bool ShellOpen(const std::string& Path);
// Opens a document, folder or link with xdg-open, or starts a program (an executable file, or
// "X.exe" standing for the sibling program "x") with Parameters split into arguments. ShowCmd
// is accepted for the callers' sake. True when the start worked.
bool ShellOpenEx(const std::string& FileName, const std::string& Parameters = {}, int ShowCmd = SW_SHOWNORMAL);
// Opens a web page in the user's browser. When no browser can be started the user is told so
// in a box with the address to open by hand: Failure (a default when empty), then the address
// on a line of its own. True when the page was opened.
bool OpenWebPage(const std::string& Url, const std::string& Failure = {});
// Opens a folder in the file manager; a missing folder is reported (FolderExistsMsg).
bool ExploreFolder(const std::string& Folder);

// A launcher Name + ".desktop" for Target (working folder: the program's folder) on the
// user's desktop or in the user's menu (~/.local/share/applications).
bool CreateShortcut(const std::string& Name, const std::string& Target, bool OnDesktop);
bool CreateAppShortcut(const std::string& Name, bool OnDesktop);

// Copies the font into the user's font folder ($XDG_DATA_HOME/fonts) when no file of that name
// is there yet, records it under the current user's font key and refreshes the font cache.
// True when the record was written; false when the font was already there.
bool InstallFont(const std::string& FontFile);

// Start with login: the Run value (the path in double quotes, named after the file name
// without extension) plus ~/.config/autostart/<name>.desktop; Off removes both. True when the
// Run key could be opened.
bool SetAutoRun(const std::string& FileName, bool On);

// Throws, standing in for the access violation the crash-reporter test provokes.
[[noreturn]] void CrashTest();

// The icon of Program (a path; its name without folder names the picture) in the system
// folder, Graphics/<name>.png, or "" when there is none.
std::string ProgramIconFile(const std::string& Program);

// .desktop file texts.
std::string DesktopString(const std::string& Value);     // a string value, escaped
std::string DesktopExecArg(const std::string& Argument);  // one argument, always quoted
std::string DesktopIconLine(const std::string& Program);  // "Icon=...\n" or "" without an icon

}  // namespace vantor
