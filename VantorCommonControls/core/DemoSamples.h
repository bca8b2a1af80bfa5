#pragma once
// The demo chromatograms shipped in a program's system folder and the user's own copy of them.
// The programs open the copy, never the shipped folder: conversions and edits write beside the
// files they work on, and the program's own files are not the user's to change (nor, once
// installed, writable).
#include <string>

namespace vantor {

// The demo samples shipped with the running program: its system folder + "Samples/".
std::string ShippedSamplesFolder();
// The user's copy: the documents folder + Owner + " demo samples/". Owner is the assembler's
// name, so every program of the suite finds the same copy.
std::string DemoSamplesFolder(const std::string& Owner);
// Copies Shipped into DemoSamplesFolder(Owner), making the folder; Overwrite replaces the user's
// files of the same name. False when Shipped does not exist or an entry could not be copied.
bool CopyDemoSamples(const std::string& Owner, bool Overwrite, const std::string& Shipped = ShippedSamplesFolder());
// Path is Folder or lies below it, links resolved ("" never is).
bool IsInsideFolder(const std::string& Path, const std::string& Folder);

}  // namespace vantor
