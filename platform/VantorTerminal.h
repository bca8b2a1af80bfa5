#pragma once
// Command-line programs need a terminal to be seen: on Windows the shell opens a console window
// for them, on Linux a program started from a window has no terminal unless it is given one.
#include <string>
#include <vector>

namespace vantor {

// The shared libraries an ELF file names as needed (DT_NEEDED), in file order. False for a
// file that is no ELF file or whose dynamic section cannot be read; a static program gives an
// empty list.
bool ElfNeededLibraries(const std::string& File, std::vector<std::string>& Libraries);

// True for an ELF program that needs no window-system or toolkit library (X11, xcb, Wayland,
// Qt Gui, GTK, SDL, FLTK, wxWidgets, Tk): a command-line program. Scripts and anything else
// count as window programs, since launchers of window programs are often scripts.
bool IsCommandLineProgram(const std::string& Program);

// Debian's terminal of choice, "x-terminal-emulator", found on PATH; "" when there is none.
std::string TerminalEmulator();

// The argument vector that shows Argv to the user: Argv itself, or for a command-line program
// a terminal running it ("x-terminal-emulator -e program args..."). Empty, with the reason in
// Why, when a terminal is needed and none is installed.
std::vector<std::string> VisibleProgramArgv(const std::vector<std::string>& Argv, std::string& Why);

}  // namespace vantor
