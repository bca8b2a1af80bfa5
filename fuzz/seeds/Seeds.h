#pragma once
// The seed writers of the fuzz targets: each writes a few small, valid files of its reader into
// a folder (paths end with '/').
#include <string>

namespace seeds {

// Writes Bytes as the file Path; a failure ends the program.
void Put(const std::string& Path, const std::string& Bytes);

void WriteChromaSeeds(const std::string& AbifDir, const std::string& ScfDir);
void WriteBrkExSeeds(const std::string& Dir);
bool WriteProjectSeeds(const std::string& Dir);
// FASTA/SEQ/TXT (fasta), several records (multifasta), GenBank, INI, CSV, grid and vector list.
void WriteTextSeeds(const std::string& Root);
// Seqmirror: resume data, FTP listings and checksum files.
void WriteBlastSeeds(const std::string& Root);

}  // namespace seeds
